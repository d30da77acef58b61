#include "charactertestsupport.h"
#include "fontcharacterdialog.h"
#include "systempaths.h"
#include "testregistry.h"

#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

// The character grid dialog: its 23 blocks against the Unicode Character
// Database, the current-font grid, the cells and what a click emits.
class TestFontCharacterDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void blocks_data();
    void blocks();
    void currentFontGrid_data();
    void currentFontGrid();
    void clicks_data();
    void clicks();
    void tableWidthFollowsRows_data();
    void tableWidthFollowsRows();
    void endsWithZero_data();
    void endsWithZero();
    void progressWindowWhileLoading();

private:
    // Blocks.txt of Debian's unicode-data: block name -> first and last
    // code point as the file writes them.
    QHash<QString, QStringList> unicodeBlocks;
    // The Default_Ignorable_Code_Point entries of DerivedCoreProperties.txt.
    QSet<int> defaultIgnorables;
};

namespace {

QTableWidget *tableOf(FontCharacterDialog &dialog)
{
    return dialog.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
}

QLabel *cell(FontCharacterDialog &dialog, int row, int column)
{
    return qobject_cast<QLabel *>(tableOf(dialog)->cellWidget(row, column));
}

// Every cell's tool tip, row by row; empty cells give an empty string.
QStringList toolTips(FontCharacterDialog &dialog)
{
    QStringList tips;
    QTableWidget *table = tableOf(dialog);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column)
            tips << cell(dialog, row, column)->toolTip();
    }
    return tips;
}

// Clicks a cell as the mouse would: the label passes the click on to the table.
void clickCell(FontCharacterDialog &dialog, int row, int column)
{
    QTest::mouseClick(cell(dialog, row, column), Qt::LeftButton);
}

} // namespace

void TestFontCharacterDialog::initTestCase()
{
    QFile blocks(SystemPaths::unicodeData(QStringLiteral("Blocks.txt")));
    QVERIFY2(blocks.open(QIODevice::ReadOnly | QIODevice::Text),
             "Blocks.txt of the unicode-data package is missing");
    const QRegularExpression line(QStringLiteral("^([0-9A-F]+)\\.\\.([0-9A-F]+); (.+)$"));
    while (!blocks.atEnd()) {
        const auto match = line.match(QString::fromUtf8(blocks.readLine()).trimmed());
        if (match.hasMatch())
            unicodeBlocks.insert(match.captured(3), {match.captured(1), match.captured(2)});
    }
    QVERIFY(unicodeBlocks.size() > 300);

    QFile properties(SystemPaths::unicodeData(QStringLiteral("DerivedCoreProperties.txt")));
    QVERIFY2(properties.open(QIODevice::ReadOnly | QIODevice::Text),
             "DerivedCoreProperties.txt of the unicode-data package is missing");
    const QRegularExpression ignorable(
        QStringLiteral("^([0-9A-F]+)(?:\\.\\.([0-9A-F]+))? *; Default_Ignorable_Code_Point\\b"));
    while (!properties.atEnd()) {
        const auto match = ignorable.match(QString::fromUtf8(properties.readLine()));
        if (!match.hasMatch())
            continue;
        const int first = match.captured(1).toInt(nullptr, 16);
        const int last = match.capturedLength(2) ? match.captured(2).toInt(nullptr, 16) : first;
        for (int codePoint = first; codePoint <= last; ++codePoint)
            defaultIgnorables.insert(codePoint);
    }
    QVERIFY(defaultIgnorables.contains(0x2065));
}

