#include "xhtml_browser/xhtml_table_grid.h"

#include "config/config_store.h"
#include "markup/tree_access.h"

#include <algorithm>

namespace {

bool isSection(const xmlNode* node) {
    return isElement(node, "thead") || isElement(node, "tbody") || isElement(node, "tfoot");
}

int span(const xmlNode* cell, const char* name, int limit) {
    return std::clamp(ConfigStore::parseInt(getAttribute(cell, name)), 1, limit);
}

using Shown = std::function<bool(const xmlNode*)>;

void collectRows(XTableGrid& grid, const xmlNode* parent, const xmlNode* section,
                 const Shown& shown) {
    for (const xmlNode* node = parent->children; node != nullptr; node = node->next) {
        if (isElement(node, "tr")) {
            if (shown(node)) {
                grid.rows.push_back({node, section});
            }
        } else if (section == nullptr && isSection(node)) {
            if (shown(node)) {
                collectRows(grid, node, node, shown);
            }
        } else if (section == nullptr && grid.caption == nullptr && isElement(node, "caption")) {
            grid.caption = node;
        }
    }
}

}  // namespace

XTableGrid buildXTableGrid(const xmlNode* table, const Shown& given) {
    const Shown shown = given ? given : [](const xmlNode*) { return true; };
    XTableGrid grid;
    collectRows(grid, table, nullptr, shown);
    // Only the first caption counts, shown or not.
    if (grid.caption != nullptr && !shown(grid.caption)) {
        grid.caption = nullptr;
    }
    const int rowCount = int(grid.rows.size());
    // Per column, the last row a cell placed so far covers.
    std::vector<int> coveredUntil;
    for (int row = 0; row < rowCount; ++row) {
        int column = 0;
        for (const xmlNode* node = grid.rows[std::size_t(row)].element->children; node != nullptr;
             node = node->next) {
            if ((!isElement(node, "td") && !isElement(node, "th")) || !shown(node)) {
                continue;
            }
            while (column < int(coveredUntil.size()) && coveredUntil[std::size_t(column)] >= row) {
                ++column;
            }
            if (column >= kMaxXTableColumns) {
                break;
            }
            XTableGridCell cell{node, row, column, span(node, "rowspan", rowCount - row),
                                span(node, "colspan", kMaxXTableColumnSpan)};
            cell.columnSpan = std::min(cell.columnSpan, kMaxXTableColumns - column);
            for (int reach = 1; reach < cell.columnSpan; ++reach) {
                const int next = column + reach;
                if (next < int(coveredUntil.size()) && coveredUntil[std::size_t(next)] >= row) {
                    cell.columnSpan = reach;
                    break;
                }
            }
            const int end = column + cell.columnSpan;
            if (int(coveredUntil.size()) < end) {
                coveredUntil.resize(std::size_t(end), -1);
            }
            std::fill(coveredUntil.begin() + column, coveredUntil.begin() + end,
                      row + cell.rowSpan - 1);
            grid.columnCount = std::max(grid.columnCount, end);
            grid.cells.push_back(cell);
            column = end;
        }
    }
    return grid;
}
