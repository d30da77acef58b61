#include "legibility.h"

#include <QHash>
#include <QTextCodec>
#include <QVector>

#include <vector>

namespace {

// What a character is to the measure below. Letters, digits and symbols are
// told apart by script (the QChar::Script values, all of them >= 0), so that
// a word can be seen to keep to one.
enum Kind : int {
    Separator = -1,   // white space and ASCII punctuation
    Punctuation = -2, // punctuation beyond ASCII
    Foreign = -3,     // what no text holds: NULs and other controls, unassigned code points, private use
    Mark = -4,        // a combining mark, which belongs to the character before it
    Symbol = -5,      // symbols, and letters and digits common to every script
    Cjk = -6,         // Chinese and Japanese, whose scripts one word mixes freely
    Digit = -7,       // digits
};

bool inCjkPunctuation(uint c)
{
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0xFF00 && c <= 0xFFEF);
}

int scriptKind(uint c)
{
    const QChar::Script script = QChar::script(c);
    switch (script) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
        return Cjk;
    case QChar::Script_Common:
    case QChar::Script_Inherited:
        return inCjkPunctuation(c) ? Cjk : Symbol;
    default:
        return script;
    }
}

int kindOf(uint c)
{
    if (c < 0x80) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return QChar::Script_Latin;
        if (c >= '0' && c <= '9')
            return Digit;
        return (c >= 0x20 && c < 0x7F) || (c >= '\t' && c <= '\r') ? Separator : Foreign;
    }
    // The apostrophe that is a letter to Unicode is punctuation to a reader;
    // the ordinal indicators follow numbers (1º, 2ª), not letters.
    if (c == 0x02BC)
        return Punctuation;
    if (c == 0x00AA || c == 0x00BA)
        return Symbol;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Other_Surrogate:
        return Foreign;
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return Mark;
    case QChar::Number_DecimalDigit:
        return Digit;
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return Separator;
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return inCjkPunctuation(c) ? Cjk : Punctuation;
    default:
        return scriptKind(c);
    }
}

bool isLetterKind(int kind)
{
    return kind >= 0 || kind == Cjk;
}

bool oneOf(const char16_t *set, uint c)
{
    for (const char16_t *s = set; *s; ++s) {
        if (*s == c)
            return true;
    }
    return false;
}

// Punctuation that stands between two letters of a word: apostrophes,
// hyphens, Hebrew's geresh, gershayim and maqaf, and the middle dot of the
// Catalan "l·l".
bool joinsLetters(uint c, uint before, uint after)
{
    if (c == 0x00B7)
        return QChar::toLower(before) == 'l' && QChar::toLower(after) == 'l';
    return oneOf(u"\u2019\u02BC\u2010\u2011\u05F3\u05F4\u05BE", c);
}

// Punctuation that ends a word: closing quotes, and the commas, semicolons
// and question marks of Arabic and Hebrew.
bool endsWord(uint c)
{
    return oneOf(u"\u2019\u02BC\u201D\u00BB\u203A\u201C\u2018\u060C\u061B\u061F\u06D4\u05F3\u05F4", c);
}

// Punctuation that opens a word: opening quotes, and Spanish's inverted marks.
bool opensWord(uint c)
{
    return oneOf(u"\u201E\u201C\u00AB\u2039\u2018\u201D\u201A\u00BF\u00A1", c);
}

// The languages written in Latin, Cyrillic and Greek letters: the letters
// beyond ASCII their alphabets use (small letters only), the common ones
// apart from the rare ones, and a few of their commonest words. Read in the
// wrong table, a text keeps to its script but not to any one alphabet
// (Turkish read as IBM850 shows "ƒ" and "º" beside "ı", Ukrainian read as
// KOI8-R box drawing where "і" stood), or its letters belong to another
// language than its words (German read as windows-1250 shows "ź" in
// "Prźfung").
struct Language
{
    QChar::Script script;
    const char16_t *common;
    const char16_t *rare;
    const char16_t *words;
};

