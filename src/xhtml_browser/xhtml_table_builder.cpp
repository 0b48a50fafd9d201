// The table part of the box builder: the grid of a table element, its columns and its cells.
#include "browser/wml_table.h"
#include "config/phone_config.h"
#include "css/css_values.h"
#include "xhtml_browser/xhtml_box_builder.h"
#include "xhtml_browser/xhtml_inline_context.h"
#include "xhtml_browser/xhtml_table.h"
#include "xhtml_browser/xhtml_table_grid.h"

#include <algorithm>
#include <functional>

namespace {

// The grid lines take at most this many pixels.
constexpr int kMaxSpacing = 100;
// Columns sized from their content; otherwise all columns are equal.
constexpr int kTableContentWidths = 0x100;

// A cell block with nothing in it or around it: its record says all a block would.
bool isBare(const XBlock& block) {
    const auto noSides = [](const CssBoxSides& sides) {
        return sides.left == 0 && sides.top == 0 && sides.right == 0 && sides.bottom == 0;
    };
    return block.children.empty() && !block.marquee && block.backgroundAddress.isEmpty() &&
           noSides(block.margins) &&
           std::all_of(block.borders.begin(), block.borders.end(),
                       [](const CssBorderSide& side) { return side.width == 0; });
}

}  // namespace

// The styles from the table down to the row being read, as the full layout and a layout of
// one cell again both compute them: table, section, row. Rows are read in order, one at a time,
// and each cell's style when it is reached, so that a table of many cells holds no more than one
// row's styles at once.
struct XhtmlBoxBuilder::TableScopes {
    struct Scope {
        CssDeclarationBlock style;
        Inline context;
        int depth = 0;
    };
    const Inline* table = nullptr;
    int depth = 0;
    const xmlNode* sectionElement = nullptr;
    Scope section;
    Scope row;
};

std::function<bool(const xmlNode*)> XhtmlBoxBuilder::shownInTable() const {
    // display is not inherited: the element's own rules decide it without its parents' style.
    return [this](const xmlNode* element) {
        const CssDeclarationBlock style = env_.computedStyle(element, u"", nullptr);
        const CssDeclaration* display = style.find(CssProperty::Display);
        return display == nullptr || display->text.compare(u"none", Qt::CaseInsensitive) != 0;
    };
}

void XhtmlBoxBuilder::enterRow(TableScopes& scopes, const XTableGridRow& row) {
    const Inline* outer = scopes.table;
    int rowDepth = scopes.depth + 1;
    if (row.section != nullptr) {
        if (row.section != scopes.sectionElement) {
            scopes.sectionElement = row.section;
            scopes.section.style = styleOf(row.section, outer->style, outer->font);
            scopes.section.context = inlineContext(row.section, scopes.section.style, *outer);
        }
        outer = &scopes.section.context;
        ++rowDepth;
    }
    scopes.row.style = styleOf(row.element, outer->style, outer->font);
    scopes.row.context = inlineContext(row.element, scopes.row.style, *outer);
    scopes.row.depth = rowDepth;
}

