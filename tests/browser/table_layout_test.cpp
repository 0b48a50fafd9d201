// WML tables on the card: the grid, the column widths, alignment, cut and wrapped cells, the
// narrow mode, focusable rows, the text form in step with the screen, and hostile tables.
#include "browser/row_texts.h"
#include "browser_fixture.h"
#include "config/font_record.h"
#include "markup/tree_access.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Wraps the rows in a table with the given attributes, inside one paragraph of a one-card deck.
QByteArray tableDeck(const QByteArray& attributes, const QByteArray& rows) {
    return oneCardDeck("<p><table " + attributes + ">" + rows + "</table></p>");
}

// A fixture with a known table look: border 1, margins 2, no title unless the table has one.
struct TableFixture : BrowserFixture {
    // Pins every table setting these tests read, so widths and positions depend only on the mode
    // and the deck; the device is 1 unless given.
    explicit TableFixture(const char* mode, int device = 1) : BrowserFixture(device) {
        set("table.mode", mode);
        set("table.maxwidth", "172");
        set("table.minwidth", "0");
        set("table.column.minwidth", "0");
        set("table.column.maxwidth", "0");
        set("table.border.line", "1");
        set("table.cell.margin.left", "2");
        set("table.cell.margin.right", "2");
        set("table.cell.margin.top", "0");
        set("table.cell.margin.bottom", "0");
        set("table.align", "0");
    }
    const WmlTable& table() const {
        // Every test here builds exactly one table; the map is keyed by node, so its first entry
        // is that table.
        EXPECT_EQ(browser->cardState().tables.size(), 1u);
        return browser->cardState().tables.begin()->second;
    }
    // The rows that show something, by their traces.
    QStringList shownRows() const {
        // rowTexts gives one trace per row, separated by newlines; rows that trace nothing are
        // dropped.
        QStringList rows = rowTexts().split('\n');
        rows.removeAll(QString());
        return rows;
    }
};

struct TextRun {
    QString text;
    int x = 0;
    int width = 0;
};

std::vector<TextRun> textRuns(const CardLine& row) {
    std::vector<TextRun> runs;
    for (const RowDrawing& drawing : row.drawings()) {
        if (const auto* text = std::get_if<RowText>(&drawing.what)) {
            const QString part = text->texts->run(text->start, text->count).toString();
            // The drawn place of a run is its position plus its move; its width is measured with
            // its own font.
            runs.push_back(TextRun{part, drawing.at.x() + drawing.moved.x(),
                                   text->font->textWidth(part, int(part.size()))});
        }
    }
    return runs;
}

// Walks the siblings and, depth first, their children, so cells of nested tables are collected
// too.
void collectCells(const xmlNode* node, std::vector<const xmlNode*>* out) {
    for (; node != nullptr; node = node->next) {
        if (isElement(node, "td")) {
            out->push_back(node);
        }
        collectCells(node->children, out);
    }
}

// Answers the first child of the card with that id, so the caller can walk the card's content;
// nullptr when no card matches.
const xmlNode* findCard(xmlDoc* deck, const char* id) {
    for (const xmlNode* card = xmlDocGetRootElement(deck)->children; card != nullptr;
         card = card->next) {
        if (isElement(card, "card") && getAttribute(card, "id") == QLatin1String(id)) {
            return card->children;
        }
    }
    return nullptr;
}

QString withoutSpaces(QString text) {
    // Spacing differs between the screen traces and the text form, so comparisons drop all white
    // space.
    return text.remove(QRegularExpression("\\s"));
}

