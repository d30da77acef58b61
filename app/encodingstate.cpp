/*
 * Keeps the open document's read and write codec names and the line-end form and byte order of the
 * file it was read from, both codecs starting as the locale's. choices() builds the menu texts
 * once and keeps them. Every codec choice goes through choose(), which accepts only a name shown
 * among those texts and maps the default entry back to the bare locale name.
 */
#include "encodingstate.h"

#include "codecnames.h"

#include <QTextCodec>

namespace {

const QByteArray utf8Name = QByteArrayLiteral("UTF-8");
const QByteArray systemName = QByteArrayLiteral("System");

} // namespace

EncodingState::EncodingState()
    : localeName(QTextCodec::codecForLocale()->name())
    , defaultName(localeName)
    , readName(localeName)
    , writeName(localeName)
{
}

// Each codec once, under its canonical name: Qt's alias list would make the
// menus unusable and raise conflicts between two names of one codec.
const QStringList &EncodingState::choices()
{
    if (choiceTexts.isEmpty()) {
        choiceTexts << choiceText(utf8Name) << defaultChoice();
        const QList<QByteArray> names = availableCodecNames();
        for (const QByteArray &name : names) {
            // UTF-8 already heads the list and the default entry comes second, so neither UTF-8
            // nor a codec named System is added again here.
            if (name != utf8Name && name != systemName)
                choiceTexts << choiceText(name);
        }
    }
    return choiceTexts;
}

QString EncodingState::defaultChoice() const
{
    return choiceText(localeName) + QStringLiteral(" (default)");
}

QString EncodingState::choiceText(const QByteArray &name)
{
    return QString::fromLatin1(name.constData());
}

bool EncodingState::chooseReadCodec(const QByteArray &name)
{
    return choose(name, readName);
}

bool EncodingState::chooseWriteCodec(const QByteArray &name)
{
    return choose(name, writeName);
}

bool EncodingState::choose(const QByteArray &name, QByteArray &codec)
{
    const QString text = choiceText(name);
    if (!choices().contains(text))
        return false;
    // The default entry's text ends in " (default)", so it becomes localeName; any other text
    // turns back into the same Latin-1 bytes, e.g. "ISO-8859-1" stays "ISO-8859-1".
    codec = text == defaultChoice() ? localeName : text.toLatin1();
    return true;
}

void EncodingState::setFileForm(LineEnds ends, QSysInfo::Endian order)
{
    fileLineEnds = ends;
    fileByteOrder = order;
}

void EncodingState::forgetFileForm()
{
    // The same form the fields start with.
    setFileForm(LineEnds::Lf, QSysInfo::ByteOrder);
}
