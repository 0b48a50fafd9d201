/*
 * Places a laid-out table's caption, rows, cells and notice from top to bottom and sets the
 * table's height. stack relies on cell heights, columnX and the caption's and notice's heights
 * being set beforehand, and on every cell's row and span lying within rows.
 */
#include "xhtml_browser/xhtml_table.h"

#include <algorithm>

namespace {

// 16 puts content against the area's bottom and 32 centres it: area 50 with height 20 gives 30 and
// 15; other values, or content taller than the area, give 0.
int alignedTop(int verticalAlign, int area, int height) {
    switch (verticalAlign) {
        case 16:
            return std::max(0, area - height);
        case 32:
            return std::max(0, (area - height) / 2);
        default:
            return 0;
    }
}

}  // namespace

void XTable::stack() {
    int top = 0;
    // A negative caption means none; rows start below the caption.
    if (caption >= 0) {
        XBox& box = *children[std::size_t(caption)];
        box.x = 0;
        box.y = 0;
        top = box.height;
    }
    // Row heights: the cells of one row first, then what cells spanning rows need beyond
    // the rows they span, added to their last row.
    for (XTableRow& row : rows) {
        row.height = 0;
    }
    // endingIn[r] lists the cells spanning several rows whose last row is r.
    std::vector<std::vector<const XTableCell*>> endingIn(rows.size());
    for (const XTableCell& cell : cells) {
        if (cell.rowSpan == 1) {
            XTableRow& row = rows[std::size_t(cell.row)];
            row.height = std::max(row.height, cellHeight(cell));
        } else {
            endingIn[std::size_t(cell.row + cell.rowSpan - 1)].push_back(&cell);
        }
    }
    // above[r]: the rows before r with the spacing after each.
    std::vector<long long> above(rows.size() + 1, 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const XTableCell* cell : endingIn[r]) {
            // have is what the spanned rows give, spacing between them included: rows of 20 and 20
            // with spacing 2 give 42, so a 50-high cell adds 8 to its last row.
            const long long have = above[r] - above[std::size_t(cell->row)] + rows[r].height;
            rows[r].height += int(std::max(0LL, cellHeight(*cell) - have));
        }
        above[r + 1] = above[r] + rows[r].height + spacing;
    }
    // Spacing goes before the first row only when rows exist.
    if (!rows.empty()) {
        top += spacing;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r].y = top + int(above[r]);
    }
    // Cells in their areas; where painting a row has to start for cells reaching into it.
    std::vector<int> lastReached(rows.size(), -1);
    for (XTableCell& cell : cells) {
        const XTableRow& first = rows[std::size_t(cell.row)];
        const XTableRow& last = rows[std::size_t(cell.row + cell.rowSpan - 1)];
        cell.areaHeight = last.y + last.height - first.y;
        cell.y = first.y + alignedTop(cell.verticalAlign, cell.areaHeight, cellHeight(cell));
        if (!cell.isBare()) {
            XBlock& box = block(cell);
            box.x = columnX[std::size_t(cell.column)];
            box.y = cell.y;
        }
        int& reach = lastReached[std::size_t(cell.row)];
        reach = std::max(reach, cell.row + cell.rowSpan - 1);
    }
    std::size_t from = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // from only moves forward: it stops at the first row whose cells reach down to r, or at r
        // itself; painting row r starts there.
        while (from < r && lastReached[from] < int(r)) {
            ++from;
        }
        rows[r].reachedFrom = int(from);
    }
    // Without rows the bottom is just below the caption.
    int bottom = rows.empty() ? top : rows.back().y + rows.back().height + spacing;
    if (notice >= 0) {
        XBox& box = *children[std::size_t(notice)];
        box.x = columnX.empty() ? 0 : columnX.front();
        box.y = bottom;
        bottom += box.height + spacing;
    }
    // Adds the content offset, bottom padding, borders[3]'s width and bottom margin to the
    // content's bottom.
    height = contentY() + bottom + paddings.bottom + borders[3].width + margins.bottom;
}