TEST(WmlTables, ColumnsAndWidthsFollowTheAttributesTheModeAndTheLimits) {
    const QByteArray shortRows = "<tr><td>a</td><td>bbbbbbbb</td></tr><tr><td>c</td></tr>";
    const QByteArray longRows =
        "<tr><td>aaaa aaaa aaaa aaaa aaaa</td><td>bbbb bbbb bbbb bbbb bbbb</td></tr>";
    // Each case names the mode, the columns attribute and whether the columns should come out
    // equal; every case also checks the total width against the grid sum.
    const struct {
        const char* mode;
        QByteArray attributes;
        QByteArray rows;
        int columns;
        bool equalWidths;
    } cases[] = {
        // Without columns the widest row counts; mode 0 makes the columns equal.
        {"0", "", shortRows + "<tr><td>x</td><td>y</td><td>z</td></tr>", 3, true},
        // Preferred widths inside the limit: each column its own.
        {"1", "columns=\"2\"", shortRows, 2, false},
        // Preferred widths past table.maxwidth: equal columns again.
        {"1", "columns=\"2\"", longRows, 2, true},
        // Mode 0x10 counts the rows whatever columns says.
        {"16", "columns=\"1\"", shortRows, 2, true},
        // Not a number: the rows count.
        {"0", "columns=\"many\"", shortRows, 2, true},
    };
    for (const auto& c : cases) {
        TableFixture f(c.mode);
        ASSERT_TRUE(f.show(tableDeck(c.attributes, c.rows)));
        const WmlTable& table = f.table();
        ASSERT_EQ(table.columns, c.columns) << c.attributes.constData();
        const auto& widths = table.columnWidths;
        // Equal widths mark mode 0 or preferred widths past the limit; unequal ones mark preferred
        // widths that fit.
        EXPECT_EQ(std::all_of(widths.begin(), widths.end(), [&](int w) { return w == widths[0]; }),
                  c.equalWidths)
            << c.mode << " " << c.attributes.constData();
        EXPECT_LE(table.width, 172);
        // The grid: border, then margins, column and border for each column.
        int sum = 1;
        for (int w : widths) {
            sum += 2 + w + 2 + 1;
        }
        EXPECT_EQ(table.width, sum);
    }
}

TEST(WmlTables, EachRowIsOneCardRowBetweenBorderRowsAndMissingCellsStayEmpty) {
    TableFixture f("0");
    f.set("table.title.type", "string");
    ASSERT_TRUE(f.show(tableDeck("title=\"Times\" columns=\"2\"",
                                 "<tr><td>a</td><td>b</td></tr><tr><td>c</td></tr>")));
    // The title comes first as a string row, then one row per table row; the missing second cell
    // of the second row adds no text.
    EXPECT_EQ(f.shownRows(), QStringList({"[title Times]", "ab", "c"})) << qPrintable(f.dump());
    const CardView& view = f.browser->cardView();
    const int width = f.table().width;
    std::vector<int> tableRows;
    for (int i = 0; i < view.rowCount(); ++i) {
        const QString trace = view.row(i).trace();
        if (trace == "ab" || trace == "c") {
            tableRows.push_back(i);
        }
    }
    ASSERT_EQ(tableRows.size(), 2u);
    for (int row : tableRows) {
        // The grid is whole also where a cell is missing, with a border row above and below.
        EXPECT_EQ(view.row(row).usedWidth, width);
        // Border rows are one pixel high because the table border line is 1.
        EXPECT_EQ(view.row(row - 1).height, 1);
        EXPECT_EQ(view.row(row + 1).height, 1);
        EXPECT_EQ(view.row(row + 1).usedWidth, width);
    }
    // The text form shows the same cells in the same columns.
    const QStringList lines = f.browser->cardAsText().split("\r\n");
    // In the text form the second column starts 40 characters after the start of the first.
    EXPECT_TRUE(lines.contains("a" + QString(39, ' ') + "b")) << qPrintable(lines.join('|'));
    EXPECT_TRUE(lines.contains("c")) << qPrintable(lines.join('|'));
}

TEST(WmlTables, AlignLettersPlaceEachColumnsText) {
    // Both spellings of the letters must align alike: L left, C centre, R right.
    for (const char* letters : {"LCR", "lcr"}) {
        TableFixture f("0");
        ASSERT_TRUE(f.show(tableDeck(QByteArray("columns=\"3\" align=\"") + letters + "\"",
                                     "<tr><td>ab</td><td>cd</td><td>ef</td></tr>")));
        const WmlTable& table = f.table();
        const int w = table.columnWidths[0];
        const CardView& view = f.browser->cardView();
        std::vector<TextRun> runs;
        for (int i = 0; i < view.rowCount() && runs.empty(); ++i) {
            runs = textRuns(view.row(i));
        }
        ASSERT_EQ(runs.size(), 3u);
        // Every column here has width w: the left border 1, then w + 5 per column for margins 2 +
        // 2 and border 1, then the left margin 2. With w = 50 the starts are 3, 58 and 113.
        const auto start = [w](int column) { return 1 + column * (w + 5) + 2; };
        EXPECT_EQ(runs[0].x, start(0)) << letters;
        const int leftGap = runs[1].x - start(1);
        const int rightGap = start(1) + w - (runs[1].x + runs[1].width);
        EXPECT_GT(leftGap, 0) << letters;
        // Centred text has gaps on either side that differ by at most 3 pixels.
        EXPECT_LE(std::abs(leftGap - rightGap), 3) << letters;
        // Right-aligned text ends one pixel inside the column's right edge.
        EXPECT_EQ(runs[2].x + runs[2].width, start(2) + w - 1) << letters;
    }
}

