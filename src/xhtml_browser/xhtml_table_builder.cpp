// The table part of the box builder: the grid of a table element, its columns and its cells.
#include "config/phone_config.h"
#include "css/css_values.h"
#include "xhtml_browser/xhtml_box_builder.h"
#include "xhtml_browser/xhtml_inline_context.h"
#include "xhtml_browser/xhtml_table.h"
#include "xhtml_browser/xhtml_table_grid.h"

#include <algorithm>
#include <deque>

namespace {

// The grid lines take at most this many pixels.
constexpr int kMaxSpacing = 100;
// Columns sized from their content; otherwise all columns are equal.
constexpr int kTableContentWidths = 0x100;

}  // namespace

// The styles from the table down to each cell, as the full layout and a layout of one cell
// again both compute them: table, section, row, cell.
struct XhtmlBoxBuilder::TableScopes {
    struct Scope {
        CssDeclarationBlock style;
        Inline context;
        int depth = 0;
    };
    std::deque<Scope> sections;  // a deque keeps the styles the contexts point to in place
    std::deque<Scope> rows;      // one per grid row
    std::vector<CssDeclarationBlock> cells;  // one per grid cell
};

std::function<bool(const xmlNode*)> XhtmlBoxBuilder::shownInTable() const {
    // display is not inherited: the element's own rules decide it without its parents' style.
    return [this](const xmlNode* element) {
        const CssDeclaration* display =
            env_.computedStyle(element, u"", nullptr).find(CssProperty::Display);
        return display == nullptr || display->text.compare(u"none", Qt::CaseInsensitive) != 0;
    };
}

XhtmlBoxBuilder::TableScopes XhtmlBoxBuilder::tableScopes(const XTableGrid& grid,
                                                          const Inline& table, int depth) {
    TableScopes scopes;
    const xmlNode* section = nullptr;
    for (const XTableGridRow& row : grid.rows) {
        const Inline* outer = &table;
        int rowDepth = depth + 1;
        if (row.section != nullptr) {
            if (row.section != section || scopes.sections.empty()) {
                section = row.section;
                TableScopes::Scope& scope = scopes.sections.emplace_back();
                scope.style = styleOf(section, table.style, table.font);
                scope.context = inlineContext(section, scope.style, table);
            }
            outer = &scopes.sections.back().context;
            ++rowDepth;
        }
        TableScopes::Scope& scope = scopes.rows.emplace_back();
        scope.style = styleOf(row.element, outer->style, outer->font);
        scope.context = inlineContext(row.element, scope.style, *outer);
        scope.depth = rowDepth;
    }
    scopes.cells.reserve(grid.cells.size());
    for (const XTableGridCell& cell : grid.cells) {
        const Inline& row = scopes.rows[std::size_t(cell.row)].context;
        scopes.cells.push_back(styleOf(cell.element, row.style, row.font));
    }
    return scopes;
}

