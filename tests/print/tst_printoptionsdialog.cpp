/*
 * Drives the printer options dialog directly, without the main window. Each slot builds a fresh
 * Header_FooterDialogBox, pushes values in through its setters or by editing and clicking child
 * widgets found by object name, then reads them back through getters or widget state. The checks
 * cover the default form, which spin boxes each margin unit enables, margin clamping, how
 * switching the header or footer off and on resets its text, alignment and font, and the insert
 * buttons. They also cover the result codes that Ok and Cancel leave. The last slot answers the
 * message box that Ok raises for margins leaving no room, by arming a ModalDriver before pressing
 * Ok.
 */
#include "../app/apptestsupport.h"
#include "header_footerdialogbox.h"
#include "modaldriver.h"
#include "testregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <limits>

// The "Printer Options" dialog on its own, mostly never shown: the main
// window fills it, runs or only accepts it, and reads it back.
class TestPrintOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    // QtTest runs unitShowsItsSpinBoxes once per row added by this _data slot; the same pairing
    // holds for every slot ending in _data.
    void unitShowsItsSpinBoxes_data();
    void unitShowsItsSpinBoxes();
    void marginsAreClamped();
    void switchingPartOffClearsAndHides_data();
    void switchingPartOffClearsAndHides();
    void switchingOnAgainKeepsText();
    void pageNumberButtonInserts_data();
    void pageNumberButtonInserts();
    void dateAndTimeButtons();
    void alignmentAppliesToEveryParagraph();
    void loadedTextTakesDialogFontAndKeepsAlignment();
    void acceptOnNeverShownDialogKeepsValues();
    void buttonsEndWithTheirCodes_data();
    void buttonsEndWithTheirCodes();
    void marginsWithoutRoomRefused_data();
    void marginsWithoutRoomRefused();
};

namespace {
template<typename T>
T *child(const QDialog &dialog, const char *name)
{
    // findChild searches all descendants recursively, so widgets nested in layouts are found; a
    // missing name stops the whole run with qFatal instead of handing a null pointer to the test.
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no %s in the dialog", name);
    return widget;
}

// Builds the four per-side object names, e.g. suffix "SpinBox" gives leftMarginSpinBox,
// rightMarginSpinBox, topMarginSpinBox and bottomMarginSpinBox.
QStringList boxNames(const char *suffix)
{
    QStringList names;
    for (const char *side : {"left", "right", "top", "bottom"})
        names << QLatin1String(side) + QStringLiteral("Margin") + QLatin1String(suffix);
    return names;
}

// Shown as far as the dialog goes: not hidden and enabled, whether or not
// the dialog itself is on screen.
bool live(QWidget *widget)
{
    // isHidden is used rather than isVisible because isVisible is false for every child of a
    // dialog that is never shown.
    return !widget->isHidden() && widget->isEnabled();
}

// Every widget that goes hidden or disabled with the header; the footer list below mirrors it name
// for name.
const char *const headerWidgets[] = {"headerLabel", "headInsertLabel", "headPageNumberPushButton",
                                     "headDatePushButton", "headTimePushButton", "headAlignLabel",
                                     "headAlignComboBox", "headerTextEdit"};
const char *const footerWidgets[] = {"footerLabel", "footInsertLabel", "footPageNumberPushButton",
                                     "footDatePushButton", "footTimePushButton", "footAlignLabel",
                                     "footAlignComboBox", "footerTextEdit"};
} // namespace

