#ifndef SCREENFITTER_H
#define SCREENFITTER_H

#include <QObject>

class QDialog;
class QWidget;
class QWindow;

// Keeps every dialog of the application on the screen it opens on, and
// opens it centred over the main window it belongs to. The forms are laid
// out for a screen of ordinary size; at a large scale factor some are taller
// than a small screen, and their lower buttons would be out of reach. A
// dialog that does not fit is made as large as the screen allows, and when
// its contents cannot shrink that far they scroll.
//
// From its construction on it watches the application's events: a dialog is
// fitted as it is shown, placed just before the window system shows it, and
// fitted again whenever its contents grow while it is shown. A dialog, or a
// message box, opens centred over the main window above it, whoever its
// parent is; one without a main window above it opens over the active
// window's, else over the main window that made the fitter. A dialog its
// owner has moved before showing it (Find and Replace goes back where the
// user left it) keeps that place.
class ScreenFitter : public QObject
{
    Q_OBJECT

public:
    explicit ScreenFitter(QWidget *mainWindow);
    ~ScreenFitter() override;

    // Moves a top-level window onto the screen that shows most of it,
    // smaller first where it is larger than the screen's free area.
    static void moveOntoScreen(QWidget *window);

protected:
    bool eventFilter(QObject *target, QEvent *event) override;

private:
    const QWidget *anchorOf(const QWidget *dialog) const;
    void place(QDialog *dialog);
    void fitLater(QDialog *dialog);
    void fit(QDialog *dialog);
    void keepOnScreen(QDialog *dialog);
    static QDialog *dialogOf(const QWindow *window);
    static void putInScrollArea(QDialog *dialog);
};

#endif // SCREENFITTER_H
