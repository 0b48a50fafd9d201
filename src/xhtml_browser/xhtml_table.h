#pragma once

#include "xhtml_browser/xhtml_boxes.h"

#include <vector>

// A row of a table: its element, where it stands and how its cells sit in it.
struct XTableRow {
    const xmlNode* element = nullptr;
    int y = 0;  // relative to the table's content origin
    int height = 0;
    int verticalAlign = 48;  // 16 bottom, 32 middle, else top
    int background = -1;
    // The first row holding a cell that reaches down into this one: where painting starts.
    int reachedFrom = 0;
    // This row's cells, [firstCell, endCell) of the table's cells.
    int firstCell = 0;
    int endCell = 0;
};

// What the block of a cell without content would say, kept instead of the block: a table of
// a million empty cells must not cost a block each.
struct XBareCell {
    const xmlNode* element = nullptr;
    const XhtmlFont* font = nullptr;
    QString display;  // shared with the style it came from
    int width = 0;
    int height = 0;
    int colour = 0;
    int background = -1;
};

// A cell: its block is the table child at index child, or it is bare (child -1).
struct XTableCell {
    int child = 0;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    int verticalAlign = 48;
    int areaHeight = 0;  // the height of the rows it spans, spacing between them included
    int y = 0;           // of its block, relative to the table's content origin
    XBareCell bare;

    bool isBare() const { return child < 0; }
};

// A table: a block whose children are its caption and its cells, placed on a grid of columns
// and rows with spacing between and around them.
struct XTable : XBlock {
    XTable() { kind = Kind::Table; }

    int spacing = 0;
    int gridColour = 0;        // the frames around the cells
    int caption = -1;          // child index of the caption block
    int notice = -1;           // child index of the block saying rows were left out
    std::vector<int> columnX;  // per column its x, then the grid's right edge
    std::vector<XTableRow> rows;
    std::vector<XTableCell> cells;  // in row order, then column order

    // Only for a cell that is not bare.
    const XBlock& block(const XTableCell& cell) const {
        return static_cast<const XBlock&>(*children[std::size_t(cell.child)]);
    }
    XBlock& block(const XTableCell& cell) {
        return static_cast<XBlock&>(*children[std::size_t(cell.child)]);
    }
    int cellHeight(const XTableCell& cell) const {
        return cell.isBare() ? cell.bare.height : block(cell).height;
    }
    int gridWidth() const { return columnX.empty() ? 0 : columnX.back(); }
    int cellWidth(const XTableCell& cell) const {
        return columnX[std::size_t(cell.column + cell.columnSpan)] - spacing -
               columnX[std::size_t(cell.column)];
    }
    // Rows as high as their cells, cells placed in their columns and rows.
    void stack() override;
};
