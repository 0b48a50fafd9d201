// Any bytes as a compiled deck: the header checks, the size bound and the token reader. A
// decoded deck must come out as the text the parser is given: the declaration naming its
// character set, then the comment with the compiled size.
#include "markup/wmlc_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto decoded = decodeWmlc(bytes, "iso-8859-1");
    if (const WmlcText* deck = std::get_if<WmlcText>(&decoded)) {
        if (!deck->text.startsWith("<?xml version=\"1.0\" encoding=\"" + deck->charset + "\"?>\n"))
            std::abort();
    } else if (std::get<WmlcError>(decoded).text().isEmpty()) {
        std::abort();
    }
    return 0;
}
