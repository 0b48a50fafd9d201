// Any bytes: PNG decoding through libpng never reads past the buffer or leaks on its error
// path.
#include "images/png_decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    decodePng(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
