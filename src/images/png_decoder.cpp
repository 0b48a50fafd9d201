#include "images/png_decoder.h"

#include "images/picture.h"
#include "images/png_structs.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct MemoryReader {
    const uchar* data;
    size_t size;
    size_t offset;
};

// Called by libpng; asking for more than remains is a libpng error, so a cut-short file
// ends the decoding instead of reading past the buffer.
void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset) {
        png_error(png, "");
    }
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// libpng buffers a whole chunk before it handles it, and a chunk header claiming gigabytes only
// earns a warning: a 200-byte file could make it allocate them. The chunks the picture needs
// (header, palette, transparency, data) have small bounds of their own or are streamed; every
// other chunk is skipped unread, in small steps that end at the end of the buffer.
void skipUnusedChunks(png_structp png) {
    static constexpr png_byte kUnused[] =
        "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0"
        "pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, int(sizeof kUnused / 5));
}

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colourType = 0;
    bool hasAlpha = false;
    int paletteSize = 0;
    size_t rowBytes = 0;
    int passes = 1;
};

// The functions that call setjmp hold only trivially destructible locals, so a libpng error
// that long-jumps back into them skips no destructor.

// Reads the header and sets the transforms: palette pictures stay one index per byte (their
// indices are checked against the palette), everything else becomes 8-bit B, G, R, A.
bool readHeader(png_structp png, png_infop info, PngHeader* header) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    int bitDepth = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &header->width, &header->height, &bitDepth, &header->colourType,
                 &interlace, nullptr, nullptr);
    if (header->colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &palette, &count) == 0) {
            return false;
        }
        header->paletteSize = count;
        png_set_packing(png);
    } else {
        header->hasAlpha = (header->colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                           png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    header->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header->rowBytes = png_get_rowbytes(png, info);
    return true;
}

// Rows are addressed from a base and a stride rather than through an array of row pointers,
// which for a tall picture would cost more than its pixels.
bool readRows(png_structp png, uchar* base, size_t stride, png_uint_32 height, int passes) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, base + y * stride, nullptr);
        }
    }
    return true;
}

// Maps palette indices to colours with the tRNS alphas; false on an index beyond the palette.
bool applyPalette(png_structp png, png_infop info, const PngHeader& header,
                  const std::vector<uchar>& indices, QImage& picture) {
    png_colorp palette = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &palette, &count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    QRgb colours[256];
    for (int i = 0; i < count && i < 256; ++i) {
        const int alpha = alphas && i < alphaCount ? alphas[i] : 255;
        colours[i] = qPremultiply(qRgba(palette[i].red, palette[i].green, palette[i].blue, alpha));
    }
    const size_t width = header.width;
    for (png_uint_32 y = 0; y < header.height; ++y) {
        const uchar* in = indices.data() + y * width;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(int(y)));
        for (size_t x = 0; x < width; ++x) {
            if (in[x] >= header.paletteSize) {
                return false;
            }
            out[x] = colours[in[x]];
        }
    }
    return true;
}

}  // namespace

bool hasPngSignature(QByteArrayView bytes) {
    return bytes.size() >= 8 &&
           png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

std::optional<QImage> decodePng(QByteArrayView bytes) {
    if (!hasPngSignature(bytes)) {
        return std::nullopt;
    }
    PngReadStructs read;
    if (!read.valid()) {
        return std::nullopt;
    }
    MemoryReader reader{reinterpret_cast<const uchar*>(bytes.data()), size_t(bytes.size()), 0};
    png_set_read_fn(read.png(), &reader, readFromMemory);
    png_set_user_limits(read.png(), kMaxPictureArea, kMaxPictureArea);
#ifdef ZEMBRA_FUZZING
    // Nearly every mutated file fails a chunk or zlib checksum; the fuzzer wants the decoder
    // behind them exercised instead.
    png_set_crc_action(read.png(), PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(read.png(), PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
    skipUnusedChunks(read.png());
    PngHeader header;
    if (!readHeader(read.png(), read.info(), &header) ||
        !pictureAreaAllowed(header.width, header.height)) {
        return std::nullopt;
    }
    const bool palette = header.colourType == PNG_COLOR_TYPE_PALETTE;
    if (header.rowBytes != size_t(header.width) * (palette ? 1 : 4)) {
        return std::nullopt;
    }
    QImage picture(int(header.width), int(header.height),
                   header.hasAlpha ? QImage::Format_ARGB32 : kPictureFormat);
    if (picture.isNull()) {
        return std::nullopt;
    }
    std::vector<uchar> indices;
    if (palette) {
        indices.resize(size_t(header.width) * header.height);
    }
    uchar* base = palette ? indices.data() : picture.bits();
    const size_t stride = palette ? size_t(header.width) : size_t(picture.bytesPerLine());
    if (!readRows(read.png(), base, stride, header.height, header.passes)) {
        return std::nullopt;
    }
    if (palette && !applyPalette(read.png(), read.info(), header, indices, picture)) {
        return std::nullopt;
    }
    if (picture.format() != kPictureFormat) {
        picture.convertTo(kPictureFormat);
    }
    return picture;
}