const Language languages[] = {
    {QChar::Script_Latin, u"", u"éèêëïöüäçñáàâôû", // English, whose letters beyond ASCII are loans
     u"the of and to in is it that for on with as are was be this by not or from at have an but can has were which will no if"},
    {QChar::Script_Latin, u"üäöß", u"", // German
     u"der die das und ist nicht ein eine einen einem zu den von mit sich des auf für im dem werden wird kann sie es "
     u"wurde wurden oder als auch an bei aus nach wie noch nur sind war hat haben sein kein keine mehr durch über "
     u"unter wenn dass diese dieser dieses ich du er wir ihr man soll muss vom zum zur beim um bis ob"},
    {QChar::Script_Latin, u"éèàêçâôî", u"ûùëïœüÿæ", // French
     u"le la les de des et est un une du en pour que qui dans pas ne ce sur au aux avec être par plus ou son sa ses "
     u"il elle ils nous vous on se cette ces mais comme peut sont été fait tout lors sans sous entre doit si leur"},
    {QChar::Script_Latin, u"óíáéñú", u"ü", // Spanish, Galician
     u"el la los las de del que y en un una es no se por con para al lo su sus como más o ser si pero este esta "
     u"está son fue ha han hay sin sobre entre cuando también muy ya puede debe ni otro todos "
     u"os as do da unha non é ao na no dos das ou pode"},
    {QChar::Script_Latin, u"àéèóòíç", u"úïü", // Catalan
     u"el la els les de del que i en un una és no es per amb a al als pel ha hi ho o més com són aquest aquesta "
     u"pot cal seu seva"},
    {QChar::Script_Latin, u"ãçéáíóõê", u"úâôàü", // Portuguese
     u"o a os as de do da dos das que e em um uma não é se por com para ao no na nos nas mais como mas foi ser "
     u"está são pode deve seu sua ou já também sem sobre entre quando"},
    {QChar::Script_Latin, u"èàùòìé", u"íóúî", // Italian
     u"il la lo i gli le di del della dei delle che e è un una non per in con da al alla si sono ha essere "
     u"questo questa come più ma anche o può deve nel nella se tra su sul"},
    {QChar::Script_Latin, u"ëéïö", u"üèáóêôû", // Dutch, Afrikaans
     u"de het een en van is niet te in op dat die voor met zijn er aan wordt kan om bij als of ook naar dit deze "
     u"geen worden door uit maar wel nog moet zal tot heeft hebben"},
    {QChar::Script_Latin, u"øåæ", u"éóôü", // Danish, Norwegian
     u"og i at det er en et til af på for med den de ikke som kan har ved ikkje av om fra eller skal vil blev ble "
     u"være var men når jeg du han hun vi der efter etter denne dette kunne"},
    {QChar::Script_Latin, u"äåö", u"éü", // Swedish
     u"och i att det är en ett till av på för med den som inte kan har om från eller ska vill blev vara var men "
     u"när jag du han hon vi de efter denna detta kunde finns"},
    {QChar::Script_Latin, u"äöå", u"šž", // Finnish
     u"ja on ei se että tai kun ole oli voi jos tämä olla mutta ovat myös kuin sen hän niin vain jo mitä tätä "
     u"ettei"},
    {QChar::Script_Latin, u"äõüö", u"šž", // Estonian
     u"ja on ei ta et see kui või oli mis ole siis tuleb ka aga seda kas pole nii veel mida oma"},
    {QChar::Script_Latin, u"áðíóúéöþæ", u"ý", // Icelandic
     u"og að er í á ekki sem til um við það með fyrir hann var af eða en ef sé hún þú ég frá eftir þessi "
     u"þetta"},
    {QChar::Script_Latin, u"áðíóúøæ", u"ý", // Faroese
     u"og at er í á ikki sum til um við tað fyri ein eitt av ella men"},
    {QChar::Script_Latin, u"áéíóú", u"", // Irish
     u"an na agus ar is sa ní le go de don níl ag ó bhí tá seo sin nó mar"},
    {QChar::Script_Latin, u"ŵŷâêîôû", u"äëïöüÿáé", // Welsh
     u"y yr a ac i o yn ar mae ddim gyda wedi fel am ei eu neu hyn hwn"},
    {QChar::Script_Latin, u"ęąółżśćń", u"ź", // Polish
     u"i w nie na się z do jest że to o jak a przez lub być dla może są od po ze za ten ta te tego został "
     u"została zostało który która które tylko czy już jeszcze przy bez"},
    {QChar::Script_Latin, u"íáéěýčřžšůú", u"ňťďó", // Czech
     u"a v se na je že to s z do o k jako pro nelze není být byl by ve ze za po při jsou bylo byla jen už také "
     u"nebo ale který která které tento tato toto lze"},
    {QChar::Script_Latin, u"áíéýúčžšľťô", u"ňďäĺŕó", // Slovak
     u"a v sa na je že to s z do o k ako pre nie nemožno byť bol by vo zo za po pri sú bolo bola len už tiež "
     u"alebo ale ktorý ktorá ktoré tento táto toto"},
    {QChar::Script_Latin, u"éáőöüóí", u"úű", // Hungarian
     u"a az és hogy nem egy is meg van ez ki be nincs fel volt lesz már csak még de mint vagy ha azt ezt kell "
     u"lehet sem után között"},
    {QChar::Script_Latin, u"ăîâșțşţ", u"", // Romanian
     u"și şi de la în a cu nu o pe un este din care se să sau pentru fi mai ca au fost sunt acest această "
     u"poate fără prin după între dacă"},
    {QChar::Script_Latin, u"čšžćđ", u"", // Croatian, Serbian, Slovenian, Bosnian
     u"i u je se na da za ne od s su nije iz ili koji kao biti v in ki bio bila može mora samo već još ali ako "
     u"što sa po do kod"},
    {QChar::Script_Latin, u"ėšųžįąūčę", u"", // Lithuanian
     u"ir yra ne į iš su kad kaip bet nėra buvo gali arba jei tai už per prie apie dėl jau tik šis ši"},
    {QChar::Script_Latin, u"āēīšūžņļķč", u"ģ", // Latvian
     u"un ir ar uz no par nav ka vai kā tiek var bet jau arī tikai šis šī to pie pēc lai"},
    {QChar::Script_Latin, u"ıüşçğö", u"âîû", // Turkish
     u"bir ve bu için de da ile ne değil olarak çok daha veya mı mi ama gibi kadar sonra önce her ise olan "
     u"olduğu var yok şu"},
    {QChar::Script_Latin, u"əıüşçğö", u"", // Azerbaijani
     u"və bir bu üçün ilə də deyil olan var yox ki"},
    {QChar::Script_Latin, u"ĉĝĥĵŝŭ", u"", // Esperanto
     u"la de kaj en al estas ne por kun ke mi vi li ŝi ĝi ni ili tiu tio sed aŭ"},
    {QChar::Script_Latin, u"ħġċżàèìòù", u"", // Maltese
     u"il u ta fil li jew huwa ma għal hija minn dan din"},
    {QChar::Script_Latin, u"ëç", u"", // Albanian
     u"të dhe në e një për me nuk është që nga u si ka janë"},
    {QChar::Script_Latin, u"ươđăâêôàáãèéìíòóõùúýĩũạảấầẩẫậắằẳẵặẹẻẽếềểễệỉịọỏốồổỗộớờởỡợụủứừửữựỳỵỷỹ", u"", // Vietnamese
     u"của và là có không được một cho các với này trong những để khi đã sẽ người từ"},
    {QChar::Script_Cyrillic, u"оеаинтсрвлкмдпуяыьгзбчйхжшюцщэфъ", u"ё", // Russian
     u"и в не на с что по к это для как из от быть у за или но был была были есть так же бы он она они мы вы я "
     u"его её их при только уже если нет может"},
    {QChar::Script_Cyrillic, u"оаніиетврсклудмпязьгбчхжйшцюєїщф", u"ґ", // Ukrainian
     u"і в не на з що до це для як за від є або та але був була були так же б він вона вони ми ви я його її їх "
     u"при лише вже якщо немає може"},
    {QChar::Script_Cyrillic, u"аоенрыіствкладмпзучьбяйгшхцжюёэфў", u"", // Belarusian
     u"і ў не на з што да гэта для як ад або па але быў была былі так ён яна яны мы вы я яго"},
    {QChar::Script_Cyrillic, u"аоиентрсвлкдпмзгбяучъшйжцщхфюь", u"ѝ", // Bulgarian
     u"и в на не за да се от е с това като по са беше бе но или ако при към със този тази"},
    {QChar::Script_Cyrillic, u"аиоенрстјвдклупмзгбчшцћжхљњђфџ", u"", // Serbian
     u"и у је се на да за не од са су није из или као али још само може мора био била"},
    {QChar::Script_Cyrillic, u"аоеинтрсвдклупмзгјбчшцжхљњќѓфѕџ", u"", // Macedonian
     u"и во на не за да се од е со тоа како што но или ако при"},
    {QChar::Script_Greek, u"αοειτνσςυρπκμληάόέίωγδύθχφώήβξζψ", u"ϊϋΐΰ", // Greek
     u"και το η ο της του να δεν σε με για από που τα στο είναι οι στην των μια ένα θα ή αλλά όταν αν τη τον "
     u"στα"},
    // One alphabet each: their words alone tell text from bytes read in the
    // wrong table.
    {QChar::Script_Hebrew, u"", u"", // Hebrew
     u"של את על לא זה הוא היא עם כי אם או גם אין יש כל מה אני הם זו היה לו רק עוד אבל כאשר"},
    {QChar::Script_Arabic, u"", u"", // Arabic
     u"في من على إلى أن لا ما هذا عن مع هو هي كان التي الذي أو كل بين هذه غير لم قد ثم إذا تم يتم"},
    {QChar::Script_Arabic, u"", u"", // Persian, Urdu
     u"و در به از که این را با است برای آن یک شد ها نمی می کے کی میں ہے نہیں یہ"},
    // Written without spaces between words: its commonest words are looked
    // for inside the runs of letters.
    {QChar::Script_Thai, u"", u"", // Thai
     u"ที่ การ และ ไม่ ใน ของ เป็น ได้ มี ให้ จะ ว่า ความ กับ นี้ แล้ว หรือ ด้วย จาก โดย ไป มา ผู้ อยู่ ต้อง ซึ่ง "
     u"ถึง ทำ คน ก็"},
};

