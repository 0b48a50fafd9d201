#pragma once

#include "browser/row_drawings.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QPainter;

// One row of a card: what was drawn on it and its metrics. Its picture is painted on demand
// (paintPicture) from the drawings in their order, clipped and moved as the content was.
// A long card holds a row per line of its text: the fields are ordered to leave no padding.
struct CardLine {
    const FontRecord* font = nullptr;  // owned by the layout's style cache
    int widthLimit = 0;                // the view width when the row was made
    int top = 0;                       // in card coordinates, set by finishing the layout
    int usedWidth = 0;                 // right edge of the content
    int height = 0;
    int background = 0;
    std::uint8_t hAlign = 0;  // kAlignLeft, kAlignCenter or kAlignRight; 0 for the default
    std::uint8_t vAlign = 0;  // kAlignBottom, kAlignMiddle or kAlignTop, for the next object
    // How far the content moved after it was drawn (alignment, objects hanging above the row),
    // so that a picture redrawn in place can follow it.
    int shiftedX = 0;
    int shiftedY = 0;
    // The picture's size: it grows in steps of 64 x 16 pixels to cover what was drawn.
    int pictureWidth = 0;
    int pictureHeight = 0;
    // Changes with every change of the picture; a copy of the row keeps it, and equal
    // versions mean equal pictures.
    std::uint64_t version = 0;

    bool isEmpty() const { return usedWidth == 0 && height == 0; }
    QRect pictureRect() const { return QRect(0, 0, pictureWidth, pictureHeight); }
    // Grows the picture to cover width x height, in steps of 64 x 16 pixels; new area takes
    // the row background. Widths past kMaxRowWidth are not kept.
    void ensureRaster(int width, int height);
    // Moves the content right by dx pixels (alignment) or down by dy pixels (an object that
    // hangs above the row).
    void shiftContent(int dx, int dy);
    // Moves what lies in from by dx pixels to the right over an area that is emptied first.
    void moveArea(const QRect& from, const QRect& emptied, int dx);
    // Repeats what lies in from at dx pixels to the right, over an area emptied first.
    void repeatArea(const QRect& from, int dx);
    void draw(RowDrawingKind what, QPoint at = {});
    // Draws what is visible of it inside within only.
    void draw(RowDrawingKind what, QPoint at, const QRect& within);
    // Draws an animation frame over a placed picture; the previous frame there is dropped.
    void drawFrameOver(const QImage& picture, QPoint at);
    // Draws what another row holds with its top-left corner at at, inside clip (this row's
    // coordinates): a table cell's rows become part of the card row.
    void copyIn(const CardLine& from, QPoint at, const QRect& clip);

    // The row's pixels from x, width wide, from the top of its picture.
    QImage paintPicture(int x, int width) const;
    // What was placed on the row, as text ("[img 8x8]" for objects), for layout dumps.
    QString trace() const;
    // What the row shows to read, a line per line of text on it (a table row's cells may
    // hold several): its texts left to right, a field's text in brackets, a blank where two
    // pieces stand apart, no trailing blanks; pictures give none. One empty line when it shows
    // nothing to read.
    QStringList shownLines() const;
    // The order of the next drawing.
    int nextOrder() const { return drawings_.nextOrder(); }
    // What was drawn, in the order kept.
    std::vector<RowDrawing> drawings() const { return drawings_.decoded(); }
    // Gives back the room kept for more drawings, when the layout moves on to the next row.
    void settle() { drawings_.shrink(); }

private:
    void changed();
    // The drawings the layout placed, not their copies, in the order of drawing.
    std::vector<RowDrawing> tracedDrawings() const;

    RowDrawings drawings_;
};

// Where the layout goes on drawing on the row it is filling; a finished row needs none of it.
struct RowPen {
    int penX = 0;
    int objectTop = 0;  // the last object placed, inside the row
    int objectHeight = 0;
};

// A row as it was at some point of its layout, with the pen there: a partial redraw goes on
// from it.
struct RowSnapshot {
    CardLine line;
    RowPen pen;
};

// A row never grows wider than this: content past it is dropped rather than allocating
// rasters for a hostile nowrap paragraph of megabytes.
inline constexpr int kMaxRowWidth = 1 << 16;
inline constexpr int kMaxRowHeight = 1 << 13;
