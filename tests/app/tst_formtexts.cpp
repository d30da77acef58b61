// Every static text of the encoding dialogs and the save prompt, as the
// user reads it, in one table: a changed or misspelt word fails here.
#include "checkfilesavedialog.h"
#include "newsavecodecdialog.h"
#include "readfailuredialog.h"
#include "saveascodecconflictdialog.h"
#include "savecodecconflictdialog.h"
#include "tessoramessagebox.h"
#include "testregistry.h"
#include "utfbomdialog.h"
#include "writefailuredialog.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest>

#include <memory>

class TestFormTexts : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
};

namespace {

std::unique_ptr<QDialog> makeForm(const QString &form)
{
    if (form == QLatin1String("ReadFailureDialog"))
        return std::make_unique<ReadFailureDialog>();
    if (form == QLatin1String("WriteFailureDialog"))
        return std::make_unique<WriteFailureDialog>();
    if (form == QLatin1String("UTFBOMDialog"))
        return std::make_unique<UTFBOMDialog>("UTF-8", "UTF-16LE");
    if (form == QLatin1String("SaveCodecConflictDialog"))
        return std::make_unique<SaveCodecConflictDialog>(QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-8"));
    if (form == QLatin1String("SaveasCodecConflictDialog"))
        return std::make_unique<SaveasCodecConflictDialog>(QStringLiteral("ISO-8859-1"),
                                                           QStringLiteral("UTF-8"));
    if (form == QLatin1String("NewSaveCodecDialog"))
        return std::make_unique<NewSaveCodecDialog>(QStringLiteral("UTF-8"));
    if (form == QLatin1String("TessoraMessageBox"))
        return std::make_unique<TessoraMessageBox>();
    if (form == QLatin1String("checkFileSaveDialog"))
        return std::make_unique<checkFileSaveDialog>();
    return nullptr;
}

// What the user reads: rich text as its plain text, buttons and boxes as
// their text, the window as its title.
QString shownText(QDialog *dialog, const QString &object)
{
    if (object.isEmpty())
        return dialog->windowTitle();
    QObject *child = dialog->findChild<QObject *>(object);
    if (auto *label = qobject_cast<QLabel *>(child)) {
        return Qt::mightBeRichText(label->text())
            ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
            : label->text();
    }
    if (auto *button = qobject_cast<QAbstractButton *>(child))
        return button->text();
    if (auto *box = qobject_cast<QGroupBox *>(child))
        return box->title();
    return QStringLiteral("<no such object: %1>").arg(object);
}

} // namespace

void TestFormTexts::texts_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("object"); // empty: the window title
    QTest::addColumn<QString>("text");