constexpr int languageCount = int(sizeof languages / sizeof languages[0]);

// Whether the table above has languages of the script.
bool hasLanguages(int script)
{
    static const std::vector<bool> scripts = [] {
        std::vector<bool> found(QChar::ScriptCount, false);
        for (const Language &language : languages)
            found[size_t(language.script)] = true;
        return found;
    }();
    return script >= 0 && script < QChar::ScriptCount && scripts[size_t(script)];
}

// Each language's words, for looking a reading's words up in.
const QHash<QString, QVector<int>> &wordsOfLanguages()
{
    static const QHash<QString, QVector<int>> words = [] {
        QHash<QString, QVector<int>> found;
        for (int i = 0; i < languageCount; ++i) {
            const QString list = QString::fromUtf16(languages[i].words);
            for (const QString &word : list.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                found[word] << i;
        }
        return found;
    }();
    return words;
}

// The letters of each script beyond ASCII that a reading holds, with how
// often each occurs in it, and the words it shares with each language. The
// text's language is the one whose alphabet holds the most of those letters
// (on a tie, the one whose words the reading holds most of, then the one
// that has them as common letters); the letters its alphabet lacks are then
// not recognised after all.
class LanguageTally
{
public:
    void addLetter(int kind, uint c)
    {
        if (hasLanguages(kind))
            ++counts[kind][QChar::toLower(c)];
    }
    // One letter standing alone is as often a stray byte as a word.
    void addWord(const QString &word)
    {
        if (word.size() < 2)
            return;
        if (QChar::script(word.at(0).unicode()) == QChar::Script_Thai) {
            addWordsWithin(word);
            return;
        }
        const auto found = wordsOfLanguages().constFind(word.toLower());
        if (found == wordsOfLanguages().cend())
            return;
        for (const int language : found.value())
            ++hits[language];
    }

    // Each of the words of the languages of its script inside `run`.
    void addWordsWithin(const QString &run)
    {
        for (int i = 0; i < languageCount; ++i) {
            if (languages[i].script != QChar::script(run.at(0).unicode()))
                continue;
            for (const QString &word : QString::fromUtf16(languages[i].words).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                hits[i] += run.count(word);
        }
    }

    struct Outcome
    {
        qint64 unexplained = 0; // letters no one alphabet of their script holds
        qint64 rare = 0;        // letters among the rare ones of the language
        qint64 fit = 0;         // words of the language the letters belong to
    };

    Outcome settle() const
    {
        Outcome outcome;
        for (auto script = counts.cbegin(); script != counts.cend(); ++script) {
            qint64 total = 0;
            for (auto letter = script->cbegin(); letter != script->cend(); ++letter)
                total += letter.value();
            qint64 best = -1;
            qint64 bestHits = 0;
            qint64 bestRare = 0;
            for (int i = 0; i < languageCount; ++i) {
                const Language &language = languages[i];
                if (language.script != script.key())
                    continue;
                qint64 covered = 0;
                qint64 rare = 0;
                for (auto letter = script->cbegin(); letter != script->cend(); ++letter) {
                    // A language listed with no letters takes every letter
                    // of its script.
                    if ((!*language.common && !*language.rare) || oneOf(language.common, letter.key())) {
                        covered += letter.value();
                    } else if (oneOf(language.rare, letter.key())) {
                        covered += letter.value();
                        rare += letter.value();
                    }
                }
                const qint64 languageHits = hits.value(i);
                if (covered > best || (covered == best && languageHits > bestHits)
                    || (covered == best && languageHits == bestHits && rare < bestRare)) {
                    best = covered;
                    bestHits = languageHits;
                    bestRare = rare;
                }
            }
            outcome.unexplained += total - qMax<qint64>(0, best);
            outcome.rare += bestRare;
            outcome.fit += bestHits;
        }
        return outcome;
    }

private:
    QHash<int, QHash<uint, qint64>> counts;
    QHash<int, qint64> hits;
};

// The Chinese characters of the first levels of GB 2312, Big5 and JIS X 0208
// and the Hangul syllables of KS X 1001: the ones in everyday use in
// simplified and traditional Chinese, Japanese and Korean. Read in the wrong
// table, or from random bytes, a Chinese, Japanese or Korean reading is
// mostly of the thousands of others.
class CommonCharacters
{
public:
    enum Set { Simplified, Traditional, Japanese, Korean, SetCount };

    static const CommonCharacters &instance()
    {
        static const CommonCharacters common;
        return common;
    }

    bool holds(Set set, uint c) const
    {
        return c < 0x10000 && ((bits[set][c >> 6] >> (c & 63)) & 1u);
    }

private:
    CommonCharacters()
    {
        addPairs(Simplified, "GBK", 0xB0, 0xD7, {{0xA1, 0xFE}});
        addPairs(Traditional, "Big5", 0xA4, 0xC5, {{0x40, 0x7E}, {0xA1, 0xFE}});
        addPairs(Traditional, "Big5", 0xC6, 0xC6, {{0x40, 0x7E}});
        addPairs(Japanese, "EUC-JP", 0xB0, 0xCF, {{0xA1, 0xFE}});
        addPairs(Korean, "windows-949", 0xB0, 0xC8, {{0xA1, 0xFE}});
    }

    // Every pair of a lead byte from `firstLead` to `lastLead` and a second
    // byte in one of the ranges, read in the codec.
    void addPairs(Set set, const char *codecName, int firstLead, int lastLead,
                  const QVector<QPair<int, int>> &trails)
    {
        const QTextCodec *codec = QTextCodec::codecForName(codecName);
        if (!codec)
            return;
        QByteArray pairs;
        for (int lead = firstLead; lead <= lastLead; ++lead) {
            for (const auto &range : trails) {
                for (int trail = range.first; trail <= range.second; ++trail) {
                    pairs += char(lead);
                    pairs += char(trail);
                }
            }
        }
        QTextCodec::ConverterState state;
        const QString read = codec->toUnicode(pairs.constData(), pairs.size(), &state);
        for (const QChar c : read) {
            const ushort unit = c.unicode();
            const QChar::Script script = QChar::script(unit);
            if (script == QChar::Script_Han || script == QChar::Script_Hangul)
                bits[set][unit >> 6] |= quint64(1) << (unit & 63);
        }
    }

    std::vector<quint64> bits[SetCount] = {std::vector<quint64>(65536 / 64, 0), std::vector<quint64>(65536 / 64, 0),
                                           std::vector<quint64>(65536 / 64, 0), std::vector<quint64>(65536 / 64, 0)};
};

// The Chinese, Japanese and Korean characters of a reading: how many of
// them are outside everyday use in the language they fit best. Japanese
// is written with kana between its Chinese characters, and has not been
// written in half-width katakana since the screens of the eighties; Korean
// is written in syllables, not in the letters (jamo) they are made of; the
// phonetic letters of Taiwan (bopomofo) teach how to say characters.
class CjkTally
{
public:
    // `joined` tells that the character before it is one of these too.
    void add(uint c, bool joined)
    {
        if (joined)
            paired += pairedRun ? 1 : 2;
        pairedRun = joined;
        const CommonCharacters &common = CommonCharacters::instance();
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Han) {
            ++han;
            for (const auto set : {CommonCharacters::Simplified, CommonCharacters::Traditional,
                                   CommonCharacters::Japanese})
                hanIn[set] += common.holds(set, c);
        } else if (c >= 0xAC00 && c <= 0xD7A3) {
            rareHangul += !common.holds(CommonCharacters::Korean, c);
        } else if ((c >= 0xFF61 && c <= 0xFF9F) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)
                   || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF) || (c >= 0x3100 && c <= 0x312F)
                   || (c >= 0x31A0 && c <= 0x31BF)) {
            ++outOfUse;
        } else if (script == QChar::Script_Hiragana || script == QChar::Script_Katakana) {
            ++kana;
        }
        ++characters;
    }

    qint64 total() const { return characters; }
    // Those that stand beside another: a text in these scripts runs on in
    // words and phrases, bytes read in the wrong table scatter them between
    // ASCII digits and punctuation.
    qint64 joined() const { return paired; }
    qint64 rare() const
    {
        int best = CommonCharacters::Simplified;
        for (const int set : {CommonCharacters::Traditional, CommonCharacters::Japanese}) {
            if (hanIn[set] > hanIn[best])
                best = set;
        }
        qint64 rareHan = han - hanIn[best];
        if (best == CommonCharacters::Japanese && kana == 0)
            rareHan += han / 2;
        return rareHan + rareHangul + outOfUse;
    }

