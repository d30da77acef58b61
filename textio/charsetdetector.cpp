#include "charsetdetector.h"

#include "codecnames.h"

#include <QTextCodec>

#include <uchardet.h>

#include <memory>

namespace {

// Qt's name for a codec the detector names otherwise.
QByteArray qtName(const QByteArray &detected)
{
    if (detected == "UHC")
        return "windows-949";
    if (detected == "MAC-CYRILLIC")
        return "x-mac-cyrillic";
    return detected;
}

struct DetectorDeleter
{
    void operator()(uchardet *detector) const { uchardet_delete(detector); }
};

} // namespace

const QTextCodec *detectedCodec(const QByteArray &bytes)
{
    // The detector has made up its mind long before a megabyte; what follows
    // would only cost time.
    constexpr int enough = 1024 * 1024;
    const std::unique_ptr<uchardet, DetectorDeleter> detector(uchardet_new());
    if (!detector)
        return nullptr;
    if (uchardet_handle_data(detector.get(), bytes.constData(), size_t(qMin(bytes.size(), enough))) != 0)
        return nullptr;
    uchardet_data_end(detector.get());
    const QByteArray name = qtName(QByteArray(uchardet_get_charset(detector.get())));
    // ASCII holds no byte the refusal is about. Only a codec the menus offer
    // is named, and no other is made: Qt would add it to its list.
    const QByteArray offered = name == "ASCII" ? QByteArray() : offeredCodecName(name);
    return offered.isEmpty() ? nullptr : QTextCodec::codecForName(offered);
}
