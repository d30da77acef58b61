/*
 * Exercises each file dialog class on its own, built directly without a main window: the two codec
 * conflict dialogs, the new-save codec dialog, the byte order mark dialog, the reminder message
 * box and the read and write failure dialogs. makeDialog turns a class name into an instance with
 * fixed codec arguments. The data functions feed those names to tests that check each button's
 * result code, that Escape and close give 0, and that Return ends nothing. Other tests read texts
 * back by object name, and the failure tests check that text set after construction still fits its
 * label. A result of 99 set beforehand shows that no button has ended a dialog.
 */
#include "utfbomdialog.h"
#include "filefailure.h"
#include "modaldriver.h"
#include "newsavecodecdialog.h"
#include "readfailuredialog.h"
#include "saveascodecconflictdialog.h"
#include "savecodecconflictdialog.h"
#include "tessoramessagebox.h"
#include "testregistry.h"
#include "writefailuredialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QtTest>

#include <memory>

class TestFileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void buttonCodes_data();
    void buttonCodes();
    void escapeAndCloseGiveZero_data();
    void escapeAndCloseGiveZero();
    void returnEndsNothing_data();
    void returnEndsNothing();
    void conflictMessages();
    void newSaveCodecRefusesNoChoice();
    void newSaveCodecTexts_data();
    void newSaveCodecTexts();
    void byteOrderMarkDialog();
    void reminderIconScales_data();
    void reminderIconScales();
    void reminderShowAgain();
    void readFailureReasonShownWhole_data();
    void readFailureReasonShownWhole();
    void writeFailureOutcomeShownWhole_data();
    void writeFailureOutcomeShownWhole();
    void screenshots();

private:
    // Shared data rows: one per kind, the encoding dialogs followed by the two failure dialogs. It
    // must be called from a _data slot so that its rows go to that slot's test.
    static void dialogKinds();
};

// Registers FileFailure as a metatype so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(FileFailure)

namespace {

// A name matching none of the checks, WriteFailureDialog included, gives a WriteFailureDialog. The
// conflict dialogs take the read codec first and the write codec second, as conflictMessages
// shows. UTFBOMDialog takes the current read codec first and the mark's codec second.
std::unique_ptr<QDialog> makeDialog(const QString &kind)
{
    if (kind == QLatin1String("SaveCodecConflictDialog"))
        return std::make_unique<SaveCodecConflictDialog>(QStringLiteral("ISO-8859-2"), QStringLiteral("UTF-8"));
    if (kind == QLatin1String("SaveasCodecConflictDialog"))
        return std::make_unique<SaveasCodecConflictDialog>(QStringLiteral("ISO-8859-2"), QStringLiteral("UTF-8"));
    if (kind == QLatin1String("NewSaveCodecDialog"))
        return std::make_unique<NewSaveCodecDialog>(QStringLiteral("UTF-8"));
    if (kind == QLatin1String("UTFBOMDialog"))
        return std::make_unique<UTFBOMDialog>("UTF-8", "UTF-16LE");
    if (kind == QLatin1String("TessoraMessageBox"))
        return std::make_unique<TessoraMessageBox>();
    if (kind == QLatin1String("ReadFailureDialog"))
        return std::make_unique<ReadFailureDialog>();
    return std::make_unique<WriteFailureDialog>();
}

// The dialogs that carry encoding choices. The failure dialogs are left out, so returnEndsNothing
// does not run on them.
const QStringList encodingDialogs = {
    QStringLiteral("SaveCodecConflictDialog"), QStringLiteral("SaveasCodecConflictDialog"),
    QStringLiteral("NewSaveCodecDialog"),      QStringLiteral("UTFBOMDialog"),
    QStringLiteral("TessoraMessageBox"),
};

// No button returns 99, so a result still at 99 after an action means nothing ended the dialog.
const int unset = 99;

} // namespace

