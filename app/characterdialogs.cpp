#include "characterdialogs.h"

#include "closemessagedialog.h"
#include "fontcharacterdialog.h"
#include "insertunicodedialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QHash>

namespace {

// The menu actions of the character grids and the blocks they open. "Misc
// Symbols" in the Symbols menu (actionMisc_Symbols) is the block of
// miscellaneous symbols and arrows; the one in the Miscellaneous menu is the
// block of that name.
const QHash<QString, QString> &gridBlocks()
{
    static const QHash<QString, QString> blocks{
        {QStringLiteral("actionCurrent_Font"), QStringLiteral("family")},
        {QStringLiteral("actionGeneral_Punctuation_2"), QStringLiteral("General Punctuation")},
        {QStringLiteral("actionSuperscripts_and_Subscripts_2"), QStringLiteral("Superscripts and Subscripts")},
        {QStringLiteral("actionCurrency_Symbols_2"), QStringLiteral("Currency Symbols")},
        {QStringLiteral("actionLetterlike_Symbols_2"), QStringLiteral("Letterlike Symbols")},
        {QStringLiteral("actionNumber_Forms_2"), QStringLiteral("Number Forms")},
        {QStringLiteral("actionArrows_2"), QStringLiteral("Arrows")},
        {QStringLiteral("actionMathematical_Operators_2"), QStringLiteral("Mathematical Operators")},
        {QStringLiteral("actionMiscellaneous_Technical_2"), QStringLiteral("Miscellaneous Technical")},
        {QStringLiteral("actionControl_Pictures_2"), QStringLiteral("Control Pictures")},
        {QStringLiteral("actionEnclosed_Alphanumerics_2"), QStringLiteral("Enclosed Alphanumerics")},
        {QStringLiteral("actionBox_Drawing_2"), QStringLiteral("Box Drawing")},
        {QStringLiteral("actionBlock_Elements_2"), QStringLiteral("Block Elements")},
        {QStringLiteral("actionGeometric_Shapes_2"), QStringLiteral("Geometric Shapes")},
        {QStringLiteral("actionMisc_Symbols"), QStringLiteral("Misc Arrow Symbols")},
        {QStringLiteral("actionMath_Symbols_A"), QStringLiteral("Math Symbols-A")},
        {QStringLiteral("actionDingbats"), QStringLiteral("Dingbats")},
        {QStringLiteral("actionArrows_A"), QStringLiteral("Arrows-A")},
        {QStringLiteral("actionBraille_Patterns"), QStringLiteral("Braille Patterns")},
        {QStringLiteral("actionArrows_B"), QStringLiteral("Arrows-B")},
        {QStringLiteral("actionMath_Symbols_B"), QStringLiteral("Math Symbols-B")},
        {QStringLiteral("actionMath_Operators_Sup"), QStringLiteral("Math Operators - Sup")},
        {QStringLiteral("actionMisc_Symbols_2"), QStringLiteral("Misc Symbols")},
        {QStringLiteral("actionIdeographic_Characters"), QStringLiteral("Ideographic Characters")},
    };
    return blocks;
}

} // namespace

CharacterDialogs::CharacterDialogs(QWidget *window, std::function<QFont()> font)
    : QObject(window), window(window), font(std::move(font))
{
}

QString CharacterDialogs::blockOf(const QString &actionName)
{
    return gridBlocks().value(actionName);
}

// Tearing down a grid of thousands of cell widgets takes a moment, so the
// "Closing Dialog" window shows until the grid's deferred deletion is done.
void CharacterDialogs::runGrid(const QAction *action)
{
    const QString block = blockOf(action->objectName());
    if (block.isEmpty())
        return;
    // This object and the grid are the window's children: either may be gone
    // when the nested event loop returns.
    const QPointer<CharacterDialogs> self(this);
    const QPointer<FontCharacterDialog> grid = new FontCharacterDialog(block, font(), window);
    connect(grid, &FontCharacterDialog::selectedCodePoint, this, &CharacterDialogs::codePointChosen);
    grid->exec();
    if (!self || !grid)
        return;
    // A closed grid inserts nothing more, even if clicks queued for its
    // cells still arrive before it is gone.
    disconnect(grid, &FontCharacterDialog::selectedCodePoint, this, &CharacterDialogs::codePointChosen);

    delete closingMessage;
    closingMessage = new CloseMessageDialog(window);
    connect(grid, &QObject::destroyed, this, &CharacterDialogs::endClosingMessage);
    closingMessage->show();
    deleteAfterPendingEvents(grid);
}

void CharacterDialogs::runInsertUnicode()
{
    const QPointer<CharacterDialogs> self(this);
    const QPointer<InsertUnicodeDialog> dialog = new InsertUnicodeDialog(font(), window);
    const int result = dialog->exec();
    if (!self || !dialog)
        return;
    if (result != 0)
        emit codePointChosen(dialog->codePoint);
    deleteAfterPendingEvents(dialog);
}

void CharacterDialogs::deleteGrids()
{
    const QList<FontCharacterDialog *> grids =
        window->findChildren<FontCharacterDialog *>(QString(), Qt::FindDirectChildrenOnly);
    for (FontCharacterDialog *grid : grids)
        delete grid;
    delete closingMessage;
}

void CharacterDialogs::endClosingMessage()
{
    if (closingMessage) {
        closingMessage->close();
        delete closingMessage;
    }
}

// Ends the life of a dialog of one modal run: the events pending now (its
// hiding, a window shown in its place) are handled first. Either this object
// or the dialog may have gone in a nested event loop.
void CharacterDialogs::deleteAfterPendingEvents(QDialog *dialog)
{
    const QPointer<CharacterDialogs> self(this);
    const QPointer<QDialog> guarded(dialog);
    QCoreApplication::processEvents();
    if (!self || !guarded)
        return;
    guarded->deleteLater();
    QCoreApplication::processEvents();
}
