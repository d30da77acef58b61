#include "spellchecker.h"

#include "filekind.h"
#include "htmltables.h"
#include "platform.h"
#include "spellstate.h"
#include "textsizelimit.h"
#include "wordverdicts.h"
#include "writefailurecause.h"
#include "zorspeller.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>

#include <cerrno>
#include <new>

namespace {

// The character at `position` as a cursor's one-character selection shows
// it (a paragraph break as U+2029), or a null string outside the text.
QString characterAt(const QTextDocument *document, int position)
{
    if (position < 0 || position >= document->characterCount() - 1)
        return QString();
    return QString(document->characterAt(position));
}

// Whether the tag whose name starts at `position` reaches its ">" before
// another "<" or the end of the document.
bool tagClosed(const QTextDocument *document, int position)
{
    QTextBlock block = document->findBlock(position);
    int offset = position - block.position();
    for (; block.isValid(); block = block.next(), offset = 0) {
        const QString text = block.text();
        for (int i = offset; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('>'))
                return true;
            if (text.at(i) == QLatin1Char('<'))
                return false;
        }
    }
    return false;
}

// A character reference name after "&" without its ";", or an element name
// after "<" or "</" whose tag meets another "<" or the end of the text
// before its ">".
bool markupLeftOpen(const QTextDocument *document, const WordWalk::Stop &stop)
{
    if (characterAt(document, stop.position - 1) == QLatin1String("&")
        && htmlEntityCodePoints().contains(stop.word)
        && characterAt(document, stop.wordEnd) != QLatin1String(";"))
        return true;
    const QString before = characterAt(document, stop.wordStartAround - 1);
    const QString twoBefore = characterAt(document, stop.wordStartAround - 2) + before;
    if (before != QLatin1String("<") && twoBefore != QLatin1String("</"))
        return false;
    return !tagClosed(document, stop.position);
}

// Opens the user dictionary for reading as a document is opened: only a
// regular file is read, and only one whose words fit in memory. Empty
// when it can be read; otherwise what to tell the user, or a null string
// with `file` closed when it simply cannot be opened (said when a save is
// tried).
QString openUserDictionary(const QString &path, QFile &file, qint64 *size)
{
    const FileKind::RegularFile opened = FileKind::openRegularFile(path, file);
    if (opened.outcome == FileKind::RegularFile::OpenFailed)
        return QString();
    if (opened.outcome == FileKind::RegularFile::NotRegular)
        return FileKind::notRegularText(path, opened.mode,
                                        QStringLiteral("Your User Dictionary was not read and will not be changed."));
    *size = opened.size;
    const QString refusal = TextSizeLimit::refusal(*size, QTextCodec::codecForName("UTF-8"), -1,
                                                   Platform::availableMemory());
    if (!refusal.isEmpty())
        return refusal + QStringLiteral("\nYour User Dictionary was not read and will not be changed.");
    return QStringLiteral("");
}

// The scripts of the names the "HTML5" pseudo-dictionary knows.
const ScriptCoverage &markupNameScripts()
{
    static const ScriptCoverage scripts = [] {
        ScriptCoverage names;
        for (const QString &name : htmlElementNames())
            names.addLettersOf(name);
        for (auto it = htmlEntityCodePoints().cbegin(); it != htmlEntityCodePoints().cend(); ++it)
            names.addLettersOf(it.key());
        return names;
    }();
    return scripts;
}

bool isPseudoDictionary(const QString &name)
{
    return name == userDictionaryName || name == html5DictionaryName;
}

// How many distinct words' answers are kept at most: a text of random
// letters would otherwise keep one for each of its millions of "words".
// Past it the answers are forgotten and gathered afresh.
constexpr int keptAnswersLimit = 1 << 20;

} // namespace

SpellChecker::SpellChecker(QObject *parent)
    : QObject(parent)
{
}

void SpellChecker::setActiveDictionaries(const QStringList &names)
{
    active = names;
    forgetAnswers();
}

bool SpellChecker::switchOn(const QString &name)
{
    if (active.contains(name))
        return false;
    forgetAnswers();
    active.append(name);
    if (!isPseudoDictionary(name))
        makeSpeller(name);
    return true;
}

// A speller belongs to what the checker belongs to (the main window), as a
// checker without an owner keeps its own.
void SpellChecker::makeSpeller(const QString &name)
{
    QObject *owner = parent() ? parent() : this;
    spellers.insert(name, new ZORSpeller(dictionaryAffPaths.value(name), dictionaryDicPaths.value(name), owner));
}

bool SpellChecker::switchOff(const QString &name)
{
    if (!active.contains(name))
        return false;
    forgetAnswers();
    if (!isPseudoDictionary(name))
        delete spellers.take(name);
    active.removeOne(name);
    return true;
}

