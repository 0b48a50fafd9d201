// Tables: where cells go on the grid, how wide the columns get, and tables as the page and
// its links see them.
#include "xhtml_fixture.h"

#include "markup/libxml_types.h"
#include "markup/tree_access.h"
#include "xhtml_browser/xhtml_table_columns.h"
#include "xhtml_browser/xhtml_table_grid.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The grid of the first table of a body, one "column,row columnsxrows" per cell.
struct GridCase {
    const char* name;
    const char* rows;
    int columns;
    const char* cells;
};

const GridCase kGridCases[] = {
    {"colspan_then_three", "<tr><td colspan='2'>a</td></tr><tr><td/><td/><td/></tr>", 3,
     "0,0 2x1|0,1 1x1|1,1 1x1|2,1 1x1"},
    {"rowspan_pushes_next_row", "<tr><td rowspan='2'/><td/></tr><tr><td/><td/></tr>", 3,
     "0,0 1x2|1,0 1x1|1,1 1x1|2,1 1x1"},
    {"colspan_cut_by_cell_from_above",
     "<tr><td/><td rowspan='2'/></tr><tr><td colspan='3'/><td/></tr>", 3,
     "0,0 1x1|1,0 1x2|0,1 1x1|2,1 1x1"},
    {"rowspan_past_last_row_cut", "<tr><td rowspan='9'/></tr><tr><td/></tr>", 2, "0,0 1x2|1,1 1x1"},
    {"bad_spans_count_one", "<tr><td colspan='0'/><td rowspan='-3' colspan='x'/></tr>", 2,
     "0,0 1x1|1,0 1x1"},
    {"sections_in_document_order",
     "<tfoot><tr><td>f</td></tr></tfoot><tbody><tr><td/><td/></tr></tbody>"
     "<tr><td/></tr><caption>c</caption>",
     2, "0,0 1x1|0,1 1x1|1,1 1x1|0,2 1x1"},
    {"row_without_cells", "<tr></tr><tr><td/></tr>", 1, "0,1 1x1"},
    {"huge_colspan_capped", "<tr><td colspan='100000'/><td/></tr>", 1001, "0,0 1000x1|1000,0 1x1"},
};

class TableGrid : public testing::TestWithParam<GridCase> {};

TEST_P(TableGrid, PlacesCells) {
    const GridCase& c = GetParam();
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page(QByteArray("<table>") + c.rows + "</table>"));
    const XTableGrid grid =
        buildXTableGrid(xmlFirstElementChild(const_cast<xmlNode*>(fixture.body)));
    QStringList cells;
    for (const XTableGridCell& cell : grid.cells) {
        cells.append(QStringLiteral("%1,%2 %3x%4")
                         .arg(cell.column)
                         .arg(cell.row)
                         .arg(cell.columnSpan)
                         .arg(cell.rowSpan));
    }
    EXPECT_EQ(cells.join(u'|'), QString::fromLatin1(c.cells));
    EXPECT_EQ(grid.columnCount, c.columns);
}

INSTANTIATE_TEST_SUITE_P(Tables, TableGrid, testing::ValuesIn(kGridCases),
                         [](const testing::TestParamInfo<GridCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TableGrid, OnlyTheFirstCaptionCounts) {
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page(
        "<table><caption id='one'>a</caption><caption>b</caption><tr><td/></tr></table>"));
    const XTableGrid grid =
        buildXTableGrid(xmlFirstElementChild(const_cast<xmlNode*>(fixture.body)));
    ASSERT_NE(grid.caption, nullptr);
    EXPECT_EQ(getAttribute(grid.caption, "id"), "one");
}

struct ColumnCase {
    const char* name;
    std::vector<XColumnCell> cells;
    int columns;
    int spacing;
    int target;
    std::vector<int> widths;
};

const ColumnCase kColumnCases[] = {
    {"all_preferred_fit", {{0, 1, {10, 20}}, {1, 1, {10, 30}}}, 2, 1, 100, {20, 30}},
    {"shared_evenly_then_capped",
     {{0, 1, {10, 15}}, {1, 1, {10, 100}}, {2, 1, {10, 100}}},
     3,
     0,
     70,
     {15, 27, 27}},
    {"too_narrow_keeps_minimums", {{0, 1, {50, 60}}, {1, 1, {60, 90}}}, 2, 2, 80, {50, 60}},
    {"span_adds_what_it_needs", {{0, 1, {10, 10}}, {0, 2, {40, 40}}}, 2, 2, 100, {24, 14}},
    {"widest_cell_of_a_column", {{0, 1, {5, 30}}, {0, 1, {12, 12}}}, 1, 0, 20, {20}},
};

