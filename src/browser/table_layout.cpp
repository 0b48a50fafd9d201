// The WML table walk of the card layout: a title row, a grid of borders and, for every tr,
// one card row built from its cells, each laid out in rows of its own first.
#include "browser/card_layout.h"

#include "browser/wml_context.h"
#include "config/config_store.h"
#include "config/phone_config.h"
#include "markup/tree_access.h"

#include <algorithm>

namespace {

const char* const kCellElements[] = {"b",      "i",  "u",   "big", "small", "em",
                                     "strong", "br", "img", "a",   "anchor"};

int rowsHeight(const std::vector<CardLine>& rows) {
    int height = 0;
    for (const CardLine& row : rows) {
        height += row.height;
    }
    return height;
}

}  // namespace

struct CardLayout::TableCell {
    std::vector<CardLine> rows;
    int height = 0;
    bool cut = false;
    // Moving pictures of the cell: the picture and its row in the cell.
    std::vector<std::pair<CardImage*, int>> images;
};

bool CardLayout::allowedInCell(const xmlNode* node) const {
    return std::any_of(std::begin(kCellElements), std::end(kCellElements),
                       [node](const char* name) { return isElement(node, name); });
}

QByteArray CardLayout::formattingScope() const {
    if (!inCell()) {
        return QByteArray();
    }
    return rowFocused_ ? QByteArray(":table/selected") : QByteArray(":table");
}

int CardLayout::measureImage(const xmlNode* element) {
    const QString address = env_.context.readWmlAttribute(element, "src", Substitution::Variables);
    CardImage* image = obtainImage(element, address);
    if (image == nullptr || image->state != CardImage::State::Shown) {
        return -1;
    }
    const ConfigStore& store = env_.phone.store();
    const LineRecord border = store.readLine(":table:img.border");
    const RectRecord margins = store.readRect(":table:img.margin");
    return image->decoded->picture.width() + 2 * std::max(0, border.line) + margins.left +
           margins.right;
}

const WmlTable& CardLayout::obtainTable(const xmlNode* element) {
    auto it = state_.tables.find(element);
    if (full() || it == state_.tables.end()) {
        WmlTable table = makeTable(element, *table_, env_.context, view_.defaultFont(),
                                   [this](const xmlNode* image) { return measureImage(image); });
        it = state_.tables.insert_or_assign(element, std::move(table)).first;
    }
    return it->second;
}

void CardLayout::layoutTable(const xmlNode* element) {
    if (inCell()) {
        return;
    }
    if (!table_) {
        table_.emplace(env_.phone);
    }
    const WmlTable& table = obtainTable(element);
    rowsFocusable_ = (table_->mode & kTableFocusableRows) != 0;
    lineBreak(BreakSpacing::None);
    if (drawing()) {
        view_.setHAlign(table_->align);
        TitleRecord title = table.titled ? table_->title : table_->defaultTitle;
        if (table.titled) {
            title.setTitleText(table.title);
        }
        title.setWidth(view_.viewWidth());
        track(view_.placeTitleRow(title));
    }
    if (table.columns > 0) {
        placeBorderRow(table.width);
        for (size_t index = 0; index < table.rows.size() && !finished_; ++index) {
            layoutTableRow(table, index);
        }
    }
    if (table.rowsLeftOut > 0 && drawing()) {
        view_.setFont(&view_.defaultFont());
        track(view_.addText(tableRowsLeftOutText(table.rowsLeftOut, kMaxTableCells), 0));
        lineBreak(BreakSpacing::None);
    }
    if (drawing()) {
        lineBreak(BreakSpacing::BetweenStrings);
        if (drawing()) {
            view_.setHAlign(paragraphAlign_);
        }
    }
}

void CardLayout::placeBorderRow(int width) {
    const LineRecord& border = table_->border;
    if (border.line <= 0 || !drawing()) {
        return;
    }
    track(view_.placeBlock(width, border.line, [&border, width](CardLine& line, QPoint at) {
        line.draw(RowFill{QRect(at, QSize(width, border.line)), border.color});
    }));
    lineBreak(BreakSpacing::None);
}

