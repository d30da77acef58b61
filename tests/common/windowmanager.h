#ifndef WINDOWMANAGER_H
#define WINDOWMANAGER_H

#include <QGuiApplication>
#include <QString>

// The offscreen platform the tests run on knows a window's frame before the
// window is shown. A window manager puts the frame (title bar and borders)
// around a window only once it is shown, and what the program does before
// that can only be seen there. Such a test function runs once more in a child
// process of the same test program, on a display of its own (Xvfb) managed
// by openbox; the child's verdict is the test's.
namespace WindowManager {

// Runs `testClass`'s `function` (with `dataTag`, if any) under a window
// manager. True when the child passed; `output` gets what it printed, or
// what is missing to run it, and `missing` is set when that is Xvfb or
// openbox.
bool rerun(const char *testClass, const char *function, const char *dataTag, QString *output, bool *missing);

} // namespace WindowManager

// At the top of a test function whose body needs a window manager.
#define TESSORA_RUN_UNDER_WINDOW_MANAGER()                                                         \
    do {                                                                                           \
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {                             \
            QString childOutput;                                                                   \
            bool toolMissing = false;                                                              \
            const bool childPassed = WindowManager::rerun(metaObject()->className(),               \
                                                          QTest::currentTestFunction(),            \
                                                          QTest::currentDataTag(), &childOutput,   \
                                                          &toolMissing);                           \
            if (toolMissing)                                                                       \
                QSKIP(qPrintable(childOutput));                                                    \
            QVERIFY2(childPassed, qPrintable(childOutput));                                        \
            return;                                                                                \
        }                                                                                          \
    } while (false)

#endif // WINDOWMANAGER_H