void SpellChecker::createSpellers()
{
    for (const QString &name : qAsConst(active)) {
        if (spellers.contains(name) || isPseudoDictionary(name))
            continue;
        // Words were rejected for want of this speller.
        forgetAnswers();
        makeSpeller(name);
    }
}

bool SpellChecker::ignoreWord(const QString &word)
{
    if (!ignoredLookup.insert(ignored, word))
        return false;
    forgetAnswers();
    return true;
}

bool SpellChecker::addUserWord(const QString &word)
{
    if (!userDictionaryLookup.insert(userDictionary, word))
        return false;
    forgetAnswers();
    return true;
}

void SpellChecker::setIgnoreWords(const QStringList &words)
{
    if (words == ignored)
        return;
    ignored = words;
    forgetAnswers();
}

void SpellChecker::setUserWords(const QStringList &words)
{
    if (words == userDictionary)
        return;
    userDictionary = words;
    forgetAnswers();
}

bool SpellChecker::accepts(const QString &word, const Neighbours &neighbours)
{
    WordVerdicts::Place place;
    if (const std::optional<bool> known = knownAnswer(word, &place))
        return *known;
    return answer(word, neighbours, place);
}

// The answer for a word that starts with a letter and has none kept: `place`
// is where answers.find() would keep it.
bool SpellChecker::answer(const QString &word, const Neighbours &neighbours, WordVerdicts::Place place)
{
    bool lookedAround = false;
    const WordVerdicts::Answer found = test(word, neighbours, &lookedAround);
    const bool accepted = found != WordVerdicts::Answer::Rejected;
    if (lookedAround)
        return accepted;
    if (answers.size() >= keptAnswersLimit) {
        forgetAnswers();
        answers.find(word, &place);
    }
    answers.insert(place, word, found);
    return accepted;
}

// The word test itself, for a word that starts with a letter; it sets
// `lookedAround` when the text around the word decided it. A speller that
// takes the case of words as Hunspell does answers for the word's case
// variants too; the word lists and the markup names do not.
WordVerdicts::Answer SpellChecker::test(const QString &word, const Neighbours &neighbours, bool *lookedAround)
{
    using Answer = WordVerdicts::Answer;
    if (active.isEmpty())
        return Answer::Rejected;
    if (ignoredLookup.contains(ignored, word))
        return Answer::Accepted;
    // Where no dictionary tells a script (only an empty user dictionary is
    // on), every word is judged.
    if (!coverage().isEmpty() && !coverage().covers(word))
        return Answer::Accepted;
    for (const QString &name : qAsConst(active)) {
        if (name == userDictionaryName) {
            if (userDictionaryLookup.contains(userDictionary, word))
                return Answer::Accepted;
        } else if (name == html5DictionaryName) {
            if (isMarkupName(word, neighbours, lookedAround))
                return Answer::Accepted;
        } else if (ZORSpeller *speller = spellers.value(name)) {
            if (spellerQuestions)
                spellerQuestions(word);
            if (speller->isCorrect(word))
                return speller->acceptsCaseVariants() ? Answer::AcceptedWithCases : Answer::Accepted;
        }
    }
    return Answer::Rejected;
}

// The scripts of the switched-on dictionaries, gathered again once what
// decides them has changed.
const ScriptCoverage &SpellChecker::coverage()
{
    if (coverageKnown)
        return covered;
    covered = ScriptCoverage();
    for (const QString &name : qAsConst(active)) {
        if (name == userDictionaryName) {
            for (const QString &word : qAsConst(userDictionary))
                covered.addLettersOf(word);
        } else if (name == html5DictionaryName) {
            covered.add(markupNameScripts());
        } else if (const ZORSpeller *speller = spellers.value(name)) {
            covered.add(speller->scripts());
        }
    }
    coverageKnown = true;
    return covered;
}

bool SpellChecker::checkWord(const QString &word, const Neighbours &neighbours, QStringList *suggestions)
{
    suggestions->clear();
    if (accepts(word, neighbours))
        return true;
    // Every speller of an active dictionary has rejected the word. A
    // suggestion two of them make is listed once, where it first comes.
    for (const QString &name : qAsConst(active)) {
        ZORSpeller *speller = spellers.value(name);
        if (!speller)
            continue;
        for (const QString &suggestion : speller->suggest(word)) {
            if (!suggestions->contains(suggestion))
                suggestions->append(suggestion);
        }
    }
    return false;
}

