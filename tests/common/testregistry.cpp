#include "testregistry.h"

#include "modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QMap>
#include <QScopedPointer>
#include <QtTest>

namespace TestRegistry {

namespace {

// A test that opens a modal dialog or a pop-up menu without a ModalDriver
// to answer it would wait until the ctest timeout. The guard closes such a
// window once it has waited a few seconds and fails the running test.
// Progress windows and other modal widgets that close by themselves are
// left alone.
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
        const bool waitsForInput = qobject_cast<QDialog *>(window) || qobject_cast<QMenu *>(window);
        if (!window || !window->isVisible() || !waitsForInput) {
            waiting = nullptr;
            return;
        }
        if (window != waiting) {
            waiting = window;
            since.start();
            return;
        }
        if (since.elapsed() < patienceMs)
            return;
        waiting = nullptr;
        const QString name = window->windowTitle().isEmpty()
            ? QString::fromLatin1(window->metaObject()->className())
            : window->windowTitle();
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
        QTest::qFail(qPrintable(QStringLiteral("a modal window nobody answers: ") + name), __FILE__,
                     __LINE__);
    }

    static constexpr int patienceMs = 3000;
    QTimer timer;
    QPointer<QWidget> waiting;
    QElapsedTimer since;
};

// Function-local, so registration from any file's static initialiser finds it built.
QMap<QByteArray, Factory> &registry()
{
    static QMap<QByteArray, Factory> classes;
    return classes;
}

} // namespace

bool add(const char *name, const Factory &factory)
{
    registry().insert(QByteArray(name), factory);
    return true;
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
        passOn.append(argv[i]);
    }

    StrayModalGuard guard;
    int failures = 0;
    for (auto it = registry().cbegin(); it != registry().cend(); ++it) {
        if (!only.isEmpty() && it.key() != only)
            continue;
        QScopedPointer<QObject> test(it.value()());
        failures += QTest::qExec(test.data(), passOn.size(), passOn.data());
    }
    return failures == 0 ? 0 : 1;
}

} // namespace TestRegistry