void TestPrintOptionsDialog::form()
{
    Header_FooterDialogBox dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("Header_FooterDialogBox"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Printer Options"));
    QCOMPARE(dialog.size(), QSize(560, 494));
    QCOMPARE(dialog.font().pointSize(), 10);
    QVERIFY(!dialog.windowIcon().isNull());
    QCOMPARE(child<QComboBox>(dialog, "comboBox")->currentText(), QStringLiteral("Inch"));
    QStringList units;
    for (int i = 0; i < child<QComboBox>(dialog, "comboBox")->count(); ++i)
        units << child<QComboBox>(dialog, "comboBox")->itemText(i);
    QCOMPARE(units, QStringList({"Millimeter", "Point", "Inch", "Pica", "Didot", "Cicero",
                                 "Print Pixel"}));
    QVERIFY(dialog.printLineNumbers());
    // With Inch as the default unit, the fractional left margin reads 0.5 while the integer one
    // reads 0.
    QCOMPARE(dialog.leftMarginF(), 0.5f);
    QCOMPARE(dialog.leftMargin(), 0);
    // Until the main window switches them, the parts are off but visible.
    QVERIFY(!dialog.isHeaderChecked());
    QVERIFY(!child<QTextEdit>(dialog, "headerTextEdit")->isEnabled());
    // Being off disables the header's text edit, yet the footer's align combo stays enabled, so
    // off does not disable every widget of a part.
    QVERIFY(child<QComboBox>(dialog, "footAlignComboBox")->isEnabled());
    QCOMPARE(child<QPushButton>(dialog, "OkPushButton")->text(), QStringLiteral("Ok"));
    QCOMPARE(child<QPushButton>(dialog, "cancelPushButton")->text(), QStringLiteral("Cancel"));
    QVERIFY(child<QLabel>(dialog, "label")->text().contains("ADDITIONAL PRINTER OPTIONS"));
}

void TestPrintOptionsDialog::unitShowsItsSpinBoxes_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("fractional");
    // Indices follow the combo order checked in form; only Millimeter (0) and Inch (2) use the
    // double spin boxes, every other unit the integer ones.
    QTest::newRow("millimetre") << 0 << 0 << true;
    QTest::newRow("point") << 1 << 1 << false;
    QTest::newRow("inch") << 2 << 2 << true;
    QTest::newRow("pica") << 3 << 3 << false;
    QTest::newRow("didot") << 4 << 4 << false;
    QTest::newRow("cicero") << 5 << 5 << false;
    QTest::newRow("print pixel") << 6 << 6 << false;
    // Out-of-range indices fall back to Inch: both 7 and -1 end at index 2 with double spin boxes
    // live.
    QTest::newRow("above range is inch") << 7 << 2 << true;
    QTest::newRow("negative is inch") << -1 << 2 << true;
}

void TestPrintOptionsDialog::unitShowsItsSpinBoxes()
{
    QFETCH(int, unit);
    QFETCH(int, shown);
    QFETCH(bool, fractional);
    Header_FooterDialogBox dialog;
    // Start from the other kind so that the switch is seen.
    dialog.setMarginUnit(fractional ? 1 : 0);
    dialog.setMarginUnit(unit);
    QCOMPARE(child<QComboBox>(dialog, "comboBox")->currentIndex(), shown);
    QCOMPARE(dialog.marginUnit(), shown);
    // For a fractional unit all four double spin boxes must be live and all four integer ones not,
    // and the reverse for an integer unit.
    for (const QString &name : boxNames("DoubleSpinBox"))
        QCOMPARE(live(dialog.findChild<QDoubleSpinBox *>(name)), fractional);
    for (const QString &name : boxNames("SpinBox"))
        QCOMPARE(live(dialog.findChild<QSpinBox *>(name)), !fractional);
}

void TestPrintOptionsDialog::marginsAreClamped()
{
    Header_FooterDialogBox dialog;
    dialog.setLeftMarginF(120.5f);
    dialog.setRightMarginF(-3.0f);
    dialog.setTopMarginF(1.234f);
    dialog.setBottomMarginF(99.99f);
    dialog.setLeftMargin(600);
    dialog.setRightMargin(-1);
    dialog.setTopMargin(500);
    dialog.setBottomMargin(36);
    // Fractional margins clamp to 0..99.99 and keep two decimals: 120.5 becomes 99.99, -3 becomes
    // 0, 1.234 becomes 1.23. Integer margins clamp to 0..500: 600 becomes 500, -1 becomes 0, and
    // 36 passes unchanged.
    QCOMPARE(dialog.leftMarginF(), 99.99f);
    QCOMPARE(dialog.rightMarginF(), 0.0f);
    QCOMPARE(dialog.topMarginF(), 1.23f);
    QCOMPARE(dialog.bottomMarginF(), 99.99f);
    QCOMPARE(dialog.leftMargin(), 500);
    QCOMPARE(dialog.rightMargin(), 0);
    QCOMPARE(dialog.topMargin(), 500);
    QCOMPARE(dialog.bottomMargin(), 36);
}

void TestPrintOptionsDialog::switchingPartOffClearsAndHides_data()
{
    QTest::addColumn<bool>("header");
    QTest::newRow("header") << true;
    QTest::newRow("footer") << false;
}

