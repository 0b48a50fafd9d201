#pragma once

#include <QImage>
#include <QString>

class FontRecord;

// One row of a card: its own raster, into which the layout draws, and its metrics.
struct CardLine {
    QImage raster;
    int widthLimit = 0;  // the view width when the row was made
    int top = 0;         // in card coordinates, set by finishing the layout
    int usedWidth = 0;   // right edge of the content
    int height = 0;
    int objectTop = 0;  // the last object placed, inside the row
    int objectHeight = 0;
    int background = 0;
    const FontRecord* font = nullptr;  // owned by the layout's style cache
    int hAlign = 0;                    // kAlignLeft, kAlignCenter or kAlignRight; 0 for the default
    int vAlign = 0;  // kAlignBottom, kAlignMiddle or kAlignTop, for the next object; 0 for none
    int penX = 0;
    // How far the content moved after it was drawn (alignment, objects hanging above the row),
    // so that a picture redrawn in place can follow it.
    int shiftedX = 0;
    int shiftedY = 0;
    // What was placed on the row, as text ("[img 8x8]" for objects), for layout dumps.
    QString trace;

    bool isEmpty() const { return usedWidth == 0 && height == 0; }
    // Grows the raster to cover width x height, in steps of 64 x 16 pixels; new area takes the
    // row background. Widths past kMaxRowWidth are not kept.
    void ensureRaster(int width, int height);
    // Moves the content right by dx pixels (alignment) or down by dy pixels (an object that
    // hangs above the row).
    void shiftContent(int dx, int dy);
};

// A row never grows wider than this: content past it is dropped rather than allocating
// rasters for a hostile nowrap paragraph of megabytes.
inline constexpr int kMaxRowWidth = 1 << 16;
inline constexpr int kMaxRowHeight = 1 << 13;
