#include "browser/wml_table.h"

#include "browser/wml_context.h"
#include "config/config_store.h"
#include "config/font_record.h"
#include "config/phone_config.h"
#include "config/skin_paint.h"
#include "markup/tree_access.h"

#include <algorithm>

namespace {

struct CellSize {
    int minimum = 0;
    int preferred = 0;
};

// Measures a cell's content as it will wrap: the longest word is its minimum, the longest
// line between breaks its preferred width.
class CellMeasurer {
public:
    CellMeasurer(const WmlContext& context, const FontRecord& font, const ImageMeasure& imageWidth,
                 int imgStandalone)
        : context_(context),
          font_(font),
          imageWidth_(imageWidth),
          imgStandalone_(imgStandalone),
          margins_(font.margin().left + font.margin().right),
          space_(font.textWidth(QStringLiteral(" "), 1) - margins_) {}

    CellSize measure(const xmlNode* cell) {
        size_ = CellSize{std::max(space_, 0), 0};
        line_ = 0;
        children(cell);
        endLine();
        // The card's fitting rule wants the text strictly inside its width.
        return CellSize{clamp(size_.minimum + margins_ + 1), clamp(size_.preferred + margins_ + 1)};
    }

private:
    static int clamp(int width) { return std::clamp(width, 0, kMaxRowWidthForTables); }

    void children(const xmlNode* element) {
        for (const xmlNode* node = element->children; node != nullptr; node = node->next) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                text(context_.readWmlText(node, Substitution::Variables));
            } else if (isElement(node, "br")) {
                endLine();
            } else if (isElement(node, "img")) {
                image(node);
            } else if (isInlineFormatting(node) || isElement(node, "a") ||
                       isElement(node, "anchor")) {
                children(node);
            }
        }
    }

    void text(const QString& text) {
        for (const QString& word : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
            // A word with the space after it, so that the measured line fits when drawn.
            const int width = std::min(
                font_.textWidth(word, int(std::min<qsizetype>(word.size(), kMaxMeasuredWord))) -
                    margins_ + space_,
                kMaxRowWidthForTables);
            size_.minimum = std::max(size_.minimum, width);
            line_ = std::min(line_ + width, kMaxRowWidthForTables);
        }
    }

    void image(const xmlNode* node) {
        const int width = imageWidth_ ? imageWidth_(node) : -1;
        if (width < 0) {
            text(context_.readWmlAttribute(node, "alt", Substitution::Variables));
            return;
        }
        const bool standalone = imgStandalone_ == 2;
        if (standalone) {
            endLine();
        }
        size_.minimum = std::max(size_.minimum, width);
        line_ = std::min(line_ + width, kMaxRowWidthForTables);
        if (standalone) {
            endLine();
        }
    }

    void endLine() {
        size_.preferred = std::max(size_.preferred, line_);
        line_ = 0;
    }

    // No column is wider than a card row can be; a longer word is never measured whole.
    static constexpr int kMaxRowWidthForTables = 1 << 16;
    static constexpr qsizetype kMaxMeasuredWord = 1 << 14;

    const WmlContext& context_;
    const FontRecord& font_;
    const ImageMeasure& imageWidth_;
    int imgStandalone_;
    int margins_;
    int space_;
    CellSize size_;
    int line_ = 0;
};

int alignFromLetter(QChar letter) {
    switch (letter.toUpper().unicode()) {
        case 'L':
            return kAlignLeft;
        case 'C':
            return kAlignCenter;
        case 'R':
            return kAlignRight;
        default:
            return 0;
    }
}

}  // namespace

TableSettings::TableSettings(const PhoneConfig& config)
    : more(std::make_shared<PictureOrText>(config, ":table:cell:more")),
      focusedMore(std::make_shared<PictureOrText>(config, ":table:cell/selected:more")),
      title(config, ":table"),
      defaultTitle(config, ":table/default") {
    const ConfigStore& store = config.store();
    mode = store.getInt("table.mode");
    align = store.getInt("table.align");
    minWidth = store.getInt("table.minwidth");
    maxWidth = store.getInt("table.maxwidth");
    columnMinWidth = store.getInt("table.column.minwidth");
    columnMaxWidth = store.getInt("table.column.maxwidth");
    imgStandalone = store.getStyledInt(":table:img.standalone");
    border = store.readLinePlain("table.border");
    cellMargin = store.readRect(":table.cell:margin");
    if (const QImage* trailer = config.findImage(store.getString("table.row.trailer"))) {
        rowTrailer = *trailer;
    }
}

std::vector<const xmlNode*> tableCells(const xmlNode* row) {
    std::vector<const xmlNode*> cells;
    for (const xmlNode* node = row->children; node != nullptr; node = node->next) {
        if (isElement(node, "td")) {
            cells.push_back(node);
        }
    }
    return cells;
}

