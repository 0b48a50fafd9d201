#include "views/text_view_model.h"
#include "config/config_store.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TextViewModel> makeModel(bool wrap, int width = 80, int height = 160) {
    ConfigStore config;
    config.setInt("view.tab", 4);
    config.setInt("test.wrap", wrap ? 1 : 0);
    auto model = std::make_unique<TextViewModel>("test", 1, StoresLayout::No);
    model->loadLayout(config);
    model->setClientSize(width, height);
    return model;
}

TEST(TextViewModelTest, LinesDropCarriageReturnsAndExpandTabsToViewTab) {
    struct Case {
        QString text;
        QString stored;
    } cases[] = {
        {"a\tb", "a    b"}, {"\tx", "    x"}, {"abcdef\t", "abcdef    "}, {"a\r", "a"}, {"", ""}};
    auto model = makeModel(false);
    for (const Case& c : cases) {
        model->appendLine(c.text, 0);
        EXPECT_EQ(model->line(model->lineCount() - 1), c.stored) << c.text.toStdString();
    }
    EXPECT_EQ(model->longest(), 10);
}

TEST(TextViewModelTest, WrappedLineTakesRowsOfTheColumnWidth) {
    auto model = makeModel(true, 80, 160);  // 10 columns, 11 rows
    model->appendLine(QString(25, u'x'), 2);
    model->appendLine("", 0);
    model->appendLine("tail", 1);
    const std::vector<ViewRow>& rows = model->visibleRows();
    struct Expected {
        int line, firstColumn, length;
    } expected[] = {{0, 0, 10}, {0, 10, 10}, {0, 20, 5}, {1, 0, 0}, {2, 0, 4}, {-1, 0, 0}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(rows[i].line, expected[i].line) << i;
        EXPECT_EQ(rows[i].firstColumn, expected[i].firstColumn) << i;
        EXPECT_EQ(rows[i].text.size(), expected[i].length) << i;
    }
    EXPECT_EQ(model->verticalBar().maximum, 0);  // five rows fit
}

TEST(TextViewModelTest, RowMapGrownByAppendMatchesOneBuiltFromScratch) {
    auto grown = makeModel(true, 80, 48);  // 10 columns, 4 rows
    for (int i = 0; i < 40; ++i) {
        grown->appendLineKeepingSelection(QString(i % 23, u'a'), 0);
        grown->verticalBar();  // keeps the map built, so later appends extend it
    }
    grown->trimToLineCount(30);
    grown->setVerticalValue(17);

    auto rebuilt = makeModel(true, 80, 48);
    for (int i = 10; i < 40; ++i) {
        rebuilt->appendLine(QString(i % 23, u'a'), 0);
    }
    rebuilt->setVerticalValue(17);

    EXPECT_EQ(grown->verticalBar().maximum, rebuilt->verticalBar().maximum);
    EXPECT_EQ(grown->top(), rebuilt->top());
    // Lines of 10, 11, 12... characters take 1, 2, 2... rows: row 17 starts the tenth line.
    EXPECT_EQ(grown->top(), (TextPos{9, 0}));
}

TEST(TextViewModelTest, ScrollBarsFollowLinesRowsAndLongestLine) {
    auto model = makeModel(false, 80, 304);  // 11 columns, 20 rows
    for (int i = 0; i < 100; ++i) {
        model->appendLine(QString(i == 7 ? 50 : 5, u'z'), 0);
    }
    const ScrollBarState vertical = model->verticalBar();
    EXPECT_EQ(vertical.maximum, 81);
    EXPECT_EQ(vertical.page, 20);
    const ScrollBarState horizontal = model->horizontalBar();
    EXPECT_EQ(horizontal.maximum, 50 - 11 + 1);
    EXPECT_EQ(horizontal.page, 11);

    model->scrollRows(500);
    EXPECT_EQ(model->top().line, 81);  // stops with the last line on the last whole row
    model->scrollColumns(100);
    EXPECT_EQ(model->firstColumn(), 40);
    model->scrollColumns(-100);
    EXPECT_EQ(model->firstColumn(), 0);
}

TEST(TextViewModelTest, ScrollToMovesOnlyWhenTheTextIsOutOfView) {
    auto model = makeModel(false, 80, 160);  // 11 columns, 11 rows
    for (int i = 0; i < 100; ++i) {
        model->appendLine(QString(200, u'q'), 0);
    }
    model->scrollTo(5, 2, 3);
    EXPECT_EQ(model->top(), (TextPos{0, 0}));
    model->scrollTo(50, 100, 4);
    EXPECT_EQ(model->top().line, 49);
    EXPECT_EQ(model->firstColumn(), 100 - 11 / 5 - 1);

    auto wrapped = makeModel(true, 80, 160);  // 10 columns
    for (int i = 0; i < 20; ++i) {
        wrapped->appendLine(QString(35, u'q'), 0);  // four rows each
    }
    wrapped->scrollTo(10, 25, 3);  // row 40 + 2
    EXPECT_EQ(wrapped->verticalBar().value, 41);
    EXPECT_EQ(wrapped->top(), (TextPos{10, 10}));
}

TEST(TextViewModelTest, SelectionCopiesWithCrLfBetweenLines) {
    auto model = makeModel(false);
    model->appendLine("first line", 0);
    model->appendLine("second line", 0);
    model->appendLine("third line", 0);
    model->setSelection({2, 5}, {0, 6});
    EXPECT_EQ(model->selectedText(), "line\r\nsecond line\r\nthird");
    model->setSelection({1, 2}, {1, 6});
    EXPECT_EQ(model->selectedText(), "cond");
    model->selectAll();
    EXPECT_EQ(model->caret(), (TextPos{2, 10}));
    model->setTag(1, 4);
    EXPECT_EQ(model->selectedText(), "second line");
}

TEST(TextViewModelTest, FindRunsForwardWithoutWrappingAround) {
    auto model = makeModel(false);
    model->appendLine("xabc and ABC", 0);
    model->appendLine("nothing", 0);
    model->appendLine("abc", 0);
    struct Step {
        MatchCase matchCase;
        bool found;
        TextPos anchor;
    } steps[] = {{MatchCase::No, true, {0, 1}},
                 {MatchCase::Yes, true, {0, 9}},
                 {MatchCase::No, true, {2, 0}},
                 {MatchCase::No, false, {2, 0}}};
    for (const Step& step : steps) {
        EXPECT_EQ(model->findNext("ABC", step.matchCase), step.found);
        EXPECT_EQ(model->anchor(), step.anchor);
    }
    EXPECT_EQ(model->findPosition(), (TextPos{2, 3}));
}

TEST(TextViewModelTest, TrimmingMovesPositionsUpWithTheirLines) {
    auto model = makeModel(false);
    for (const char* text : {"one", "two", "three", "four"}) {
        model->appendLine(text, 0);
    }
    model->setSelection({3, 1}, {1, 2});
    model->trimToLineCount(2);
    EXPECT_EQ(model->anchor(), (TextPos{1, 1}));
    EXPECT_EQ(model->caret(), (TextPos{0, 0}));  // its line fell off
    EXPECT_EQ(model->line(0), "three");
    EXPECT_EQ(model->longest(), 5);
}

}  // namespace
