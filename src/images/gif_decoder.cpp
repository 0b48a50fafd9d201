/*
 * Decodes GIF bytes into an Animation of composed frames. GifReader walks the blocks in stream
 * order: first the logical screen and global colour table, then extensions and images until the
 * ';' trailer or the first failure. A graphic control extension fills the GraphicControl used by
 * the next image, which is reset after that image. Each image's sub-blocks are LZW-decoded into
 * index bytes for GifComposer. GifComposer paints them over a copy of its canvas, stores the copy
 * as a frame, and applies the disposal to the canvas the next frame starts from.
 */
#include "images/gif_decoder.h"

#include "images/byte_reader.h"
#include "images/lzw_decoder.h"
#include "images/picture.h"

#include <array>
#include <vector>

namespace {

// Tables are padded with black to 256 entries, so any index a byte can hold has a colour.
struct ColourTable {
    std::array<QRgb, 256> colours;
};

// Used when the screen has no global table: index i maps to grey i.
ColourTable greyRamp() {
    ColourTable table;
    for (int i = 0; i < 256; ++i) {
        table.colours[size_t(i)] = qRgb(i, i, i);
    }
    return table;
}

bool readColourTable(ByteReader& reader, int depth, ColourTable* table) {
    // Depth is 1 to 8 from the packed byte, so a table has 2 to 256 entries; depth 8 needs 768
    // bytes.
    const int entries = 1 << depth;
    if (reader.remaining() < entries * 3) {
        return false;
    }
    // Entries the stream does not give stay black.
    table->colours.fill(qRgb(0, 0, 0));
    const uchar* rgb = reader.current();
    for (int i = 0; i < entries; ++i) {
        table->colours[size_t(i)] = qRgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    }
    return reader.skip(entries * 3);
}

// Appends the data sub-blocks up to the terminator to data; false when the bytes end first.
bool readSubBlocks(ByteReader& reader, std::vector<uchar>* data) {
    // Each sub-block is a length byte followed by that many bytes; a zero length ends the run.
    for (;;) {
        int length = 0;
        if (!reader.readByte(&length)) {
            return false;
        }
        if (length == 0) {
            return true;
        }
        if (reader.remaining() < length) {
            return false;
        }
        if (data) {
            data->insert(data->end(), reader.current(), reader.current() + length);
        }
        reader.skip(length);
    }
}

// Applies to the next image only.
struct GraphicControl {
    int transparent = -1;
    int disposal = 0;
    int delayHundredths = 0;
};

bool readGraphicControl(ByteReader& reader, GraphicControl* control) {
    std::vector<uchar> data;
    if (!readSubBlocks(reader, &data)) {
        return false;
    }
    // A shorter block leaves the control as it was. Byte 0 holds the transparency flag in bit 0
    // and the disposal in bits 2 to 4, bytes 1 and 2 hold the little-endian delay, and byte 3
    // holds the transparent index.
    if (data.size() >= 4) {
        control->transparent = (data[0] & 1) ? data[3] : -1;
        control->disposal = (data[0] >> 2) & 7;
        control->delayHundredths = data[1] | (data[2] << 8);
    }
    return true;
}

struct FrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Row of the picture for each row of the stream: interlaced streams send every 8th row from
// 0, every 8th from 4, every 4th from 2, then every 2nd from 1.
std::vector<int> streamRows(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    // Height 10 interlaced gives rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9; either way there is one entry
    // per frame row.
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

// The most indices LZW data of this size can give (each code is at least minCodeSize + 1
// bits, and the n-th code after a clear at most n indices long), so that a short stream
// claiming a large frame allocates only what it can fill.
size_t lzwOutputBound(size_t dataSize, int minCodeSize) {
    // 10 bytes at minimum code size 2 give 80 / 3 = 26 codes and a bound of 26 * 27 = 702 indices;
    // the 4096 cap matches the size of the LZW code table.
    const size_t codes = dataSize * 8 / size_t(qMax(1, minCodeSize + 1));
    return codes * qMin(codes + 1, size_t(4096));
}

// The state between frames: the composed canvas and its transparency.
class GifComposer {
public:
    GifComposer(Animation& animation, int backgroundIndex)
        : animation_(animation), backgroundIndex_(backgroundIndex) {}

    // Pixels beyond produced (a stream that ended early) are left unpainted.
    bool addFrame(const FrameRect& rect, const std::vector<int>& rows, const uchar* indices,
                  size_t produced, const ColourTable& table, const GraphicControl& control) {
        const int t = control.transparent;
        // The first frame creates the canvas in the background colour. Its mask is fully opaque,
        // unless that frame has a transparent index, which makes the mask fully transparent.
        if (animation_.frames.empty()) {
            canvas_ = makePicture(animation_.width, animation_.height, animation_.background);
            screenMask_ = makeMask(animation_.width, animation_.height,
                                   t < 0 ? MaskFill::Opaque : MaskFill::Transparent);
            if (canvas_.isNull() || screenMask_.isNull()) {
                return false;
            }
            lastTransparent_ = t;
        }
        // Painting goes on copies, so canvas_ still holds the picture from before this frame,
        // which disposal 3 relies on.
        QImage composed = canvas_;
        QImage mask = screenMask_;
        paint(rect, rows, indices, produced, table, t, composed, mask);
        // Hundredths become 100 ms ticks, truncated: 25 gives 2, and anything under 10 gives 0.
        animation_.frames.push_back({composed, mask, control.delayHundredths * 10 / 100});
        dispose(rect, control.disposal, table, composed, mask);
        lastTransparent_ = t;
        return true;
    }

private:
    static void paint(const FrameRect& rect, const std::vector<int>& rows, const uchar* indices,
                      size_t produced, const ColourTable& table, int t, QImage& picture,
                      QImage& mask) {
        // Frame columns that fall on the logical screen.
        const int columns = qMin(rect.width, picture.width() - rect.left);
        for (int row = 0; row < rect.height; ++row) {
            const size_t rowStart = size_t(row) * size_t(rect.width);
            // Indices arrive in stream order, so an early end leaves the remaining stream rows
            // unpainted; in an interlaced frame that means whole later passes.
            if (rowStart >= produced) {
                break;
            }
            const int y = rect.top + rows[size_t(row)];
            // Rows below the screen are skipped, but their indices still hold their place in the
            // stream.
            if (y >= picture.height()) {
                continue;
            }
            const uchar* in = indices + rowStart;
            // A partly produced last row paints only the indices it got.
            const int end = int(qMin(qsizetype(columns), qsizetype(produced - rowStart)));
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
            uchar* maskRow = mask.scanLine(y);
            for (int x = 0; x < end; ++x) {
                // Transparent pixels leave both canvas and mask as they were, so the frame below
                // shows through.
                if (in[x] != t) {
                    const int screenX = rect.left + x;
                    out[screenX] = table.colours[in[x]];
                    // One mask bit per pixel, highest bit first; clearing the bit marks the pixel
                    // opaque, so x 10 clears 0x20 of byte 1.
                    maskRow[screenX >> 3] &= uchar(~(0x80 >> (screenX & 7)));
                }
            }
        }
    }

    void dispose(const FrameRect& rect, int disposal, const ColourTable& table,
                 const QImage& composed, const QImage& mask) {
        if (disposal == 0 || disposal == 1) {
            canvas_ = composed;
            screenMask_ = mask;
        } else if (disposal == 2) {
            const QRect area =
                QRect(rect.left, rect.top, rect.width, rect.height).intersected(canvas_.rect());
            const bool transparent =
                lastTransparent_ >= 0 && backgroundIndex_ >= 0 &&
                table.colours[size_t(lastTransparent_)] == table.colours[size_t(backgroundIndex_)];
            const QRgb background = qPremultiply(animation_.background);
            for (int y = area.top(); y <= area.bottom(); ++y) {
                auto* pixels = reinterpret_cast<QRgb*>(canvas_.scanLine(y));
                for (int x = area.left(); x <= area.right(); ++x) {
                    pixels[x] = background;
                    setMaskBit(screenMask_, x, y, transparent);
                }
            }
        }
        // Disposal 3 and the undefined values restore the canvas as it was before the frame.
    }

    Animation& animation_;
    int backgroundIndex_;
    int lastTransparent_ = -1;
    QImage canvas_;
    QImage screenMask_;
};

class GifReader {
public:
    explicit GifReader(QByteArrayView bytes) : reader_(bytes) {}

    Animation read() {
        Animation animation;
        int backgroundIndex = -1;
        if (!readScreen(animation, &backgroundIndex)) {
            return {};
        }
        GifComposer composer(animation, backgroundIndex);
        GraphicControl control;
        int introducer = 0;
        while (reader_.readByte(&introducer) && introducer != ';') {
            if (introducer == '!') {
                int label = 0;
                const bool ok = reader_.readByte(&label) &&
                                (label == 0xF9 ? readGraphicControl(reader_, &control)
                                               : readSubBlocks(reader_, nullptr));
                if (!ok) {
                    break;
                }
            } else if (introducer == ',') {
                // The room check comes before decoding, so a frame beyond the limits is never
                // decoded.
                if (!animationHasRoom(animation) || !readImage(composer, control)) {
                    break;
                }
                control = {};
            } else {
                break;
            }
        }
        return animation;
    }

private:
    bool readScreen(Animation& animation, int* backgroundIndex) {
        int width = 0;
        int height = 0;
        int packed = 0;
        int aspect = 0;
        const uchar* signature = reader_.current();
        // Only the first two signature bytes are compared; the version bytes are skipped unread.
        // The screen size must also pass pictureAreaAllowed.
        if (reader_.remaining() < 6 || signature[0] != 'G' || signature[1] != 'I' ||
            !reader_.skip(6) || !reader_.readWord(&width) || !reader_.readWord(&height) ||
            !reader_.readByte(&packed) || !reader_.readByte(backgroundIndex) ||
            !reader_.readByte(&aspect) || !pictureAreaAllowed(width, height)) {
            return false;
        }
        animation.width = width;
        animation.height = height;
        if (packed & 0x80) {
            if (!readColourTable(reader_, (packed & 7) + 1, &global_)) {
                return false;
            }
        } else {
            global_ = greyRamp();
        }
        // The background index is one byte and every table has 256 entries, so this lookup is
        // always in range.
        animation.background = global_.colours[size_t(*backgroundIndex)];
        return true;
    }

    bool readImage(GifComposer& composer, const GraphicControl& control) {
        FrameRect rect;
        int packed = 0;
        int minCodeSize = 0;
        if (!reader_.readWord(&rect.left) || !reader_.readWord(&rect.top) ||
            !reader_.readWord(&rect.width) || !reader_.readWord(&rect.height) ||
            !reader_.readByte(&packed) || !pictureAreaAllowed(rect.width, rect.height)) {
            return false;
        }
        ColourTable local;
        // Bit 7 announces a local table sized by the low three bits; bit 6, used below, marks
        // interlacing.
        if ((packed & 0x80) && !readColourTable(reader_, (packed & 7) + 1, &local)) {
            return false;
        }
        const ColourTable& table = (packed & 0x80) ? local : global_;
        data_.clear();
        if (!reader_.readByte(&minCodeSize) || !readSubBlocks(reader_, &data_)) {
            return false;
        }
        // The buffer is the smaller of the frame area and the most indices the data can decode to.
        const size_t pixels = qMin(size_t(rect.width) * size_t(rect.height),
                                   lzwOutputBound(data_.size(), minCodeSize));
        indices_.resize(pixels);
        size_t produced = 0;
        // Only a broken stream drops the frame; otherwise the produced indices are used, however
        // few there are.
        if (decodeLzw(minCodeSize, data_.data(), data_.size(), indices_.data(), pixels,
                      &produced) == LzwResult::Broken) {
            return false;
        }
        return composer.addFrame(rect, streamRows(rect.height, packed & 0x40), indices_.data(),
                                 produced, table, control);
    }

    ByteReader reader_;
    ColourTable global_;
    std::vector<uchar> data_;
    std::vector<uchar> indices_;
};

}  // namespace

Animation decodeGif(QByteArrayView bytes) {
    return GifReader(bytes).read();
}
