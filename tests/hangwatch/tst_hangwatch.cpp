// Hangs for the hang watch of the test programs. expect-hangs.sh runs each
// test function alone with a budget of two seconds of the test's own time
// and checks how it ended.
#include "testregistry.h"

#include <QThread>
#include <QtTest>

class TestHangWatch : public QObject
{
    Q_OBJECT

private slots:
    void waitsForWhatNeverComes();
    void sleeps();
    void spins();
};

// Must fail once the budget is spent, saying what it waited for.
void TestHangWatch::waitsForWhatNeverComes()
{
    const bool never = false;
    QTRY_VERIFY(never);
}

// Asleep is no less hung: the program must be ended.
void TestHangWatch::sleeps()
{
    QThread::sleep(3600);
}

// Must be ended with the watch's fatal message.
void TestHangWatch::spins()
{
    for (volatile quint64 turns = 0;; turns = turns + 1) {
    }
}

TESSORA_TEST(TestHangWatch)
#include "tst_hangwatch.moc"
