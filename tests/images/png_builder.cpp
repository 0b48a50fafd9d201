/*
 * Assembles a PNG by hand: the signature, an IHDR from the spec's fields, PLTE and tRNS only when
 * given, one IDAT of filter-0 scanlines compressed with qCompress, and IEND. The rows are used as
 * given, so a spec can describe a file that disagrees with its own header.
 */
#include "png_builder.h"

#include <array>

namespace {

std::uint32_t crc32(const QByteArray& bytes) {
    // CRC-32 with the reflected polynomial 0xEDB88320, as PNG chunks use; the table is built once,
    // on the first call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc = table[(crc ^ std::uint8_t(byte)) & 0xff] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.append(char((value >> shift) & 0xff));
    }
}

// The length counts only the data, while the CRC covers type and data.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
    appendBigEndian(out, std::uint32_t(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out.append(typed);
    appendBigEndian(out, crc32(typed));
}

// Colour types 2 (RGB), 4 (grey and alpha) and 6 (RGBA) have 3, 2 and 4 samples; grey, palette and
// any other value have 1.
int channels(int colourType) {
    switch (colourType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
    }
}

// Filtered (filter 0) scanlines of the seven Adam7 passes.
QByteArray adam7(const PngSpec& desc, qsizetype pixelBytes, qsizetype rowBytes) {
    // Each row is start column, start row, column step, row step.
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    QByteArray out;
    for (const auto& pass : passes) {
        for (std::uint32_t y = pass[1]; y < desc.height; y += pass[3]) {
            // A pass whose first column is past the width has no pixels and gets no filter bytes;
            // at width 1 passes 2, 4 and 6 are skipped.
            if (std::uint32_t(pass[0]) >= desc.width) {
                break;
            }
            out.append('\0');
            for (std::uint32_t x = pass[0]; x < desc.width; x += pass[2]) {
                out.append(desc.rows.mid(qsizetype(y) * rowBytes + x * pixelBytes, pixelBytes));
            }
        }
    }
    return out;
}

}  // namespace

QByteArray buildPng(const PngSpec& desc) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, desc.width);
    appendBigEndian(header, desc.height);
    header.append(char(desc.bitDepth));
    header.append(char(desc.colourType));
    header.append(QByteArray(2, '\0'));
    header.append(char(desc.interlaced ? 1 : 0));
    appendChunk(png, "IHDR", header);
    if (!desc.palette.isEmpty()) {
        appendChunk(png, "PLTE", desc.palette);
    }
    if (!desc.transparency.isEmpty()) {
        appendChunk(png, "tRNS", desc.transparency);
    }
    // Rows round up to whole bytes: 5 pixels of 2-bit palette take (5 * 1 * 2 + 7) / 8 = 2.
    const qsizetype rowBytes =
        (qsizetype(desc.width) * channels(desc.colourType) * desc.bitDepth + 7) / 8;
    QByteArray filtered;
    if (desc.interlaced) {
        filtered = adam7(desc, channels(desc.colourType) * desc.bitDepth / 8, rowBytes);
    }
    // Only whole rows are copied, so short data gives fewer scanlines than the header's height;
    // rowBytes > 0 keeps a zero width from looping forever.
    for (qsizetype at = 0; !desc.interlaced && at + rowBytes <= desc.rows.size() && rowBytes > 0;
         at += rowBytes) {
        filtered.append('\0');
        filtered.append(desc.rows.mid(at, rowBytes));
    }
    // qCompress puts a 4-byte length before the zlib stream.
    appendChunk(png, "IDAT", qCompress(filtered).mid(4));
    appendChunk(png, "IEND", {});
    return png;
}