    auto row = [](const char *form, const char *object, const QString &text) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(form),
                                                            *object ? QLatin1String(object) : QLatin1String("title"))))
            << QString::fromLatin1(form) << QString::fromLatin1(object) << text;
    };

    row("ReadFailureDialog", "", "Read Failure");
    row("ReadFailureDialog", "label_2", "CORRUPT INPUT DATA DETECTED\nPlease try again.");
    row("ReadFailureDialog", "pushButton", "OK");

    row("WriteFailureDialog", "", "File Write Error");
    row("WriteFailureDialog", "label_2",
        "FILE WRITE ERROR\noccurred while writing the text data. The file data may be corrupted.");
    row("WriteFailureDialog", "pushButton", "OK");

    row("UTFBOMDialog", "", "BOM Detected");
    row("UTFBOMDialog", "titleLabel", "Unicode Byte Order Mark Detected");
    row("UTFBOMDialog", "checkBox",
        "Always convert to UTF encoding\nwhen a BOM is detected.\n(do not show this dialog again)");
    row("UTFBOMDialog", "yesButton", "YES");
    row("UTFBOMDialog", "noButton", "NO");

    row("SaveCodecConflictDialog", "", "Save edit data");
    row("SaveCodecConflictDialog", "titleLabel", "SAVE ENCODING OPTIONS");
    row("SaveCodecConflictDialog", "noteLabel",
        "Note: System encoding is defined by your operating system locale specification. ");
    row("SaveCodecConflictDialog", "convertButton", "CONVERT");
    row("SaveCodecConflictDialog", "convertLabel",
        "Continue converting the editor data to the write file encoding and overwrite the existing text file.");
    row("SaveCodecConflictDialog", "equateButton", "EQUATE");
    row("SaveCodecConflictDialog", "equateLabel",
        "Change the write file encoding to the read file encoding and overwrite the existing file.");
    row("SaveCodecConflictDialog", "changeButton", "CHANGE");
    row("SaveCodecConflictDialog", "changeLabel",
        "Select a new write file encoding and overwrite the existing file.");
    row("SaveCodecConflictDialog", "saveasButton", "SAVE AS");
    row("SaveCodecConflictDialog", "saveasLabel", "Save the editor text data in a new file.");
    row("SaveCodecConflictDialog", "cancelButton", "CANCEL");
    row("SaveCodecConflictDialog", "cancelLabel", "Cancel saving the editor text data.");

    row("SaveasCodecConflictDialog", "", "Save As options");
    row("SaveasCodecConflictDialog", "headerLabel", "SAVE AS ENCODING OPTIONS");
    row("SaveasCodecConflictDialog", "noteLabel",
        "Note: The System encoding is defined by your operating system locale specification.");
    row("SaveasCodecConflictDialog", "convertButton", "CONVERT");
    row("SaveasCodecConflictDialog", "convertLabel",
        "Continue converting the editor's text data using write text file encoding and save it in a new text file.");
    row("SaveasCodecConflictDialog", "equateButton", "EQUATE");
    row("SaveasCodecConflictDialog", "equateLabel",
        "Change the write text file encoding to the read text file encoding and save the editor's text data in a "
        "new text file.");
    row("SaveasCodecConflictDialog", "changeButton", "CHANGE");
    row("SaveasCodecConflictDialog", "changeLabel",
        "Select a new write text file encoding and write the editor's text data in a new text file.");
    row("SaveasCodecConflictDialog", "cancelButton", "CANCEL");
    row("SaveasCodecConflictDialog", "cancelLabel", "Cancel saving the editor text data.");

    row("NewSaveCodecDialog", "", "New Write Encoding Selection");
    row("NewSaveCodecDialog", "titleLabel", "New File\nSelect Write Encoding");
    // Letter for letter, "hard drive" included: a typing slip in the form
    // would show in the dialog.
    row("NewSaveCodecDialog", "instructionLabel",
        "Choose from the following options to select the encoding used to write the new editor document to your "
        "file storage system (e.g., your hard drive):");
    row("NewSaveCodecDialog", "groupBox", "Choose the Write File Encoding ");
    row("NewSaveCodecDialog", "chooseRadioButton", "Choose a different encoding scheme");
    row("NewSaveCodecDialog", "label", "(This option opens the write encoding selection menu)");
    row("NewSaveCodecDialog", "okButton", "OK");
    row("NewSaveCodecDialog", "cancelButton", "CANCEL");

    row("TessoraMessageBox", "", "Encoding Reminder");
    row("TessoraMessageBox", "checkBox", "Do not display this message again this editing session");
    row("TessoraMessageBox", "okButton", "OK");
    row("TessoraMessageBox", "cancelButton", "CANCEL");

    row("checkFileSaveDialog", "", "Save Request Dialog");
    row("checkFileSaveDialog", "label",
        "The current document's text has been modified. Do you wish to save your changes?");
    row("checkFileSaveDialog", "pushButton_3", "Save");
    row("checkFileSaveDialog", "pushButton_2", "Save as");
    row("checkFileSaveDialog", "pushButton_4", "Discard");
    row("checkFileSaveDialog", "pushButton", "Cancel");
}

void TestFormTexts::texts()
{
    QFETCH(QString, form);
    QFETCH(QString, object);
    QFETCH(QString, text);
    std::unique_ptr<QDialog> dialog = makeForm(form);
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), form);
    QCOMPARE(shownText(dialog.get(), object), text);
}

TESSORA_TEST(TestFormTexts)
#include "tst_formtexts.moc"