class TableColumns : public testing::TestWithParam<ColumnCase> {};

TEST_P(TableColumns, GrowFromLeastTowardsPreferred) {
    const ColumnCase& c = GetParam();
    const XColumnNeeds needs = xColumnNeeds(c.cells, c.columns, c.spacing, 1000);
    EXPECT_EQ(xContentColumnWidths(needs, c.spacing, c.target), c.widths);
}

INSTANTIATE_TEST_SUITE_P(Tables, TableColumns, testing::ValuesIn(kColumnCases),
                         [](const testing::TestParamInfo<ColumnCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TableColumns, EqualModeSharesTheWidth) {
    EXPECT_EQ(xEqualColumnWidths(3, 1, 100, 8), std::vector<int>({32, 32, 32}));
    EXPECT_EQ(xEqualColumnWidths(100, 1, 100, 8), std::vector<int>(100, 8));
    EXPECT_TRUE(xEqualColumnWidths(0, 1, 100, 8).empty());
}

// The column widths of the dump's table lines.
QStringList tableColumns(const QString& dump) {
    QStringList found;
    const QRegularExpression columns(QStringLiteral("^ *table .* columns=(\\S+)"),
                                     QRegularExpression::MultilineOption);
    for (auto match = columns.globalMatch(dump); match.hasNext();) {
        found.append(match.next().captured(1));
    }
    return found;
}

TEST(TableLayout, TheDevicesTableModeChoosesEqualOrContentColumns) {
    const QByteArray page = XhtmlFixture::page(
        "<table border='1'><tr><td>a</td><td>a longer text in this column</td></tr></table>");
    XhtmlFixture content;
    ASSERT_EQ(content.phone.store().getInt("xhtml.table.mode") & 0x100, 0x100);
    content.show(page);
    const QStringList widths = tableColumns(content.layout->dump());
    ASSERT_EQ(widths.size(), 1);
    const QStringList two = widths[0].split(u',');
    ASSERT_EQ(two.size(), 2);
    EXPECT_LT(two[0].toInt() * 3, two[1].toInt());

    XhtmlFixture equal;
    equal.phone.store().setInt("xhtml.table.mode", 0);
    equal.show(page);
    // 172 of the body's content less three lines of spacing, in two.
    EXPECT_EQ(tableColumns(equal.layout->dump()), QStringList({"84,84"}));
}

TEST(TableLayout, ALinkInACellIsFocusedWhereItStands) {
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page(
        "<table border='1'><tr><td>Cod</td><td><a href='cod.html'>buy</a></td></tr>"
        "<tr><td>Crab</td><td><a href='crab.html'>buy crab</a></td></tr></table><p>below</p>",
        "a:selected { color: #ff0000; font-size: xx-large }"));
    const auto& links = fixture.layout->links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_GT(links[0].box.left(), 20);  // in the second column
    EXPECT_LT(links[0].box.bottom(), links[1].box.top());
    const QString before = fixture.layout->dump();
    const int height = fixture.layout->pageSize().height();

    fixture.layout->setFocusedLink(0);
    const QString focused = fixture.layout->dump();
    EXPECT_TRUE(focused.contains("color=#ff0000")) << focused.toStdString();
    EXPECT_EQ(tableColumns(focused), tableColumns(before));
    // The taller focused row pushes the next row and the paragraph down.
    EXPECT_GT(fixture.layout->pageSize().height(), height);
    EXPECT_GT(fixture.layout->links()[1].box.top(), fixture.layout->links()[0].box.bottom());
    fixture.layout->setFocusedLink(-1);
    EXPECT_EQ(fixture.layout->dump(), before);
}

TEST(TableLayout, AWideTableMakesThePageScrollSideways) {
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page(
        "<table border='1'><tr><td>Wednesday</td><td>Wednesday</td><td>Wednesday</td>"
        "<td>Wednesday</td><td>Wednesday</td></tr></table>"));
    EXPECT_GT(fixture.layout->pageSize().width(), fixture.viewWidth());
    // The cells are painted where they stand, beyond the screen's width too.
    const QImage right = fixture.paint(QRect(fixture.layout->pageSize().width() - 80, 0, 80, 30));
    int inked = 0;
    for (int y = 0; y < right.height(); ++y) {
        for (int x = 0; x < right.width(); ++x) {
            const QRgb pixel = right.pixel(x, y);
            inked += pixel != qRgb(255, 255, 255) && pixel != QColor(Qt::magenta).rgb();
        }
    }
    EXPECT_GT(inked, 50);
}

