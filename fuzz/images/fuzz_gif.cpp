// Any bytes: the GIF decoder keeps within its buffers and bounds; the frames it gives, their
// masked pixels cleared as pages get them, can be animated and converted.
#include "images/display_conversion.h"
#include "images/picture_resource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PageImage image = decodePictureResource(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), "image/gif");
    for (int i = 0; i < image.count(); ++i) {
        image.tick();
    }
    if (image.count() > 0 && image.width() * image.height() <= 64 * 64) {
        convertForDisplay(image.currentFrame(), DisplayMode::TwoColours);
    }
    return 0;
}
