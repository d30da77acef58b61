/*
 * Gives the tests text views of a window's spelling state. marks() names each of the editor's mark
 * selections by its format. markedWords() turns the misspelling marks back into the words they
 * cover. typeText() feeds text to a widget as key events. showWholeText() scrolls the editor so
 * the real-time check reaches all of its text.
 */
#include "spellprobe.h"

#include "spellstate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QVector>

#include <algorithm>

QStringList markedWords(MainWindow &window)
{
    QVector<QPair<int, int>> marked;
    // Only "start-end:m" entries count. For "4-7:m", the part before the dash gives 4, and the
    // part after it, cut at the colon, gives 7.
    for (const QString &mark : SpellProbe(window).marks()) {
        if (mark.endsWith(QLatin1String(":m")))
            marked.append(qMakePair(mark.section('-', 0, 0).toInt(), mark.section('-', 1).section(':', 0, 0).toInt()));
    }
    // Pairs sort by start, then by end, so the words come in text order whatever the list order of
    // the marks.
    std::sort(marked.begin(), marked.end());
    const QString text = SpellProbe(window).editor()->toPlainText();
    QStringList words;
    for (const auto &mark : qAsConst(marked))
        words << text.mid(mark.first, mark.second - mark.first);
    return words;
}

void typeText(QWidget *widget, const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        // A character no key of the test's keyboard gives comes as the text
        // of a key press, as an input method's single character does; a
        // surrogate pair comes whole.
        const int units = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, units));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text.mid(i, units));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        // Steps past the low surrogate already sent with its high one.
        i += units - 1;
    }
}

QStringList SpellProbe::marks() const
{
    QStringList list;
    for (const QTextEdit::ExtraSelection &mark : editor()->markSelections()) {
        // A format equal to neither of the two known ones shows as "x".
        const QChar kind = mark.format == misspelledFormat ? QLatin1Char('m')
                           : mark.format == currentWordFormat ? QLatin1Char('o')
                                                              : QLatin1Char('x');
        list << QStringLiteral("%1-%2:%3")
                    .arg(mark.cursor.selectionStart())
                    .arg(mark.cursor.selectionEnd())
                    .arg(kind);
    }
    return list;
}

void showWholeText(QPlainTextEdit *editor)
{
    QScrollBar *bar = editor->verticalScrollBar();
    const int kept = bar->value();
    QCoreApplication::processEvents();
    // Each step is one less than a page, and at least 1, so pages overlap. The bound runs a page
    // past maximum so the last page is shown: with pageStep 10 and maximum 25, the values are 0,
    // 9, 18 and 27, and the bar clamps 27 to 25.
    for (int value = 0; value < bar->maximum() + bar->pageStep(); value += qMax(1, bar->pageStep() - 1)) {
        bar->setValue(value);
        QCoreApplication::processEvents();
    }
    bar->setValue(kept);
    QCoreApplication::processEvents();
}
