#ifndef HEADER_FOOTERDIALOGBOX_H
#define HEADER_FOOTERDIALOGBOX_H

#include <QDialog>
#include <QFont>
#include <QString>

class QMarginsF;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QWidget;

namespace Ui {
class Header_FooterDialogBox;
}

// The "Printer Options" dialog: header and footer texts with page-number,
// date and time fields and a whole-text alignment, the line-number switch and
// the four page margins in one of seven units.
//
// It keeps nothing between uses: the main window loads its print options
// into it, runs it (or only accepts it, to restyle the header and footer in a
// new font) and reads everything back. Every accessor therefore works on a
// dialog that has never been shown.
class Header_FooterDialogBox : public QDialog
{
    Q_OBJECT

public:
    explicit Header_FooterDialogBox(QWidget *parent = nullptr);
    ~Header_FooterDialogBox() override;

    // Given to a header or footer text that is switched on afterwards, and
    // right away to the text edits that are on.
    void setHeaderFooterFont(const QFont &font);

    void setPrintLineNumbers(bool print);
    bool printLineNumbers() const;

    // A QPrinter::Unit; anything outside 0..6 is taken as inch (2).
    void setMarginUnit(int unit);
    int marginUnit() const;
    // Millimetre and inch take the fractional margins, the other units the
    // whole-number ones.
    static bool usesFractionalMargins(int unit);

    // Whole-number margins (0..500), used by every unit but millimetre and
    // inch.
    void setLeftMargin(int margin);
    void setRightMargin(int margin);
    void setTopMargin(int margin);
    void setBottomMargin(int margin);
    int leftMargin() const;
    int rightMargin() const;
    int topMargin() const;
    int bottomMargin() const;

    // Fractional margins (0..99.99, two decimals) for millimetre and inch.
    void setLeftMarginF(float margin);
    void setRightMarginF(float margin);
    void setTopMarginF(float margin);
    void setBottomMarginF(float margin);
    float leftMarginF() const;
    float rightMarginF() const;
    float topMarginF() const;
    float bottomMarginF() const;

    // Switch a part on or off as its check box would; off clears its text.
    void setHeaderChecked(bool checked);
    void setFooterChecked(bool checked);
    bool isHeaderChecked() const;
    bool isFooterChecked() const;

    // `document` must not be null; its HTML is copied in the dialog's font
    // family and size, every other character format kept.
    void loadHeaderDocument(QTextDocument *document);
    void loadFooterDocument(QTextDocument *document);
    // Owned by the dialog's text edits: callers keep a clone.
    QTextDocument *headerDocument() const;
    QTextDocument *footerDocument() const;

private slots:
    void on_headerCheckBox_stateChanged(int state);
    void on_footerCheckBox_stateChanged(int state);
    void on_headPageNumberPushButton_clicked();
    void on_footPageNumberPushButton_clicked();
    void on_headDatePushButton_clicked();
    void on_footDatePushButton_clicked();
    void on_headTimePushButton_clicked();
    void on_footTimePushButton_clicked();
    void on_headAlignComboBox_currentIndexChanged(int index);
    void on_footAlignComboBox_currentIndexChanged(int index);
    void on_comboBox_currentIndexChanged(int index);
    void on_OkPushButton_clicked();
    void on_cancelPushButton_clicked();

private:
    struct Part;
    Part headerPart() const;
    Part footerPart() const;
    void switchPart(const Part &part, int state);
    void loadDocument(QTextEdit *edit, QTextDocument *source);
    QTextCharFormat restyled(QTextCharFormat format) const;
    static void insertField(QTextEdit *edit, const QString &text);
    static void alignAll(QTextEdit *edit, int index);
    QMarginsF marginsInUse() const;

    Ui::Header_FooterDialogBox *ui;
    QFont headerFooterFont;
    QString pageNumberText;
};

#endif // HEADER_FOOTERDIALOGBOX_H
