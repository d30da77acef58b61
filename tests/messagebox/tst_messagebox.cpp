// The two message boxes every part of the program shows: one that tells
// (a message and OK) and one that asks (its buttons, the one chosen
// returned), answered through the modal driver as a user would.
#include "messagebox.h"
#include "modaldriver.h"
#include "testregistry.h"

#include <QAbstractButton>
#include <QTextDocument>
#include <QtTest>

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void paragraphShowsAsBefore_data();
    void paragraphShowsAsBefore();
    void tellShowsOneButton_data();
    void tellShowsOneButton();
    void askReturnsChoice_data();
    void askReturnsChoice();
};

// Registration lets these types serve as QTest data columns.
Q_DECLARE_METATYPE(MessageIcon)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)

namespace {

// The angle brackets keep these key names apart from any button text given as an answer.
const QString escape = QStringLiteral("<Escape>");
const QString returnKey = QStringLiteral("<Return>");

// This holds what the handler saw of the box, for checking after the modal call returns.
struct Shown
{
    QString className;
    QString text;
    QStringList buttons;
    bool hasIcon = false;
};

// Reads the next message box into `shown`, then presses `answer`: a button's
// text or a key.
void answerWith(ModalDriver &driver, const QString &answer, Shown *shown)
{
    // The handler runs later, when the box opens inside the modal call. It therefore captures
    // answer by value and shown by pointer, and shown must outlive that call.
    driver.handle([=](QWidget *window) {
        shown->className = QString::fromLatin1(window->metaObject()->className());
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            shown->text = box->text();
            // An icon counts as shown when the box carries a non-null pixmap.
            shown->hasIcon = !box->iconPixmap().isNull();
            for (QAbstractButton *button : box->buttons())
                shown->buttons << button->text().remove(QLatin1Char('&'));
            shown->buttons.sort();
        }
        // Any answer other than the two key names is taken as the text of a button to click.
        if (answer == escape)
            QTest::keyClick(window, Qt::Key_Escape);
        else if (answer == returnKey)
            QTest::keyClick(window, Qt::Key_Return);
        else
            ModalDriver::clickButtonIn(window, answer);
    });
}

void expectAnswered(const ModalDriver &driver)
{
    // A handler left unused, or a window nobody expected, fails the test, with the names joined
    // into the message.
    QVERIFY2(driver.unanswered().isEmpty(), qPrintable(driver.unanswered().join(", ")));
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(", ")));
}

QString shownHtml(const QString &richText)
{
    // Rendering through QTextDocument and reading the HTML back compares what a label would show,
    // not the source text.
    QTextDocument document;
    document.setHtml(richText);
    return document.toHtml();
}

} // namespace

// The paragraph is closed now; some messages left it open before. A label
// shows both the same, whatever markup or line breaks the text holds.
void TestMessageBox::paragraphShowsAsBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Nothing was printed.";
    QTest::newRow("line breaks") << "The file %1\ncould not be written.\nNothing was printed.";
    QTest::newRow("markup") << "The write encoding <b>UTF-8</b> &amp; <i>its</i> mark.";
}

void TestMessageBox::paragraphShowsAsBefore()
{
    QFETCH(QString, text);
    const QString open = QStringLiteral("<p style=\"font-size:12pt;\">") + text;
    // messageParagraph wraps the text in a 12pt paragraph and closes it. The form left open must
    // render to the same HTML.
    QCOMPARE(messageParagraph(text), open + QStringLiteral("</p>"));
    QCOMPARE(shownHtml(messageParagraph(text)), shownHtml(open));
}

void TestMessageBox::tellShowsOneButton_data()
{
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<QString>("answer");
    // OK, Return and Escape must each close the one-button box.
    QTest::newRow("information, OK") << MessageIcon::Information << "OK";
    QTest::newRow("question, Return") << MessageIcon::Question << returnKey;
    QTest::newRow("warning, Escape") << MessageIcon::Warning << escape;
    QTest::newRow("critical, OK") << MessageIcon::Critical << "OK";
}

