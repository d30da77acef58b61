#!/usr/bin/env python3
"""The editor in its window beside two other editors, KWrite and FeatherPad,
and a bare QPlainTextEdit program (the floor), on the same large English
text, as a user meets them: each program started on one core under an X
server, keys sent to it as a user types them.

For each program, in turns: launch with the file until its text is shown
(the first screenshot with text in the middle of the maximized window) and
until it is idle; Select All; the case change to upper case (the editor:
Format > To Upper Case through the menu keys; KWrite: Ctrl+U; FeatherPad:
Ctrl+Shift+U; the floor: Ctrl+U bound to insertText of the upper-cased
selection), timed each and together; Undo (Ctrl+Z); Redo (Ctrl+Shift+Z).
The floor's Ctrl+A selects the whole text without Qt's copy of it for a
middle click, as the editor's does.
Each step is timed from its key (for the editor's menu, from the Return on
its item) until the process is idle: its CPU time has not risen by more
than 30 ms in 1 s, the step ending at the last sample in which it used more
than 20 ms. Wall time and the process's CPU time are both printed; the peak
resident memory (VmHWM) is read after each step.

Real-time spelling with en_US is on where the program has it: the editor
with the system's en_US dictionary linked into a throw-away home as
scripts/link-dictionaries.sh links it; KWrite with Sonnet's on-the-fly check
in en_US. FeatherPad checks spelling on demand only, and the floor not at
all.

The program measured is the child of the session bus's process that runs
the program's own binary, known by its name. Without a window manager no
window is maximized and no text counts as shown: the run then says so.
The floor shows its window maximized before its text goes in, as the
editor does, so that it lays the text out once.

Each step is checked to have happened: the middle of the window is
screenshotted after it and compared with the lower-case text screenshotted
after the open (or after Select All, for a selected view): upper-case text
has about a fifth more glyph edges. After the Redo, Ctrl+End shows the end
of the text, which must be upper case too. A key that did nothing would
otherwise pass for a fast step. The screenshots are kept in the output
folder.

Then the steps again from the same start, Page Up sent 0.5 s after each
step's key (leave this pass out with --no-answers): screenshots taken as
fast as they come give when the step's result was first on screen and when
the view first differed from the step's own view without the key, the
key's answer; the delay of the answer after the key was sent, and the
step's wall and CPU time until idle.

"editor-off" is the editor again with real-time spelling switched off
through its menu once the text is in (Format > Enable RT Spelling), for the
cost of spelling in each step.

Targets, judged on the ratios of the medians of the wall times (what a
user waits for) and of the CPU times (which other work on the machine,
sharing the core, does not lengthen), each with met or MISSED: Select All +
To Upper Case, its Undo and its Redo no slower than the faster of KWrite
and FeatherPad, and with spelling on within 1.1x the editor's with it off;
the text shown within 1.2x KWrite's and the open until idle no slower than
KWrite's; for the editor, the key's answer within 0.2 s of the key.

  bench/peer-window.py [--megabytes 50] [--runs 3] [--core N] [--display :N]
                       [--programs editor,editor-off,kwrite,featherpad,floor] [--steps all|open] [--no-answers]
                       [--editor build/bench/app/tessora-text-editor]
                       [--out build/bench/peer-window]

With --steps open, each program is measured up to its idle after the open
only: the open of a text so large that the edits would take many minutes.
The editor's open is then set against each of the others.

It starts Xvfb (1280x1024) on the display unless one runs there (without
--display, on a free one), and openbox unless a window manager runs, and
stops what it started at the end, or as soon as either fails to start. Debian packages it needs beside the
editor's own: kwrite, sonnet-plugins, featherpad, xvfb, openbox, xdotool,
imagemagick, x11-utils, dbus (and g++ and qtbase5-dev for the floor).
"""

import argparse
import collections
import glob
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TICK = os.sysconf('SC_CLK_TCK')
SAMPLE_S = 0.05
QUIET_S = 1.0
# CPU in one sample above which the process counts as working, and CPU in
# the quiet second below which it counts as idle (a cursor blink's repaint).
BUSY_S = 0.02
IDLE_S = 0.03
# The middle of a maximized window, inside the text area of all four.
CROP = (100, 150, 900, 600)