private:
    qint64 characters = 0;
    qint64 han = 0;
    qint64 hanIn[CommonCharacters::SetCount] = {};
    qint64 kana = 0;
    qint64 outOfUse = 0;
    qint64 rareHangul = 0;
    qint64 paired = 0;
    bool pairedRun = false;
};

bool isKanaOrHan(uint c)
{
    const QChar::Script script = QChar::script(c);
    return script == QChar::Script_Hiragana || script == QChar::Script_Katakana || script == QChar::Script_Han
        || c == 0x30FC;
}

bool followsKana(uint c)
{
    return oneOf(u"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
                 u"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
                 u"\u30FC\u309B\u309C\u309D\u309E\u30FD\u30FE",
                 c)
        || (c >= 0x31F0 && c <= 0x31FF);
}

// A word of three or more Latin letters none of which is in ASCII: most
// words of a Latin text have some ASCII letters, while text of another
// script read in a Latin table has none.
struct LatinWord
{
    qint64 characters = 0;
    qint64 recognised = 0;
    int letters = 0;
    bool ascii = false;

    // The characters of the word that ends here that count as unrecognised.
    qint64 end()
    {
        const qint64 lost = letters >= 3 && !ascii ? characters : characters - recognised;
        *this = LatinWord();
        return lost;
    }
};