std::unique_ptr<XBlock> XhtmlBoxBuilder::makeTable(const xmlNode* element, XBlock* parent,
                                                   const Inline& outer,
                                                   const CssDeclarationBlock& style, int available,
                                                   int depth) {
    auto table = std::make_unique<XTable>();
    startBlock(*table, element, parent, outer, style, available, depth);
    const CssBorderSide edge = cssBorders(style, env_.phone.store())[0];
    table->spacing = std::clamp(edge.width, 0, kMaxSpacing);
    table->gridColour = edge.colour;
    const int spacing = table->spacing;

    const Inline context = inlineContext(element, style, outer);
    const XTableGrid grid = buildXTableGrid(element, shownInTable());
    const TableScopes scopes = tableScopes(grid, context, depth);
    const int target = table->innerWidth();
    const int floor = registry_.settings.minimumWidth;

    std::vector<int> widths;
    if ((registry_.settings.tableMode & kTableContentWidths) != 0) {
        const std::vector<XColumnCell> measured = measureCells(grid, scopes);
        const XColumnNeeds needs =
            xColumnNeeds(measured, grid.columnCount, spacing, std::max({target, floor, 1}));
        widths = xContentColumnWidths(needs, spacing, target);
    } else {
        widths = xEqualColumnWidths(grid.columnCount, spacing, target, floor);
    }
    if (!widths.empty()) {
        table->columnX.assign(1, spacing);
        for (const int width : widths) {
            table->columnX.push_back(table->columnX.back() + width + spacing);
        }
    }
    // A table narrower than its room: one with a width of its own widens its columns to it,
    // one without stands where the text alignment puts it.
    const int rest = widths.empty() ? 0 : target - table->gridWidth();
    if (rest > 0 && cssWidth(style, available) > 0) {
        const int count = int(widths.size());
        for (int i = 1; i <= count; ++i) {
            table->columnX[std::size_t(i)] += int(qint64(rest) * i / count);
        }
    } else if (rest > 0) {
        if (table->textAlign == 2) {
            table->margins.left += rest / 2;
            table->margins.right += rest - rest / 2;
        } else if (table->textAlign == 3) {
            table->margins.left += rest;
        } else {
            table->margins.right += rest;
        }
    } else {
        table->width += -rest;
    }

    const int gridWidth = widths.empty() ? target : table->gridWidth();
    if (grid.caption != nullptr) {
        const CssDeclarationBlock captionStyle = styleOf(grid.caption, context.style, context.font);
        table->caption = int(table->children.size());
        table->children.push_back(
            makeBlock(grid.caption, table.get(), context, captionStyle, gridWidth, depth + 1));
    }
    table->rows.resize(grid.rows.size());
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        XTableRow& row = table->rows[r];
        row.element = grid.rows[r].element;
        row.verticalAlign = cssVerticalAlign(scopes.rows[r].style);
        row.background = cssBackgroundColour(scopes.rows[r].style);
    }
    table->cells.reserve(grid.cells.size());
    for (std::size_t i = 0; i < grid.cells.size(); ++i) {
        const XTableGridCell& from = grid.cells[i];
        const TableScopes::Scope& row = scopes.rows[std::size_t(from.row)];
        XTableCell cell;
        cell.child = int(table->children.size());
        cell.row = from.row;
        cell.column = from.column;
        cell.rowSpan = from.rowSpan;
        cell.columnSpan = from.columnSpan;
        const CssDeclarationBlock& cellStyle = scopes.cells[i];
        cell.verticalAlign = hasCssVerticalAlign(cellStyle)
                                 ? cssVerticalAlign(cellStyle)
                                 : table->rows[std::size_t(from.row)].verticalAlign;
        table->children.push_back(makeBlock(from.element, table.get(), row.context, cellStyle,
                                            table->cellWidth(cell), row.depth + 1));
        if (table->cells.empty() || table->cells.back().row != cell.row) {
            table->rows[std::size_t(cell.row)].firstCell = int(table->cells.size());
        }
        table->cells.push_back(cell);
        table->rows[std::size_t(cell.row)].endCell = int(table->cells.size());
    }
    table->stack();
    return table;
}

std::vector<XColumnCell> XhtmlBoxBuilder::measureCells(const XTableGrid& grid,
                                                       const TableScopes& scopes) {
    std::vector<XColumnCell> measured;
    measured.reserve(grid.cells.size());
    for (std::size_t i = 0; i < grid.cells.size(); ++i) {
        const XTableGridCell& cell = grid.cells[i];
        const TableScopes::Scope& row = scopes.rows[std::size_t(cell.row)];
        measured.push_back(
            {cell.column, cell.columnSpan,
             measureBlock(cell.element, scopes.cells[i], row.context, row.depth + 1)});
    }
    return measured;
}

XWidths XhtmlBoxBuilder::measureTable(const xmlNode* element, const CssDeclarationBlock& style,
                                      const Inline& outer, int depth) {
    const Inline context = inlineContext(element, style, outer);
    const XTableGrid grid = buildXTableGrid(element, shownInTable());
    const TableScopes scopes = tableScopes(grid, context, depth);
    const std::vector<XColumnCell> measured = measureCells(grid, scopes);
    const int spacing = std::clamp(cssBorders(style, env_.phone.store())[0].width, 0, kMaxSpacing);
    XWidths widths = xColumnNeeds(measured, grid.columnCount, spacing, 1 << 20).total(spacing);
    if (grid.caption != nullptr) {
        const XWidths caption = measureBlock(
            grid.caption, styleOf(grid.caption, context.style, context.font), context, depth + 1);
        widths.minimum = std::max(widths.minimum, caption.minimum);
        widths.preferred = std::max(widths.preferred, caption.minimum);
    }
    const int insets = horizontalInsets(style);
    const int wanted = cssWidth(style, 0);
    widths.preferred = std::max(widths.preferred, wanted);
    return {widths.minimum + insets, std::max(widths.minimum, widths.preferred) + insets};
}