void TestPrintOptionsDialog::switchingPartOffClearsAndHides()
{
    QFETCH(bool, header);
    Header_FooterDialogBox dialog;
    // A distinct family and size make it visible that the re-enabled edit takes the font set on
    // the dialog.
    QFont font(QStringLiteral("DejaVu Serif"), 17);
    dialog.setHeaderFooterFont(font);
    // The two lambdas let one body serve both the header row and the footer row.
    const auto setChecked = [&](bool on) {
        header ? dialog.setHeaderChecked(on) : dialog.setFooterChecked(on);
    };
    const auto checked = [&] { return header ? dialog.isHeaderChecked() : dialog.isFooterChecked(); };
    QTextEdit *edit = child<QTextEdit>(dialog, header ? "headerTextEdit" : "footerTextEdit");
    QComboBox *align = child<QComboBox>(dialog, header ? "headAlignComboBox" : "footAlignComboBox");
    const auto &names = header ? headerWidgets : footerWidgets;

    setChecked(true);
    edit->setPlainText(QStringLiteral("some text"));
    // Text and a non-left alignment are set first so that switching off can be seen to clear them.
    align->setCurrentIndex(2);
    setChecked(false);
    QVERIFY(!checked());
    QVERIFY(edit->toPlainText().isEmpty());
    // Every widget of the part must end hidden or disabled.
    for (const char *name : names)
        QVERIFY2(!live(dialog.findChild<QWidget *>(QLatin1String(name))), name);

    // Clicking the box brings the part back empty, in the dialog's font and
    // left-aligned.
    child<QCheckBox>(dialog, header ? "headerCheckBox" : "footerCheckBox")->click();
    QVERIFY(checked());
    for (const char *name : names)
        QVERIFY2(live(dialog.findChild<QWidget *>(QLatin1String(name))), name);
    QVERIFY(edit->toPlainText().isEmpty());
    QCOMPARE(edit->font().family(), font.family());
    QCOMPARE(edit->font().pointSize(), 17);
    // Index 0 is left alignment, as alignmentAppliesToEveryParagraph maps it.
    QCOMPARE(align->currentIndex(), 0);
}

