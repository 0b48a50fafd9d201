#include "images/lzw_decoder.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kMaxCodes = 4096;

// Every entry is an earlier entry plus one index, so a string never loops and is at most
// kMaxCodes long.
struct LzwTable {
    std::array<std::uint16_t, kMaxCodes> prefix;
    std::array<std::uint16_t, kMaxCodes> length;
    std::array<std::uint8_t, kMaxCodes> suffix;
    std::array<std::uint8_t, kMaxCodes> first;
};

// Writes as much of the string of code as fits, dropping its tail.
std::size_t writeString(const LzwTable& table, int code, std::uint8_t* out, std::size_t room) {
    const std::size_t length = table.length[code];
    std::size_t write = std::min(length, room);
    for (std::size_t skip = length; skip > write; --skip) {
        code = table.prefix[code];
    }
    for (std::size_t i = write; i-- > 0;) {
        out[i] = table.suffix[code];
        code = table.prefix[code];
    }
    return write;
}

}  // namespace

LzwResult decodeLzw(int minCodeSize, const std::uint8_t* data, std::size_t size, std::uint8_t* out,
                    std::size_t capacity, std::size_t* produced) {
    *produced = 0;
    // Indices are bytes: a GIF colour table never has more than 256 entries. Below 2 the
    // first table entry would already need a wider code than the codes start with.
    if (minCodeSize < 2 || minCodeSize > 8) {
        return LzwResult::Broken;
    }
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    LzwTable table;
    for (int i = 0; i < clear; ++i) {
        table.prefix[i] = 0;
        table.length[i] = 1;
        table.suffix[i] = std::uint8_t(i);
        table.first[i] = std::uint8_t(i);
    }
    int codeSize = minCodeSize + 1;
    int next = end + 1;
    int previous = -1;
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::size_t position = 0;
    std::size_t written = 0;
    while (written < capacity) {
        while (bitCount < codeSize) {
            if (position >= size) {
                *produced = written;
                return LzwResult::Truncated;
            }
            bits |= std::uint32_t(data[position++]) << bitCount;
            bitCount += 8;
        }
        const int code = int(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minCodeSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end) {
            break;
        }
        if (previous < 0) {
            if (code > clear) {
                *produced = written;
                return LzwResult::Broken;
            }
            out[written++] = std::uint8_t(code);
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes)) {
            *produced = written;
            return LzwResult::Broken;
        }
        if (next < kMaxCodes) {
            // When code is the entry being made (the KwKwK case) its first index is the
            // previous string's.
            table.prefix[next] = std::uint16_t(previous);
            table.length[next] = std::uint16_t(table.length[previous] + 1);
            table.first[next] = table.first[previous];
            table.suffix[next] = code < next ? table.first[code] : table.first[previous];
            ++next;
            if (next == (1 << codeSize) && codeSize < 12) {
                ++codeSize;
            }
        }
        written += writeString(table, code, out + written, capacity - written);
        previous = code;
    }
    *produced = written;
    return LzwResult::Complete;
}