FLOOR_SOURCE = r'''
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QTextCursor>
#include <QWindow>

// A bare QPlainTextEdit with the file's text; Ctrl+U upper-cases the
// selection with one insertText, as a careful programmer would write it.
// Ctrl+A selects the whole text as the editor does, without Qt's copy of
// it for a middle click. The window is shown maximized before the text goes
// in, so that the text is laid out once, at the window's size.
class Edit : public QPlainTextEdit
{
protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event == QKeySequence::SelectAll) {
            selectAll();
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication application(argc, argv);
    Edit edit;
    QFile file(QString::fromLocal8Bit(argv[1]));
    edit.setWindowTitle(QFileInfo(file).fileName() + QStringLiteral("[*] - floor"));
    QObject::connect(edit.document(), &QTextDocument::modificationChanged, &edit, &QWidget::setWindowModified);
    QShortcut upper(QKeySequence(QStringLiteral("Ctrl+U")), &edit);
    QObject::connect(&upper, &QShortcut::activated, &edit, [&edit] {
        QTextCursor cursor = edit.textCursor();
        cursor.insertText(cursor.selectedText().toUpper());
    });
    edit.showMaximized();
    // Until the window manager has given the window its size: a few
    // seconds at most, for a window manager that never does.
    QElapsedTimer waited;
    waited.start();
    const QSize screen = edit.screen()->availableSize();
    while (waited.elapsed() < 5000
           && !(edit.windowHandle() && edit.windowHandle()->isExposed() && edit.width() >= screen.width() * 3 / 4))
        application.processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (file.open(QIODevice::ReadOnly))
        edit.setPlainText(QString::fromUtf8(file.readAll()));
    return application.exec();
}
'''

OPENBOX_CONFIG = '''<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <applications>
    <application type="normal"><maximized>yes</maximized><focus>yes</focus></application>
  </applications>
</openbox_config>
'''


def say(text):
    print(text, flush=True)


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


# ---------------------------------------------------------------- the text

def make_text(path, megabytes):
    """Lines of ten words of the system's word list, drawn the same way in
    every run, one word in forty with two neighbouring letters swapped."""
    if os.path.exists(path) and os.path.getsize(path) >= megabytes * 1024 * 1024:
        return
    words = [w for w in open('/usr/share/dict/words', encoding='utf-8').read().split()
             if re.fullmatch('[a-z]+', w)]
    generator = random.Random(63)
    lines = []
    size = 0
    limit = megabytes * 1024 * 1024
    while size < limit:
        line = []
        for _ in range(10):
            word = generator.choice(words)
            if len(word) > 3 and generator.randrange(40) == 0:
                at = generator.randrange(len(word) - 1)
                word = word[:at] + word[at + 1] + word[at] + word[at + 2:]
            line.append(word)
        text = ' '.join(line) + '\n'
        lines.append(text)
        size += len(text)
    with open(path + '.part', 'w', encoding='utf-8') as out:
        out.write(''.join(lines))
    os.replace(path + '.part', path)


# ----------------------------------------------------------- the processes

def cpu_seconds(pid):
    with open('/proc/%d/stat' % pid) as stat:
        fields = stat.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def started_at(pid):
    """The process's start on the time.monotonic() clock."""
    with open('/proc/%d/stat' % pid) as stat:
        start = int(stat.read().rsplit(')', 1)[1].split()[19]) / TICK
    return time.monotonic() - (time.clock_gettime(time.CLOCK_BOOTTIME) - start)


def peak_mb(pid):
    with open('/proc/%d/status' % pid) as status:
        for line in status:
            if line.startswith('VmHWM:'):
                return int(line.split()[1]) / 1024
    return 0.0


def children(pid):
    found = []
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as stat:
                text = stat.read()
        except OSError:
            continue
        comm = text[text.index('(') + 1:text.rindex(')')]
        ppid = int(text.rsplit(')', 1)[1].split()[1])
        if ppid == pid:
            found.append((int(entry), comm))
    return found


def processes_with_home(home):
    """Processes started for a run that outlived it (KWrite's session bus
    starts services that leave the bus's process tree), known by the
    throw-away home in their environment."""
    marker = ('HOME=' + home).encode() + b'\0'
    found = []
    for entry in os.listdir('/proc'):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open('/proc/%s/environ' % entry, 'rb') as environ:
                if marker in environ.read():
                    found.append(int(entry))
        except OSError:
            continue
    return found


class Idle:
    """Waits until the process is idle; gives the wall and CPU time from
    `start` to the end of the last sample in which it worked."""

    def __init__(self, pid):
        self.pid = pid

    def wait(self, start_wall, start_cpu, busy_until=None, timeout=1800):
        samples = collections.deque()
        previous = cpu_seconds(self.pid)
        end_wall, end_cpu = busy_until or (start_wall, start_cpu)
        while True:
            time.sleep(SAMPLE_S)
            now = time.monotonic()
            cpu = cpu_seconds(self.pid)
            if cpu - previous > BUSY_S:
                end_wall, end_cpu = now, cpu
            previous = cpu
            samples.append((now, cpu))
            while samples and samples[0][0] < now - QUIET_S:
                samples.popleft()
            if (now - end_wall >= QUIET_S and now - start_wall >= QUIET_S
                    and cpu - samples[0][1] <= IDLE_S):
                return end_wall - start_wall, end_cpu - start_cpu
            if now - start_wall > timeout:
                raise RuntimeError('not idle after %d s' % timeout)


# ------------------------------------------------------------- the screen