void TestPrintOptionsDialog::switchingOnAgainKeepsText()
{
    Header_FooterDialogBox dialog;
    dialog.setHeaderChecked(true);
    QTextEdit *edit = child<QTextEdit>(dialog, "headerTextEdit");
    edit->setPlainText(QStringLiteral("kept"));
    child<QComboBox>(dialog, "headAlignComboBox")->setCurrentIndex(1);
    // Switching on a part that is already on keeps its text but still resets alignment to left, in
    // both the combo and the first paragraph's format.
    dialog.setHeaderChecked(true);
    QVERIFY(dialog.isHeaderChecked());
    QCOMPARE(edit->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(child<QComboBox>(dialog, "headAlignComboBox")->currentIndex(), 0);
    QCOMPARE(edit->document()->firstBlock().blockFormat().alignment(), Qt::AlignLeft);
}

void TestPrintOptionsDialog::pageNumberButtonInserts_data()
{
    QTest::addColumn<bool>("header");
    QTest::newRow("header") << true;
    QTest::newRow("footer") << false;
}

void TestPrintOptionsDialog::pageNumberButtonInserts()
{
    QFETCH(bool, header);
    Header_FooterDialogBox dialog;
    header ? dialog.setHeaderChecked(true) : dialog.setFooterChecked(true);
    QTextEdit *edit = child<QTextEdit>(dialog, header ? "headerTextEdit" : "footerTextEdit");
    // "Page " is five characters, so the cursor at 5 sits between the two spaces.
    edit->setPlainText(QStringLiteral("Page  here"));
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(5);
    edit->setTextCursor(cursor);
    QPushButton *button = child<QPushButton>(
        dialog, header ? "headPageNumberPushButton" : "footPageNumberPushButton");
    QCOMPARE(button->text(), QStringLiteral("Page Number"));
    button->click();
    // The button inserts "__n__ of __N__" at the cursor and leaves the cursor after it, so a
    // second click puts the same text right behind the first, before " here".
    QCOMPARE(edit->toPlainText(), QStringLiteral("Page __n__ of __N__ here"));
    button->click();
    QCOMPARE(edit->toPlainText(), QStringLiteral("Page __n__ of __N____n__ of __N__ here"));
    // The getter returns the edit's own document, the same pointer, so edits in the widget show
    // through it.
    QTextDocument *document = header ? dialog.headerDocument() : dialog.footerDocument();
    QCOMPARE(document, edit->document());
}

void TestPrintOptionsDialog::dateAndTimeButtons()
{
    Header_FooterDialogBox dialog;
    dialog.setHeaderChecked(true);
    QTextEdit *edit = child<QTextEdit>(dialog, "headerTextEdit");
    // The date is taken before and after the click so that a midnight falling between them cannot
    // fail the check.
    const QString before = QDate::currentDate().toString(Qt::TextDate);
    child<QPushButton>(dialog, "headDatePushButton")->click();
    const QString after = QDate::currentDate().toString(Qt::TextDate);
    QVERIFY2(edit->toPlainText() == before || edit->toPlainText() == after,
             qPrintable(edit->toPlainText()));

    edit->clear();
    child<QPushButton>(dialog, "headTimePushButton")->click();
    const QTime time = QTime::fromString(edit->toPlainText(), Qt::TextDate);
    QVERIFY2(time.isValid(), qPrintable(edit->toPlainText()));
    // secsTo spans at most one day of 86400 seconds; a difference above 86390 means the clock
    // wrapped past midnight within ten seconds, so that case also counts as near.
    QVERIFY(qAbs(time.secsTo(QTime::currentTime())) < 5
            || qAbs(time.secsTo(QTime::currentTime())) > 86390);
}

void TestPrintOptionsDialog::alignmentAppliesToEveryParagraph()
{
    Header_FooterDialogBox dialog;
    dialog.setFooterChecked(true);
    QTextEdit *edit = child<QTextEdit>(dialog, "footerTextEdit");
    // Three paragraphs with the cursor at 5, inside "two" ("one\n" is four characters), show
    // whether alignment reaches paragraphs the cursor is not in.
    edit->setPlainText(QStringLiteral("one\ntwo\nthree"));
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(5);
    edit->setTextCursor(cursor);
    // Combo indices map 2 to right, 1 to centre and 0 to left; running them in this order makes
    // each step change the alignment.
    const QList<QPair<int, Qt::Alignment>> choices = {
        {2, Qt::AlignRight}, {1, Qt::AlignCenter}, {0, Qt::AlignLeft}};
    for (const auto &choice : choices) {
        child<QComboBox>(dialog, "footAlignComboBox")->setCurrentIndex(choice.first);
        QCOMPARE(edit->document()->blockCount(), 3);
        for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
            QCOMPARE(block.blockFormat().alignment(), choice.second);
        // Applying the alignment to every paragraph must leave no selection behind and must not
        // change the text.
        QVERIFY(!edit->textCursor().hasSelection());
        QCOMPARE(edit->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    }
}

void TestPrintOptionsDialog::loadedTextTakesDialogFontAndKeepsAlignment()
{
    QTextDocument stored;
    // The stored HTML carries its own 8pt font and centred paragraphs, so loading can be seen to
    // replace the font yet keep the alignment.
    stored.setHtml(QStringLiteral("<p align=\"center\"><span style=\"font-family:'DejaVu Sans'; "
                                  "font-size:8pt;\">centred</span></p><p align=\"center\">two</p>"));
    Header_FooterDialogBox dialog;
    const QFont font(QStringLiteral("DejaVu Serif"), 15);
    dialog.setHeaderFooterFont(font);
    dialog.setHeaderChecked(true);
    dialog.loadHeaderDocument(&stored);
    QTextEdit *edit = child<QTextEdit>(dialog, "headerTextEdit");
    QCOMPARE(edit->toPlainText(), QStringLiteral("centred\ntwo"));
    // After loading, the cursor rests at the start with nothing selected.
    QCOMPARE(edit->textCursor().position(), 0);
    QVERIFY(!edit->textCursor().hasSelection());
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        // The mask drops any vertical flag so that only the horizontal centring is compared.
        QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Every fragment of every paragraph takes the dialog font: DejaVu Serif at 15 replaces
            // DejaVu Sans at 8pt.
            QCOMPARE(it.fragment().charFormat().font().family(), font.family());
            QCOMPARE(it.fragment().charFormat().font().pointSize(), 15);
        }
    }
    // The combo does not read the loaded alignment; picking one applies it.
    QCOMPARE(child<QComboBox>(dialog, "headAlignComboBox")->currentIndex(), 0);
    child<QComboBox>(dialog, "headAlignComboBox")->setCurrentIndex(2);
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
        QCOMPARE(block.blockFormat().alignment(), Qt::AlignRight);
}

