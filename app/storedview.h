#ifndef STOREDVIEW_H
#define STOREDVIEW_H

#include <QByteArray>
#include <QFont>
#include <QStringList>

class QMainWindow;
class QWidget;

// The main window's size, place and tool bars and the editor's font as the
// settings store keeps them from one run to the next. What the store lacks,
// or holds in a form that would hide the window or the text, gives way to
// the window's and the editor's own, as they were when first restored.
class StoredView
{
public:
    // Every font applied gets `fontSubstitutes` as its family's stand-ins.
    StoredView(QMainWindow *window, const QStringList &fontSubstitutes);

    // Brings back the stored geometry and tool bar state, and returns the
    // editor font to use. The first call keeps the window as it is and
    // `editorFont` as the defaults.
    QFont restore(const QFont &editorFont);
    void save(const QFont &editorFont) const;

private:
    void captureDefaults(const QFont &editorFont);
    // Whether a window, as restored, is large enough to use and shows on a
    // screen.
    static bool geometryUsable(const QWidget *window);

    QMainWindow *window;
    QStringList fontSubstitutes;
    bool defaultsCaptured = false;
    QByteArray defaultGeometry;
    QByteArray defaultState;
    QFont defaultFont;
};

#endif // STOREDVIEW_H
