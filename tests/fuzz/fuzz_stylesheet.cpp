#include "tessorastylesheetparse.h"

#include <QColor>
#include <QUrl>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A length whose number is infinite or not a number must never be stored:
// the rich-text layout hangs on it. The title is free text.
void checkStored(const QHash<QString, CssValue> &block)
{
    for (auto it = block.cbegin(); it != block.cend(); ++it) {
        const CssValue &stored = it.value();
        if (stored.kind == CssValue::Number) {
            const double number = stored.value.toDouble();
            if (!(number >= 0 && number <= 1))
                std::abort();
        }
        if (stored.kind != CssValue::Text || it.key() == QLatin1String("title"))
            continue;
        const QString text = stored.value.toString();
        const int unit = text.endsWith(QLatin1Char('%')) ? 1
            : (text.endsWith(QLatin1String("px")) || text.endsWith(QLatin1String("pt"))) ? 2 : 0;
        bool ok = false;
        const double number = text.chopped(unit).toDouble(&ok);
        if (unit > 0 && ok && !std::isfinite(number))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QString sheet = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));

    const TessoraStyleSheetParse parser(sheet);
    checkStored(parser.declarations);
    for (const CssRule &rule : parser.rules)
        checkStored(rule.declarations);

    // The renderer also hands attribute texts straight to these.
    TessoraStyleSheetParse::parseColor(sheet);
    TessoraStyleSheetParse::parseUrl(sheet);
    TessoraStyleSheetParse::fontFamilyList(sheet);
    return 0;
}
