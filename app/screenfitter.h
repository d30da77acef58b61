#ifndef SCREENFITTER_H
#define SCREENFITTER_H

#include <QObject>

class QDialog;
class QWidget;

// Keeps every dialog of the application on the screen it opens on. The
// forms are laid out for a screen of ordinary size; at a large scale factor
// some are taller than a small screen, and their lower buttons would be out
// of reach. A dialog that does not fit is made as large as the screen
// allows, and when its contents cannot shrink that far they scroll.
//
// From its construction on it watches the application's events: a dialog is
// fitted as it is shown, before it places itself, and again whenever its
// contents grow while it is shown. A dialog without a parent opens centred
// over the active window, as one with a parent opens over that.
class ScreenFitter : public QObject
{
    Q_OBJECT

public:
    explicit ScreenFitter(QObject *parent = nullptr);
    ~ScreenFitter() override;

    // Moves a top-level window onto the screen that shows most of it,
    // smaller first where it is larger than the screen's free area.
    static void moveOntoScreen(QWidget *window);

protected:
    bool eventFilter(QObject *target, QEvent *event) override;

private:
    void centreOverAnchor(QDialog *dialog);
    void fitLater(QDialog *dialog);
    static void fit(QDialog *dialog, bool place);
    static void putInScrollArea(QDialog *dialog);
};

#endif // SCREENFITTER_H
