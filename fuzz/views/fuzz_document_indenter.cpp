// Any bytes through the markup and style-sheet indenters: whatever they are given, only
// whitespace may change (the bytes that are not whitespace come out in their order), and the
// output stays within a fixed factor of the input however deep the nesting.
#include "views/document_indenter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

QByteArray printable(QByteArrayView text) {
    QByteArray result;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f')
            result += c;
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool css = data[0] & 1;
    const QByteArrayView text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray indented = css ? indentCss(text) : indentMarkup(text);
    require(printable(indented) == printable(text));
    // Each byte gains at most a line break and the deepest indent.
    require(indented.size() <= 2 * (text.size() + 1) * 104);
    return 0;
}