TEST(WmlTables, ACellTooLongIsCutWithTheMoreMarkUnlessCellsWrap) {
    const QByteArray deck = tableDeck("columns=\"2\"",
                                      "<tr><td>one two three four five six seven eight nine ten "
                                      "eleven twelve</td><td>x</td></tr>");
    for (const char* mode : {"0", "2"}) {
        TableFixture f(mode);
        f.set("table.maxwidth", "120");
        f.set("table.cell.more", "more");
        ASSERT_TRUE(f.show(deck));
        const QString rows = f.rowTexts();
        // Mode 2 wraps the long cell so that its last word shows; mode 0 cuts it and draws the
        // more mark instead.
        const bool wraps = mode[0] == '2';
        EXPECT_EQ(rows.contains("[more]"), !wraps) << qPrintable(rows);
        EXPECT_EQ(rows.contains("twelve"), wraps) << qPrintable(rows);
        EXPECT_TRUE(rows.contains("one")) << qPrintable(rows);
    }
}

TEST(WmlTables, NarrowModeStacksTheCellsOfEachRowWithTheTrailerBetweenRows) {
    TableFixture f("12");  // focusable rows, narrow mode allowed
    f.set("table.maxwidth", "60");
    f.set("table.row.trailer", "table_row_trailer");
    ASSERT_TRUE(f.show(tableDeck("columns=\"3\"",
                                 "<tr><td>Harbour</td><td>Airport</td><td>Station</td></tr>"
                                 "<tr><td>North</td><td>South</td><td>East</td></tr>")));
    // With only 60 pixels for three columns, the table is expected in narrow mode.
    ASSERT_TRUE(f.table().narrow);
    const QStringList rows = f.shownRows();
    // Three cells, the trailer picture, three cells: seven rows, with no trailer after the last
    // row.
    ASSERT_EQ(rows.size(), 7) << qPrintable(f.dump());
    EXPECT_EQ(rows.mid(0, 3), QStringList({"Harbour", "Airport", "Station"}));
    EXPECT_TRUE(rows[3].startsWith("[img ")) << qPrintable(rows[3]);
    EXPECT_EQ(rows.mid(4), QStringList({"North", "South", "East"}));
    // Each row is one item over all of its cells.
    const auto& items = f.browser->cardState().items;
    ASSERT_EQ(items.size(), 2u);
    for (const CardItem& item : items) {
        EXPECT_EQ(item.kind, ItemKind::TableRow);
        const CardView& view = f.browser->cardView();
        QString covered;
        // An item covers its rows from firstLine to lastLine inclusive.
        for (int row = item.firstLine; row <= item.lastLine; ++row) {
            covered += view.row(row).trace();
        }
        EXPECT_TRUE(covered == "HarbourAirportStation" || covered == "NorthSouthEast")
            << qPrintable(covered);
    }
}

TEST(WmlTables, TheFocusedRowTakesTheSelectedLookAndTheFocusMovesByRows) {
    TableFixture f("4");
    // The plain background is 0xFFFFFF; the selected setting 255 is expected to draw as 0xFF0000
    // on the screen.
    f.set("table.font.bgcolor", "16777215");
    f.set("table.selected.font.bgcolor", "255");
    ASSERT_TRUE(f.show(tableDeck("columns=\"2\"",
                                 "<tr><td>a</td><td>b</td></tr>"
                                 "<tr><td>c</td><td>d</td></tr>")));
    const auto colourInRow = [&f](int item) {
        const CardView& view = f.browser->cardView();
        const CardItem& it = f.browser->cardState().items[size_t(item)];
        const QImage screen = f.browser->renderScreen();
        // Inside the second cell, right of its text.
        const int x = view.viewRect().left() + f.table().width - 4;
        const int y = view.viewRect().top() + view.row(it.firstLine).top + 1;
        // The alpha byte is masked off before comparing.
        return screen.pixel(x, y) & 0xFFFFFF;
    };
    const QRgb red = 0xFF0000;
    const QRgb white = 0xFFFFFF;
    // The first row takes the focus when the card shows.
    ASSERT_EQ(f.browser->cardState().focusedItem, 0);
    EXPECT_EQ(colourInRow(0), red);
    EXPECT_EQ(colourInRow(1), white);
    f.browser->focusNext();
    EXPECT_EQ(colourInRow(0), white);
    EXPECT_EQ(colourInRow(1), red);
    EXPECT_TRUE(f.dump().contains("item 1 kind=4")) << qPrintable(f.dump());
}

