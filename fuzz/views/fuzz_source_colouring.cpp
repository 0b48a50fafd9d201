// Any bytes as a document in the source view: markup and CSS colouring, entity decoding and the
// cutting into shown lines. The first byte picks the syntax, the entity display, the tab width
// and whether the rest is UTF-8 or raw UTF-16 (so lone surrogates and every unit value occur).
// Every walk must give exactly one code per character it shows.
#include "views/source_colouring.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

QString textOf(const uint8_t* data, size_t size, bool utf16) {
    if (!utf16) {
        return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2) {
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t options = data[0];
    const QString text = textOf(data + 1, size - 1, options & 1);
    const EntityDisplay entities = options & 2 ? EntityDisplay::Decoded : EntityDisplay::AsWritten;
    const int tabWidth = (options >> 2) & 7;
    const bool css = options & 0x20;

    const QByteArray codes = css ? highlightCss(text) : highlightMarkup(text);
    require(codes.size() == text.size());
    for (char code : codes) {
        require(code >= 0 && code < source_colour::kCount);
    }
    qsizetype shown = 0;
    for (const ShownLine& line : shownLines(text, codes, entities, tabWidth)) {
        require(line.codes.size() == line.text.size());
        shown += line.text.size();
    }
    require(shown <= text.size() * qsizetype(tabWidth > 1 ? tabWidth : 1));
    require(decodeEntities(text).size() <= text.size());
    return 0;
}
