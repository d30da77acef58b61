#include "fontcharacterdialog.h"
#include "ui_fontcharacterdialog.h"

#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>

#include <memory>

namespace {

struct CharacterBlock
{
    const char *name;
    int first;
    int last;
};

// The blocks the Insert Character menu offers, by the names its commands
// pass. Some names are shortened from the standard block names.
const CharacterBlock characterBlocks[] = {
    {"General Punctuation", 0x2000, 0x206F},
    {"Superscripts and Subscripts", 0x2070, 0x209F},
    {"Currency Symbols", 0x20A0, 0x20CF},
    {"Letterlike Symbols", 0x2100, 0x214F},
    {"Number Forms", 0x2150, 0x218F},
    {"Arrows", 0x2190, 0x21FF},
    {"Mathematical Operators", 0x2200, 0x22FF},
    {"Miscellaneous Technical", 0x2300, 0x23FF},
    {"Control Pictures", 0x2400, 0x243F},
    {"Enclosed Alphanumerics", 0x2460, 0x24FF},
    {"Box Drawing", 0x2500, 0x257F},
    {"Block Elements", 0x2580, 0x259F},
    {"Geometric Shapes", 0x25A0, 0x25FF},
    {"Misc Symbols", 0x2600, 0x26FF},
    {"Math Symbols-A", 0x27C0, 0x27EF},
    {"Dingbats", 0x2700, 0x27BF},
    {"Arrows-A", 0x27F0, 0x27FF},
    {"Braille Patterns", 0x2800, 0x28FF},
    {"Arrows-B", 0x2900, 0x297F},
    {"Math Symbols-B", 0x2980, 0x29FF},
    {"Math Operators - Sup", 0x2A00, 0x2AFF},
    {"Misc Arrow Symbols", 0x2B00, 0x2BFF},
    {"Ideographic Characters", 0x2FF0, 0x2FFF},
};

// The current-font grid stops short of the surrogates; U+D7FF is left out
// with them.
const int lastScannedCodePoint = 0xD7FE;

struct CodePointRange
{
    int first;
    int last;
};

// The default-ignorable code points of the BMP (format controls, variation
// selectors, the reserved U+2065 and U+FFF0..U+FFF8), less the Hangul
// fillers, which fonts draw as spacing characters. They are meant to be
// drawn as nothing, so their cells show no text, only the tool tip. That also
// keeps them away from a Qt 5.15 fault: laid out alone in a font without a
// space glyph, such a character makes the layout read uninitialised memory,
// and the label painting it can crash.
const CodePointRange invisibleCharacters[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x17B4, 0x17B5},
    {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F},
    {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFF0, 0xFFF8},
};

bool isInvisible(int codePoint)
{
    for (const CodePointRange &range : invisibleCharacters) {
        if (codePoint >= range.first && codePoint <= range.last)
            return true;
    }
    return false;
}

} // namespace

FontCharacterDialog::FontCharacterDialog(const QString &blockName, const QFont &font,
                                         QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::FontCharacterDialog)
    , cellFont(font)
    , blockName(blockName)
{
    ui->setupUi(this);
    // The heading keeps its fixed width where the font allows, and grows
    // where the platform's font sets it wider.
    ui->label->setMinimumWidth(qMax(ui->label->minimumWidth(), ui->label->sizeHint().width()));
    cellFont.setPointSize(12);
    rawFont = QRawFont::fromFont(cellFont, QFontDatabase::Any);

    ui->tableWidget->setShowGrid(true);
    ui->tableWidget->setGridStyle(Qt::SolidLine);
    // The headers are hidden, but their least section size (from the widest
    // glyph of the table's font) would still make the cells wider than set.
    ui->tableWidget->horizontalHeader()->hide();
    ui->tableWidget->verticalHeader()->hide();
    ui->tableWidget->horizontalHeader()->setMinimumSectionSize(cellSize);
    ui->tableWidget->verticalHeader()->setMinimumSectionSize(cellSize);
    connect(ui->tableWidget, &QTableWidget::cellClicked, this,
            &FontCharacterDialog::characterSelected);

    loadCharacters();
}

FontCharacterDialog::~FontCharacterDialog()
{
    delete ui;
}

void FontCharacterDialog::collectCodePoints()
{
    codePoints.clear();
    for (const CharacterBlock &block : characterBlocks) {
        if (blockName == QLatin1String(block.name)) {
            codePoints.reserve(block.last - block.first + 1);
            for (int codePoint = block.first; codePoint <= block.last; ++codePoint)
                codePoints.append(codePoint);
            return;
        }
    }
    for (int codePoint = 0; codePoint <= lastScannedCodePoint; ++codePoint) {
        if (rawFont.supportsCharacter(QChar(codePoint)))
            codePoints.append(codePoint);
    }
}

// Builds every cell at once; no events are processed meanwhile, so the
// progress window is the only sign of life on a large grid.
void FontCharacterDialog::loadCharacters()
{
    collectCodePoints();
    const int count = codePoints.size();

    auto progress = std::make_unique<QProgressBar>();
    progress->setWindowTitle(tr("Loading Character Data"));
    progress->setRange(0, count);
    progress->setTextVisible(true);
    progress->setValue(0);
    const int step = qMax(1, count / 10);
    progress->show();
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr) {
        progress->move(window->x() + (window->width() - progress->width()) / 2,
                       window->y() + (window->height() - progress->height()) / 2);
    }

    const int rows = count / columnCount + 1;
    QTableWidget *table = ui->tableWidget;
    table->setRowCount(rows);
    table->setColumnCount(columnCount);
    for (int row = 0; row < rows; ++row)
        table->setRowHeight(row, cellSize);
    for (int column = 0; column < columnCount; ++column)
        table->setColumnWidth(column, cellSize);

    const QString familySheet =
        QStringLiteral("font-family: \"") + cellFont.family() + QStringLiteral("\";");
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            const int index = row * columnCount + column;
            if (index % step == 0 && index <= count)
                progress->setValue(index);
            auto *label = new QLabel;
            label->setTextFormat(Qt::PlainText);
            label->setMargin(0);
            label->setAlignment(Qt::AlignCenter);
            label->setFixedSize(cellSize, cellSize);
            label->setContentsMargins(0, 0, 0, 0);
            label->setFont(cellFont);
            label->setStyleSheet(familySheet);
            if (index < count) {
                const int codePoint = codePoints.at(index);
                if (!isInvisible(codePoint))
                    label->setText(QString(QChar(codePoint)));
                label->setToolTip(
                    QStringLiteral("<p style=\"font-size:12pt;font-weight:bold;\">Unicode Value: 0x")
                    + QStringLiteral("%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper()
                    + QStringLiteral("</p>"));
            }
            table->setCellWidget(row, column, label);
        }
    }
    fitTable();
}

void FontCharacterDialog::fitTable()
{
    QTableWidget *table = ui->tableWidget;
    const int rows = table->rowCount();
    table->verticalScrollBar()->setMaximumWidth(cellSize);
    const int extra = rows * cellSize > table->height() ? cellSize - 4 : 4;
    table->setMinimumWidth(columnCount * cellSize + extra);
    table->setMaximumWidth(columnCount * cellSize + extra);
    table->setMaximumHeight(table->rowHeight(0) * rows + 4);
}

void FontCharacterDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitTable();
}

void FontCharacterDialog::characterSelected(int row, int column)
{
    const int index = row * columnCount + column;
    emit selectedCodePoint(index >= 0 && index < codePoints.size() ? codePoints.at(index) : 32);
}

void FontCharacterDialog::on_closeButton_clicked()
{
    done(0);
}