void TestFileDialogs::dialogKinds()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : encodingDialogs + QStringList{QStringLiteral("ReadFailureDialog"),
                                                             QStringLiteral("WriteFailureDialog")})
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestFileDialogs::buttonCodes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");

    const QString save = QStringLiteral("SaveCodecConflictDialog");
    // Codes: convert 1, equate 2, change 3, save as 4, cancel 0. The save-as conflict dialog has
    // no SAVE AS button, so its rows stop at change.
    QTest::newRow("save CONVERT") << save << "convertButton" << "CONVERT" << 1;
    QTest::newRow("save EQUATE") << save << "equateButton" << "EQUATE" << 2;
    QTest::newRow("save CHANGE") << save << "changeButton" << "CHANGE" << 3;
    QTest::newRow("save SAVE AS") << save << "saveasButton" << "SAVE AS" << 4;
    QTest::newRow("save CANCEL") << save << "cancelButton" << "CANCEL" << 0;
    const QString saveAs = QStringLiteral("SaveasCodecConflictDialog");
    QTest::newRow("save as CONVERT") << saveAs << "convertButton" << "CONVERT" << 1;
    QTest::newRow("save as EQUATE") << saveAs << "equateButton" << "EQUATE" << 2;
    QTest::newRow("save as CHANGE") << saveAs << "changeButton" << "CHANGE" << 3;
    QTest::newRow("save as CANCEL") << saveAs << "cancelButton" << "CANCEL" << 0;
    QTest::newRow("new CANCEL") << "NewSaveCodecDialog" << "cancelButton" << "CANCEL" << 0;
    // UTFBOMDialog: YES 1, NO 0. Reminder box: OK 1, CANCEL 0. Each failure dialog has one button
    // named pushButton, which gives 1.
    QTest::newRow("mark YES") << "UTFBOMDialog" << "yesButton" << "YES" << 1;
    QTest::newRow("mark NO") << "UTFBOMDialog" << "noButton" << "NO" << 0;
    QTest::newRow("reminder OK") << "TessoraMessageBox" << "okButton" << "OK" << 1;
    QTest::newRow("reminder CANCEL") << "TessoraMessageBox" << "cancelButton" << "CANCEL" << 0;
    QTest::newRow("read failure OK") << "ReadFailureDialog" << "pushButton" << "OK" << 1;
    QTest::newRow("write failure OK") << "WriteFailureDialog" << "pushButton" << "OK" << 1;
}

void TestFileDialogs::buttonCodes()
{
    QFETCH(QString, kind);
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(int, code);
    const std::unique_ptr<QDialog> dialog = makeDialog(kind);
    // A fresh QDialog already reports 0. Setting 99 first means that even a 0 must come from the
    // click.
    dialog->setResult(unset);
    dialog->show();
    auto *pushButton = dialog->findChild<QPushButton *>(button);
    QVERIFY(pushButton);
    QCOMPARE(pushButton->text(), text);
    QTest::mouseClick(pushButton, Qt::LeftButton);
    // The click must both hide the dialog and set its code, as QDialog::done does.
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), code);
}

void TestFileDialogs::escapeAndCloseGiveZero_data()
{
    dialogKinds();
}

void TestFileDialogs::escapeAndCloseGiveZero()
{
    QFETCH(QString, kind);
    const std::unique_ptr<QDialog> dialog = makeDialog(kind);
    dialog->setResult(unset);
    dialog->show();
    // Escape goes to QDialog's reject, which hides the dialog and sets 0.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), 0);

    // The same dialog is set back to 99 and shown again, this time to check close(). close() must
    // report that it closed, and the result must also be 0.
    dialog->setResult(unset);
    dialog->show();
    QVERIFY(dialog->close());
    QCOMPARE(dialog->result(), 0);
}

void TestFileDialogs::returnEndsNothing_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : encodingDialogs)
        QTest::newRow(qPrintable(kind)) << kind;
}

// No button is a default button, so Return must not choose for the user,
// wherever the focus is.
void TestFileDialogs::returnEndsNothing()
{
    QFETCH(QString, kind);
    const std::unique_ptr<QDialog> dialog = makeDialog(kind);
    dialog->setResult(unset);
    dialog->show();
    // Return is sent to the dialog first and then to each focused button, together with Enter.
    // None of these may hide the dialog or set a result.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    QVERIFY(!buttons.isEmpty());
    for (QPushButton *button : buttons) {
        // In a dialog, an autoDefault button becomes the default while it has focus, so both flags
        // must be off for Return to do nothing.
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Enter);
    }
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->result(), unset);
}