TEST(WmlTables, LinksInCellsAreItemsOnlyWhenRowsDoNotTakeTheFocus) {
    const QByteArray deck = tableDeck("columns=\"2\"",
                                      "<tr><td><a href=\"#x\">X</a></td><td><a href=\"#y\">Y</a>"
                                      "</td></tr>");
    const struct {
        const char* mode;
        std::vector<ItemKind> kinds;
    } cases[] = {{"0", {ItemKind::Link, ItemKind::Link}}, {"4", {ItemKind::TableRow}}};
    // With mode 0 each link is an item; with mode 4 the row is the only item and its links are not
    // items.
    for (const auto& c : cases) {
        TableFixture f(c.mode);
        ASSERT_TRUE(f.show(deck));
        std::vector<ItemKind> kinds;
        for (const CardItem& item : f.browser->cardState().items) {
            kinds.push_back(item.kind);
        }
        EXPECT_EQ(kinds, c.kinds) << c.mode;
    }
    // A focused row follows its last link.
    TableFixture f("4");
    ASSERT_TRUE(f.show(deck));
    // The focused row's pending task is its last link, #y.
    EXPECT_TRUE(f.browser->cardState().pendingTask.href == "#y");
}

TEST(WmlTables, FocusMovesThroughLinksInCellsRedrawTheirRowsInPlace) {
    for (const char* mode : {"2", "6"}) {
        TableFixture f(mode);
        ASSERT_TRUE(f.show(
            oneCardDeck("<p>top <a href=\"#t\">T</a><table columns=\"2\">"
                        "<tr><td><a href=\"#a\">Alpha</a></td><td><a href=\"#b\">Beta</a></td></tr>"
                        "<tr><td><a href=\"#c\">Gamma</a></td><td>plain</td></tr></table>"
                        "<a href=\"#e\">End</a></p>")));
        const QString rows = f.rowTexts();
        const int items = int(f.browser->cardState().items.size());
        // Steps through every item after the first; each step must leave all traces unchanged, so
        // the focus is redrawn without changing any row's content.
        for (int step = 1; step < items; ++step) {
            f.browser->focusNext();
            EXPECT_EQ(f.rowTexts(), rows) << mode << " step " << step;
            const auto& state = f.browser->cardState();
            ASSERT_EQ(state.focusedItem, step);
            for (int i = 0; i < items; ++i) {
                // Exactly one item, the focused one, is drawn focused at each step.
                EXPECT_EQ(state.items[size_t(i)].drawnFocused, i == step)
                    << mode << " step " << step << " item " << i;
            }
        }
        // After the last step the focus is on End.
        EXPECT_EQ(f.browser->cardState().pendingTask.href, "#e") << mode;
    }
}

