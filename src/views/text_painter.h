#pragma once

#include "views/text_view_model.h"

#include <QColor>
#include <QFont>
#include <QRawFont>

#include <vector>

class QPainter;

// Draws the visible rows of a text view: every character in its own 8 x 16 pixel cell, so the
// geometry never depends on the font's own advance widths. Text is black on the line's tag
// colour, selected text white on black.
class TextPainter {
public:
    TextPainter();

    void paint(QPainter& painter, const std::vector<ViewRow>& rows, int width) const;

    // Tag 0 white, 1 light green, 2 yellow, 3 light red.
    static QColor tagColour(int tag);

private:
    void drawCells(QPainter& painter, int x, int y, QStringView text, const QColor& colour) const;

    QFont font_;
    QRawFont rawFont_;
    int baseline_ = 0;
};
