#pragma once

#include <cstddef>
#include <cstdint>

enum class LzwResult {
    Complete,   // an end code, or as many pixels as there is room for
    Truncated,  // the data ended first; the pixels so far are valid
    Broken,     // a code that is not in the table, or an impossible minimum code size
};

// GIF-flavoured LZW: clear code 2^minCodeSize, end code one above, codes growing from
// minCodeSize + 1 to 12 bits. Writes at most capacity indices to out and stores how many
// were written in produced; pixels beyond the capacity are dropped.
LzwResult decodeLzw(int minCodeSize, const std::uint8_t* data, std::size_t size, std::uint8_t* out,
                    std::size_t capacity, std::size_t* produced);