void TestFileDialogs::conflictMessages()
{
    SaveCodecConflictDialog save(QStringLiteral("ISO-8859-2"), QStringLiteral("UTF-8"));
    // The texts are compared in full: the write codec, UTF-8, is named first and the read codec
    // second, from the constructor's read-then-write arguments.
    QCOMPARE(save.findChild<QLabel *>(QStringLiteral("contentLabel"))->text(),
             QStringLiteral("<p style=\"font-size:12pt;\">The write text file encoding of <b>UTF-8</b> differs "
                            "from the read text file encoding of <b>ISO-8859-2</b>. Please choose one of the "
                            "actions below to continue."));
    SaveasCodecConflictDialog saveAs(QStringLiteral("ISO-8859-2"), QStringLiteral("UTF-8"));
    QCOMPARE(saveAs.findChild<QLabel *>(QStringLiteral("contentLabel"))->text(),
             QStringLiteral("<p style=\"font-size:12pt;\">The write text file encoding of <b>UTF-8</b> differs "
                            "from the last read text file encoding of <b>ISO-8859-2</b>. Please choose one of the "
                            "options below to continue. Selecting the convert option will write the text file "
                            "using the <b>UTF-8</b> encoding.</p>"));
    // The save-as variant has no SAVE AS button at all, unlike the save dialog.
    QVERIFY(!saveAs.findChild<QPushButton *>(QStringLiteral("saveasButton")));
}

void TestFileDialogs::newSaveCodecRefusesNoChoice()
{
    NewSaveCodecDialog dialog(QStringLiteral("UTF-8"));
    dialog.setResult(unset);
    dialog.show();
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
    // The driver's handler takes the refusal box that the click opens, keeps its texts and closes
    // it with OK.
    ModalDriver driver;
    QString refusal;
    driver.handle([&refusal](QWidget *box) {
        refusal = ModalDriver::textsOf(box);
        ModalDriver::clickButtonIn(box, QStringLiteral("OK"));
    });
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(driver.unanswered().isEmpty());
    QVERIFY(refusal.contains(QStringLiteral("Please select an encoding option.")));
    // A refusal must leave the dialog open with its result still at 99.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), unset);

    // With a radio button checked, OK is accepted: current gives 1 and choose gives 2.
    dialog.findChild<QRadioButton *>(QStringLiteral("currentRadioButton"))->setChecked(true);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), 1);

    // The dialog is shown again before the second choice, since the first accepted OK may have
    // hidden it.
    dialog.show();
    dialog.findChild<QRadioButton *>(QStringLiteral("chooseRadioButton"))->setChecked(true);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), 2);
}

void TestFileDialogs::newSaveCodecTexts_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("radioText");
    QTest::newRow("UTF-8") << "UTF-8" << "Use the current encoding of UTF-8";
    // An empty codec still gives the sentence, with nothing after "of ".
    QTest::newRow("empty") << "" << "Use the current encoding of ";
}

void TestFileDialogs::newSaveCodecTexts()
{
    QFETCH(QString, codec);
    QFETCH(QString, radioText);
    NewSaveCodecDialog dialog(codec);
    QCOMPARE(dialog.findChild<QRadioButton *>(QStringLiteral("currentRadioButton"))->text(), radioText);
    // Neither radio button starts checked; that is why an OK with no choice is refused above.
    QVERIFY(!dialog.findChild<QRadioButton *>(QStringLiteral("currentRadioButton"))->isChecked());
    QVERIFY(!dialog.findChild<QRadioButton *>(QStringLiteral("chooseRadioButton"))->isChecked());
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("instructionLabel"))->text().contains(
        QStringLiteral("(e.g., your hard drive):")));
}

void TestFileDialogs::byteOrderMarkDialog()
{
    UTFBOMDialog dialog("UTF-8", "UTF-16LE");
    auto *message = dialog.findChild<QLabel *>(QStringLiteral("descrLabel"));
    QVERIFY(message->text().contains(QStringLiteral("specifying that is encoded in a UTF-16LE format. "
                                                    "Your current specified read format is UTF-8. Do you wish to "
                                                    "change the read encoding to UTF-16LE?")));
    // With openExternalLinks set, a link in the message opens outside the program instead of being
    // reported to the dialog.
    QVERIFY(message->openExternalLinks());
    // setMessageText replaces the whole label text, including the generated question.
    dialog.setMessageText(QStringLiteral("replaced"));
    QCOMPARE(message->text(), QStringLiteral("replaced"));

    // alwaysConvert logs its checkbox state with qDebug. Each ignoreMessage both silences one such
    // message and fails the test if that message never comes.
    QTest::ignoreMessage(QtDebugMsg, "dialog show again false");
    QVERIFY(!dialog.alwaysConvert());
    dialog.findChild<QCheckBox *>(QStringLiteral("checkBox"))->setChecked(true);
    QTest::ignoreMessage(QtDebugMsg, "dialog show again true");
    QVERIFY(dialog.alwaysConvert());
}

