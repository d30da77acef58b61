// The main window's character insertion exactly as the program has it, but
// for the function that builds the Insert menu, which is given another name
// here so that entitymenuless.cpp can stand in for it (see there).
#define createEntityMenu builtEntityMenuLeftOut
#include "mainwindowcharacters.cpp"