QString tableRowsLeftOutText(int rows, int maxCells) {
    return QStringLiteral("Rows left out of this table: %1 (a table shows at most %2 cells)")
        .arg(rows)
        .arg(maxCells);
}

std::size_t shownTableRows(std::size_t rows, int columns) {
    return std::min(rows, std::size_t(kMaxTableCells / std::max(1, columns)));
}

std::vector<const xmlNode*> tableRows(const xmlNode* table) {
    std::vector<const xmlNode*> rows;
    for (const xmlNode* node = table->children; node != nullptr; node = node->next) {
        if (isElement(node, "tr")) {
            rows.push_back(node);
        }
    }
    return rows;
}

int tableColumnCount(const xmlNode* table, bool fromRows) {
    int columns = fromRows ? 0 : ConfigStore::parseInt(getAttribute(table, "columns"));
    if (columns == 0) {
        for (const xmlNode* row : tableRows(table)) {
            columns = std::max(columns, int(tableCells(row).size()));
        }
    }
    return std::clamp(columns, 0, kMaxTableColumns);
}

WmlTable makeTable(const xmlNode* node, const TableSettings& settings, const WmlContext& context,
                   const FontRecord& font, const ImageMeasure& imageWidth) {
    WmlTable table;
    table.node = node;
    table.title = context.readWmlAttribute(node, "title", Substitution::Variables);
    table.titled = !table.title.isEmpty();
    table.rows = tableRows(node);
    table.columns = tableColumnCount(node, (settings.mode & kTableColumnsFromRows) != 0);
    const int columns = table.columns;
    if (columns == 0) {
        return table;
    }
    const std::size_t keptRows = shownTableRows(table.rows.size(), columns);
    table.rowsLeftOut = int(table.rows.size() - keptRows);
    table.rows.resize(keptRows);
    std::vector<CellSize> measured(static_cast<size_t>(columns));
    CellMeasurer measurer(context, font, imageWidth, settings.imgStandalone);
    for (const xmlNode* row : table.rows) {
        const std::vector<const xmlNode*> cells = tableCells(row);
        for (int c = 0; c < columns && c < int(cells.size()); ++c) {
            const CellSize size = measurer.measure(cells[size_t(c)]);
            measured[size_t(c)].minimum = std::max(measured[size_t(c)].minimum, size.minimum);
            measured[size_t(c)].preferred = std::max(measured[size_t(c)].preferred, size.preferred);
        }
    }
    const auto limited = [&settings](int width) {
        if (width < settings.columnMinWidth) {
            return settings.columnMinWidth;
        }
        return settings.columnMaxWidth > 0 ? std::min(width, settings.columnMaxWidth) : width;
    };
    const int borderWidth = std::max(0, settings.border.line);
    const int cellMargins = settings.cellMargin.left + settings.cellMargin.right;
    const long long fixed = borderWidth + (long long)columns * (cellMargins + borderWidth);
    long long minimum = fixed;
    long long preferred = fixed;
    std::vector<int> preferredWidths;
    for (const CellSize& size : measured) {
        minimum += limited(size.minimum);
        preferredWidths.push_back(limited(size.preferred));
        preferred += preferredWidths.back();
    }
    long long width = preferred;
    if (width < settings.minWidth) {
        width = settings.minWidth;
    } else if (settings.maxWidth > 0 && width > settings.maxWidth) {
        width = settings.maxWidth;
    }
    if ((settings.mode & kTablePreferredWidths) && width == preferred) {
        table.columnWidths = preferredWidths;
    } else {
        // Equal columns; never narrower than a pixel, whatever the limits say.
        const int each = int(std::max<long long>(1, (width - fixed) / columns));
        table.columnWidths.assign(size_t(columns), each);
        width = (long long)columns * each + fixed;
    }
    // A table whose narrowest form still overflows the limit stacks its cells; without a
    // limit there is nothing to overflow.
    if ((settings.mode & kTableNarrowAllowed) && settings.maxWidth > 0 &&
        minimum > settings.maxWidth) {
        table.narrow = true;
        width = settings.maxWidth;
        table.columnWidths.assign(size_t(columns),
                                  std::max(1, int(width) - 2 * borderWidth - cellMargins));
    }
    table.width = int(std::min<long long>(width, 1 << 16));
    for (int c = 0; c < columns; ++c) {
        table.columnAlign.push_back(columnAlignment(node, c));
    }
    return table;
}

int columnAlignment(const xmlNode* table, int column) {
    const QString letters = getAttribute(table, "align");
    return column < letters.size() ? alignFromLetter(letters[column]) : 0;
}
