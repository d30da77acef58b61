/*
 * Checks the busy dialog. It has a fixed form: title, a size that resizing cannot shrink, font,
 * icon, and a centred, wrapped title label. A spinner movie runs from construction and is
 * destroyed with the dialog. setMessage puts the same text into the window title and the label,
 * where it is rendered as HTML.
 */
#include "busydialog.h"
#include "testregistry.h"

#include <QLabel>
#include <QMovie>
#include <QTextDocument>
#include <QtTest>

// The busy window of the help side's long work.
class TestBusyDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void spinnerAnimatesWhileEventsRun();
    void messageSetsLabelAndTitle();
};

void TestBusyDialog::form()
{
    BusyDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("BusyDialog"));
    // Checked exactly as the dialog sets it, double space included.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Loading Help  Document"));
    QCOMPARE(dialog.size(), QSize(235, 202));
    QCOMPARE(dialog.minimumSize(), QSize(235, 202));
    QCOMPARE(dialog.font().pointSize(), 14);
    QVERIFY(!dialog.windowIcon().isNull());
    QLabel *title = dialog.findChild<QLabel *>(QStringLiteral("titleLabel"));
    QVERIFY(title);
    QTextDocument text;
    // The label text is HTML, so it is compared as the plain text that a QTextDocument makes of
    // it.
    text.setHtml(title->text());
    QCOMPARE(text.toPlainText(), QStringLiteral("Loading Help Document Section"));
    QVERIFY(title->wordWrap());
    QCOMPARE(title->alignment(), Qt::AlignCenter);
    // The minimum size equals the size, so a smaller resize leaves 235 by 202.
    dialog.resize(100, 100);
    QCOMPARE(dialog.size(), QSize(235, 202));
}

// The movie runs from construction on, shown or not, and moves only while
// events are processed.
void TestBusyDialog::spinnerAnimatesWhileEventsRun()
{
    // The QPointer becomes null when the movie is destroyed, which shows below that the movie goes
    // with the dialog.
    QPointer<QMovie> movie;
    {
        BusyDialog dialog;
        QLabel *busy = dialog.findChild<QLabel *>(QStringLiteral("busyLabel"));
        movie = busy->movie();
        QVERIFY(movie);
        QVERIFY(movie->isValid());
        QCOMPARE(movie->state(), QMovie::Running);
        QCOMPARE(movie->cacheMode(), QMovie::CacheAll);
        QVERIFY(movie->frameCount() > 1);
        QSignalSpy frames(movie.data(), &QMovie::frameChanged);
        // QTRY_VERIFY processes events while it waits, and the frames advance only then.
        QTRY_VERIFY(frames.count() > 1);
        // The label shows the movie, not a pixmap of its own.
        QVERIFY(busy->pixmap(Qt::ReturnByValue).isNull());
    }
    QVERIFY(!movie);
}

void TestBusyDialog::messageSetsLabelAndTitle()
{
    BusyDialog dialog;
    // The title keeps "<br />" as literal text, while the label renders it as a line break, so its
    // plain text is "one" and "two" on two lines.
    dialog.setMessage(QStringLiteral("one<br />two"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("one<br />two"));
    QLabel *title = dialog.findChild<QLabel *>(QStringLiteral("titleLabel"));
    QCOMPARE(title->text(), QStringLiteral("one<br />two"));
    QTextDocument text;
    text.setHtml(title->text());
    QCOMPARE(text.toPlainText(), QStringLiteral("one\ntwo"));
}

TESSORA_TEST(TestBusyDialog)
#include "tst_busydialog.moc"
