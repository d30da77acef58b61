#ifndef TESSORASTYLESHEETPARSE_H
#define TESSORASTYLESHEETPARSE_H

#include "cssdeclaration.h"
#include "cssrule.h"
#include "cssvalue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QColor;
class QUrl;

// Parses a style sheet in the help pages' CSS subset into rules with typed
// values. The whole sheet is refused at the first construct the rich-text
// layout cannot show; the members are then left as they were at that point,
// because the renderer still applies what an inline style converted before
// its error.
class TessoraStyleSheetParse : public QObject
{
    Q_OBJECT

public:
    explicit TessoraStyleSheetParse(const QString &styleSheet, QObject *parent = nullptr);
    explicit TessoraStyleSheetParse(QObject *parent);

    QHash<QString, QList<CssDeclaration>> parse(QString styleSheet);
    bool checkProperty(const CssDeclaration &declaration);
    bool checkSelector(const QString &selector);
    bool convertValue(const CssDeclaration &declaration);

    static QColor parseColor(const QString &text);
    static QUrl parseUrl(const QString &text);
    static QStringList fontFamilyList(const QString &text);

    QHash<QString, CssValue> declarations;
    QList<CssRule> rules;
    QString errorMessage;
    bool valid = false;
    QHash<QString, QList<CssDeclaration>> selectorDeclarations;

private:
    // The value being converted: the trimmed, lower-cased name and value
    // and the record that the branches store (copies of).
    struct Working
    {
        QString prop;
        QString declared;
        QString val;
        CssValue record;
    };
    using Branch = bool (TessoraStyleSheetParse::*)(Working &);

    static const QHash<QString, Branch> &branches();
    static void registerMetaTypes();

    bool parseRule(const QString &ruleText, QHash<QString, QList<CssDeclaration>> &result);
    bool fail(const QString &message);
    void store(const QString &key, const CssValue &record);
    bool refuse(const QString &message);

    static QString removeComments(const QString &text);
    static QString removePseudoClasses(QString selector);
    static QString removeIds(const QString &selector);
    static QString removeClasses(const QString &selector);
    static QString reduceSimpleSelector(const QString &selector);
    static bool isClassSelector(const QString &selector);
    static bool isIdSelector(const QString &selector);
    bool checkSimpleSelector(const QString &selector);
    // Outcome of testing one selector form. OtherForm passes the selector on
    // to the next form; Unknown means it has this form but parts that are
    // not simple selectors.
    enum class Verdict { Accepted, Refused, Unknown, OtherForm };
    Verdict checkDescendantSelector(const QString &selector);
    Verdict checkChildSelector(const QString &selector);

    static bool isKeyword(const QString &patternKey, const QString &value);
    static bool isNonNegativeNumber(const QString &text);
    static bool isLength(const QString &text);
    static bool isPxOrPt(const QString &text);
    static bool isPxOrPtLength(const QString &text);

    // colour, opacity and background
    bool convertTitle(Working &w);
    bool convertColor(Working &w);
    bool convertOpacity(Working &w);
    bool convertBackground(Working &w);
    bool convertBackgroundColor(Working &w);
    bool convertBackgroundImage(Working &w);
    bool convertBackgroundRepeat(Working &w);

    // borders
    bool convertBorder(Working &w);
    bool convertBorderSide(Working &w);
    bool convertBorderShorthand(Working &w, const QStringList &sides, const QString &listSide);
    bool convertBorderSideColor(Working &w);
    bool convertBorderSideStyle(Working &w);
    bool convertBorderSideWidth(Working &w);
    bool convertBorderColor(Working &w);
    bool convertBorderStyle(Working &w);
    bool convertBorderWidth(Working &w);
    bool storeBorderWidthPart(Working &w, const QString &part, const QStringList &keys,
                              const QString &message);
    void storeFourSides(const QString &aspect, const QList<CssValue> &parts);

    // box spacing
    bool convertPadding(Working &w);
    bool convertMargin(Working &w);
    bool convertBoxShorthand(Working &w, const QString &family, const QString &emptyMessage);
    bool convertPaddingSide(Working &w);
    bool convertMarginSide(Working &w);

    // size, float and alignment
    bool convertFloat(Working &w);
    bool convertSize(Working &w);

    // text and font
    bool convertLengthOrKeyword(Working &w);
    bool convertKeyword(Working &w);
    bool convertDecorationColor(Working &w);
    bool convertFontFamily(Working &w);
    bool convertFont(Working &w);

    // tables, lists and page breaks
    bool convertBorderSpacing(Working &w);
    bool convertCounterReset(Working &w);
    bool convertListStyle(Working &w);
};

#endif // TESSORASTYLESHEETPARSE_H
