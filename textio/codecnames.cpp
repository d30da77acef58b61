#include "codecnames.h"

#include <QSet>
#include <QTextCodec>

#include <algorithm>

QList<QByteArray> availableCodecNames()
{
    // By name, not by MIB: a few codecs (the x-mac-* ones among them) have
    // no MIB and would be missed. Every alias leads to its codec's canonical
    // name, so each codec is listed once.
    QSet<QByteArray> seen;
    QList<QByteArray> names;
    const QList<QByteArray> aliases = QTextCodec::availableCodecs();
    for (const QByteArray &alias : aliases) {
        const QTextCodec *codec = QTextCodec::codecForName(alias);
        if (!codec)
            continue;
        const QByteArray name = codec->name();
        if (seen.contains(name))
            continue;
        seen.insert(name);
        names.append(name);
    }
    std::sort(names.begin(), names.end(), [](const QByteArray &a, const QByteArray &b) {
        return qstrcmp(a, b) < 0;
    });
    return names;
}