// Whether a symbol touching a letter belongs there: a superscript digit
// ending a word (m², km³) or an ordinal indicator (nº), a degree sign
// before C or F.
bool symbolBesideLetter(uint c, bool letterBefore, bool letterAfter, uint next)
{
    if (letterBefore)
        return !letterAfter && (c == 0x00B2 || c == 0x00B3 || c == 0x00B9 || c == 0x00AA || c == 0x00BA);
    return c == 0x00B0 && (next == 'C' || next == 'F');
}

} // namespace

bool Legibility::likely() const
{
    // Past about a line of letters, random bytes leave too many characters
    // unrecognised in every reading to need more.
    constexpr qint64 longText = 40;
    constexpr qint64 fewestEastAsian = 4;
    if (foreign || characters == 0 || unrecognised * 25 > characters || letters < 1 || allLetters < 6)
        return false;
    if (mainScript == Cjk || mainScript == QChar::Script_Hangul)
        return eastAsian >= fewestEastAsian;
    // Scripts with no languages above (Tamil, Armenian ...): nothing tells a
    // text in them from bytes read in the wrong table.
    if (!hasLanguages(mainScript))
        return false;
    return fit >= 1 || allLetters >= longText;
}

bool Legibility::betterThan(const Legibility &other) const
{
    const qint64 mine = unrecognised * other.characters;
    const qint64 theirs = other.unrecognised * characters;
    if (mine != theirs)
        return mine < theirs;
    if (fit != other.fit)
        return fit > other.fit;
    if (letters != other.letters)
        return letters > other.letters;
    return rarity < other.rarity;
}

