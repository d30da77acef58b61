// Leaks on purpose, so that the test command can see leaks are reported:
// a block from a test slot and from a timer callback, a QString and a QObject.
// Never part of the real suite: expect-leak.sh runs it and wants it to fail.
#include "testregistry.h"

#include <QTimer>
#include <QtTest>

#include <cstring>

namespace {

// Kept out of the optimiser's reach, so the allocations happen and nothing
// holds them once the functions return.
char *volatile lastBlock = nullptr;
QString *volatile lastString = nullptr;
QObject *volatile lastObject = nullptr;

Q_NEVER_INLINE void seededLeakInTestSlot()
{
    lastBlock = new char[3333];
    std::memset(lastBlock, 1, 3333);
    lastBlock = nullptr;
}

Q_NEVER_INLINE void seededLeakInTimerCallback()
{
    lastBlock = new char[4444];
    std::memset(lastBlock, 2, 4444);
    lastBlock = nullptr;
}

Q_NEVER_INLINE void seededLeakOfAString()
{
    lastString = new QString(QString(555, QLatin1Char('x')));
    lastString = nullptr;
}

Q_NEVER_INLINE void seededLeakOfAnObject()
{
    lastObject = new QObject;
    lastObject->setObjectName(QStringLiteral("leaked"));
    lastObject = nullptr;
}

// Overwrites the stack the leaking function used: a stale copy of a
// pointer there would still count as a reference when the leaks are looked
// for at exit, and hide the leak.
Q_NEVER_INLINE void scrubStack()
{
    volatile char area[32768];
    for (char &byte : const_cast<char(&)[32768]>(area))
        byte = 0;
}

} // namespace

class TestSeededLeak : public QObject
{
    Q_OBJECT

private slots:
    void leakInSlot()
    {
        seededLeakInTestSlot();
        scrubStack();
    }
    void leakInTimer()
    {
        bool ran = false;
        QTimer::singleShot(0, this, [&ran] {
            seededLeakInTimerCallback();
            scrubStack();
            ran = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(ran, 30000);
    }
    void leakString()
    {
        seededLeakOfAString();
        scrubStack();
    }
    void leakObject()
    {
        seededLeakOfAnObject();
        scrubStack();
    }
};

TESSORA_TEST(TestSeededLeak)
#include "tst_seededleak.moc"