void TestPrintOptionsDialog::acceptOnNeverShownDialogKeepsValues()
{
    QTextDocument header;
    header.setPlainText(QStringLiteral("Head __n__"));
    QTextDocument footer;
    footer.setPlainText(QStringLiteral("Foot __N__"));
    Header_FooterDialogBox dialog;
    // Each value differs from the defaults seen in form (line numbers on, unit Inch), so accept()
    // can be seen not to put defaults back.
    dialog.setPrintLineNumbers(false);
    // Unit 5 is an integer unit, yet the fractional margins set below still read back unchanged
    // after accept.
    dialog.setMarginUnit(5);
    dialog.setLeftMargin(11);
    dialog.setLeftMarginF(1.25f);
    dialog.setRightMargin(12);
    dialog.setRightMarginF(2.5f);
    dialog.setTopMargin(13);
    dialog.setTopMarginF(3.75f);
    dialog.setBottomMargin(14);
    dialog.setBottomMarginF(4.0f);
    dialog.setHeaderChecked(true);
    dialog.loadHeaderDocument(&header);
    dialog.setFooterChecked(true);
    dialog.loadFooterDocument(&footer);
    // accept() is called on a dialog that was never shown or executed; it still sets the result to
    // QDialog::Accepted.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.printLineNumbers());
    QCOMPARE(dialog.marginUnit(), 5);
    QCOMPARE(QList<int>({dialog.leftMargin(), dialog.rightMargin(), dialog.topMargin(),
                         dialog.bottomMargin()}),
             QList<int>({11, 12, 13, 14}));
    QCOMPARE(QList<float>({dialog.leftMarginF(), dialog.rightMarginF(), dialog.topMarginF(),
                           dialog.bottomMarginF()}),
             QList<float>({1.25f, 2.5f, 3.75f, 4.0f}));
    QVERIFY(dialog.isHeaderChecked());
    QVERIFY(dialog.isFooterChecked());
    QCOMPARE(dialog.headerDocument()->toPlainText(), QStringLiteral("Head __n__"));
    QCOMPARE(dialog.footerDocument()->toPlainText(), QStringLiteral("Foot __N__"));
}

void TestPrintOptionsDialog::buttonsEndWithTheirCodes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    // Ok ends with 1 (QDialog::Accepted), Cancel with 0 (QDialog::Rejected).
    QTest::newRow("Ok") << "OkPushButton" << 1;
    QTest::newRow("Cancel") << "cancelPushButton" << 0;
}

void TestPrintOptionsDialog::buttonsEndWithTheirCodes()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    Header_FooterDialogBox dialog;
    // -1 is neither code, so the comparison proves that the click itself set the result.
    dialog.setResult(-1);
    dialog.findChild<QPushButton *>(button)->click();
    QCOMPARE(dialog.result(), code);
}