// The grid's block names beside the standard names they stand for.
void TestFontCharacterDialog::blocks_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("standardName");

    const char *const names[][2] = {
        {"General Punctuation", "General Punctuation"},
        {"Superscripts and Subscripts", "Superscripts and Subscripts"},
        {"Currency Symbols", "Currency Symbols"},
        {"Letterlike Symbols", "Letterlike Symbols"},
        {"Number Forms", "Number Forms"},
        {"Arrows", "Arrows"},
        {"Mathematical Operators", "Mathematical Operators"},
        {"Miscellaneous Technical", "Miscellaneous Technical"},
        {"Control Pictures", "Control Pictures"},
        {"Enclosed Alphanumerics", "Enclosed Alphanumerics"},
        {"Box Drawing", "Box Drawing"},
        {"Block Elements", "Block Elements"},
        {"Geometric Shapes", "Geometric Shapes"},
        {"Misc Symbols", "Miscellaneous Symbols"},
        {"Math Symbols-A", "Miscellaneous Mathematical Symbols-A"},
        {"Dingbats", "Dingbats"},
        {"Arrows-A", "Supplemental Arrows-A"},
        {"Braille Patterns", "Braille Patterns"},
        {"Arrows-B", "Supplemental Arrows-B"},
        {"Math Symbols-B", "Miscellaneous Mathematical Symbols-B"},
        {"Math Operators - Sup", "Supplemental Mathematical Operators"},
        {"Misc Arrow Symbols", "Miscellaneous Symbols and Arrows"},
        {"Ideographic Characters", "Ideographic Description Characters"},
    };
    for (const auto &name : names)
        QTest::newRow(name[0]) << name[0] << name[1];
}

// Every code point of the block, in order, each cell showing its character
// with its value as tool tip, and one more row than the characters fill.
// The default-ignorable characters, drawn as nothing, have a cell without
// text: the fixture font has no space glyph, and Qt 5.15 lays out such a
// character alone in such a font from uninitialised memory (valgrind shows
// it as the cells paint; a plain build crashes now and then).
void TestFontCharacterDialog::blocks()
{
    QFETCH(QString, block);
    QFETCH(QString, standardName);
    QVERIFY2(unicodeBlocks.contains(standardName), qPrintable(standardName));
    const QStringList range = unicodeBlocks.value(standardName);
    const int first = range.at(0).toInt(nullptr, 16);
    const int last = range.at(1).toInt(nullptr, 16);
    const int cells = last - first + 1;

    FontCharacterDialog dialog(block, gridTestFont());
    QTableWidget *table = tableOf(dialog);
    QCOMPARE(table->columnCount(), 16);
    QCOMPARE(table->rowCount(), cells / 16 + 1);

    const QStringList tips = toolTips(dialog);
    QCOMPARE(tips.first(), cellToolTip(range.at(0)));
    QCOMPARE(tips.at(cells - 1), cellToolTip(range.at(1)));
    for (int index = 0; index < tips.size(); ++index) {
        QLabel *label = cell(dialog, index / 16, index % 16);
        QCOMPARE(label->size(), QSize(26, 26));
        if (index < cells) {
            const int codePoint = first + index;
            const QString shown = defaultIgnorables.contains(codePoint) ? QString() : QString(QChar(codePoint));
            QCOMPARE(label->text(), shown);
            QVERIFY(!tips.at(index).isEmpty());
            label->grab();
        } else {
            QCOMPARE(label->text(), QString());
            QCOMPARE(tips.at(index), QString());
        }
    }
}

// A name that is no block lists what the font has up to U+D7FE: the fixture
// font also has U+D7FF and U+E000, which the grid leaves out.
void TestFontCharacterDialog::currentFontGrid_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("family") << "family";
    QTest::newRow("block name in lower case") << "misc symbols";
    QTest::newRow("empty") << "";
}

void TestFontCharacterDialog::currentFontGrid()
{
    QFETCH(QString, name);
    FontCharacterDialog dialog(name, gridTestFont(30));
    QTableWidget *table = tableOf(dialog);
    QCOMPARE(table->rowCount(), 1);
    QStringList shown;
    for (int column = 0; column < 16; ++column)
        shown << cell(dialog, 0, column)->text();
    const QStringList expected = {QStringLiteral("<"),           QStringLiteral("A"),
                                  QString(QChar(0x2190)), QString(QChar(0xD7FE))};
    QCOMPARE(shown.mid(0, 4), expected);
    QCOMPARE(shown.mid(4).join(QString()), QString());
    QCOMPARE(cell(dialog, 0, 1)->toolTip(), cellToolTip(QStringLiteral("0041")));
    QCOMPARE(cell(dialog, 0, 3)->toolTip(), cellToolTip(QStringLiteral("D7FE")));
    // The cells draw the given family at 12 points, whatever its own size.
    QCOMPARE(cell(dialog, 0, 1)->font().family(), gridTestFamily());
    QCOMPARE(cell(dialog, 0, 1)->font().pointSize(), 12);
}

