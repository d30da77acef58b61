#include "tessorahelpviewer.h"

#include "tessorastylesheetparse.h"

#include <QDomNode>
#include <QSet>
#include <QTextDocument>

#include <algorithm>

// Selectors are not parsed: for one element the matcher builds the texts of
// every selector shape that names it and compares each rule's selector with
// them, exactly and case-sensitively. Matching rules are merged in source
// order, a later rule replacing an earlier one property by property.

namespace {

// What an element is matched by.
struct MatchKeys
{
    QString tag;
    QString id;
    QStringList classes;
    QStringList pathNames;
    QString parentName;
};

MatchKeys matchKeys(const QDomNode &element, const QHash<QString, QString> &attributes,
                    bool keepCase)
{
    MatchKeys keys;
    keys.tag = keepCase ? element.nodeName().simplified() : element.nodeName().trimmed().toLower();
    keys.id = attributes.value(QStringLiteral("id"));
    const auto classIt = attributes.constFind(QStringLiteral("class"));
    if (classIt != attributes.cend())
        keys.classes = classIt->simplified().split(QLatin1Char(' '));
    const QDomNode parent = element.parentNode();
    if (!parent.isNull()) {
        keys.pathNames = TessoraHelpViewer::pathTagNames(parent);
        keys.parentName = parent.nodeName().trimmed().toLower();
    }
    return keys;
}

void mergeInto(QHash<QString, CssValue> &result, const QHash<QString, CssValue> &declarations)
{
    for (auto it = declarations.cbegin(); it != declarations.cend(); ++it)
        result.insert(it.key(), it.value());
}

} // namespace

// Rule positions by the parts of their simplified selector text, so that an
// element looks up its few candidate texts instead of testing every rule.
struct TessoraHelpViewer::RuleIndex
{
    QList<CssRule> rules;
    QHash<QString, QVector<int>> bySelector; // the whole text
    QHash<QString, QVector<int>> byRight;    // R of a two-part descendant selector
    QVector<QString> left;                   // L, by rule position
    QHash<QString, QVector<int>> byChild;    // C of a child selector
    QVector<QString> parent;                 // P, by rule position
    QSet<QString> pseudoClasses;             // the text after the last ":" of each selector
};

const TessoraHelpViewer::RuleIndex &TessoraHelpViewer::ruleIndexFor(const QList<CssRule> &rules) const
{
    if (ruleIndex && ruleIndex->rules.isSharedWith(rules))
        return *ruleIndex;
    auto index = std::make_shared<RuleIndex>();
    index->rules = rules;
    index->left.resize(rules.size());
    index->parent.resize(rules.size());
    for (int i = 0; i < rules.size(); ++i) {
        const QString sel = rules.at(i).selector.simplified();
        index->bySelector[sel].append(i);
        const int colon = sel.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0)
            index->pseudoClasses.insert(sel.mid(colon + 1));
        const QStringList parts = sel.split(QLatin1Char(' '));
        if (parts.size() == 2) {
            index->byRight[parts.at(1)].append(i);
            index->left[i] = parts.at(0);
        }
        if (sel.contains(QLatin1Char('>'))) {
            const QStringList childParts = sel.split(QLatin1Char('>'));
            index->byChild[childParts.value(1).simplified()].append(i);
            index->parent[i] = childParts.at(0).simplified();
        }
    }
    ruleIndex = index;
    return *ruleIndex;
}

namespace {

void collect(QVector<int> &matches, const QHash<QString, QVector<int>> &table, const QString &key)
{
    const auto it = table.constFind(key);
    if (it != table.cend())
        matches += *it;
}

// Every candidate text may come up more than once (a repeated class name);
// the rules still count once each. A property takes the value of the last
// matching rule that declares it: the block starts as the last rule's own
// (shared, not copied) and earlier rules only add what it lacks.
QHash<QString, CssValue> mergeMatches(QVector<int> matches, const QList<CssRule> &rules)
{
    if (matches.isEmpty())
        return {};
    std::sort(matches.begin(), matches.end());
    matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
    QHash<QString, CssValue> result = rules.at(matches.constLast()).declarations;
    for (int m = matches.size() - 2; m >= 0; --m) {
        const QHash<QString, CssValue> &declarations = rules.at(matches.at(m)).declarations;
        for (auto it = declarations.cbegin(); it != declarations.cend(); ++it) {
            if (!result.contains(it.key()))
                result.insert(it.key(), it.value());
        }
    }
    return result;
}

// The shapes, before ":" and the pseudo-class, that a compound may take in
// the pseudo-class form; the last four only in simple and descendant tests.
QStringList pseudoShapes(const MatchKeys &k, bool withCompounds)
{
    const QString &tag = k.tag;
    const QString hashId = QLatin1Char('#') + k.id;
    QStringList shapes = {tag, QStringLiteral("*"), tag + hashId, QLatin1Char('*') + hashId};
    for (const QString &c : k.classes) {
        const QString dotC = QLatin1Char('.') + c;
        shapes << tag + dotC << QLatin1Char('*') + dotC;
        if (withCompounds) {
            shapes << tag + dotC + hashId << tag + hashId + dotC << QLatin1Char('*') + dotC + hashId
                   << QLatin1Char('*') + hashId + dotC;
        }
    }
    return shapes;
}

} // namespace

