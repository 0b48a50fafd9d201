/*
 * Encodes a picture into PNG bytes in memory with libpng. The picture is converted to 8-bit RGB or
 * RGBA, then writeRows sets the header, compression level and filters and streams each row through
 * appendToBytes into a QByteArray. A libpng error long-jumps back to the setjmp in writeRows,
 * which then returns false.
 */
#include "images/png_encoder.h"

#include "images/png_structs.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

namespace {

// Levels up to this one are asked for speed.
constexpr int kFastLevel = 3;

void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), qsizetype(length));
}
// libpng asks for a flush callback, but there is nothing to flush when writing to memory.
void noFlush(png_structp) {}

// Holds only trivially destructible locals: a libpng error long-jumps back into it.
bool writeRows(png_structp png, png_infop info, const QImage& pixels, int colourType, int level,
               QByteArray* out) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, out, appendToBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(pixels.width()), png_uint_32(pixels.height()), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    // Level 3 or lower uses the sub filter only, while level 6 tries every filter.
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   level <= kFastLevel ? PNG_FILTER_SUB : PNG_ALL_FILTERS);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height(); ++y) {
        png_write_row(png, pixels.constScanLine(y));
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

QByteArray encodePng(const QImage& picture, int level) {
    if (picture.isNull()) {
        return QByteArray();
    }
    const bool alpha = picture.hasAlphaChannel();
    // Both formats store bytes in R, G, B(, A) order at 8 bits per channel, which matches the PNG
    // row layout and the bit depth set in the header.
    const QImage pixels =
        picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    PngWriteStructs png;
    QByteArray out;
    if (!png.valid() || !writeRows(png.png(), png.info(), pixels,
                                   alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                                   std::clamp(level, 0, 9), &out)) {
        // Any bytes already appended before a failure are discarded.
        return QByteArray();
    }
    return out;
}
