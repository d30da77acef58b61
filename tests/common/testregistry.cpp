#include "testregistry.h"

#include <QApplication>
#include <QMap>
#include <QScopedPointer>
#include <QtTest>

namespace TestRegistry {

namespace {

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
