#include "config/styled_lookup.h"
#include "config/config_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CandidateCase {
    QByteArray key;
    std::vector<QByteArray> candidates;
};

TEST(StyledLookupTest, CandidatesFallBackFromTheMostSpecificKey) {
    const CandidateCase cases[] = {
        {":input.window.frame.x", {"input.window.frame.x"}},
        {":widget/left.frame.x", {"widget.left.frame.x", "widget.frame.x"}},
        {":select:menu/selected:left_in",
         {"select.menu.selected.left_in", "menu.selected.left_in", "select.menu.left_in",
          "menu.left_in", "select.left_in", "left_in"}},
        {":menu/2:item/0.action",
         {"menu.2.item.0.action", "menu.item.0.action", "item.0.action", "menu.2.item.action",
          "menu.item.action", "item.action"}},
        {":widget:3:background",
         {"widget.3.background", "3.background", "widget.background", "background"}},
        {":input.window/default:title.type",
         {"input.default.window.title.type", "input.window.title.type", "title.type"}},
        {":x", {"x"}},
        {":text/selected:font.face", {"text.selected.font.face", "text.font.face", "font.face"}},
        // The default font record is read with the empty prefix.
        {":font.face", {"font.face"}},
        {"plain.key", {"plain.key"}},
    };
    for (const CandidateCase& c : cases) {
        EXPECT_EQ(styledCandidates(c.key), c.candidates) << c.key.toStdString();
    }
}

QByteArray groupsKey(int groups) {
    QByteArray key;
    for (int i = 0; i < groups; ++i) {
        key += ":g" + QByteArray::number(i);
    }
    return key;
}

TEST(StyledLookupTest, ThirtyThreeGroupsAndQualifiersGiveNothing) {
    ConfigStore store;
    store.setString("g32", "set");
    EXPECT_TRUE(styledCandidates(groupsKey(33)).empty());
    EXPECT_EQ(store.getStyledString(groupsKey(33)), QString());

    // 31 groups and one qualifier are 32 bits: still looked up (the full key comes first).
    QByteArray key = groupsKey(31) + "/q";
    QByteArray full = key;
    full.replace(':', '.').replace('/', '.').remove(0, 1);
    store.setString(full, "found");
    EXPECT_EQ(store.getStyledString(key), "found");
}

TEST(StyledLookupTest, TheMostSpecificSetValueWinsAndZeroHidesTheGeneric) {
    ConfigStore store;
    store.setString("item.bgcolor", "255");
    EXPECT_EQ(store.getStyledInt(":menu/2:item.bgcolor"), 255);
    EXPECT_EQ(store.getStyledString(QStringLiteral(":menu/2:item.bgcolor")), "255");

    store.setString("menu.item.bgcolor", "0");
    EXPECT_EQ(store.getStyledInt(":menu/2:item.bgcolor"), 0);
    EXPECT_EQ(store.getStyledString(":menu/2:item.bgcolor"), "0");

    store.setString("menu.2.item.bgcolor", "7");
    EXPECT_EQ(store.getStyledInt(":menu/2:item.bgcolor"), 7);
    EXPECT_EQ(store.getStyledInt(":menu/3:item.bgcolor"), 0);
    EXPECT_EQ(store.getStyledInt(":menu/3:nothing.bgcolor"), 0);
}

TEST(StyledLookupTest, RecordsReadTheirFieldsUnderThePrefix) {
    ConfigStore store;
    store.setString("frame.x", "1");
    store.setString("widget.frame.y", "2");
    store.setString("frame.width", "3");
    store.setString("frame.height", "-4");
    const PositionRecord position = store.readPosition(":widget/left:frame");
    EXPECT_EQ(position.x, 1);
    EXPECT_EQ(position.y, 2);
    EXPECT_EQ(position.width, 3);
    EXPECT_EQ(position.height, -4);

    store.setString("margin.left", "5");
    store.setString("margin.top", "6");
    store.setString("margin.right", "7");
    store.setString("margin.bottom", "8");
    const RectRecord margin = store.readRect(":a:margin");
    EXPECT_EQ(margin.left, 5);
    EXPECT_EQ(margin.top, 6);
    EXPECT_EQ(margin.right, 7);
    EXPECT_EQ(margin.bottom, 8);

    // Without its own bottom-right colour a line takes the outline colour.
    store.setString("border.line", "2");
    store.setString("border.color", "255");
    const LineRecord line = store.readLine(":a:border");
    EXPECT_EQ(line.line, 2);
    EXPECT_EQ(line.color, 255);
    EXPECT_EQ(line.bcolor, 255);
    store.setString("a.border.bcolor", "65280");
    EXPECT_EQ(store.readLine(":a:border").bcolor, 65280);

    // The plain readers never fall back.
    store.setString("card.frame.x", "10");
    store.setString("card.frame.height", "20");
    const PositionRecord card = store.readPositionPlain("card.frame");
    EXPECT_EQ(card.x, 10);
    EXPECT_EQ(card.y, 0);
    EXPECT_EQ(card.height, 20);
    EXPECT_EQ(store.readLinePlain("a.border").line, 0);
    EXPECT_EQ(store.readLinePlain("a.border").bcolor, 65280);
}

}  // namespace
