#include "gif_writer.h"

#include <algorithm>

namespace {

class BitWriter {
public:
    void write(int code, int width) {
        bits_ |= std::uint32_t(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.append(char(bits_ & 0xff));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    QByteArray finish() {
        if (count_ > 0) {
            bytes_.append(char(bits_ & 0xff));
        }
        return bytes_;
    }

private:
    QByteArray bytes_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

int bitLength(int value) {
    int bits = 0;
    while (value > 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

void appendWord(QByteArray& out, int value) {
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

int tableDepth(size_t entries) {
    int depth = 1;
    while ((size_t(1) << depth) < entries) {
        ++depth;
    }
    return depth;
}

void appendTable(QByteArray& out, const std::vector<QRgb>& table, int depth) {
    for (int i = 0; i < (1 << depth); ++i) {
        const QRgb colour = size_t(i) < table.size() ? table[size_t(i)] : 0;
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
}

std::vector<std::uint8_t> interlace(const GifFrameSpec& frame) {
    std::vector<std::uint8_t> out;
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < frame.height; y += steps[pass]) {
            const auto row = frame.indices.begin() + std::ptrdiff_t(y) * frame.width;
            out.insert(out.end(), row, row + frame.width);
        }
    }
    return out;
}

}  // namespace

QByteArray encodeLzw(int minCodeSize, const std::vector<std::uint8_t>& indices) {
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    std::vector<int> children(size_t(4096) * 256, -1);
    int next = end + 1;
    BitWriter out;
    // The decoder's table lags one entry behind the encoder's.
    auto put = [&](int code) {
        out.write(code, std::min(12, std::max(minCodeSize + 1, bitLength(next - 1))));
    };
    put(clear);
    if (indices.empty()) {
        put(end);
        return out.finish();
    }
    int prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const int index = indices[i];
        const int child = children[size_t(prefix) * 256 + size_t(index)];
        if (child >= 0) {
            prefix = child;
            continue;
        }
        put(prefix);
        if (next < 4096) {
            children[size_t(prefix) * 256 + size_t(index)] = next++;
        } else {
            put(clear);
            std::fill(children.begin(), children.end(), -1);
            next = end + 1;
        }
        prefix = index;
    }
    put(prefix);
    put(end);
    return out.finish();
}

QByteArray writeGif(const GifSpec& desc) {
    QByteArray out("GIF89a");
    appendWord(out, desc.width);
    appendWord(out, desc.height);
    const int globalDepth = desc.globalTable.empty() ? 1 : tableDepth(desc.globalTable.size());
    out.append(char((desc.globalTable.empty() ? 0 : 0x80) | (globalDepth - 1)));
    out.append(char(desc.backgroundIndex));
    out.append(char(0));
    if (!desc.globalTable.empty()) {
        appendTable(out, desc.globalTable, globalDepth);
    }
    for (const GifFrameSpec& frame : desc.frames) {
        if (frame.graphicControl) {
            out.append("\x21\xF9\x04", 3);
            out.append(char((frame.disposal << 2) | (frame.transparent >= 0 ? 1 : 0)));
            appendWord(out, frame.delay);
            out.append(char(std::max(frame.transparent, 0)));
            out.append(char(0));
        }
        out.append(',');
        appendWord(out, frame.left);
        appendWord(out, frame.top);
        appendWord(out, frame.width);
        appendWord(out, frame.height);
        const bool local = !frame.localTable.empty();
        // Without any table the decoder uses a 256-level grey ramp.
        const int depth = local                      ? tableDepth(frame.localTable.size())
                          : desc.globalTable.empty() ? 8
                                                     : globalDepth;
        out.append(
            char((local ? 0x80 : 0) | (frame.interlaced ? 0x40 : 0) | (local ? depth - 1 : 0)));
        if (local) {
            appendTable(out, frame.localTable, depth);
        }
        const int minCodeSize = std::max(2, depth);
        out.append(char(minCodeSize));
        const QByteArray data =
            encodeLzw(minCodeSize, frame.interlaced ? interlace(frame) : frame.indices);
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
    }
    out.append(';');
    return out;
}