void CardLayout::seekInsideRow(const xmlNode* row) {
    const xmlNode* node = row->children;
    while (node != nullptr && state_.redrawMode == RedrawMode::Seeking) {
        const auto it = state_.itemByNode.find(node);
        if (it != state_.itemByNode.end() &&
            (it->second == state_.redrawFrom || it->second == state_.redrawTo)) {
            // Found again with its row's snapshot: the row is drawn anew from its start.
            findItem(node);
            rowItems_.clear();
            return;
        }
        if (node->children != nullptr && node->type == XML_ELEMENT_NODE) {
            node = node->children;
            continue;
        }
        while (node != nullptr && node->next == nullptr && node != row) {
            node = node->parent;
        }
        if (node == nullptr || node == row) {
            return;
        }
        node = node->next;
    }
}

void CardLayout::layoutTableRow(const WmlTable& table, size_t index) {
    const xmlNode* row = table.rows[index];
    const bool last = index + 1 == table.rows.size();
    int rowItem = -1;
    bool focused = false;
    if (rowsFocusable_) {
        rowItem = itemFor(ItemKind::TableRow, row);
        focused = rowItem >= 0 && decideDrawnFocused(rowItem);
    } else if (state_.redrawMode == RedrawMode::Seeking) {
        seekInsideRow(row);
    }
    if (!drawing()) {
        return;
    }
    rowItems_.clear();
    const std::vector<const xmlNode*> tds = tableCells(row);
    std::vector<TableCell> cells;
    cells.reserve(size_t(table.columns));
    CellLook look;
    look.focused = focused;
    look.fontPrefix = focused ? ":table/selected" : ":table";
    look.maxRows = (table_->mode & kTableWrapCells) != 0 ? kMaxCellRows : 1;
    look.keys = &settings_.table;
    for (int c = 0; c < table.columns; ++c) {
        const xmlNode* td = c < int(tds.size()) ? tds[size_t(c)] : nullptr;
        look.width = table.columnWidths[size_t(c)];
        look.align = table.columnAlign[size_t(c)];
        cells.push_back(layoutCell(td, look));
    }
    // The row's items end with its last cell, before any border below it.
    int lastRow = view_.currentRow();
    if (!table.narrow) {
        placeCells(table, cells, 0, cells.size(), focused);
        lastRow = std::max(0, view_.currentRow() - 1);
    } else {
        for (size_t c = 0; c < cells.size() && drawing(); ++c) {
            placeCells(table, cells, c, 1, focused);
            lastRow = std::max(0, view_.currentRow() - 1);
            placeBorderRow(table.width);
        }
    }
    if (full()) {
        for (int item : rowItems_) {
            state_.items[size_t(item)].lastLine = lastRow;
        }
        if (rowItem >= 0) {
            state_.items[size_t(rowItem)].lastLine = lastRow;
        }
    }
    rowItems_.clear();
    const bool trailer = table.narrow && !last && !table_->rowTrailer.isNull();
    if (trailer && drawing()) {
        track(view_.placeImage(table_->rowTrailer, table_->rowTrailer.size(), RectRecord{},
                               LineRecord{}, 0, nullptr));
        lineBreak(BreakSpacing::None);
    }
    if (!table.narrow || trailer) {
        placeBorderRow(table.width);
    }
}

CardLayout::TableCell CardLayout::layoutCell(const xmlNode* td, const CellLook& look) {
    const FontRecord* font = env_.styles.font(look.fontPrefix, &view_.defaultFont());
    CardView cell(view_, look.width, font->bgcolor(), look.maxRows);
    cell.setFont(font);
    cell.setHAlign(look.align);
    TableCell result;
    if (td != nullptr) {
        const bool lastWasItem = std::exchange(state_.lastWasItem, false);
        cell_ = &cell;
        keys_ = look.keys;
        rowFocused_ = look.focused;
        cellStopped_ = false;
        cellImages_.clear();
        const int flags =
            look.focused && rowsFocusable_ ? kParagraphFlags | kFocused : kParagraphFlags;
        layoutChildren(td->children, font, flags);
        result.cut = cellStopped_;
        result.images = std::move(cellImages_);
        cellImages_.clear();
        cell_ = nullptr;
        keys_ = &settings_.card;
        rowFocused_ = false;
        cellStopped_ = false;
        state_.lastWasItem = lastWasItem;
    }
    // The last row is aligned like the others; a full cell answers kStop here, which is fine.
    cell.lineBreak(BreakSpacing::None);
    result.rows = cell.takeRows();
    while (result.rows.size() > 1 && result.rows.back().isEmpty()) {
        result.rows.pop_back();
    }
    result.height = rowsHeight(result.rows);
    return result;
}