// Hostile tables finish quickly with sizes a screen can scroll.
TEST(TableBounds, HostileTablesStayBounded) {
    XhtmlFixture fixture;
    QElapsedTimer timer;
    timer.start();

    QByteArray rows;
    for (int i = 0; i < 10000; ++i) {
        rows += "<tr><td>" + QByteArray::number(i) + "</td><td>x</td></tr>";
    }
    fixture.show(XhtmlFixture::page("<table border='1'>" + rows + "</table>"));
    EXPECT_LE(fixture.layout->pageSize().width(), fixture.viewWidth());
    EXPECT_GT(fixture.layout->pageSize().height(), 10000 * 10);
    EXPECT_FALSE(fixture.paint(QRect(0, 50000, 176, 200)).isNull());

    QByteArray cells;
    for (int i = 0; i < 10000; ++i) {
        cells += "<td>" + QByteArray::number(i) + "</td>";
    }
    fixture.show(XhtmlFixture::page("<table><tr>" + cells + "</tr></table>"));
    EXPECT_TRUE(fixture.layout->dump().contains("\"9999\""));

    fixture.show(
        XhtmlFixture::page("<table border='1'><tr><td colspan='100000' rowspan='100000'>x</td></tr>"
                           "<tr><td colspan='100000'>y</td></tr></table>"));
    EXPECT_LT(fixture.layout->pageSize().width(), 1000 * 1000);

    // Tables nested 1000 deep, built directly: the parser has its own depth limit.
    fixture.show(XhtmlFixture::page("<div>top</div>"));
    xmlNode* node = xmlFirstElementChild(const_cast<xmlNode*>(fixture.body));
    for (int i = 0; i < 1000; ++i) {
        node = xmlNewChild(node, nullptr, BAD_CAST "table", nullptr);
        node = xmlNewChild(node, nullptr, BAD_CAST "tr", nullptr);
        node = xmlNewChild(node, nullptr, BAD_CAST "td", i % 100 == 0 ? BAD_CAST "deep" : nullptr);
    }
    fixture.layout->layOut(fixture.body, 176);
    EXPECT_TRUE(fixture.layout->dump().contains("\"deep\""));
    EXPECT_LT(fixture.layout->pageSize().width(), 1000);
    EXPECT_FALSE(fixture.paint(QRect(0, 0, 176, 200)).isNull());

    EXPECT_LT(timer.elapsed(), 30000);
}

// Empty cells keep a record instead of a block: they still size their rows, paint their
// background and show in the dump. Past the cap on cells the rows are counted in a row below.
TEST(TableBounds, EmptyCellsAreBareAndRowsPastTheCapAreCounted) {
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page(
        "<table border='1'><tr><td style='background-color: #ff0000; padding-top: 30px'/>"
        "<td>x</td></tr></table>"));
    const QString dump = fixture.layout->dump();
    EXPECT_EQ(dump.count("cell td "), 2) << dump.toStdString();
    EXPECT_TRUE(dump.contains("background=#ff0000")) << dump.toStdString();
    EXPECT_GE(fixture.layout->pageSize().height(), 30);
    const QImage painted = fixture.paint(QRect(0, 0, 176, 60));
    int red = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            red += painted.pixel(x, y) == qRgb(255, 0, 0);
        }
    }
    EXPECT_GT(red, 100);

    // Rows of 1 000 cells: the cap falls after the row where the cells reach it; a cell spanning
    // past it is cut there.
    const int keptRows = kMaxXTableCells / 1000;
    const QByteArray row = "<tr>" + QByteArray("<td/>").repeated(1000) + "</tr>";
    const QByteArray spanning =
        "<tr><td rowspan='5'/>" + QByteArray("<td/>").repeated(999) + "</tr>";
    fixture.show(XhtmlFixture::page("<table>" + row.repeated(keptRows - 1) + spanning +
                                    row.repeated(3) + "</table>"));
    const xmlNode* table = findElement(fixture.body, "table", Search::Deep);
    ASSERT_NE(table, nullptr);
    const XTableGrid grid = buildXTableGrid(table);
    EXPECT_EQ(grid.rows.size(), std::size_t(keptRows));
    EXPECT_EQ(grid.rowsLeftOut, 3);
    EXPECT_EQ(grid.cells.size(), std::size_t(kMaxXTableCells));
    EXPECT_EQ(grid.cells[std::size_t(kMaxXTableCells - 1000)].rowSpan, 1);
    const QString capped = fixture.layout->dump();
    EXPECT_TRUE(capped.contains("notice table")) << capped.right(2000).toStdString();
    EXPECT_TRUE(capped.contains("\"Rows left out of this table: 3"))
        << capped.right(2000).toStdString();
}

}  // namespace