void TestMessageBox::tellShowsOneButton()
{
    QFETCH(MessageIcon, icon);
    QFETCH(QString, answer);
    const QString text = messageParagraph(QStringLiteral("The <b>file</b> was not read."));
    ModalDriver driver;
    Shown shown;
    answerWith(driver, answer, &shown);
    // This call blocks until the handler set above answers the box.
    tellUser(icon, text);
    expectAnswered(driver);
    QCOMPARE(shown.className, QStringLiteral("QMessageBox"));
    QCOMPARE(shown.text, text);
    QVERIFY(shown.hasIcon);
    // The box shows only an OK button, whatever the icon.
    QCOMPARE(shown.buttons, QStringList{QStringLiteral("OK")});
}

void TestMessageBox::askReturnsChoice_data()
{
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("defaultButton");
    QTest::addColumn<QString>("okText");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("shownButtons");
    QTest::addColumn<QMessageBox::StandardButton>("chosen");

    const QMessageBox::StandardButtons yesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // The shown buttons are listed in sorted order, as answerWith records them.
    const QStringList yesNoCancelShown{QStringLiteral("Cancel"), QStringLiteral("No"), QStringLiteral("Yes")};
    QTest::newRow("Yes No Cancel: No") << yesNoCancel << QMessageBox::NoButton << QString() << "No"
                                       << yesNoCancelShown << QMessageBox::No;
    // Escape gives Cancel when Cancel is offered, and No otherwise. Return presses the default
    // button.
    QTest::newRow("Yes No Cancel: Escape is Cancel")
        << yesNoCancel << QMessageBox::NoButton << QString() << escape << yesNoCancelShown << QMessageBox::Cancel;

    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    const QStringList yesNoShown{QStringLiteral("No"), QStringLiteral("Yes")};
    QTest::newRow("Yes No: Return is the default") << yesNo << QMessageBox::Yes << QString() << returnKey
                                                   << yesNoShown << QMessageBox::Yes;
    QTest::newRow("Yes No: Escape is No") << yesNo << QMessageBox::Yes << QString() << escape << yesNoShown
                                          << QMessageBox::No;

    // OK in words of its own, Cancel the default: only a click goes ahead.
    const QMessageBox::StandardButtons okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    const QString open = QStringLiteral("Open");
    const QStringList openShown{QStringLiteral("Cancel"), open};
    // okText renames OK, so the answer clicks the button by that text and the row expects Ok back.
    QTest::newRow("own OK: clicked") << okCancel << QMessageBox::Cancel << open << open << openShown
                                     << QMessageBox::Ok;
    QTest::newRow("own OK: Return is Cancel") << okCancel << QMessageBox::Cancel << open << returnKey << openShown
                                              << QMessageBox::Cancel;
    QTest::newRow("own OK: Escape") << okCancel << QMessageBox::Cancel << open << escape << openShown
                                    << QMessageBox::Cancel;
    // Once OK is the default, Return chooses it as well.
    QTest::newRow("own OK the default: Return") << okCancel << QMessageBox::Ok << open << returnKey << openShown
                                                << QMessageBox::Ok;
}

void TestMessageBox::askReturnsChoice()
{
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, defaultButton);
    QFETCH(QString, okText);
    QFETCH(QString, answer);
    QFETCH(QStringList, shownButtons);
    QFETCH(QMessageBox::StandardButton, chosen);
    const QString question = messageParagraph(QStringLiteral("Do you want to <b>go on</b>?"));
    ModalDriver driver;
    Shown shown;
    // The handler must be set before askUser, because the call does not return until the box is
    // answered.
    answerWith(driver, answer, &shown);
    const QMessageBox::StandardButton given =
        askUser(MessageIcon::Question, question, buttons, defaultButton, okText);
    expectAnswered(driver);
    QCOMPARE(shown.className, QStringLiteral("QMessageBox"));
    QCOMPARE(shown.text, question);
    QVERIFY(shown.hasIcon);
    QCOMPARE(shown.buttons, shownButtons);
    // The button returned must be the one the answer chose.
    QCOMPARE(given, chosen);
}

TESSORA_TEST(TestMessageBox)

#include "tst_messagebox.moc"