bool CardLayout::addRowFocusable(const xmlNode* node, const QByteArray& prefix) {
    const ItemActions& actions = env_.styles.actions(prefix);
    const int index = int(rowWindow_->focusables.size());
    // The top is the cell row for now; it becomes pixels once the cell is done.
    rowWindow_->focusables.push_back(RowFocusable{node, rowWindowCell_, view().currentRow(),
                                                  actions.onSelect, actions.onClick,
                                                  actions.onUnselect});
    return index == rowWindowFocused_;
}

RowWindowContent CardLayout::layoutRowForWindow(const xmlNode* row, int width, int focused) {
    RowWindowContent content;
    if (!table_) {
        table_.emplace(env_.phone);
    }
    rowWindow_ = &content;
    rowWindowFocused_ = focused;
    rowsFocusable_ = true;
    CellLook look;
    look.width = width;
    look.fontPrefix = ":table.row";
    look.maxRows = kMaxCellRows;
    look.keys = &settings_.rowWindow;
    const std::vector<const xmlNode*> tds = tableCells(row);
    for (size_t c = 0; c < tds.size() && c < size_t(kMaxTableColumns); ++c) {
        rowWindowCell_ = int(c);
        // Each cell keeps its column's alignment under the others.
        look.align = row->parent != nullptr ? columnAlignment(row->parent, int(c)) : 0;
        const size_t firstFocusable = content.focusables.size();
        TableCell cell = layoutCell(tds[c], look);
        for (size_t f = firstFocusable; f < content.focusables.size(); ++f) {
            RowFocusable& focusable = content.focusables[f];
            const int cellRow = std::min(focusable.top, int(cell.rows.size()));
            int top = 0;
            for (int r = 0; r < cellRow; ++r) {
                top += cell.rows[size_t(r)].height;
            }
            focusable.top = top;
        }
        content.heights.push_back(cell.height);
        content.cells.push_back(std::move(cell.rows));
    }
    rowWindow_ = nullptr;
    return content;
}

void CardLayout::placeCells(const WmlTable& table, std::vector<TableCell>& cells, size_t first,
                            size_t count, bool focused) {
    const TableSettings& settings = *table_;
    const int border = std::max(0, settings.border.line);
    const RectRecord& margin = settings.cellMargin;
    int contentHeight = 0;
    for (size_t c = first; c < first + count; ++c) {
        contentHeight = std::max(contentHeight, cells[c].height);
    }
    const int height = std::min(contentHeight + margin.top + margin.bottom, kMaxRowHeight);
    const int background =
        env_.styles.font(focused ? ":table/selected" : ":table", &view_.defaultFont())->bgcolor();
    const auto& more = focused ? settings.focusedMore : settings.more;
    std::vector<std::pair<CardImage*, QPoint>> moved;
    const auto draw = [&](CardLine& line, QPoint at) {
        line.draw(RowFill{QRect(at, QSize(table.width, height)), background});
        int x = at.x();
        for (size_t c = first; c < first + count; ++c) {
            const int columnWidth = table.narrow ? table.columnWidths[0] : table.columnWidths[c];
            const int cellWidth = margin.left + columnWidth + margin.right;
            line.draw(RowFill{QRect(x, at.y(), border, height), settings.border.color});
            x += border;
            const QRect area(x, at.y(), cellWidth, height);
            int y = at.y() + margin.top;
            for (const CardLine& row : cells[c].rows) {
                line.copyIn(row, QPoint(x + margin.left, y), area);
                y += row.height;
            }
            for (const auto& [image, cellRow] : cells[c].images) {
                int top = 0;
                for (int r = 0; r < cellRow; ++r) {
                    top += cells[c].rows[size_t(r)].height;
                }
                moved.emplace_back(image, QPoint(x + margin.left, at.y() + margin.top + top));
            }
            if (cells[c].cut && more->kind() != PictureOrText::Kind::None) {
                line.draw(
                    more,
                    QPoint(x + margin.left + columnWidth - more->width(), at.y() + margin.top),
                    area);
            }
            x += cellWidth;
        }
        line.draw(RowFill{QRect(x, at.y(), border, height), settings.border.color});
    };
    track(view_.placeBlock(table.width, height, draw));
    if (drawing()) {
        const CardLine& line = view_.current();
        for (const auto& [image, offset] : moved) {
            image->row = view_.currentRow();
            image->place.translate(offset);
            image->rowShiftX = line.shiftedX;
            image->rowShiftY = line.shiftedY;
        }
    }
    lineBreak(BreakSpacing::None);
}
