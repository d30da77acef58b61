#ifndef WINDOWSTARTUP_H
#define WINDOWSTARTUP_H

// The start-up the characters benchmark measures, run in a process of its
// own: the main window built and shown (as main() does) once to warm up the
// fonts, styles and tables, then once more, timed. The time is printed on
// standard output as "RESULT <ms> <1 when the window has the entity menu,
// else 0>". The benchmark runs it with the window as the program builds it
// and, from a second program, with a window that leaves the entity menu out.
int reportWindowStartUp(int argc, char *argv[]);

#endif // WINDOWSTARTUP_H
