// Busy windows and questions for the test runner's stray-modal guard.
// expect-verdicts.sh runs this and checks each test's verdict; the two
// "unanswered" tests must fail.
#include "modaldriver.h"
#include "testregistry.h"

#include <QDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

class TestModalGuard : public QObject
{
    Q_OBJECT

private slots:
    void busyWindowIsWaitedFor_data();
    void busyWindowIsWaitedFor();
    void busyWindowIsNoAnswerForTheDriver();
    void unansweredWhenNoneExpected();
    void unansweredQuestion();
};

namespace {

// A modal window that says it closes by itself and does so after `ms`.
QWidget *showBusyWindow(bool dialog, int ms)
{
    QWidget *window = dialog ? static_cast<QWidget *>(new QDialog) : new QProgressBar;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Working"));
    window->setProperty(ModalDriver::selfClosingProperty, true);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    QTimer::singleShot(ms, window, &QWidget::close);
    return window;
}

} // namespace

void TestModalGuard::busyWindowIsWaitedFor_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::newRow("busy dialog") << true;
    QTest::newRow("progress bar") << false;
}

// Longer than the guard used to wait for any modal window.
void TestModalGuard::busyWindowIsWaitedFor()
{
    QFETCH(bool, dialog);
    QPointer<QWidget> window = showBusyWindow(dialog, 4000);
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 60000);
}

// A driver answers the question that follows the busy window, not the busy
// window, and the dialog under the busy window is not answered twice.
void TestModalGuard::busyWindowIsNoAnswerForTheDriver()
{
    ModalDriver driver;
    driver.handle([](QWidget *window) {
        QPointer<QWidget> busy = showBusyWindow(true, 500);
        QTimer::singleShot(0, window, [window, busy] {
            // Once the busy window has gone, the question is answered.
            auto *check = new QTimer(window);
            QObject::connect(check, &QTimer::timeout, window, [window, busy] {
                if (busy.isNull())
                    ModalDriver::clickButtonIn(window, QStringLiteral("OK"));
            });
            check->start(20);
        });
    });
    QMessageBox question(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
                         QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(question.exec(), int(QMessageBox::Ok));
    QCOMPARE(driver.seen(), QStringList{QStringLiteral("Question")});
    QVERIFY(driver.unexpected().isEmpty());
    QVERIFY(driver.unanswered().isEmpty());
}

// Must fail with "a modal window in a test that expects none", well before
// the question's own timer (shorter than the guard's patience) closes it.
void TestModalGuard::unansweredWhenNoneExpected()
{
    TestRegistry::expectNoModalWindows();
    QMessageBox question(QMessageBox::Question, QStringLiteral("Stray"), QStringLiteral("Anyone?"),
                         QMessageBox::Ok | QMessageBox::Cancel);
    QTimer::singleShot(10000, &question, &QDialog::reject);
    question.exec();
}

// Must fail with "a modal window nobody answers" once the guard's patience
// is out; the question's own timer is a last resort.
void TestModalGuard::unansweredQuestion()
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Forgotten"), QStringLiteral("Anyone?"),
                         QMessageBox::Ok | QMessageBox::Cancel);
    QTimer::singleShot(120000, &question, &QDialog::reject);
    question.exec();
}

TESSORA_TEST(TestModalGuard)
#include "tst_modalguard.moc"