class Screen:
    def __init__(self, display, out):
        self.display = display
        self.out = out
        self.started = []
        self.env = dict(os.environ, DISPLAY=display)

    def start(self):
        """Starts the X server and the window manager where none runs; when
        either fails, stops what it started before saying why."""
        try:
            self._start()
        except Exception:
            self.stop()
            raise

    def _start(self):
        if self.display is None:
            number = 90
            while os.path.exists('/tmp/.X11-unix/X%d' % number) or os.path.exists('/tmp/.X%d-lock' % number):
                number += 1
            self.display = ':%d' % number
            self.env['DISPLAY'] = self.display
        number = int(self.display.lstrip(':').split('.')[0])
        if not os.path.exists('/tmp/.X11-unix/X%d' % number):
            xvfb = subprocess.Popen(['Xvfb', self.display, '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.started.append(xvfb)
            for _ in range(100):
                if os.path.exists('/tmp/.X11-unix/X%d' % number):
                    break
                time.sleep(0.1)
            time.sleep(0.5)
        check = subprocess.run(['xprop', '-root', '_NET_SUPPORTING_WM_CHECK'], env=self.env,
                               capture_output=True, text=True)
        if check.returncode != 0:
            raise RuntimeError('no X server on ' + self.display)
        if 'window id' not in check.stdout:
            config = os.path.join(self.out, 'openbox.xml')
            with open(config, 'w') as out:
                out.write(OPENBOX_CONFIG)
            openbox = subprocess.Popen(['openbox', '--config-file', config], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.started.append(openbox)
            # On a busy machine openbox may take some seconds to start.
            for _ in range(40):
                time.sleep(0.5)
                check = subprocess.run(['xprop', '-root', '_NET_SUPPORTING_WM_CHECK'], env=self.env,
                                       capture_output=True, text=True)
                if 'window id' in check.stdout or openbox.poll() is not None:
                    break
            if 'window id' not in check.stdout:
                raise RuntimeError('openbox did not start on %s: without a window manager no window is '
                                   'maximized, and no text counts as shown' % self.display)

    def stop(self):
        for process in reversed(self.started):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.started = []

    def why_not_maximized(self):
        """What keeps the windows from being maximized, as far as can be
        seen from outside."""
        check = subprocess.run(['xprop', '-root', '_NET_SUPPORTING_WM_CHECK'], env=self.env,
                               capture_output=True, text=True)
        if 'window id' not in check.stdout:
            return ('no window manager runs on %s (the step "shown" needs one to maximize the window; '
                    'openbox is started when none runs: is it installed?)' % self.display)
        return ('a window manager runs on %s but did not maximize the window (openbox is given a '
                'configuration that maximizes every normal window; another one may not)' % self.display)

    def xdotool(self, *args):
        return subprocess.run(['xdotool'] + list(args), env=self.env, capture_output=True, text=True).stdout

    def key(self, *keys):
        self.xdotool('key', '--clearmodifiers', *keys)

    def visible_windows(self, pid):
        windows = []
        for line in self.xdotool('search', '--onlyvisible', '--pid', str(pid)).split():
            geometry = self.xdotool('getwindowgeometry', '--shell', line)
            values = dict(item.split('=', 1) for item in geometry.split() if '=' in item)
            if 'WIDTH' in values:
                windows.append((line, int(values['WIDTH']), int(values['HEIGHT'])))
        return windows

    def gray(self, path=None):
        """The middle of the screen in 8-bit gray, from the screen or a
        saved screenshot."""
        x, y, w, h = CROP
        args = ['convert', path] if path else ['import', '-silent', '-window', 'root']
        args += ['-crop', '%dx%d+%d+%d' % (w, h, x, y), '-colorspace', 'gray', '-depth', '8', 'gray:-']
        return subprocess.run(args, env=self.env, capture_output=True).stdout

    def shoot(self, path):
        subprocess.run(['import', '-silent', '-window', 'root', path], env=self.env, check=True)


def background(gray):
    return collections.Counter(gray).most_common(1)[0][0]


def ink(gray):
    """The share of pixels away from the background: text in the view."""
    if not gray:
        return 0.0
    counts = collections.Counter(gray)
    ground = counts.most_common(1)[0][0]
    return sum(n for value, n in counts.items() if abs(value - ground) > 40) / len(gray)


def edges(gray):
    """Glyph edges per pixel: upper-case letters reach the cap height
    where most lower-case ones stop at the x-height."""
    w = CROP[2]
    count = 0
    for row in range(len(gray) // w):
        line = gray[row * w:(row + 1) * w]
        count += sum(1 for a, b in zip(line, line[1:]) if abs(a - b) > 40)
    return count / len(gray)


# ----------------------------------------------------------- the programs

class Program:
    name = ''
    label = ''
    select = ['ctrl+a']
    undo = ['ctrl+z']
    redo = ['ctrl+shift+z']
    spelling = ''

    def command(self, path):
        raise NotImplementedError

    def prepare(self, home, env):
        pass

    def upper_case(self, screen, idle, press):
        """Gives the case change, its timed key through `press`."""
        raise NotImplementedError

    def after_open(self, screen, idle):
        """What the program is given once its text is in, before the steps."""


class BuiltProgram(Program):
    """A program of ours, started from the binary it was built as."""

    def __init__(self, binary):
        self.binary = binary

    def command(self, path):
        return [self.binary, path]


class Editor(BuiltProgram):
    name = 'editor'
    label = 'this editor'
    spelling = 'real-time, en_US'

    def prepare(self, home, env):
        run([os.path.join(ROOT, 'scripts', 'link-dictionaries.sh')], env=env)

    def upper_case(self, screen, idle, press):
        # Format is the fifth menu; To Upper Case its third item. The menu
        # is opened first and left to settle; the timing starts at Return.
        screen.key('alt')
        settle(idle)
        screen.key('Right', 'Right', 'Right', 'Right', 'Down')
        settle(idle)
        screen.key('Down', 'Down')
        settle(idle)
        return press('Return')


class EditorOff(Editor):
    """The editor with real-time spelling switched off once the text is in,
    as a user switches it: Format > Enable RT Spelling, its seventh item."""
    name = 'editor-off'
    label = 'editor, spell off'
    spelling = 'real-time switched off after the open'

    def after_open(self, screen, idle):
        screen.key('alt')
        settle(idle)
        screen.key('Right', 'Right', 'Right', 'Right', 'Down')
        settle(idle)
        screen.key('Down', 'Down', 'Down', 'Down', 'Return')
        settle(idle)


class KWrite(Program):
    name = 'kwrite'
    label = 'KWrite'
    spelling = 'on the fly, en_US'

    def command(self, path):
        return ['kwrite', path]

    def prepare(self, home, env):
        config = env['XDG_CONFIG_HOME']
        os.makedirs(os.path.join(config, 'KDE'), exist_ok=True)
        with open(os.path.join(config, 'KDE', 'Sonnet.conf'), 'w') as out:
            out.write('[General]\nautodetect=false\nbackgroundCheckerEnabled=true\n'
                      'checkerEnabledByDefault=true\ndefaultLanguage=en_US\npreferredLanguages=en_US\n')
        with open(os.path.join(config, 'katepartrc'), 'w') as out:
            out.write('[KTextEditor Document]\nOn-The-Fly Spellcheck=true\n')

    def upper_case(self, screen, idle, press):
        return press('ctrl+u')


class FeatherPad(Program):
    name = 'featherpad'
    label = 'FeatherPad'
    spelling = 'none (on demand only)'

    def command(self, path):
        return ['featherpad', path]

    def upper_case(self, screen, idle, press):
        return press('ctrl+shift+u')


class Floor(BuiltProgram):
    name = 'floor'
    label = 'floor'
    spelling = 'none'

    def upper_case(self, screen, idle, press):
        return press('ctrl+u')


def settle(idle):
    time.sleep(0.2)
    idle.wait(time.monotonic(), cpu_seconds(idle.pid))


def build_floor(out):
    source = os.path.join(out, 'floor.cpp')
    binary = os.path.join(out, 'floor')
    if os.path.exists(binary) and open(source).read() == FLOOR_SOURCE:
        return binary
    with open(source, 'w') as file:
        file.write(FLOOR_SOURCE)
    flags = run(['pkg-config', '--cflags', '--libs', 'Qt5Widgets']).split()
    run(['g++', '-std=c++17', '-O2', '-fPIC', source, '-o', binary] + flags)
    return binary


# ------------------------------------------------------------- one run

class Frames(threading.Thread):
    """Screenshots of the middle of the screen, as fast as they come, each
    with the moment it was taken; Page Up sent once `key_after` seconds have
    passed since `start`."""

    def __init__(self, screen, start, key_after):
        super().__init__(daemon=True)
        self.screen = screen
        self.start_at = start
        self.key_after = key_after
        self.key_sent = None
        self.frames = []
        self.stopping = False

    def run(self):
        while not self.stopping:
            if self.key_sent is None and time.monotonic() - self.start_at >= self.key_after:
                self.screen.key('Prior')
                self.key_sent = time.monotonic()
            gray = self.screen.gray()
            self.frames.append((time.monotonic(), gray))

    def stop(self):
        self.stopping = True
        self.join()


def differs(a, b):
    """More than one pixel in a hundred changed: not a text cursor's blink."""
    if not a or not b or len(a) != len(b):
        return True
    changed = sum(1 for x, y in zip(a[::7], b[::7]) if abs(x - y) > 40)
    return changed / (len(a) / 7) > 0.01


def answer_pass(program, screen, idle, press, shots):
    """The steps again, Page Up sent 0.5 s after each step's key: when the
    step's result is first on screen (its text in the case it leaves), and
    when the view first differs from the step's own view without the key
    (the normal pass's shot), which is the key's answer. Seconds from the
    step's key; the answer's delay after the Page Up was sent; the step's
    wall and CPU time until idle. Meant for programs whose marks on screen
    come with the text (a later mark counts as an answer)."""
    # Back to the state the normal pass started from: lower case, at the top.
    press(*program.undo)
    settle(idle)
    screen.key('ctrl+Home')
    settle(idle)
    press(*program.select)
    settle(idle)
    references = [(background(g), edges(g)) for g in (screen.gray(shots['open']), screen.gray(shots['select']))]
    answers = {}
    for stage, want, give in (('command', 'upper', lambda p: program.upper_case(screen, idle, p)),
                              ('undo', 'lower', lambda p: p(*program.undo)),
                              ('redo', 'upper', lambda p: p(*program.redo))):
        normal = screen.gray(shots[stage])
        frames = None

        def keyed(*keys):
            nonlocal frames
            start = time.monotonic(), cpu_seconds(idle.pid)
            screen.key(*keys)
            frames = Frames(screen, start[0], 0.5)
            frames.start()
            return start

        start = give(keyed)
        until_idle = idle.wait(*start)
        frames.stop()
        result_at = answered_at = None
        for moment, gray in frames.frames:
            ground = background(gray)
            nearest = min(references, key=lambda r: abs(r[0] - ground))
            ratio = edges(gray) / nearest[1] if nearest[1] else 0
            looks = 'upper' if ratio >= 1.10 else 'lower' if ratio <= 1.06 else 'unclear'
            if result_at is None and looks == want:
                result_at = moment
            if result_at is not None and frames.key_sent is not None and moment >= frames.key_sent \
                    and differs(gray, normal):
                answered_at = moment
                break
        answers[stage] = (None if result_at is None else result_at - start[0],
                          None if answered_at is None else answered_at - start[0],
                          None if answered_at is None else answered_at - frames.key_sent,
                          len(frames.frames), until_idle)
    return answers


def one_run(program, screen, text, core, out, run_index, open_only=False, answers=True):
    home = os.path.join(out, 'home-' + program.name)
    shutil.rmtree(home, ignore_errors=True)
    env = {k: v for k, v in screen.env.items()
           if not k.startswith('XDG_') and k not in ('DBUS_SESSION_BUS_ADDRESS', 'SESSION_MANAGER',
                                                     'QT_QPA_PLATFORM', 'KDE_FULL_SESSION')}
    env.update(HOME=home, XDG_CONFIG_HOME=home + '/.config', XDG_DATA_HOME=home + '/.local/share',
               XDG_CACHE_HOME=home + '/.cache', XDG_RUNTIME_DIR=home + '/runtime')
    for folder in ('.config', '.local/share', '.cache', 'runtime'):
        os.makedirs(os.path.join(home, folder), mode=0o700, exist_ok=True)
    program.prepare(home, env)
    remove_swap_file(text)
    with open(text, 'rb') as file:
        while file.read(1 << 24):
            pass

    result = {}
    log = open(os.path.join(out, '%s-%d.log' % (program.name, run_index)), 'w')
    expected = os.path.basename(program.command(text)[0])[:15]
    launch = time.monotonic()
    session = subprocess.Popen(['dbus-run-session', '--', 'taskset', '-c', str(core)] + program.command(text),
                               env=env, stdout=log, stderr=log, start_new_session=True)
    pid = None
    try:
        # The text is shown once the program's one visible window, maximized,
        # has text in its middle.
        shown = None
        narrow = None
        while shown is None:
            if time.monotonic() - launch > 600:
                raise RuntimeError('no text shown after 600 s')
            if narrow is not None and time.monotonic() - narrow > 30:
                raise RuntimeError('the window is shown but not maximized after 30 s (%s): %s' % (
                    ', '.join('%dx%d' % (w, h) for _, w, h in screen.visible_windows(pid)), screen.why_not_maximized()))
            if session.poll() is not None:
                raise RuntimeError('the program ended')
            if pid is None:
                # The program is the child that runs it: taskset, the bus
                # daemon and a child forked but not yet started have other
                # names (the kernel keeps 15 characters of the name).
                found = [p for p, comm in children(session.pid) if comm == expected]
                pid = found[0] if found else None
                if pid is None:
                    time.sleep(0.02)
                    continue
                # Timed from the program's own start, past the session
                # bus's, which is the same for all.
                launch = started_at(pid)
            windows = screen.visible_windows(pid)
            if windows and all(w >= 1000 for _, w, _ in windows) and ink(screen.gray()) > 0.02:
                shown = time.monotonic() - launch
                shown_cpu = cpu_seconds(pid)
            else:
                if windows and narrow is None and not all(w >= 1000 for _, w, _ in windows):
                    narrow = time.monotonic()
                time.sleep(0.02)
        result['shown'] = (shown, shown_cpu)
        idle = Idle(pid)
        wall, cpu = idle.wait(launch, 0.0, (launch + shown, shown_cpu))
        result['open'] = (wall, cpu)
        result['peak open'] = peak_mb(pid)
        window = max(screen.visible_windows(pid), key=lambda w: w[1] * w[2])[0]
        screen.xdotool('windowactivate', '--sync', window)
        settle(idle)
        shots = {}

        def shoot(stage):
            path = os.path.join(out, 'shots', '%s-%d-%s.png' % (program.name, run_index, stage))
            screen.shoot(path)
            shots[stage] = path
            result['title ' + stage] = screen.xdotool('getwindowname', window).strip()

        shoot('open')
        if open_only:
            return result
        program.after_open(screen, idle)

        def press(*keys):
            """Sends the step's keys; the moment and the CPU time it starts from."""
            start = time.monotonic(), cpu_seconds(pid)
            screen.key(*keys)
            return start

        def timed(stage, give):
            result[stage] = idle.wait(*give())
            result['peak ' + stage] = peak_mb(pid)
            shoot(stage)

        timed('select', lambda: press(*program.select))
        timed('command', lambda: program.upper_case(screen, idle, press))
        result['select + command'] = tuple(a + b for a, b in zip(result['select'], result['command']))
        timed('undo', lambda: press(*program.undo))
        timed('redo', lambda: press(*program.redo))
        # The view may still show the start: the end of the text must be
        # upper case too.
        screen.key('ctrl+End')
        settle(idle)
        shoot('end')
        result['checks'] = verify(screen, shots)
        if answers:
            result['answers'] = answer_pass(program, screen, idle, press, shots)
    finally:
        if pid is not None:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            session.wait(20)
        except subprocess.TimeoutExpired:
            session.kill()
            session.wait()
        time.sleep(1)
        for leftover in processes_with_home(home):
            try:
                os.kill(leftover, signal.SIGKILL)
            except ProcessLookupError:
                pass
        log.close()
        remove_swap_file(text)
    return result


def remove_swap_file(text):
    """KWrite keeps a swap file of unsaved edits beside the file; one left by
    a killed run would make the next open offer a recovery instead."""
    folder, name = os.path.split(text)
    try:
        os.remove(os.path.join(folder, '.%s.kate-swp' % name))
    except FileNotFoundError:
        pass


def verify(screen, shots):
    """Each step against the lower-case text in the same colours: the view
    after the open (unselected) or after Select All (selected)."""
    grays = {stage: screen.gray(path) for stage, path in shots.items()}
    references = [(background(grays[s]), edges(grays[s])) for s in ('open', 'select')]
    expected = {'command': 'upper', 'undo': 'lower', 'redo': 'upper', 'end': 'upper'}
    checks = {}
    for stage, want in expected.items():
        ground = background(grays[stage])
        nearest = min(references, key=lambda r: abs(r[0] - ground))
        if abs(nearest[0] - ground) > 12 or nearest[1] == 0:
            checks[stage] = (None, 'unknown colours')
            continue
        ratio = edges(grays[stage]) / nearest[1]
        seen = 'upper' if ratio >= 1.10 else 'lower' if ratio <= 1.06 else 'unclear'
        checks[stage] = (ratio, 'ok' if seen == want else 'FAILED: looks %s' % seen)
    return checks


# ------------------------------------------------------------- the table

def median(values):
    return statistics.median(values) if values else None


def figure(values):
    walls = [v[0] for v in values]
    cpus = [v[1] for v in values]
    return median(walls), median(cpus)


def verdict(ratio, target):
    return 'met' if ratio <= target else 'MISSED'


def each_run(results, key, peer):
    """The wall-time ratio of each run, whose programs ran one after the
    other: a spread among them shows the machine's load changing."""
    ratios = [e[key][0] / p[key][0] if p[key][0] > 0 else float('inf')
              for e, p in zip(results['editor'], results[peer])]
    if len(ratios) < 2:
        return ''
    return '; wall ratio of each run: ' + ', '.join('%.2f' % r for r in ratios)


def report(programs, results, megabytes, lines, core, runs, open_only=False):
    say('')
    say('Window measurement: %d MB English text (%d lines of 10 words), one core (%d) each, %d run(s), '
        'medians; wall s (CPU s)' % (megabytes, lines, core, runs))
    for program in programs:
        say('  %-12s spelling: %s' % (program.label, program.spelling))
    rows = [('open to text shown', 'shown'), ('open to idle', 'open'), ('Select All', 'select'),
            ('To Upper Case', 'command'), ('Select All + To Upper Case', 'select + command'),
            ('its Undo', 'undo'), ('its Redo', 'redo')]
    peaks = (('peak memory after the open', 'peak open'),
             ('peak memory after the command', 'peak command'),
             ('peak memory after the Redo', 'peak redo'))
    if open_only:
        rows = rows[:2]
        peaks = peaks[:1]
    header = '| %-28s |' % ('%d MB' % megabytes) + ''.join(' %-20s |' % p.label for p in programs)
    say('')
    say(header)
    say('|' + '---|' * (len(programs) + 1))
    figures = {}
    for label, key in rows:
        cells = []
        for program in programs:
            wall, cpu = figure([r[key] for r in results[program.name]])
            figures[(program.name, key)] = (wall, cpu)
            cells.append(' %-20s |' % ('%.2f s (%.2f s)' % (wall, cpu)))
        say('| %-28s |' % label + ''.join(cells))
    for label, key in peaks:
        cells = []
        for program in programs:
            value = median([r[key] for r in results[program.name]])
            figures[(program.name, key)] = value
            cells.append(' %-20s |' % ('%.0f MB' % value))
        say('| %-28s |' % label + ''.join(cells))

    failed = False
    names = [p.name for p in programs]
    if open_only:
        report_open(programs, results, figures, rows)
        return failed
    say('')
    say('Checks (edges against the lower-case view; upper >= 1.10, lower <= 1.06):')
    for program in programs:
        for index, result in enumerate(results[program.name]):
            parts = []
            for stage in ('command', 'undo', 'redo', 'end'):
                ratio, state = result['checks'][stage]
                failed = failed or state != 'ok'
                parts.append('%s %s %s' % (stage, '-' if ratio is None else '%.2f' % ratio, state))
            say('  %-12s run %d: %s; title after the command "%s"' % (
                program.label, index + 1, ', '.join(parts), result['title command']))

    if any('answers' in r for rs in results.values() for r in rs):
        say('')
        say('A key (Page Up) sent 0.5 s after the step\'s key: when the step\'s result was first on screen, '
            'when the key\'s answer was, and its delay after the key was sent (target for the editor: 0.2 s), s; '
            'the step until idle, wall s (CPU s); frames are screenshots as fast as they come:')
        for program in programs:
            for index, result in enumerate(results[program.name]):
                if 'answers' not in result:
                    continue
                parts = []
                for stage in ('command', 'undo', 'redo'):
                    shown_at, answered, delay, frames, until_idle = result['answers'][stage]
                    idle_text = 'idle %.2f s (%.2f s CPU)' % until_idle
                    if delay is None:
                        parts.append('%s: result %s, no answer seen, %s (%d frames)' % (
                            stage, '-' if shown_at is None else '%.2f' % shown_at, idle_text, frames))
                    else:
                        parts.append('%s: result %s, answer %.2f, delay %.2f%s, %s (%d frames)' % (
                            stage, '-' if shown_at is None else '%.2f' % shown_at, answered, delay,
                            ' ' + verdict(delay, 0.2) if program.name == 'editor' else '', idle_text, frames))
                say('  %-12s run %d: %s' % (program.label, index + 1, '; '.join(parts)))

    peers = [n for n in ('kwrite', 'featherpad') if n in names]
    if 'editor' not in names or not peers:
        return failed
    say('')
    say('The editor against the peers (ratios of medians):')
    if 'kwrite' in names:
        for label, key, target in (('open to text shown', 'shown', 1.2), ('open to idle', 'open', 1.0)):
            wall = figures[('editor', key)][0] / figures[('kwrite', key)][0]
            cpu = figures[('editor', key)][1] / figures[('kwrite', key)][1]
            say('  %s against KWrite (target %.1f): wall %.2f %s, CPU %.2f %s%s' % (
                label, target, wall, verdict(wall, target), cpu, verdict(cpu, target),
                each_run(results, key, 'kwrite')))
    for label, key in (('Select All + To Upper Case', 'select + command'), ('its Undo', 'undo'),
                       ('its Redo', 'redo')):
        faster = min(peers, key=lambda n: figures[(n, key)][0])
        editor = figures[('editor', key)]
        peer = figures[(faster, key)]
        wall = editor[0] / peer[0] if peer[0] > 0 else float('inf')
        cpu = editor[1] / peer[1] if peer[1] > 0 else float('inf')
        peer_label = next(p.label for p in programs if p.name == faster)
        say('  %-27s against the faster peer, %s (target 1): wall %.2f %s, CPU %.2f %s%s' % (
            label, peer_label, wall, verdict(wall, 1.0), cpu, verdict(cpu, 1.0),
            each_run(results, key, faster)))
    if 'editor-off' in names:
        for label, key in (('Select All + To Upper Case', 'select + command'), ('its Undo', 'undo'),
                           ('its Redo', 'redo')):
            editor = figures[('editor', key)]
            off = figures[('editor-off', key)]
            wall = editor[0] / off[0] if off[0] > 0 else float('inf')
            cpu = editor[1] / off[1] if off[1] > 0 else float('inf')
            say('  %-27s against the editor with spelling off (target 1.1): wall %.2f %s, CPU %.2f %s%s' % (
                label, wall, verdict(wall, 1.1), cpu, verdict(cpu, 1.1), each_run(results, key, 'editor-off')))
    faster = min(peers, key=lambda n: figures[(n, 'peak command')])
    say('  peak memory after the command against the smaller peer (%s): %.2f (no target)' % (
        next(p.label for p in programs if p.name == faster),
        figures[('editor', 'peak command')] / figures[(faster, 'peak command')]))
    if 'floor' in names:
        say('  peak memory after the command against the floor: %.2f (no target)' % (
            figures[('editor', 'peak command')] / figures[('floor', 'peak command')]))
    return failed


def report_open(programs, results, figures, rows):
    """The editor's open against each of the others: KWrite's with the
    target, the others' for comparison."""
    names = [p.name for p in programs]
    if 'editor' not in names:
        return
    say('')
    say('The editor against the others (ratios of medians):')
    for name, targets in (('kwrite', {'shown': 1.2, 'open': 1.0}), ('featherpad', {}), ('floor', {})):
        if name not in names:
            continue
        label = next(p.label for p in programs if p.name == name)
        for row, key in rows:
            wall = figures[('editor', key)][0] / figures[(name, key)][0]
            cpu = figures[('editor', key)][1] / figures[(name, key)][1]
            target = targets.get(key)
            if target:
                judged = ' (target %.1f): wall %.2f %s, CPU %.2f %s' % (
                    target, wall, verdict(wall, target), cpu, verdict(cpu, target))
            else:
                judged = ': wall %.2f, CPU %.2f (no target)' % (wall, cpu)
            say('  %s against %s%s%s' % (row, label, judged, each_run(results, key, name)))
        say('  peak memory after the open against %s: %.2f (no target)' % (
            label, figures[('editor', 'peak open')] / figures[(name, 'peak open')]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--megabytes', type=int, default=50)
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--core', type=int, default=os.cpu_count() - 1)
    parser.add_argument('--display', default=None)
    parser.add_argument('--programs', default='editor,editor-off,kwrite,featherpad,floor')
    parser.add_argument('--steps', choices=('all', 'open'), default='all')
    parser.add_argument('--no-answers', action='store_true',
                        help='leave out the pass that sends a key while each step runs')
    parser.add_argument('--editor', default=os.path.join(ROOT, 'build', 'bench', 'app', 'tessora-text-editor'))
    parser.add_argument('--out', default=os.path.join(ROOT, 'build', 'bench', 'peer-window'))
    options = parser.parse_args()

    out = os.path.abspath(options.out)
    os.makedirs(os.path.join(out, 'shots'), exist_ok=True)
    # The harness, its screenshots and xdotool stay off the programs' core.
    others = set(range(os.cpu_count())) - {options.core}
    if others:
        os.sched_setaffinity(0, others)

    available = {'editor': lambda: Editor(os.path.abspath(options.editor)),
                 'editor-off': lambda: EditorOff(os.path.abspath(options.editor)),
                 'kwrite': KWrite, 'featherpad': FeatherPad,
                 'floor': lambda: Floor(build_floor(out))}
    programs = []
    for name in options.programs.split(','):
        if name not in available:
            sys.exit('unknown program: ' + name)
        programs.append(available[name]())
    tools = {'Xvfb': 'xvfb', 'openbox': 'openbox', 'xdotool': 'xdotool', 'import': 'imagemagick',
             'convert': 'imagemagick', 'xprop': 'x11-utils', 'dbus-run-session': 'dbus', 'taskset': 'util-linux'}
    missing = sorted({package for tool, package in tools.items() if not shutil.which(tool)})
    if missing:
        sys.exit('missing packages: ' + ' '.join(missing))
    for program in programs:
        binary = program.command('')[0]
        if not shutil.which(binary) and not os.access(binary, os.X_OK):
            sys.exit('missing: ' + binary)
    # Without a Sonnet back end KWrite checks nothing and its figures would
    # stand for a lighter job than the one the others do.
    if any(program.name == 'kwrite' for program in programs) and not glob.glob(
            '/usr/lib/*/qt5/plugins/kf5/sonnet/sonnet_hunspell.so'):
        sys.exit('missing packages: sonnet-plugins (KWrite would check no spelling)')

    text = os.path.join(out, 'english-%dmb.txt' % options.megabytes)
    say('making %s' % text)
    make_text(text, options.megabytes)
    with open(text, 'rb') as file:
        lines = sum(chunk.count(b'\n') for chunk in iter(lambda: file.read(1 << 24), b''))

    screen = Screen(options.display, out)
    results = {p.name: [] for p in programs}
    open_only = options.steps == 'open'
    began = time.monotonic()
    try:
        screen.start()
        for index in range(options.runs):
            for program in programs:
                say('run %d: %s on %s' % (index + 1, program.label, screen.display))
                result = one_run(program, screen, text, options.core, out, index + 1, open_only,
                                 not options.no_answers)
                results[program.name].append(result)
                if open_only:
                    say('  shown %.2f s (%.2f s CPU), idle %.2f s (%.2f s CPU), peak %.0f MB' % (
                        result['shown'] + result['open'] + (result['peak open'],)))
                    continue
                say('  shown %.2f s (%.2f s CPU), idle %.2f s (%.2f s CPU), select %.2f s (%.2f s CPU), '
                    'command %.2f s (%.2f s CPU), undo %.2f s (%.2f s CPU), redo %.2f s (%.2f s CPU), '
                    'peak %.0f MB' % (result['shown'] + result['open'] + result['select'] + result['command']
                                      + result['undo'] + result['redo'] + (result['peak command'],)))
    finally:
        screen.stop()
    failed = report(programs, results, options.megabytes, lines, options.core, options.runs, open_only)
    say('')
    say('took %.0f s; screenshots in %s' % (time.monotonic() - began, os.path.join(out, 'shots')))
    if failed:
        say('A step did not show its effect: its figure is not to be trusted.')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