void TestFontCharacterDialog::clicks_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("codePoint");

    QTest::newRow("Arrows, first cell") << "Arrows" << 0 << 0 << 0x2190;
    QTest::newRow("Arrows, second row") << "Arrows" << 1 << 0 << 0x2190 + 16;
    QTest::newRow("Arrows, last character") << "Arrows" << 6 << 15 << 0x21FF;
    QTest::newRow("Arrows, empty row") << "Arrows" << 7 << 3 << 32;
    QTest::newRow("Arrows-A, last character") << "Arrows-A" << 0 << 15 << 0x27FF;
    QTest::newRow("Arrows-A, empty second row") << "Arrows-A" << 1 << 0 << 32;
    QTest::newRow("current font, empty cell") << "family" << 0 << 4 << 32;
    QTest::newRow("U+2065, a cell without text") << "General Punctuation" << 6 << 5 << 0x2065;
}

void TestFontCharacterDialog::clicks()
{
    QFETCH(QString, block);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, codePoint);

    FontCharacterDialog dialog(block, gridTestFont());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    tableOf(dialog)->scrollTo(tableOf(dialog)->model()->index(row, column));
    QSignalSpy selected(&dialog, &FontCharacterDialog::selectedCodePoint);
    clickCell(dialog, row, column);
    clickCell(dialog, row, column);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.at(0).at(0).toInt(), codePoint);
    QCOMPARE(selected.at(1).at(0).toInt(), codePoint);
    QVERIFY(dialog.isVisible());
}

// The vertical scroll bar needs room only when the rows do not fit.
void TestFontCharacterDialog::tableWidthFollowsRows_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("width");
    QTest::newRow("Arrows-A, 2 rows") << "Arrows-A" << 420;
    QTest::newRow("Mathematical Operators, 17 rows") << "Mathematical Operators" << 438;
}

void TestFontCharacterDialog::tableWidthFollowsRows()
{
    QFETCH(QString, block);
    QFETCH(int, width);
    FontCharacterDialog dialog(block, gridTestFont());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *table = tableOf(dialog);
    QCOMPARE(table->width(), width);
    QCOMPARE(table->columnWidth(0), 26);
    QCOMPARE(table->rowHeight(0), 26);
    QCOMPARE(table->maximumHeight(), 26 * table->rowCount() + 4);
}

void TestFontCharacterDialog::endsWithZero_data()
{
    QTest::addColumn<bool>("useCloseButton");
    QTest::newRow("CLOSE") << true;
    QTest::newRow("window closed") << false;
}

void TestFontCharacterDialog::endsWithZero()
{
    QFETCH(bool, useCloseButton);
    FontCharacterDialog dialog(QStringLiteral("Arrows"), gridTestFont());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.setResult(-1);
    if (useCloseButton)
        dialog.findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
    else
        dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
}

namespace {

// Catches the progress window as it is shown, and the values it shows after.
class ProgressWatch : public QObject
{
public:
    QPointer<QProgressBar> bar;
    QString title;
    int maximum = -1;
    QList<int> values;

protected:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        auto *progress = qobject_cast<QProgressBar *>(target);
        if (event->type() == QEvent::Show && progress && progress->isWindow() && !bar) {
            bar = progress;
            title = progress->windowTitle();
            maximum = progress->maximum();
            connect(progress, &QProgressBar::valueChanged, this, [this](int value) { values << value; });
        }
        return false;
    }
};

} // namespace

// The General Punctuation grid has 112 characters: the bar moves every 11
// cells and is gone once the grid is built.
void TestFontCharacterDialog::progressWindowWhileLoading()
{
    ProgressWatch watch;
    qApp->installEventFilter(&watch);
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    FontCharacterDialog dialog(QStringLiteral("General Punctuation"), gridTestFont(), &parent);
    qApp->removeEventFilter(&watch);
    QCOMPARE(watch.title, QStringLiteral("Loading Character Data"));
    QCOMPARE(watch.maximum, 112);
    QCOMPARE(watch.values, QList<int>({11, 22, 33, 44, 55, 66, 77, 88, 99, 110}));
    QVERIFY(!watch.bar);
}

TESSORA_TEST(TestFontCharacterDialog)
#include "tst_fontcharacterdialog.moc"