TEST(WmlTables, TheTextFormAndTheScreenShowTheSameCellsOnEveryDevice) {
    QFile file(QStringLiteral(ZEMBRA_TEST_DIR "/../../examples/wml/tables.wml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray deck = file.readAll();
    for (int device = 0; device < 3; ++device) {
        BrowserFixture f(device);
        for (const char* card : {"timetable", "menu", "wide"}) {
            // One fixture serves all three cards of the examples deck for each device.
            ASSERT_TRUE(f.show(deck, card));
            const QString screen = withoutSpaces(f.rowTexts());
            const QString text = withoutSpaces(f.browser->cardAsText());
            std::vector<const xmlNode*> cells;
            collectCells(findCard(f.deck.get(), card), &cells);
            ASSERT_FALSE(cells.empty()) << card;
            for (const xmlNode* cell : cells) {
                const QString content = withoutSpaces(textContent(cell));
                // Every cell's text appears somewhere on the screen.
                EXPECT_TRUE(screen.contains(content)) << device << card << qPrintable(content);
                // A cell longer than its text column continues on the next lines, between
                // the other cells' lines: only the ones on one line are found whole.
                const int columns = tableColumnCount(cell->parent->parent, false);
                // Only cells that fit on one line of the 80-character text form, split evenly
                // between the columns, are expected whole: with 2 columns, shorter than 39
                // characters.
                if (textContent(cell).simplified().size() < 80 / columns - 1) {
                    EXPECT_TRUE(text.contains(content)) << device << card << qPrintable(content);
                }
            }
        }
    }
}

TEST(WmlTables, HostileTablesStayBounded) {
    QByteArray manyColumns;
    for (int i = 0; i < 10000; ++i) {
        manyColumns += "<td>c</td>";
    }
    QByteArray manyRows;
    for (int i = 0; i < 10000; ++i) {
        manyRows += "<tr><td>r</td><td>s</td></tr>";
    }
    QByteArray nested = "x";
    for (int i = 0; i < 100; ++i) {
        // Each pass wraps the previous table in a new one, so x ends up 100 tables deep.
        nested = "<table columns=\"1\"><tr><td>" + nested + "</td></tr></table>";
    }
    // A single word of 1 048 576 characters, with no place to break.
    const QByteArray word(1 << 20, 'w');
    const struct {
        const char* name;
        QByteArray deck;
    } cases[] = {
        {"10 000 columns", tableDeck("", "<tr>" + manyColumns + "</tr>")},
        {"10 000 rows", tableDeck("columns=\"2\"", manyRows)},
        {"nested", oneCardDeck("<p>" + nested + "</p>")},
        {"1 MB word", tableDeck("columns=\"2\"", "<tr><td>" + word + "</td><td>y</td></tr>")},
    };
    // Modes 3 and 15 each run every hostile deck with a fresh fixture.
    for (const char* mode : {"3", "15"}) {
        for (const auto& c : cases) {
            TableFixture f(mode);
            f.set("table.maxwidth", "0");
            QElapsedTimer timer;
            timer.start();
            // Each hostile deck must still show, give some text form and finish in under 20
            // seconds.
            ASSERT_TRUE(f.show(c.deck)) << c.name;
            EXPECT_FALSE(f.browser->cardAsText().isEmpty()) << c.name;
            EXPECT_LT(timer.elapsed(), 20000) << c.name;
            // Column counts stay within kMaxTableColumns whatever the markup asks for, and no row
            // is wider than kMaxRowWidth.
            for (const auto& [node, table] : f.browser->cardState().tables) {
                EXPECT_LE(table.columns, kMaxTableColumns) << c.name;
            }
            const CardView& view = f.browser->cardView();
            for (int i = 0; i < view.rowCount(); ++i) {
                ASSERT_LE(view.row(i).usedWidth, kMaxRowWidth) << c.name;
            }
            // A cell shows no table of its own, on the screen as in the text.
            if (c.name == std::string("nested")) {
                EXPECT_FALSE(f.rowTexts().contains('x'));
                EXPECT_FALSE(f.browser->cardAsText().contains('x'));
            }
        }
    }
}

// Past the cap on cells the rows are counted instead, on the screen and in the text.
TEST(WmlTables, RowsPastTheCapOnCellsAreCounted) {
    // One row of 8 empty cells; repeated kMaxTableCells / 8 + 7 times, the rows reach past the cap
    // on cells, and the last row is added after them.
    const QByteArray row = "<tr>" + QByteArray("<td/>").repeated(8) + "</tr>";
    TableFixture f("3", 2);
    ASSERT_TRUE(f.show(tableDeck("columns=\"8\"",
                                 row.repeated(kMaxTableCells / 8 + 7) + "<tr><td>last</td></tr>")));
    // The expected counting text for 8 columns at the cap.
    const QString left = tableRowsLeftOutText(8, kMaxTableCells);
    EXPECT_TRUE(f.rowTexts().simplified().contains(left)) << qPrintable(f.rowTexts().right(500));
    // The row after the cap is counted, never shown, both on the screen and in the text form.
    EXPECT_FALSE(f.rowTexts().contains("last"));
    EXPECT_TRUE(f.browser->cardAsText().simplified().contains(left));
    EXPECT_FALSE(f.browser->cardAsText().contains("last"));
}

}  // namespace
