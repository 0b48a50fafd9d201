#pragma once

#include "views/text_view_model.h"

#include <QColor>
#include <QFont>
#include <QRawFont>

#include <vector>

class QPainter;

// Draws the visible rows of a text view: every character in its own 8 x 16 pixel cell, so the
// geometry never depends on the font's own advance widths. Text is black on the line's tag
// colour, selected text white on black. With code colours, a row's colour codes choose each
// character's colour instead of black, and selected characters take its inverse.
class TextPainter {
public:
    TextPainter();

    void paint(QPainter& painter, const std::vector<ViewRow>& rows, int width) const;
    // Configuration colour values indexed by colour code; codes past the end are black.
    void setCodeColours(const std::vector<int>& colours);
    // What fills a tagged row right of its text: the tag colour, or white as in the source view.
    enum class RowEnd { TagColour, White };
    void setRowEnd(RowEnd rowEnd) { rowEnd_ = rowEnd; }

    // Tag 0 white, 1 light green, 2 yellow, 3 light red.
    static QColor tagColour(int tag);

private:
    enum class Selected { No, Yes };
    void drawPiece(QPainter& painter, int x, int y, QStringView text, QByteArrayView codes,
                   Selected selected) const;
    void drawCells(QPainter& painter, int x, int y, QStringView text, const QColor& colour) const;

    std::vector<QColor> codeColours_;
    RowEnd rowEnd_ = RowEnd::TagColour;
    QFont font_;
    QRawFont rawFont_;
    int baseline_ = 0;
};
