#ifndef STARTUP_H
#define STARTUP_H

class QApplication;

// The program from the application object on: names, splash screen, window
// icon, the main window with the file named on the command line, and the
// event loop. Returns the event loop's result.
int runTextEditor(QApplication &application);

#endif // STARTUP_H