// The "HTML5" pseudo-dictionary: an element name right after "<", ">", "&"
// or "</", or a character reference name between "&" and ";".
bool SpellChecker::isMarkupName(const QString &word, const Neighbours &neighbours, bool *lookedAround) const
{
    const bool element = htmlElementNames().contains(word);
    const bool reference = htmlEntityCodePoints().contains(word);
    if (!element && !reference)
        return false;
    *lookedAround = true;
    const MarkupNeighbours around = neighbours();
    if (element && (htmlSpecialChars().contains(around.before) || around.twoBefore == QLatin1String("</")))
        return true;
    return reference && around.before == QLatin1String("&") && around.after == QLatin1String(";");
}

SpellChecker::MarkupNeighbours SpellChecker::textNeighbours(const QTextDocument *document, int start, int end)
{
    const QString before = characterAt(document, start - 1);
    return {before, characterAt(document, start - 2) + before, characterAt(document, end)};
}

WordCheck::Verdict SpellChecker::verdict(const QTextDocument *document, const QTextCharFormat &misspelled,
                                         const QTextCharFormat *openMarkup)
{
    const bool html5 = openMarkup && active.contains(html5DictionaryName);
    return [this, document, html5, misspelled = &misspelled,
            openMarkup](const WordWalk::Stop &word) -> const QTextCharFormat * {
        // Most words of a walk have their answer kept: only a word asked
        // about for the first time needs its neighbours.
        WordVerdicts::Place place;
        const std::optional<bool> known = knownAnswer(word.word, &place);
        // Two pointers, which the function keeps without allocating.
        const auto neighbours = [document, &word] {
            return textNeighbours(document, word.wordStart, word.wordEnd);
        };
        if (known ? !*known : !answer(word.word, neighbours, place))
            return misspelled;
        if (html5 && markupLeftOpen(document, word))
            return openMarkup;
        return nullptr;
    };
}

WordCheck SpellChecker::wordCheck(const QTextDocument *document, bool openMarkup)
{
    return WordCheck(document, {misspelledFormat, currentWordFormat},
                     verdict(document, misspelledFormat, openMarkup ? &currentWordFormat : nullptr));
}

// The user dictionary is one word per line. Empty lines are skipped rather
// than ending the list: the list is written back whole on the next change,
// so words after a blank line would otherwise be lost for good. A file that
// exists but cannot be read, or is not UTF-8, is left as it is for good.
QString SpellChecker::loadUserDictionary(const QString &path)
{
    userDictionaryPath = path;
    userDictionary.clear();
    ignored.clear();
    forgetAnswers();
    unreadable = false;
    QFile file(path);
    if (!file.exists() && !QFileInfo(path).isSymLink()) {
        file.open(QIODevice::WriteOnly);
        return QString();
    }
    qint64 size = 0;
    const QString refusal = openUserDictionary(path, file, &size);
    if (refusal.isNull() || !refusal.isEmpty()) {
        unreadable = true;
        return refusal;
    }
    QByteArray bytes;
    try {
        // No more than the size seen: a file that grows meanwhile must not
        // make the read endless.
        bytes = file.read(size);
    } catch (const std::bad_alloc &) {
        unreadable = true;
        return QString();
    }
    if (file.error() != QFileDevice::NoError)
        unreadable = true;
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        unreadable = true;
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    for (QStringRef line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            userDictionary.append(line.toString());
    }
    return QString();
}

// The file is replaced only once the new one is completely written, and a
// file that could not be read at start is never replaced: it may hold words
// that are not in the list. A failure says which step failed and why.
QString SpellChecker::saveUserDictionary()
{
    if (unreadable) {
        return tr("Your User Dictionary could not be read when the editor started; it is not rewritten, "
                  "as it may hold words the list does not.");
    }
    QSaveFile file(userDictionaryPath);
    if (!file.open(QIODevice::WriteOnly))
        return tr("Unable to open your User Dictionary.");
    // One conversion of the whole list: millions of small ones made adding
    // a word to a large dictionary slow.
    QByteArray bytes = userDictionary.join(QLatin1Char('\n')).toUtf8();
    if (!userDictionary.isEmpty())
        bytes += '\n';
    // commit() does not report a failed final flush (a full disk, a
    // file-size limit) and would rename an empty file over the words: the
    // bytes must be out before it is called.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // The failed write's error number, which tells a full disk from a
        // size limit; the file's error text does not.
        const int error = errno;
        file.cancelWriting();
        return tr("Unable to write your User Dictionary.") + QLatin1Char(' ') + writeFailureCause(error);
    }
    if (beforeUserDictionaryCommit)
        beforeUserDictionaryCommit();
    if (file.commit())
        return QString();
    // The file's error text is often "Unknown error" here; the error number
    // of the failed rename is kept.
    return tr("Unable to put the new User Dictionary in place of the old one.") + QLatin1Char(' ')
           + writeFailureCause(errno);
}
