#include "codecnames.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTextCodec>

#include <algorithm>

namespace {

struct OfferedCodecs
{
    QList<QByteArray> names;
    // Every alias Qt listed, upper case, to the canonical name.
    QHash<QByteArray, QByteArray> byAlias;
};

OfferedCodecs collectOfferedCodecs()
{
    // By name, not by MIB: a few codecs (the x-mac-* ones among them) have
    // no MIB and would be missed. Every alias leads to its codec's canonical
    // name, so each codec is listed once.
    OfferedCodecs offered;
    QSet<QByteArray> seen;
    const QList<QByteArray> aliases = QTextCodec::availableCodecs();
    for (const QByteArray &alias : aliases) {
        const QTextCodec *codec = QTextCodec::codecForName(alias);
        if (!codec)
            continue;
        const QByteArray name = codec->name();
        offered.byAlias.insert(alias.toUpper(), name);
        offered.byAlias.insert(name.toUpper(), name);
        if (seen.contains(name))
            continue;
        seen.insert(name);
        offered.names.append(name);
    }
    std::sort(offered.names.begin(), offered.names.end(), [](const QByteArray &a, const QByteArray &b) {
        return qstrcmp(a, b) < 0;
    });
    return offered;
}

const OfferedCodecs &offeredCodecs()
{
    static const OfferedCodecs offered = collectOfferedCodecs();
    return offered;
}

// Before any code of the program can ask Qt for a codec.
void collectAtStart()
{
    offeredCodecs();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(collectAtStart)

QList<QByteArray> availableCodecNames()
{
    return offeredCodecs().names;
}

QByteArray offeredCodecName(const QByteArray &name)
{
    return offeredCodecs().byAlias.value(name.toUpper());
}
