// Any bytes: the WBMP decoder keeps within its buffers and bounds.
#include "images/page_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PageImage image =
        PageImage::fromWbmp(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    image.tick();
    return 0;
}
