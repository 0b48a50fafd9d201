// Any bytes: the GIF decoder keeps within its buffers and bounds; the frames it gives can be
// animated and converted.
#include "images/display_conversion.h"
#include "images/page_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PageImage image =
        PageImage::fromGif(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (int i = 0; i < image.count(); ++i) {
        image.tick();
    }
    if (image.count() > 0 && image.width() * image.height() <= 64 * 64) {
        convertForDisplay(image.currentFrame(), DisplayMode::TwoColours);
    }
    return 0;
}
