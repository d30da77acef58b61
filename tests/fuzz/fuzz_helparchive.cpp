#include "tessoraunzip.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Opens the input as a help archive and reads every entry it lists. Beyond
// the sanitizers: no entry may come back larger than the reader's cap, and
// no archive may list more records than its bytes can hold.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    TessoraUnZip reader;
    if (reader.open(&buffer) != 0) {
        if (reader.isOpen() || !reader.fileNames().isEmpty())
            std::abort();
        return 0;
    }
    // A directory record is at least 47 bytes with its name.
    const QStringList names = reader.fileNames();
    if (size_t(names.size()) * 47 > size)
        std::abort();
    for (const QString &name : names) {
        if (reader.fileData(name).size() > TessoraUnZip::MaxEntrySize)
            std::abort();
    }
    reader.close();
    if (!reader.fileData(names.value(0)).isEmpty())
        std::abort();
    return 0;
}
