#pragma once

// Builds PNG files chunk by chunk, so tests can make every bit depth and colour type, and
// broken files, exactly.

#include <QByteArray>

#include <cstdint>

struct PngSpec {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 8;
    int colourType = 2;
    QByteArray rows;          // packed scanlines without filter bytes
    QByteArray palette;       // RGB triples
    QByteArray transparency;  // tRNS contents
    bool interlaced = false;  // Adam7; whole-byte pixels only
};

QByteArray buildPng(const PngSpec& desc);