QStringList TessoraHelpViewer::pathTagNames(QDomNode node)
{
    QStringList names;
    QVector<QString> chain;
    for (QDomNode n = node; !n.isNull(); n = n.parentNode())
        chain.append(n.nodeName().trimmed().toLower());
    // Outermost first; a name that repeats keeps its outermost place.
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        if (!names.contains(*it))
            names.append(*it);
    }
    return names;
}

QHash<QString, CssValue> TessoraHelpViewer::matchStyleRules(QDomNode element,
                                                            QList<CssRule> rules,
                                                            QHash<QString, QString> attributes) const
{
    const MatchKeys k = matchKeys(element, attributes, false);
    const RuleIndex &index = ruleIndexFor(rules);
    const QString &tag = k.tag;
    const QString star = QStringLiteral("*");
    const QString tagId = tag + QLatin1Char('#') + k.id;
    const QString starId = QLatin1String("*#") + k.id;
    QVector<int> matches;

    // Simple selectors.
    for (const QString &text : {tag, star, QString(QLatin1Char('#') + k.id), tagId, starId})
        collect(matches, index.bySelector, text);
    for (const QString &c : k.classes) {
        collect(matches, index.bySelector, QLatin1Char('.') + c);
        collect(matches, index.bySelector, tag + QLatin1Char('.') + c);
        collect(matches, index.bySelector, QLatin1String("*.") + c);
    }

    // Descendant selectors: the left part is a bare element name above the
    // element, or "*" before a tag or "*".
    QVector<int> candidates;
    collect(candidates, index.byRight, tag);
    collect(candidates, index.byRight, star);
    for (int i : qAsConst(candidates)) {
        const QString &l = index.left.at(i);
        if (l == star || k.pathNames.contains(l))
            matches.append(i);
    }
    candidates.clear();
    collect(candidates, index.byRight, tagId);
    for (const QString &c : k.classes)
        collect(candidates, index.byRight, tag + QLatin1Char('.') + c);
    for (int i : qAsConst(candidates)) {
        if (k.pathNames.contains(index.left.at(i)))
            matches.append(i);
    }

    // Child selectors: the first part is the parent's bare name.
    candidates.clear();
    for (const QString &text : {tag, star, tagId, starId})
        collect(candidates, index.byChild, text);
    for (const QString &c : k.classes) {
        collect(candidates, index.byChild, tag + QLatin1Char('.') + c);
        collect(candidates, index.byChild, QLatin1String("*.") + c);
    }
    for (int i : qAsConst(candidates)) {
        if (index.parent.at(i) == k.parentName)
            matches.append(i);
    }
    return mergeMatches(matches, index.rules);
}

QHash<QString, CssValue> TessoraHelpViewer::matchStyleRules(QDomNode element, QString pseudoClass,
                                                            QList<CssRule> rules,
                                                            QHash<QString, QString> attributes) const
{
    const RuleIndex &index = ruleIndexFor(rules);
    // Every candidate ends with ":" and the pseudo-class; most sheets name
    // few pseudo-classes, so most calls end here.
    if (!pseudoClass.contains(QLatin1Char(':')) && !index.pseudoClasses.contains(pseudoClass))
        return {};
    const MatchKeys k = matchKeys(element, attributes, true);
    const QString ending = QLatin1Char(':') + pseudoClass;
    QVector<int> matches;
    QVector<int> candidates;
    const QStringList shapes = pseudoShapes(k, true);
    for (const QString &shape : shapes) {
        collect(matches, index.bySelector, shape + ending);
        collect(candidates, index.byRight, shape + ending);
    }
    for (int i : qAsConst(candidates)) {
        if (k.pathNames.contains(index.left.at(i).trimmed()))
            matches.append(i);
    }
    candidates.clear();
    const QStringList childShapes = pseudoShapes(k, false);
    for (const QString &shape : childShapes)
        collect(candidates, index.byChild, shape + ending);
    for (int i : qAsConst(candidates)) {
        if (index.parent.at(i) == k.parentName)
            matches.append(i);
    }
    return mergeMatches(matches, index.rules);
}

QHash<QString, CssValue> TessoraHelpViewer::matchDefaultStyleSheet(QString tagName,
                                                                   QHash<QString, QString> attributes) const
{
    QStringList classes;
    const auto classIt = attributes.constFind(QStringLiteral("class"));
    if (classIt != attributes.cend())
        classes = classIt->simplified().split(QLatin1Char(' '));

    TessoraStyleSheetParse parser(document()->defaultStyleSheet());
    const QList<CssRule> rules = parser.valid ? parser.rules : QList<CssRule>();
    QHash<QString, CssValue> result;
    for (const CssRule &rule : rules) {
        const QString sel = rule.selector.simplified();
        bool match = sel.toLower() == tagName.toLower() || sel == QLatin1String("*");
        for (const QString &c : qAsConst(classes)) {
            if (sel == QLatin1Char('.') + c || sel == tagName + QLatin1Char('.') + c
                || sel == QLatin1String("*.") + c)
                match = true;
        }
        if (match)
            mergeInto(result, rule.declarations);
    }
    return result;
}
