#pragma once

#include "browser/card_line.h"
#include "browser/title_record.h"
#include "config/picture_or_text.h"
#include "config/style_values.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include <libxml/tree.h>

class FontRecord;
class PhoneConfig;
class WmlContext;

// Hostile decks are bounded here: columns past this count are not shown (on the screen nor in
// the text form), and a wrapping cell keeps at most this many rows.
inline constexpr int kMaxTableColumns = 256;
inline constexpr int kMaxCellRows = 64;
// A table shows its rows up to this many cells (columns times rows); a row in place of the rest
// says how many are left out, so that a deck of millions of cells opens in seconds.
inline constexpr int kMaxTableCells = 100000;

// The flags of "table.mode".
enum TableMode : int {
    kTablePreferredWidths = 0x1,
    kTableWrapCells = 0x2,
    kTableFocusableRows = 0x4,
    kTableNarrowAllowed = 0x8,
    kTableColumnsFromRows = 0x10,
};

// The look of tables on the device, read once per layout.
struct TableSettings {
    explicit TableSettings(const PhoneConfig& config);

    int mode = 0;
    int align = 0;
    int minWidth = 0;
    int maxWidth = 0;  // 0: no limit
    int columnMinWidth = 0;
    int columnMaxWidth = 0;  // 0: no limit
    int imgStandalone = 0;
    LineRecord border;
    RectRecord cellMargin;
    std::shared_ptr<const PictureOrText> more;
    std::shared_ptr<const PictureOrText> focusedMore;
    QImage rowTrailer;
    TitleRecord title;
    TitleRecord defaultTitle;
};

// One table element as the card shows it: its rows and the grid its cells are drawn in.
struct WmlTable {
    const xmlNode* node = nullptr;
    QString title;  // substituted
    bool titled = false;
    int columns = 0;
    std::vector<const xmlNode*> rows;
    std::vector<int> columnWidths;  // the content area of each column
    std::vector<int> columnAlign;   // kAlignLeft, kAlignCenter, kAlignRight or 0
    int width = 0;
    bool narrow = false;
    int rowsLeftOut = 0;  // past kMaxTableCells
};

// What the row in place of the rows past a cap on cells says; XHTML tables say it too.
QString tableRowsLeftOutText(int rows, int maxCells);
// The rows of a table with columns that are shown.
std::size_t shownTableRows(std::size_t rows, int columns);

// The td children of a table row.
std::vector<const xmlNode*> tableCells(const xmlNode* row);
// The tr children of a table.
std::vector<const xmlNode*> tableRows(const xmlNode* table);
// The columns shown: the columns attribute, or the cells of the widest row when it is absent,
// not a number, or fromRows; never more than kMaxTableColumns, 0 for a table without any.
int tableColumnCount(const xmlNode* table, bool fromRows);

// The width an image element takes in a cell (picture, margins and border), or -1 when it
// shows as text.
using ImageMeasure = std::function<int(const xmlNode*)>;

// The alignment the table's align letters give a column: kAlignLeft, kAlignCenter, kAlignRight
// or 0.
int columnAlignment(const xmlNode* table, int column);

// Measures every cell with the device's default font and fixes the grid.
WmlTable makeTable(const xmlNode* table, const TableSettings& settings, const WmlContext& context,
                   const FontRecord& font, const ImageMeasure& imageWidth);

// One link or picture of a row shown in the row window, where it takes the focus.
struct RowFocusable {
    const xmlNode* node = nullptr;
    int cell = 0;
    int top = 0;  // inside its cell
    QString onSelect;
    QString onClick;
    QString onUnselect;
};

// A table row laid out for the row window: its cells one under the other.
struct RowWindowContent {
    std::vector<std::vector<CardLine>> cells;
    std::vector<int> heights;
    std::vector<RowFocusable> focusables;
};