void TestFileDialogs::reminderIconScales_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("shown");
    // The picture is scaled to fit 100 by 100 and keeps its aspect ratio: 200x50 halves to 100x25,
    // 50x200 becomes 25x100, and 40x40 is enlarged to 100x100.
    QTest::newRow("100x100") << QSize(100, 100) << QSize(100, 100);
    QTest::newRow("wide") << QSize(200, 50) << QSize(100, 25);
    QTest::newRow("tall") << QSize(50, 200) << QSize(25, 100);
    QTest::newRow("small square is enlarged") << QSize(40, 40) << QSize(100, 100);
}

void TestFileDialogs::reminderIconScales()
{
    QFETCH(QSize, image);
    QFETCH(QSize, shown);
    TessoraMessageBox box;
    auto *icon = box.findChild<QLabel *>(QStringLiteral("iconLabel"));
    // Until text or a pixmap is set, both labels still hold the form's TextLabel text.
    QCOMPARE(icon->text(), QStringLiteral("TextLabel"));
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("messageLabel"))->text(), QStringLiteral("TextLabel"));
    QPixmap pixmap(image);
    pixmap.fill(Qt::red);
    box.setIconPixmap(pixmap);
    QCOMPARE(icon->pixmap(Qt::ReturnByValue).size(), shown);
}

