#pragma once

#include <QColor>

class QPainter;

// The skin's colour value red + 256 * green + 65536 * blue; -1 ("none") gives a fully
// transparent colour, so painting with it leaves the surface as it was.
QColor skinColor(int value);

// Alignment values: the low four bits choose the horizontal placement (2 centre, 3 right,
// otherwise left), the next four the vertical one (32 middle, 16 bottom, otherwise top). WML
// layout also asks for left (1) and top (48) explicitly, as against "as before" (0).
constexpr int kAlignHorizontalMask = 0x0F;
constexpr int kAlignVerticalMask = 0xF0;
constexpr int kAlignLeft = 1;
constexpr int kAlignCenter = 2;
constexpr int kAlignRight = 3;
constexpr int kAlignBottom = 16;
constexpr int kAlignMiddle = 32;
constexpr int kAlignTop = 48;

// Where an item of size goes between start and end. Items that do not fit start at start; the
// right and centred positions sit one pixel left of the exact ones, as handset skins expect.
int alignH(int start, int end, int size, int alignment);
int alignV(int start, int end, int size, int alignment);

// A box of width x height at (x, y): an outline line pixels thick inside the box (none for 0)
// in colour, its right and bottom edges in bcolor when that differs, the inside filled with
// fill. A colour of -1 paints nothing.
void paintBox(QPainter& painter, int x, int y, int width, int height, int line, int colour,
              int bcolor, int fill);
