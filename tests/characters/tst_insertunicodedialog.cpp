/*
 * Tests InsertUnicodeDialog built on the fixture font from gridTestFont(). Its widgets are found
 * by their object names: lineEdit, resultLabel, OKButton and cancelButton. The label text and both
 * tooltips are compared as whole rich-text paragraphs built by the helpers below, so any change to
 * a style or a sentence in the dialog must be matched there. entries() sets the text directly and
 * checks what the dialog shows, its public codePoint and the result of INSERT. endings() types the
 * entry with key events and ends the dialog in one of six ways.
 */
#include "charactertestsupport.h"
#include "insertunicodedialog.h"
#include "testregistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The Insert Unicode dialog: every entry is checked as it is typed, and
// INSERT, Return and CANCEL end the dialog with the code the command reads.
class TestInsertUnicodeDialog : public QObject
{
    Q_OBJECT

private slots:
    void initialTextBeforeAnyEntry();
    void entries_data();
    void entries();
    void endings_data();
    void endings();
};

namespace {

// For example, style "font-size:14pt;" and text "x" give <p style="font-size:14pt;">x</p>; each
// style keeps its trailing semicolon, as the dialog writes it.
QString paragraph(const QString &style, const QString &text)
{
    return QStringLiteral("<p style=\"%1\">%2</p>").arg(style, text);
}

// This is the insert button's tooltip whenever nothing can be inserted, and also the label's
// tooltip for invalid entries.
const QString noInsertion =
    paragraph(QStringLiteral("font-size:12pt;"), QStringLiteral("No unicode character will be inserted."));
// This text serves as both tooltips when a value is accepted but the font lacks it; it must match
// the dialog's wording letter for letter.
const QString substituteTip = paragraph(
    QStringLiteral("font-size:12pt;"),
    QStringLiteral("Pressing insert will insert the character code which may be displayed in the "
                   "editor since the editor uses a heirarchy of character sets to find a suitable "
                   "representation of the unicode character."));

QString message(const QString &text)
{
    return paragraph(QStringLiteral("font-size:14pt;"), text);
}

// The entry is repeated exactly as typed: "0xabc" stays "0xabc" and is not shown as 2748.
QString notSupported(const QString &entry)
{
    return paragraph(QStringLiteral("text-align:left;font-size:14pt;"),
                     QStringLiteral("The unicode value ") + entry
                         + QStringLiteral(" is not supported by the current character set."));
}

// If the dialog's widget is renamed, this lookup returns null and every test that uses it breaks.
QLineEdit *entryOf(InsertUnicodeDialog &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"));
}

QLabel *resultOf(InsertUnicodeDialog &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("resultLabel"));
}

