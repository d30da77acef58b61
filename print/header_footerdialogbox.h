#ifndef HEADER_FOOTERDIALOGBOX_H
#define HEADER_FOOTERDIALOGBOX_H

#include <QDialog>
#include <QFont>

class QTextDocument;

// The print options dialog: header and footer texts, margins with their unit
// and the line-number switch. The main window loads its options into it, runs
// it (or only accepts it, to restyle the header and footer) and reads them
// back.
//
// For now it keeps the options without showing them; its form comes with
// printing itself.
class Header_FooterDialogBox : public QDialog
{
    Q_OBJECT

public:
    explicit Header_FooterDialogBox(QWidget *parent = nullptr);
    ~Header_FooterDialogBox() override;

    void setHeaderFooterFont(const QFont &font);

    void setPrintLineNumbers(bool print);
    bool printLineNumbers() const;

    // A QPrinter::Unit; anything outside 0..6 is taken as inch (2).
    void setMarginUnit(int unit);
    int marginUnit() const;

    void setLeftMargin(int margin);
    void setRightMargin(int margin);
    void setTopMargin(int margin);
    void setBottomMargin(int margin);
    int leftMargin() const;
    int rightMargin() const;
    int topMargin() const;
    int bottomMargin() const;

    void setLeftMarginF(float margin);
    void setRightMarginF(float margin);
    void setTopMarginF(float margin);
    void setBottomMarginF(float margin);
    float leftMarginF() const;
    float rightMarginF() const;
    float topMarginF() const;
    float bottomMarginF() const;

    void setHeaderChecked(bool checked);
    void setFooterChecked(bool checked);
    bool isHeaderChecked() const;
    bool isFooterChecked() const;

    // `document` must not be null; its HTML is copied in the dialog's font.
    void loadHeaderDocument(QTextDocument *document);
    void loadFooterDocument(QTextDocument *document);
    // Owned by the dialog: callers keep a clone.
    QTextDocument *headerDocument() const;
    QTextDocument *footerDocument() const;

private:
    void loadDocument(QTextDocument *target, QTextDocument *source);

    QFont headerFooterFont;
    bool lineNumbers = false;
    int unit = 2;
    int margins[4] = {0, 0, 0, 0};
    float marginsF[4] = {0, 0, 0, 0};
    bool headerChecked = false;
    bool footerChecked = false;
    QTextDocument *header;
    QTextDocument *footer;
};

#endif // HEADER_FOOTERDIALOGBOX_H
