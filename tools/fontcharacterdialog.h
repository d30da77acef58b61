#ifndef FONTCHARACTERDIALOG_H
#define FONTCHARACTERDIALOG_H

#include <QDialog>
#include <QFont>
#include <QList>
#include <QRawFont>
#include <QString>

namespace Ui {
class FontCharacterDialog;
}

// A grid of 16 columns of small cells showing the characters of one named
// Unicode block, or every character below the surrogates that the given font
// supports. A click on a cell emits the cell's code point (a space for the
// empty cells of the last row); the dialog stays open for more clicks until
// CLOSE, and always ends with 0. The whole grid is built in the constructor.
// Characters that are drawn as nothing (format controls and the like) get
// a cell without text, with their tool tip and click as any other.
class FontCharacterDialog : public QDialog
{
    Q_OBJECT

public:
    // A block name that is not one of the 23 known blocks ("family", say)
    // selects the current-font grid.
    FontCharacterDialog(const QString &blockName, const QFont &font, QWidget *parent = nullptr);
    ~FontCharacterDialog() override;

signals:
    void selectedCodePoint(int codePoint);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void characterSelected(int row, int column);
    void on_closeButton_clicked();

private:
    void loadCharacters();
    void collectCodePoints();
    void fitTable();

    Ui::FontCharacterDialog *ui;
    QFont cellFont;
    QRawFont rawFont;
    QString blockName;
    QList<int> codePoints;
    int columnCount = 16;
    int cellSize = 26;
};

#endif // FONTCHARACTERDIALOG_H