Legibility legibilityOf(const QString &text)
{
    Legibility look;
    const QVector<uint> codePoints = text.toUcs4();
    const int size = codePoints.size();
    QVector<int> kinds(size);
    for (int i = 0; i < size; ++i) {
        kinds[i] = kindOf(codePoints.at(i));
        if (kinds.at(i) == Foreign) {
            look.foreign = true;
            return look;
        }
    }
    LanguageTally tally;
    QString currentWord;
    QHash<int, qint64> scriptLetters;
    // The kind of the word so far: a separator before the first letter.
    int word = Separator;
    LatinWord latin;
    bool lastLower = false;
    bool lastRecognised = true;
    uint lastSymbol = 0;
    CjkTally cjk;
    bool lastAsciiLetter = false;
    int marks = 0;
    look.characters = size;
    for (int i = 0; i < size; ++i) {
        const uint c = codePoints.at(i);
        const int kind = kinds.at(i);
        const bool letterBefore = i > 0 && (isLetterKind(kinds.at(i - 1)) || kinds.at(i - 1) == Mark);
        const bool letterAfter = i + 1 < size && isLetterKind(kinds.at(i + 1));
        bool recognised = true;
        switch (kind) {
        case Mark:
            // Three marks on one letter are as many as any script stacks.
            ++marks;
            recognised = letterBefore && lastRecognised && marks <= 3;
            break;
        case Separator:
            word = Separator;
            break;
        case Digit:
            word = Digit;
            break;
        case Punctuation:
            if (letterBefore && letterAfter)
                recognised = joinsLetters(c, codePoints.at(i - 1), codePoints.at(i + 1));
            else if (letterBefore)
                recognised = endsWord(c);
            else if (letterAfter)
                recognised = opensWord(c);
            word = Separator;
            break;
        case Symbol:
            // A symbol stands apart, or repeats the one before it ("***", a
            // rule of "─"), or follows a number; one glued to a letter is
            // what the wrong table makes of a letter.
            if (letterBefore || letterAfter)
                recognised = symbolBesideLetter(c, letterBefore, letterAfter, i + 1 < size ? codePoints.at(i + 1) : 0);
            else if (word != Separator && word != Digit)
                recognised = word == Symbol && c == lastSymbol;
            word = Symbol;
            lastSymbol = c;
            break;
        default: {
            // Chinese, Japanese and Korean run straight on from a word in
            // ASCII letters, and into one ("TLSを", "使用REPEATABLE").
            const bool eastAsian = kind == Cjk || kind == QChar::Script_Hangul;
            const bool wordEastAsian = word == Cjk || word == QChar::Script_Hangul;
            recognised = word == Separator || word == Symbol || word == Digit
                || (word == kind && !(lastLower && QChar::isUpper(c))) || (eastAsian && lastAsciiLetter)
                || (wordEastAsian && c < 0x80);
            // Small kana and the marks of length, repetition and voicing
            // follow a kana (or, some of them, a Chinese character).
            if (followsKana(c))
                recognised = recognised && i > 0 && isKanaOrHan(codePoints.at(i - 1));
            // A Thai vowel written before its consonant has one after it.
            if (c >= 0x0E40 && c <= 0x0E44)
                recognised = recognised && i + 1 < size && codePoints.at(i + 1) >= 0x0E01 && codePoints.at(i + 1) <= 0x0E2E;
            word = kind;
            lastLower = QChar::isLower(c);
            if (eastAsian)
                cjk.add(c, wordEastAsian);
            break;
        }
        }
        lastAsciiLetter = kind == QChar::Script_Latin && c < 0x80;
        if (kind != Mark)
            marks = 0;
        lastRecognised = recognised;
        if (recognised && c >= 0x80 && isLetterKind(kind)) {
            tally.addLetter(kind, c);
            ++scriptLetters[kind];
        }
        if (isLetterKind(kind) || kind == Mark) {
            currentWord += QString::fromUcs4(&c, 1);
        } else if (!currentWord.isEmpty()) {
            tally.addWord(currentWord);
            currentWord.clear();
        }
        if (kind == QChar::Script_Latin || (kind == Mark && word == QChar::Script_Latin)) {
            ++latin.characters;
            latin.recognised += recognised;
            latin.letters += kind != Mark;
            latin.ascii |= c < 0x80;
        } else {
            look.unrecognised += latin.end() + !recognised;
        }
        if (recognised && isLetterKind(kind))
            ++look.allLetters;
    }
    look.unrecognised += latin.end();
    if (!currentWord.isEmpty())
        tally.addWord(currentWord);
    const LanguageTally::Outcome languages = tally.settle();
    const qint64 unexplained = languages.unexplained;
    look.unrecognised += unexplained;
    look.rarity = languages.rare;
    look.fit = languages.fit;
    // A rare character now and then is a name or a term; a reading of many
    // is one nobody wrote.
    look.eastAsian = cjk.joined();
    const qint64 rareCjk = cjk.rare();
    look.unrecognised += qMax<qint64>(0, rareCjk - cjk.total() / 8);
    look.rarity += rareCjk;
    for (auto script = scriptLetters.cbegin(); script != scriptLetters.cend(); ++script) {
        look.letters += script.value();
        if (look.mainScript == -1 || script.value() > scriptLetters.value(look.mainScript))
            look.mainScript = script.key();
    }
    look.letters = qMax<qint64>(0, look.letters - unexplained);
    return look;
}