QPushButton *button(InsertUnicodeDialog &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

void TestInsertUnicodeDialog::initialTextBeforeAnyEntry()
{
    InsertUnicodeDialog dialog(gridTestFont());
    // Before any text is set, the label shows its opening prompt.
    QVERIFY(resultOf(dialog)->text().contains(QStringLiteral("No unicode character value selected")));
    QCOMPARE(entryOf(dialog)->placeholderText(), QStringLiteral("Enter Unicode Value"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Specify Unicode"));
    // Neither button is autoDefault, so neither becomes the default merely by taking focus.
    QVERIFY(!button(dialog, "OKButton")->autoDefault());
    QVERIFY(!button(dialog, "cancelButton")->autoDefault());
}

// The fixture font has U+003C, U+0041, U+D7FE, U+D7FF and U+E000 (and U+2190), so
// "supported" and "not supported" are both known in advance.
void TestInsertUnicodeDialog::entries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("resultTip");
    QTest::addColumn<QString>("insertTip");
    QTest::addColumn<bool>("insertable");
    QTest::addColumn<int>("codePoint");

    const QString invalid = message(QStringLiteral("Invalid unicode value entered"));
    const QString beyond = message(QStringLiteral(
        "A Unicode point NOT in the BOM was entered. Only points in the BOM are supported."));
    const QString letterA = paragraph(QStringLiteral("font-size:64pt;"), QStringLiteral("A"));
    const QString clickTip = QStringLiteral("Click to insert the unicode character");

    // An empty entry leaves codePoint at 0 and is not insertable.
    QTest::newRow("empty") << QString() << message(QStringLiteral("No unicode value entered"))
                           << QString() << noInsertion << false << 0;
    // Decimal, either hex prefix and leading zeros must all read as 65, the letter A.
    for (const char *entry : {"65", "0x41", "0X41", "0x0041"})
        QTest::newRow(entry) << entry << letterA << QString() << clickTip << true << 65;
    // 57344 is 0xE000, which the fixture font has.
    QTest::newRow("private use, supported")
        << "57344" << paragraph(QStringLiteral("font-size:64pt;"), QString(QChar(0xE000)))
        << QString() << clickTip << true << 0xE000;
    // 0xD7FF is the last value below the surrogate range, so it is still accepted.
    QTest::newRow("below the surrogates") << "0xD7FF"
                                          << paragraph(QStringLiteral("font-size:64pt;"),
                                                       QString(QChar(0xD7FF)))
                                          << QString() << clickTip << true << 0xD7FF;
    // 0xabc is 10*256 + 11*16 + 12 = 2748; it is missing from the font, yet it stays insertable
    // with substituteTip.
    for (const char *entry : {"0xabc", "0xABC"})
        QTest::newRow(entry) << entry << notSupported(entry) << substituteTip << substituteTip
                             << true << 2748;
    // Zero is a valid value that the font lacks, so it behaves like 0xabc.
    QTest::newRow("0") << "0" << notSupported("0") << substituteTip << substituteTip << true << 0;
    QTest::newRow("65534") << "65534" << notSupported("65534") << substituteTip << substituteTip
                           << true << 0xFFFE;
    QTest::newRow("0xFFFE") << "0xFFFE" << notSupported("0xFFFE") << substituteTip
                            << substituteTip << true << 0xFFFE;
    // A character that rich text would read as markup is shown, not parsed.
    QTest::newRow("less-than") << "60"
                               << paragraph(QStringLiteral("font-size:64pt;"), QStringLiteral("&lt;"))
                               << QString() << clickTip << true << 60;

    // Malformed text, a leading space and a number too large for int are all invalid. The expected
    // codePoint is 0 for each, except "-1", whose value the dialog keeps as -1.
    for (const char *entry : {"0x", "-1", "abc", "1e3", "0xG1", " 0x41", "99999999999"})
        QTest::newRow(entry) << entry << invalid << noInsertion << noInsertion << false
                             << (QByteArray(entry) == "-1" ? -1 : 0);
    // A lone surrogate is no character: the document could not be saved.
    for (const char *entry : {"0xD800", "55296", "0xdbff", "0xDC00", "0xDFFF", "57343"})
        QTest::newRow(entry) << entry << invalid << noInsertion << noInsertion << false
                             << QString::fromLatin1(entry).toInt(nullptr, 0);
    // From 65535 (0xFFFF) up, values count as outside the supported range, while 0xFFFE just below
    // is still accepted.
    for (const char *entry : {"65535", "0xFFFF", "0x10000", "0x10FFFF"})
        QTest::newRow(entry) << entry << beyond << noInsertion << noInsertion << false
                             << QString::fromLatin1(entry).toInt(nullptr, 0);
}

void TestInsertUnicodeDialog::entries()
{
    QFETCH(QString, entry);
    QFETCH(QString, result);
    QFETCH(QString, resultTip);
    QFETCH(QString, insertTip);
    QFETCH(bool, insertable);
    QFETCH(int, codePoint);

    InsertUnicodeDialog dialog(gridTestFont());
    // Type something first, so the empty entry is reached by deleting it.
    entryOf(dialog)->setText(QStringLiteral("x"));
    entryOf(dialog)->setText(entry);
    QCOMPARE(resultOf(dialog)->text(), result);
    QCOMPARE(resultOf(dialog)->toolTip(), resultTip);
    QCOMPARE(button(dialog, "OKButton")->toolTip(), insertTip);
    // codePoint is read straight from the dialog's public field.
    QCOMPARE(dialog.codePoint, codePoint);
    const Qt::Alignment horizontal = resultOf(dialog)->alignment() & Qt::AlignHorizontal_Mask;
    // A shown glyph (64pt) is centred; every message is left-aligned.
    QCOMPARE(horizontal, result.contains(QLatin1String("64pt")) ? Qt::AlignHCenter : Qt::AlignLeft);

    button(dialog, "OKButton")->click();
    // INSERT gives result 1 only for an insertable entry; otherwise the result stays 0.
    QCOMPARE(dialog.result(), insertable ? 1 : 0);
}

void TestInsertUnicodeDialog::endings_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("code");

    QTest::newRow("insert") << "0x41" << "insert" << 1;
    QTest::newRow("return") << "0x41" << "return" << 1;
    QTest::newRow("return on a bad entry") << "0xD800" << "return" << 0;
    QTest::newRow("cancel") << "0x41" << "cancel" << 0;
    QTest::newRow("escape") << "0x41" << "escape" << 0;
    QTest::newRow("window closed") << "0x41" << "close" << 0;
}

void TestInsertUnicodeDialog::endings()
{
    QFETCH(QString, entry);
    QFETCH(QString, ending);
    QFETCH(int, code);

    InsertUnicodeDialog dialog(gridTestFont());
    dialog.show();
    // Key events reach the line edit only after the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *line = entryOf(dialog);
    line->setFocus();
    // The text is typed key by key, so it is checked at every step the way user input is.
    QTest::keyClicks(line, entry);
    // Starting at -1 means a result of 0 or 1 can come only from the ending itself.
    dialog.setResult(-1);
    if (ending == QLatin1String("insert"))
        QTest::mouseClick(button(dialog, "OKButton"), Qt::LeftButton);
    else if (ending == QLatin1String("return"))
        QTest::keyClick(line, Qt::Key_Return);
    else if (ending == QLatin1String("cancel"))
        QTest::mouseClick(button(dialog, "cancelButton"), Qt::LeftButton);
    else if (ending == QLatin1String("escape"))
        QTest::keyClick(line, Qt::Key_Escape);
    else
        dialog.close();
    // Every ending, including Return on an invalid entry, must leave the dialog hidden.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), code);
}

TESSORA_TEST(TestInsertUnicodeDialog)
#include "tst_insertunicodedialog.moc"
