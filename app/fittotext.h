#ifndef FITTOTEXT_H
#define FITTOTEXT_H

class QWidget;

// Grows a dialog so that its word-wrapped labels show every line. The forms'
// sizes suit narrower fonts than this platform's; a top-level layout does not
// by itself keep wrapped labels from being cut off at the bottom.
void fitToText(QWidget *dialog);

#endif // FITTOTEXT_H