void TestFileDialogs::reminderShowAgain()
{
    TessoraMessageBox box;
    box.setMessageText(QStringLiteral("<p style=\"font-size:12pt;\">Read encoding: <b>UTF-8</b></p>"));
    // showAgain starts true. Ticking the box turns it false even when the box is left by CANCEL
    // with result 0.
    QVERIFY(box.showAgain());
    box.show();
    box.findChild<QCheckBox *>(QStringLiteral("checkBox"))->setChecked(true);
    QTest::mouseClick(box.findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    QCOMPARE(box.result(), 0);
    QVERIFY(!box.showAgain());
}

void TestFileDialogs::readFailureReasonShownWhole_data()
{
    QTest::addColumn<FileFailure>("refusal");
    QTest::addColumn<QString>("reason");

    // The sentences of the reason, as the user reads them.
    const QString refused = QStringLiteral("The file \u201C%1\u201D cannot be read as <b>%2</b>: its bytes are not valid "
                                           "in that encoding as this program knows it.");
    // The valid-in sentence is appended only when a codec is suggested, and the mark sentence only
    // when the mark flag is true.
    const QString valid = QStringLiteral(" They are valid in <b>%1</b>, which the Read File Encoding menu offers.");
    const QString gainsMark = QStringLiteral(" Saved in it, the file would gain a byte order mark at its start.");
    // corruptInput takes the path, the codec, the suggested codec (empty for none) and the mark
    // flag. Only the file's base name is shown, escaped for rich text: /tmp/<b>&amp;.txt shows as
    // &lt;b&gt;&amp;amp;.txt.
    QTest::newRow("nothing suggested")
        << FileFailure::corruptInput(QStringLiteral("/tmp/cut/fixture1.txt"), "UTF-16LE", QByteArray(), false)
        << refused.arg(QStringLiteral("fixture1.txt"), QStringLiteral("UTF-16LE"));
    QTest::newRow("another table")
        << FileFailure::corruptInput(QStringLiteral("/home/user/notes.txt"), "UTF-8", "windows-1252", false)
        << refused.arg(QStringLiteral("notes.txt"), QStringLiteral("UTF-8")) + valid.arg(QStringLiteral("windows-1252"));
    QTest::newRow("UTF-16 adds a mark")
        << FileFailure::corruptInput(QStringLiteral("/home/user/a much longer name of a file.txt"), "UTF-16LE",
                                     "UTF-16BE", true)
        << refused.arg(QStringLiteral("a much longer name of a file.txt"), QStringLiteral("UTF-16LE"))
            + valid.arg(QStringLiteral("UTF-16BE")) + gainsMark;
    // The name is the user's, shown in rich text.
    QTest::newRow("markup in the name")
        << FileFailure::corruptInput(QStringLiteral("/tmp/<b>&amp;.txt"), "UTF-8", QByteArray(), false)
        << refused.arg(QStringLiteral("&lt;b&gt;&amp;amp;.txt"), QStringLiteral("UTF-8"));
}

// The reason is added under the form's heading after the dialog has sized
// itself for the form's label: it must show whole.
void TestFileDialogs::readFailureReasonShownWhole()
{
    QFETCH(FileFailure, refusal);
    QFETCH(QString, reason);
    ReadFailureDialog dialog;
    // setReason takes the failure's parts one by one, so here FileFailure only carries the row's
    // data.
    dialog.setReason(refusal.fileName(), refusal.codecName(), refusal.suggestedCodec(), refusal.markAdded());
    dialog.show();
    // Waiting until the window is exposed lets the layout settle, so the label's final height is
    // the one measured.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QLabel *label = dialog.findChild<QLabel *>(QStringLiteral("label_2"));
    QVERIFY(label);
    QVERIFY2(label->text().contains(QStringLiteral("CORRUPT INPUT DATA DETECTED")), qPrintable(label->text()));
    // The reason must sit whole inside the 12pt paragraph, ending at its </p>.
    QVERIFY2(label->text().contains(QStringLiteral("font-size:12pt;\">") + reason + QStringLiteral("</p>")),
             qPrintable(label->text()));
    // heightForWidth gives the height the text needs at the label's current width; any smaller
    // height would cut lines off.
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("%1 < %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
}

void TestFileDialogs::writeFailureOutcomeShownWhole_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("fileState");
    QTest::newRow("left as it was") << QStringLiteral("There is not enough free disk space.")
                                    << QStringLiteral("The file on disk was left as it was.");
    // A long cause and a file state of several sentences are the case most likely to overflow the
    // label.
    QTest::newRow("copy kept") << QStringLiteral("The system reported: Input/output error.")
                               << QStringLiteral("The file data may be corrupted. The original file could not be put "
                                                 "back. A copy of it is kept in "
                                                 "/root/.cache/Tessora/TessoraTextEditor/kept-originals/notes.txt.a1B2c3.");
}

// The outcome replaces the form's guess that the file may be corrupted, and
// is added after the dialog has sized itself for the label: its last line
// must not be cut off.
void TestFileDialogs::writeFailureOutcomeShownWhole()
{
    QFETCH(QString, cause);
    QFETCH(QString, fileState);
    WriteFailureDialog dialog;
    dialog.setOutcome(cause, fileState);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QLabel *label = dialog.findChild<QLabel *>(QStringLiteral("label_2"));
    QVERIFY(label);
    // QTextDocument turns the label's HTML into plain text, so markup does not affect the check.
    // What remains must be the heading, the fixed sentence plus the cause on one line, and the
    // file state on the next.
    QTextDocument shown;
    shown.setHtml(label->text());
    QCOMPARE(shown.toPlainText(), QStringLiteral("FILE WRITE ERROR\noccurred while writing the text data. ") + cause
                                      + QLatin1Char('\n') + fileState);
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("%1 < %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
}

// Renders every dialog to a PNG for a look by eye; runs only when asked to.
void TestFileDialogs::screenshots()
{
    const QString folder = qEnvironmentVariable("TESSORA_SCREENSHOT_DIR");
    // QSKIP ends the test here, so nothing is rendered unless the variable is set.
    if (folder.isEmpty())
        QSKIP("set TESSORA_SCREENSHOT_DIR to render the dialogs");
    for (const QString &kind : encodingDialogs + QStringList{QStringLiteral("ReadFailureDialog"),
                                                             QStringLiteral("WriteFailureDialog")}) {
        const std::unique_ptr<QDialog> dialog = makeDialog(kind);
        // Only the reminder box needs an icon and a message set; the other dialogs show what their
        // constructors put in.
        if (auto *box = qobject_cast<TessoraMessageBox *>(dialog.get())) {
            box->setIconPixmap(QPixmap(QStringLiteral(":/Messages/Messages/qarn-information.png")));
            box->setMessageText(QStringLiteral("<p style=\"font-size:12pt;\">The file will be read with the "
                                               "<b>UTF-8</b> encoding.</p>"));
        }
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // grab renders the dialog to a pixmap, and save returns false when the file cannot be
        // written, which fails the test.
        QVERIFY(dialog->grab().save(folder + QLatin1Char('/') + kind + QStringLiteral(".png")));
    }
}

TESSORA_TEST(TestFileDialogs)
#include "tst_filedialogs.moc"
