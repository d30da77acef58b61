#ifndef STARTUP_H
#define STARTUP_H

class QApplication;

// What has to be settled before the application object is made.
void prepareTextEditor();

// The program from the application object on: names, splash screen, window
// icon, the main window with the file named on the command line, and the
// event loop. Returns the event loop's result.
int runTextEditor(QApplication &application);

#endif // STARTUP_H