void TestPrintOptionsDialog::marginsWithoutRoomRefused_data()
{
    const float infinity = std::numeric_limits<float>::infinity();
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<float>>("margins"); // left, right, top, bottom as the setters take them
    QTest::addColumn<bool>("room");
    // A 99.99-inch bottom margin exceeds the height of any ordinary page.
    QTest::newRow("99.99 inches") << 2 << QList<float>{0.5f, 0.5f, 0.5f, 99.99f} << false;
    QTest::newRow("infinite inches, clamped") << 2 << QList<float>{0.5f, 0.5f, infinity, 0.5f} << false;
    // Values far out of range come in clamped to 99.99 inches, as marginsAreClamped shows, and are
    // refused like the first row.
    QTest::newRow("1e308, clamped") << 2 << QList<float>{float(1e308), 0.5f, 0.5f, 0.5f} << false;
    // 500 + 500 points is 1000 points, more than the 792-point height of a letter page or the 842
    // of A4.
    QTest::newRow("500 points top and bottom") << 1 << QList<float>{36, 36, 500, 500} << false;
    // 500 picas is 6000 points of left margin.
    QTest::newRow("500 picas") << 3 << QList<float>{500, 0, 0, 0} << false;
    // Two 99.99 mm margins take 199.98 mm, under the 210 mm width of A4 and the 215.9 mm of
    // letter, so a strip is left.
    QTest::newRow("millimetres that leave a strip") << 0 << QList<float>{99.99f, 99.99f, 99.99f, 99.99f}
                                                    << true;
    QTest::newRow("print pixels") << 6 << QList<float>{500, 500, 500, 500} << true;
    QTest::newRow("half an inch") << 2 << QList<float>{0.5f, 0.5f, 0.5f, 0.5f} << true;
    // Each side counts against its own edge of the page: margins that fit
    // one way round fail the other, on a letter page and on A4 alike.
    QTest::newRow("tall top, inches") << 2 << QList<float>{0.5f, 0.5f, 8, 0.5f} << true;
    QTest::newRow("tall bottom, inches") << 2 << QList<float>{0.5f, 0.5f, 0.5f, 8} << true;
    // Nine inches from one side exceed the 8.5-inch width of letter and the 8.27 of A4, whereas 8
    // + 0.5 inches fit within the 11-inch height.
    QTest::newRow("wide right, inches") << 2 << QList<float>{0.5f, 9, 0.5f, 0.5f} << false;
    QTest::newRow("wide left, inches") << 2 << QList<float>{9, 0.5f, 0.5f, 0.5f} << false;
    QTest::newRow("tall top, points") << 1 << QList<float>{150, 36, 500, 36} << true;
    // 500 + 200 points is 700, more than the 612-point letter width or the 595 of A4; the row
    // above puts 536 points against the height and fits.
    QTest::newRow("wide right, points") << 1 << QList<float>{200, 500, 36, 36} << false;
}

// Margins that leave no page between them would print blank pages: "Ok"
// says so and keeps the dialog open; once they leave room, "Ok" ends it.
// Margins a damaged settings store held come in clamped, 99.99 inches.
void TestPrintOptionsDialog::marginsWithoutRoomRefused()
{
    QFETCH(int, unit);
    QFETCH(QList<float>, margins);
    QFETCH(bool, room);
    Header_FooterDialogBox dialog;
    dialog.setMarginUnit(unit);
    // The unit decides which setters carry the margins: fractional units go through the float
    // setters, integer units through the int setters with the floats truncated.
    if (Header_FooterDialogBox::usesFractionalMargins(unit)) {
        dialog.setLeftMarginF(margins[0]);
        dialog.setRightMarginF(margins[1]);
        dialog.setTopMarginF(margins[2]);
        dialog.setBottomMarginF(margins[3]);
    } else {
        dialog.setLeftMargin(int(margins[0]));
        dialog.setRightMargin(int(margins[1]));
        dialog.setTopMargin(int(margins[2]));
        dialog.setBottomMargin(int(margins[3]));
    }
    // -1 marks the result as untouched, so a refused Ok can be told apart from one that ended the
    // dialog.
    dialog.setResult(-1);
    QPushButton *ok = child<QPushButton>(dialog, "OkPushButton");
    if (room) {
        TestRegistry::expectNoModalWindows();
        ok->click();
        QCOMPARE(dialog.result(), 1);
        return;
    }
    // The answer is armed before clicking, because the message box that Ok opens has to be
    // answered while the click is still running.
    ModalDriver driver;
    driver.clickButton(QStringLiteral("OK"));
    ok->click();
    expectAnswered(driver);
    // Exactly one message must appear, and it must carry the no-room text.
    QCOMPARE(driver.seenTexts().size(), 1);
    QVERIFY2(driver.seenTexts().first().contains(QStringLiteral("The margins leave no room for the text")),
             qPrintable(driver.seenTexts().first()));
    // The result is still -1: the refused Ok did not end the dialog.
    QCOMPARE(dialog.result(), -1);

    // Made smaller, they are taken.
    dialog.setLeftMarginF(0.5f);
    dialog.setRightMarginF(0.5f);
    dialog.setTopMarginF(0.5f);
    dialog.setBottomMarginF(0.5f);
    // Both the fractional and the integer boxes are made small, so the retry succeeds whichever
    // kind the row's unit uses.
    for (const char *side : {"left", "right", "top", "bottom"})
        child<QSpinBox>(dialog, qPrintable(QLatin1String(side) + QStringLiteral("MarginSpinBox")))->setValue(3);
    ok->click();
    QCOMPARE(dialog.result(), 1);
}

TESSORA_TEST(TestPrintOptionsDialog)
#include "tst_printoptionsdialog.moc"