void XhtmlBoxBuilder::walkTable(
    const XTableGrid& grid, const Inline& table, int depth,
    const std::function<void(std::size_t, const TableScopes&)>& row,
    const std::function<void(std::size_t, const TableScopes&, const CssDeclarationBlock&)>& cell) {
    TableScopes scopes;
    scopes.table = &table;
    scopes.depth = depth;
    std::size_t next = 0;
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        enterRow(scopes, grid.rows[r]);
        if (row) {
            row(r, scopes);
        }
        for (; next < grid.cells.size() && grid.cells[next].row == int(r); ++next) {
            const Inline& context = scopes.row.context;
            cell(next, scopes, styleOf(grid.cells[next].element, context.style, context.font));
        }
    }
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
    const int target = table->innerWidth();
    const int floor = registry_.settings.minimumWidth;

    std::vector<int> widths;
    if ((registry_.settings.tableMode & kTableContentWidths) != 0) {
        const std::vector<XColumnCell> measured = measureCells(grid, context, depth);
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
    table->cells.reserve(grid.cells.size());
    const auto readRow = [&](std::size_t r, const TableScopes& scopes) {
        XTableRow& row = table->rows[r];
        row.element = grid.rows[r].element;
        row.verticalAlign = cssVerticalAlign(scopes.row.style);
        row.background = cssBackgroundColour(scopes.row.style);
    };
    const auto addCell = [&](std::size_t i, const TableScopes& scopes,
                             const CssDeclarationBlock& cellStyle) {
        const XTableGridCell& from = grid.cells[i];
        XTableCell cell;
        cell.row = from.row;
        cell.column = from.column;
        cell.rowSpan = from.rowSpan;
        cell.columnSpan = from.columnSpan;
        cell.verticalAlign = hasCssVerticalAlign(cellStyle)
                                 ? cssVerticalAlign(cellStyle)
                                 : table->rows[std::size_t(from.row)].verticalAlign;
        std::unique_ptr<XBlock> block =
            makeBlock(from.element, table.get(), scopes.row.context, cellStyle,
                      table->cellWidth(cell), scopes.row.depth + 1);
        if (isBare(*block)) {
            cell.child = -1;
            cell.bare = {block->element, block->font,   block->display,   block->width,
                         block->height,  block->colour, block->background};
            registry_.blocks.erase(block->element);
        } else {
            cell.child = int(table->children.size());
            table->children.push_back(std::move(block));
        }
        if (table->cells.empty() || table->cells.back().row != cell.row) {
            table->rows[std::size_t(cell.row)].firstCell = int(table->cells.size());
        }
        table->cells.push_back(cell);
        table->rows[std::size_t(cell.row)].endCell = int(table->cells.size());
    };
    walkTable(grid, context, depth, readRow, addCell);
    if (grid.rowsLeftOut > 0) {
        table->notice = int(table->children.size());
        table->children.push_back(makeNotice(
            *table, context, style, tableRowsLeftOutText(grid.rowsLeftOut, kMaxXTableCells)));
    }
    table->stack();
    return table;
}

std::unique_ptr<XBlock> XhtmlBoxBuilder::makeNotice(XTable& table, const Inline& context,
                                                    const CssDeclarationBlock& style,
                                                    const QString& text) {
    auto block = std::make_unique<XBlock>();
    block->element = table.element;
    block->parent = &table;
    block->depth = table.depth + 1;
    const int across =
        table.columnX.empty() ? table.innerWidth() : table.gridWidth() - 2 * table.spacing;
    block->availableWidth = std::max(1, across);
    block->width = block->availableWidth;
    block->font = context.font;
    block->colour = table.colour;
    block->display = QStringLiteral("block");
    block->outerColour = table.background != -1 ? table.background : table.outerColour;
    Inline plain = context;
    plain.link = -1;
    Flow flow{*block, style};
    layoutText(flow, text, plain);
    closeLine(flow);
    block->stack();
    return block;
}

std::vector<XColumnCell> XhtmlBoxBuilder::measureCells(const XTableGrid& grid, const Inline& table,
                                                       int depth) {
    std::vector<XColumnCell> measured;
    measured.reserve(grid.cells.size());
    walkTable(grid, table, depth, nullptr,
              [&](std::size_t i, const TableScopes& scopes, const CssDeclarationBlock& style) {
                  const XTableGridCell& cell = grid.cells[i];
                  measured.push_back({cell.column, cell.columnSpan,
                                      measureBlock(cell.element, style, scopes.row.context,
                                                   scopes.row.depth + 1)});
              });
    return measured;
}

XWidths XhtmlBoxBuilder::measureTable(const xmlNode* element, const CssDeclarationBlock& style,
                                      const Inline& outer, int depth) {
    const Inline context = inlineContext(element, style, outer);
    const XTableGrid grid = buildXTableGrid(element, shownInTable());
    const std::vector<XColumnCell> measured = measureCells(grid, context, depth);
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
