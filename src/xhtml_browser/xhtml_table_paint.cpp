#include "xhtml_browser/xhtml_table_paint.h"

#include "config/skin_paint.h"
#include "xhtml_browser/xhtml_box_paint.h"
#include "xhtml_browser/xhtml_table.h"

#include <QPainter>

#include <algorithm>

namespace {

// A frame spacing pixels thick just outside area: top and left edges in one colour, bottom and
// right in the other, each ring one pixel further inside.
void paintFrame(QPainter& painter, const QRect& area, int spacing, const QColor& topLeft,
                const QColor& bottomRight) {
    for (int ring = 0; ring < spacing; ++ring) {
        const QRect r =
            area.adjusted(-spacing + ring, -spacing + ring, spacing - ring, spacing - ring);
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), bottomRight);
    }
}

}  // namespace

void paintXTableGrid(QPainter& painter, const XTable& table, QPoint content, const QRect& area) {
    if (table.caption >= 0) {
        paintXBlock(painter,
                    static_cast<const XBlock&>(*table.children[std::size_t(table.caption)]),
                    content, area);
    }
    if (table.notice >= 0) {
        paintXBlock(painter, static_cast<const XBlock&>(*table.children[std::size_t(table.notice)]),
                    content, area);
    }
    if (table.rows.empty() || table.columnX.empty()) {
        return;
    }
    const int spacing = table.spacing;
    // Rows below the area's top; painting starts at the first row with a cell reaching them.
    const auto visible =
        std::partition_point(table.rows.begin(), table.rows.end(), [&](const XTableRow& row) {
            return content.y() + row.y + row.height + spacing <= area.y();
        });
    if (visible == table.rows.end()) {
        return;
    }
    const std::size_t first = std::size_t(visible->reachedFrom);
    std::size_t end = first;
    while (end < table.rows.size() && content.y() + table.rows[end].y - spacing <= area.bottom()) {
        ++end;
    }
    const int left = content.x() + table.columnX.front();
    const int right = content.x() + table.columnX.back() - spacing;
    for (std::size_t r = first; r < end; ++r) {
        const XTableRow& row = table.rows[r];
        if (row.background != -1) {
            painter.fillRect(QRect(left, content.y() + row.y, right - left, row.height),
                             skinColor(row.background));
        }
    }
    const QColor edge = skinColor(table.gridColour);
    const QColor shade((edge.red() + 255) / 2, (edge.green() + 255) / 2, (edge.blue() + 255) / 2);
    for (std::size_t r = first; r < end; ++r) {
        const XTableRow& row = table.rows[r];
        for (int i = row.firstCell; i < row.endCell; ++i) {
            const XTableCell& cell = table.cells[std::size_t(i)];
            const QRect cellArea(content.x() + table.columnX[std::size_t(cell.column)],
                                 content.y() + row.y, table.cellWidth(cell), cell.areaHeight);
            if (!cellArea.adjusted(-spacing, -spacing, spacing, spacing).intersects(area)) {
                continue;
            }
            const int background =
                cell.isBare() ? cell.bare.background : table.block(cell).background;
            if (background != -1) {
                painter.fillRect(cellArea, skinColor(background));
            }
            paintFrame(painter, cellArea, spacing, edge, shade);
            // A bare cell has nothing more to paint than its background.
            if (!cell.isBare()) {
                paintXBlock(painter, table.block(cell), content, area);
            }
        }
    }
}
