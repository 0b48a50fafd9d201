#pragma once

#include <functional>
#include <vector>

#include <libxml/tree.h>

// Spans beyond these are cut: a colspan of a million must not make a million columns.
inline constexpr int kMaxXTableColumns = 10000;
inline constexpr int kMaxXTableColumnSpan = 1000;

struct XTableGridRow {
    const xmlNode* element = nullptr;
    const xmlNode* section = nullptr;  // the thead, tbody or tfoot holding it, if any
};

struct XTableGridCell {
    const xmlNode* element = nullptr;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

// Where the rows and cells of a table element go, from the tree alone.
struct XTableGrid {
    const xmlNode* caption = nullptr;  // the first one
    std::vector<XTableGridRow> rows;
    std::vector<XTableGridCell> cells;  // in row order, then column order
    int columnCount = 0;
};

// Rows are the tr children of the table and of its thead, tbody and tfoot, in document order.
// A cell takes the first column of its row no cell covers yet; its column span stops at a
// column covered from a row above, its row span at the last row. Cells past the last column
// allowed are left out. The caption, sections, rows and cells shown says are not shown (their
// display is none) take no place; without shown, all are.
XTableGrid buildXTableGrid(const xmlNode* table,
                           const std::function<bool(const xmlNode*)>& shown = {});
