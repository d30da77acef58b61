#include "testregistry.h"

#include "hangwatch.h"
#include "modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QScopedPointer>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace TestRegistry {

namespace {

// The class running now, and the test function (class, function, data
// row) that said it expects no modal window; empty when none did.
QByteArray runningClass;
QByteArray noModalExpectedIn;

QByteArray currentTestKey()
{
    const char *function = QTest::currentTestFunction();
    if (!function)
        return QByteArray();
    return runningClass + "::" + function + ':' + QTest::currentDataTag();
}

// A test that opens a modal dialog or a pop-up menu without a ModalDriver
// to answer it would wait until the ctest timeout. The guard closes such a
// question and fails the running test: at once when the test said it
// expects none, otherwise once it has waited long enough for the test's own
// timers to answer it even on a machine that is busy with other work.
// Busy and progress windows that go by themselves (they carry the property
// ModalDriver::selfClosingProperty) are waited for; a hang behind one is for
// the ctest timeout to catch.
class StrayModalGuard : public QObject
{
public:
    StrayModalGuard()
    {
        timer.setInterval(50);
        connect(&timer, &QTimer::timeout, this, &StrayModalGuard::poll);
        timer.start();
    }

private:
    void poll()
    {
        if (ModalDriver::liveDrivers() > 0)
            return;
        QWidget *window = QApplication::activePopupWidget();
        if (!window)
            window = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || ModalDriver::closesByItself(window)) {
            waiting = nullptr;
            return;
        }
        const bool noneExpected = !noModalExpectedIn.isEmpty() && noModalExpectedIn == currentTestKey();
        if (!noneExpected) {
            if (window != waiting) {
                waiting = window;
                since = TestBudget::spentMilliseconds();
                return;
            }
            if (TestBudget::spentMilliseconds() - since < patienceMs)
                return;
        }
        waiting = nullptr;
        const QString name = window->windowTitle().isEmpty()
            ? QString::fromLatin1(window->metaObject()->className())
            : window->windowTitle();
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
        const QString message = noneExpected
            ? QStringLiteral("a modal window in a test that expects none: ") + name
            : QStringLiteral("a modal window nobody answers: ") + name;
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }

    // Of the test's own time (TestBudget), which a busy machine does not
    // make run out sooner.
    static constexpr int patienceMs = 15000;
    QTimer timer;
    QPointer<QWidget> waiting;
    qint64 since = 0;
};

// Function-local, so registration from any file's static initialiser finds it built.
QMap<QByteArray, Factory> &registry()
{
    static QMap<QByteArray, Factory> classes;
    return classes;
}

// "-check-classes A,B,C": the build registered one ctest test per class it
// found in the sources; a class it missed would never run.
int checkClasses(const QByteArray &list)
{
    const QList<QByteArray> expected = list.split(',');
    int mismatches = 0;
    for (auto it = registry().cbegin(); it != registry().cend(); ++it) {
        if (!expected.contains(it.key())) {
            std::fprintf(stderr, "registered but not run by ctest: %s\n", it.key().constData());
            ++mismatches;
        }
    }
    for (const QByteArray &name : expected) {
        if (!registry().contains(name)) {
            std::fprintf(stderr, "run by ctest but not registered: %s\n", name.constData());
            ++mismatches;
        }
    }
    return mismatches == 0 ? 0 : 1;
}

} // namespace

bool add(const char *name, const Factory &factory)
{
    registry().insert(QByteArray(name), factory);
    return true;
}

void expectNoModalWindows()
{
    noModalExpectedIn = currentTestKey();
}

int runAll(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);

    // "-class Name" picks one class; everything else goes to QTest.
    QByteArray only;
    QVector<char *> passOn;
    for (int i = 0; i < argc; ++i) {
        if (qstrcmp(argv[i], "-class") == 0 && i + 1 < argc) {
            only = argv[++i];
            continue;
        }
        if (qstrcmp(argv[i], "-check-classes") == 0 && i + 1 < argc)
            return checkClasses(argv[i + 1]);
        passOn.append(argv[i]);
    }
    // A misspelt class would otherwise pass without running anything.
    if (!only.isEmpty() && !registry().contains(only)) {
        std::fprintf(stderr, "no test class %s\n", only.constData());
        return 1;
    }

    // QTest's own limit on a test function is on the wall clock: it is
    // only there for a hang the watch cannot end.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(TestBudget::milliseconds()));
    StrayModalGuard guard;
    int failures = 0;
    for (auto it = registry().cbegin(); it != registry().cend(); ++it) {
        if (!only.isEmpty() && it.key() != only)
            continue;
        runningClass = it.key();
        // Each class has the budget of its own.
        const HangWatch watch(TestBudget::budgetMilliseconds());
        QScopedPointer<QObject> test(it.value()());
        failures += QTest::qExec(test.data(), passOn.size(), passOn.data());
    }
    return failures == 0 ? 0 : 1;
}

} // namespace TestRegistry
