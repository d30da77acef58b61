// Sample texts in many scripts written with every codec of the menus: each
// comes back exactly when read, or the writer warns before it writes.
#include "codecnames.h"
#include "filefailure.h"
#include "filequestions.h"
#include "programstate.h"
#include "readtextfile.h"
#include "testregistry.h"
#include "textiotestutil.h"
#include "writetextfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Answers every question at once, whatever comes (the sweep asks hundreds):
// the UTF-8 byte order mark question with No, the warning about characters
// the codec cannot represent with Cancel. The texts of those questions are
// kept in `texts`, any other question or failure told in `others`.
class QuickAnswers : public FileQuestions
{
public:
    // Holds the UTF-8 mark questions and the warnings that cancel a save; writtenOrWarned counts
    // these against what the codec may ask.
    QStringList texts;
    QStringList others;

    // The question about following a byte order mark is never expected here, so its message goes
    // to `others` and fails the sample.
    MarkAnswer followByteOrderMark(const QByteArray &, const QByteArray &, const QString &message) override
    {
        others.append(message);
        return MarkAnswer();
    }
    Utf8Mark askUtf8Mark(const QString &question) override
    {
        texts.append(question);
        return Utf8Mark::Omit;
    }
    // Returning false cancels the save, so a warned sample must leave the file as it was.
    bool confirmSaveAnyway(const QString &warning) override
    {
        texts.append(warning);
        return false;
    }
    // A corrupt-input failure is recorded as a fixed text rather than its message.
    void tell(const FileFailure &failure) override
    {
        others.append(failure.kind() == FileFailure::CorruptInput ? QStringLiteral("corrupt input")
                                                                   : failure.message());
    }
};

// Written over the file before each sample, so a cancelled write shows as these bytes still being
// there.
const QByteArray oldContent = QByteArrayLiteral("old content");

} // namespace

class TestSampleTexts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writtenOrWarned_data();
    void writtenOrWarned();

private:
    // One folder for the class; every sample reuses the same file in it.
    QTemporaryDir dir;
};

void TestSampleTexts::init()
{
    showBomDialog = false; // UTF-16 and UTF-32 files are read through their marks
}

void TestSampleTexts::cleanup()
{
    // Puts the program-wide globals back for the test functions that run after this one.
    showBomDialog = true;
    lastReadCodec = QByteArrayLiteral("NONE");
}

void TestSampleTexts::writtenOrWarned_data()
{
    QTest::addColumn<QByteArray>("codec");
    // One row per codec of the menus, so a failure names the codec.
    const QList<QByteArray> codecs = availableCodecNames();
    for (const QByteArray &codec : codecs)
        QTest::newRow(codec.constData()) << codec;
}

void TestSampleTexts::writtenOrWarned()
{
    QFETCH(QByteArray, codec);
    const QList<QPair<const char *, QString>> samples = {
        {"plain lines", QStringLiteral("plain text\nin lines\n")},
        {"Latin", QStringLiteral("\u00C7a d\u00E9j\u00E0 vu: na\u00EFve fa\u00E7ade, \u00C6r\u00F8sk\u00F8bing, "
                                 "\u0152uvre, Stra\u00DFe, \u0141\u00F3d\u017A")},
        {"Greek", QStringLiteral("\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 \u03BA\u03CC\u03C3\u03BC\u03B5")},
        {"Cyrillic", QStringLiteral("\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 "
                                    "\u044D\u0442\u0438\u0445 \u0431\u0443\u043B\u043E\u043A")},
        {"Chinese", QStringLiteral("\u4E2D\u6587\u7684\u6587\u672C\uFF0C\u7B80\u4F53\u5B57\u3002")},
        {"Japanese", QStringLiteral("\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3001"
                                    "\u3072\u3089\u304C\u306A\u3068\u30AB\u30BF\u30AB\u30CA\u3002")},
        {"Korean", QStringLiteral("\uD55C\uAD6D\uC5B4 \uD14D\uC2A4\uD2B8\uC785\uB2C8\uB2E4")},
        {"Arabic", QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645")},
        {"Hebrew", QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD")},
        {"Thai", QStringLiteral("\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E0A\u0E32\u0E27\u0E42\u0E25\u0E01")},
        {"Tamil", QStringLiteral("\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BAE\u0BCD \u0B89\u0BB2\u0B95\u0BAE\u0BCD")},
        {"Devanagari", QStringLiteral("\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E")},
        {"emoji", QStringLiteral("smile ") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" done")},
        {"trailing non-ASCII", QStringLiteral("Preis 5\u20AC")},
    };
    QStringList failures;
    // Every sample is tried before the row fails, so one run reports all samples a codec loses.
    for (const auto &sample : samples) {
        const QString path = dir.filePath(QStringLiteral("sample.txt"));
        // A failed write of the old bytes ends the row at once, since nothing after it would mean
        // anything.
        QVERIFY(TextioTest::writeBytes(path, oldContent));

        QuickAnswers answers;
        WriteTextFile writer;
        writer.fileName = path;
        writer.text = sample.second;
        writer.codec = codec;
        const bool written = writer.write(answers);
        const QString name = QString::fromLatin1(sample.first);
        // Either warning counts, whether the codec lacks a character or would write bytes outside
        // its standard.
        const bool warned = !answers.texts.filter(QStringLiteral("cannot represent every character")).isEmpty()
            || !answers.texts.filter(QStringLiteral("would be written as bytes outside the")).isEmpty();
        // UTF-8 may ask its mark question once; any other codec may show one text only if it
        // warned. For example, a codec lacking Thai shows one warning against a limit of int(true)
        // = 1 and passes, while two texts would fail.
        if (!answers.others.isEmpty() || answers.texts.size() > (codec == "UTF-8" ? 1 : int(warned))) {
            failures << name + QStringLiteral(": unexpected windows ")
                    + (answers.others + answers.texts).join(QStringLiteral(" | "));
            continue;
        }
        if (warned) {
            // After Cancel the writer must report no write and the file must still hold the old
            // bytes.
            if (written || TextioTest::readBytes(path) != oldContent)
                failures << name + QStringLiteral(": written after the warning was cancelled");
            continue;
        }
        if (!written) {
            failures << name + QStringLiteral(": not written, without a warning");
            continue;
        }
        // Reads back with the codec it was written in, and the text must match exactly, character
        // for character.
        ReadTextFile reader(path, codec);
        if (!reader.read(answers) || reader.text() != sample.second)
            failures << name + QStringLiteral(": read back as \"") + reader.text() + QLatin1Char('"');
        // `others` was empty before the read (checked above), so anything in it now was shown by
        // the read.
        if (!answers.others.isEmpty())
            failures << name + QStringLiteral(": the read showed ") + answers.others.join(QStringLiteral(", "));
    }
    // Joins the failures one per line into the row's single message.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

TESSORA_TEST(TestSampleTexts)
#include "tst_sampletexts.moc"
