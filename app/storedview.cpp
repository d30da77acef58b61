#include "storedview.h"

#include "programstate.h"
#include "screenfitter.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>

#include <utility>

namespace {

// A stored window smaller than this shows hardly a line of text: the form
// itself would allow one of about 90 x 180 pixels.
const QSize smallestRestoredSize(400, 300);

// The sizes the Font dialog lets the user type, in points, and the same at
// the usual 96 dots per inch for a font sized in pixels.
constexpr qreal smallestPointSize = 1;
constexpr qreal largestPointSize = 512;
constexpr int largestPixelSize = 512 * 96 / 72;

// A damaged or hand-edited store can hold a font that hides the text: a
// size of millions of pixels draws no glyph at all, only the underline and
// strike-out lines, and a size below a point draws nothing to read. Such a
// font gives way to the default; any family is usable, Qt finds a
// stand-in for one that is not installed.
bool usableFont(const QFont &font)
{
    if (font.family().trimmed().isEmpty() || font.weight() < 0 || font.weight() > 99)
        return false;
    if (font.pointSizeF() > 0)
        return font.pointSizeF() >= smallestPointSize && font.pointSizeF() <= largestPointSize;
    return font.pixelSize() >= 1 && font.pixelSize() <= largestPixelSize;
}

QString group(const char *key)
{
    return settingsGroups.value(QLatin1String(key));
}

} // namespace

StoredView::StoredView(QMainWindow *window, const QStringList &fontSubstitutes)
    : window(window)
    , fontSubstitutes(fontSubstitutes)
{
}

QFont StoredView::restore(const QFont &editorFont)
{
    if (!std::exchange(defaultsCaptured, true))
        captureDefaults(editorFont);

    QSettings settings;
    settings.beginGroup(group("mainwindow"));
    window->restoreGeometry(settings.value(QStringLiteral("geometry"), defaultGeometry).toByteArray());
    if (!geometryUsable(window))
        window->restoreGeometry(defaultGeometry);
    // Stored on a larger screen, or one placed otherwise, it may reach past
    // this one's edge.
    ScreenFitter::moveOntoScreen(window);
    window->restoreState(settings.value(QStringLiteral("state"), defaultState).toByteArray(), 0);
    settings.endGroup();

    settings.beginGroup(group("fontbase"));
    QFont font = settings.value(QStringLiteral("font"), defaultFont).value<QFont>();
    settings.endGroup();
    if (!usableFont(font))
        font = defaultFont;
    QFont::insertSubstitutions(font.family(), fontSubstitutes);
    return font;
}

void StoredView::save(const QFont &editorFont) const
{
    QSettings settings;
    settings.beginGroup(group("mainwindow"));
    settings.setValue(QStringLiteral("geometry"), window->saveGeometry());
    settings.setValue(QStringLiteral("state"), window->saveState(0));
    settings.endGroup();

    settings.beginGroup(group("fontbase"));
    settings.setValue(QStringLiteral("font"), editorFont);
    settings.endGroup();
}

void StoredView::captureDefaults(const QFont &editorFont)
{
    defaultGeometry = window->saveGeometry();
    defaultState = window->saveState(0);
    defaultFont = editorFont;
    QFont::insertSubstitutions(defaultFont.family(), fontSubstitutes);
    defaultFont.setWeight(QFont::Normal);
    defaultFont.setStyle(QFont::StyleNormal);
}

// A damaged or foreign stored geometry could bring the window up too small to
// use, or where no screen shows it.
bool StoredView::geometryUsable(const QWidget *window)
{
    const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint()).expandedTo(smallestRestoredSize);
    if (!window->isMaximized() && !window->isFullScreen()
        && (window->width() < minimum.width() || window->height() < minimum.height()))
        return false;
    const QRect frame = window->frameGeometry();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->availableGeometry().intersects(frame))
            return true;
    }
    return screens.isEmpty();
}
