#pragma once

// A small GIF encoder for building test and benchmark pictures (real LZW with code growth and
// clear codes when the table is full).

#include <QByteArray>
#include <QRgb>

#include <cstdint>
#include <vector>

struct GifFrameSpec {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // row by row, top to bottom
    std::vector<QRgb> localTable;       // empty: the global table
    int transparent = -1;
    int disposal = 0;
    int delay = 0;  // hundredths of a second
    bool interlaced = false;
    bool graphicControl = true;
};

struct GifSpec {
    int width = 0;
    int height = 0;
    std::vector<QRgb> globalTable;  // empty: none
    int backgroundIndex = 0;
    std::vector<GifFrameSpec> frames;
};

QByteArray encodeLzw(int minCodeSize, const std::vector<std::uint8_t>& indices);
QByteArray writeGif(const GifSpec& desc);
