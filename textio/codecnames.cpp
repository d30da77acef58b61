#include "codecnames.h"

#include <QSet>
#include <QTextCodec>

#include <algorithm>

QList<QByteArray> availableCodecNames()
{
    QSet<QByteArray> seen;
    QList<QByteArray> names;
    const QList<int> mibs = QTextCodec::availableMibs();
    for (int mib : mibs) {
        const QTextCodec *codec = QTextCodec::codecForMib(mib);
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
