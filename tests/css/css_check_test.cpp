#include "css/css_check.h"
#include "css/css_keywords.h"
#include "css_test_support.h"

#include <gtest/gtest.h>

namespace {

constexpr int kAll = CssFeatureMask::kAll;

struct DeclarationCase {
    const char* name;
    const char* declarations;
    int mask;
    const char* block;
    const char* diagnostics;
};

class CheckCases : public testing::TestWithParam<DeclarationCase> {};

TEST_P(CheckCases, StoresWhatThePropertyAccepts) {
    CssParser parser(QString::fromUtf8(GetParam().declarations));
    CssDeclarationBlock block;
    parser.parseDeclarations(block, CssFilter{CssFeatureMask(GetParam().mask), nullptr});
    EXPECT_EQ(dumpCssBlock(block), QString::fromUtf8(GetParam().block));
    EXPECT_EQ(dumpDiagnostics(parser.diagnostics()), QString::fromUtf8(GetParam().diagnostics));
}

INSTANTIATE_TEST_SUITE_P(
    Declarations, CheckCases,
    testing::Values(
        DeclarationCase{"FourSides", "margin: 1px 2px 3px 4px", kAll,
                        "margin-left: Number 1 '1px'\nmargin-top: Number 2 '2px'\n"
                        "margin-right: Number 3 '3px'\nmargin-bottom: Number 4 '4px'\n",
                        ""},
        DeclarationCase{"OneValueForAllSides", "padding: 5px", kAll,
                        "padding-left: Number 5 '5px'\npadding-top: Number 5 '5px'\n"
                        "padding-right: Number 5 '5px'\npadding-bottom: Number 5 '5px'\n",
                        ""},
        DeclarationCase{"FifthSide", "margin: 1px 2px 3px 4px 5px", kAll,
                        "margin-left: Number 1 '1px'\nmargin-top: Number 2 '2px'\n"
                        "margin-right: Number 3 '3px'\nmargin-bottom: Number 4 '4px'\n",
                        "W17@1:1"},
        DeclarationCase{"AutoMargin", "margin-left: auto; padding-left: auto", kAll,
                        "margin-left: Keyword 0 'auto'\n", "W14@1:20"},
        DeclarationCase{
            "Border", "border: 1px solid red", kAll,
            "border-left-width: Number 1 '1px'\nborder-top-width: Number 1 '1px'\n"
            "border-right-width: Number 1 '1px'\nborder-bottom-width: Number 1 '1px'\n"
            "border-left-style: Keyword 5 'solid'\nborder-top-style: Keyword 5 'solid'\n"
            "border-right-style: Keyword 5 'solid'\nborder-bottom-style: Keyword 5 'solid'\n"
            "border-left-color: Colour 0xff0000 'red'\nborder-top-color: Colour 0xff0000 'red'\n"
            "border-right-color: Colour 0xff0000 'red'\n"
            "border-bottom-color: Colour 0xff0000 'red'\n",
            ""},
        DeclarationCase{
            "BorderWithoutFullBorders", "border: 1px dotted red; border-top: 0 groove", kAll & ~0x8,
            "border-left-style: Keyword 5 'solid'\nborder-right-style: Keyword 5 'solid'\n"
            "border-bottom-style: Keyword 5 'solid'\n"
            "border-left-color: Colour 0xff0000 'red'\nborder-top-color: Colour 0xff0000 'red'\n"
            "border-right-color: Colour 0xff0000 'red'\n"
            "border-bottom-color: Colour 0xff0000 'red'\nborder-top-style: Keyword 5 'solid'\n",
            ""},
        DeclarationCase{
            "BorderSide", "border-top: thick dotted", kAll,
            "border-top-width: Keyword 3 'thick'\nborder-top-style: Keyword 3 'dotted'\n", ""},
        DeclarationCase{
            "Background", "background: url(a.gif) no-repeat #fff transparent", kAll,
            "background-image: Url 0 'a.gif'\nbackground-repeat: Keyword 4 'no-repeat'\n"
            "background-color: Colour 0xffffff '#fff'\n",
            ""},
        DeclarationCase{"BackgroundNone", "background-image: none; list-style: none", kAll,
                        "background-image: Keyword 0 ''\nlist-style-image: Keyword 0 ''\n", ""},
        DeclarationCase{"BackgroundPositionAxes",
                        "background-position: right 10%; background-position: bottom", kAll,
                        "background-position-x: Keyword 5 'right'\n"
                        "background-position-y: Keyword 3 'bottom'\n",
                        ""},
        DeclarationCase{"FontShorthand", "font: bold 12px Arial", kAll,
                        "font-weight: Keyword 2 'bold'\nfont-size: Number 12 '12px'\n"
                        "font-family: String 0 ',Arial'\n",
                        ""},
        DeclarationCase{"FontFamilyList", "font-family: Foo, Bar", kAll,
                        "font-family: String 0 'Foo,Bar'\n", ""},
        DeclarationCase{"NumericWeight", "font-weight: 700; font-style: oblique", kAll,
                        "font-weight: Keyword 11 '700'\nfont-style: Keyword 3 'oblique'\n", ""},
        DeclarationCase{"Transparent", "color: transparent; background-color: transparent", kAll,
                        "", "W14@1:1"},
        DeclarationCase{
            "Colours", "color: #abc; border-color: #AaBbCc; background-color: Navy", kAll,
            "color: Colour 0xaabbcc '#abc'\nborder-left-color: Colour 0xaabbcc '#AaBbCc'\n"
            "border-top-color: Colour 0xaabbcc '#AaBbCc'\n"
            "border-right-color: Colour 0xaabbcc '#AaBbCc'\n"
            "border-bottom-color: Colour 0xaabbcc '#AaBbCc'\n"
            "background-color: Colour 0x80 'Navy'\n",
            ""},
        DeclarationCase{"OutlineInvert", "outline: invert 2px", kAll,
                        "outline-color: Keyword 0 'invert'\noutline-width: Number 2 '2px'\n", ""},
        DeclarationCase{
            "KeywordTables", "text-align: middle; vertical-align: -3px; white-space: nowrap", kAll,
            "vertical-align: Number -3 '-3px'\nwhite-space: Keyword 3 'nowrap'\n", "W14@1:1"},
        DeclarationCase{"OtherPropertiesAsGiven", "POSITION: absolute; z-index: 3", kAll,
                        "position: Keyword 0 'absolute'\nz-index: Number 3 '3'\n", ""},
        DeclarationCase{"UnknownProperty", "colour: red", kAll, "", "W13@1:1"},
        DeclarationCase{"WhiteSpacePreDropped", "white-space: pre", kAll & ~0x2000, "", ""},
        DeclarationCase{"WhiteSpaceNowrapKept", "white-space: nowrap", kAll & ~0x2000,
                        "white-space: Keyword 3 'nowrap'\n", ""},
        DeclarationCase{"MaskDropsGroups",
                        "color: red; margin: 1px; font-size: 9px; text-decoration: underline; "
                        "width: 4px",
                        kAll & ~(0x1 | 0x400 | 0x20000),
                        "font-size: Number 9 '9px'\nwidth: Number 4 '4px'\n", ""}),
    [](const testing::TestParamInfo<DeclarationCase>& info) { return info.param.name; });

TEST(CssCheck, DimensionsBecomeWholePixels) {
    const std::pair<const char*, int> cases[] = {{"2in", 144},
                                                 {"1.5cm", 42},
                                                 {"10px", 10},
                                                 {"10pt", 10},
                                                 {"2em", 2},
                                                 {"1pc", 12},
                                                 {"10MM", 28},
                                                 {"-1.9px", -1},
                                                 {"50%", 0x100000 | 50},
                                                 {"7", 7},
                                                 {"99999999in", 1000000000}};
    for (const auto& [value, pixels] : cases) {
        CssParser parser(QStringLiteral("width: ") + QString::fromUtf8(value));
        CssDeclarationBlock block;
        parser.parseDeclarations(block);
        ASSERT_NE(block.find(CssProperty::Width), nullptr) << value;
        EXPECT_EQ(block.find(CssProperty::Width)->number, pixels) << value;
    }
}

TEST(CssCheck, PropertyTableQuirks) {
    EXPECT_EQ(cssPropertyByName(u"Position"), CssProperty::Position);
    EXPECT_EQ(cssPropertyName(CssProperty::PositionUnreachable), "position");
    EXPECT_EQ(cssPropertyByName(u"-wap-input-required"), CssProperty::WapInputRequired);
    EXPECT_EQ(cssPropertyByName(u""), CssProperty::None);
    EXPECT_EQ(cssPropertyByName(u"background-position-x"), CssProperty::None);
    EXPECT_EQ(cssKeywordIndex(CssKeywordTable::BackgroundPosition, u"top left"), 6);
    EXPECT_EQ(cssKeywordIndex(CssKeywordTable::ListType, u"UPPER-LATIN"), 14);
    EXPECT_EQ(cssKeywordIndex(CssKeywordTable::WhiteSpace, u""), 0);
    EXPECT_EQ(cssNamedColour(u"Fuchsia"), 0xFF00FF);
    EXPECT_FALSE(cssNamedColour(u"orange").has_value());
}

TEST(CssCheck, DroppedDeclarationsAreReportedWithTheirPlace) {
    std::vector<CssDroppedDeclaration> dropped;
    const ParsedSheet parsed =
        parseSheet(QStringLiteral("p {\n  white-space: pre;\n  color: rgb(1,2,3) }"),
                   CssFilter{CssFeatureMask(kAll & ~(0x2000 | 0x1)), &dropped});
    EXPECT_EQ(parsed.dump, "");
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(formatCssMessage(dropped[0], "a.css"),
              "Line 2, col 3: Not supported by the device: white-space: pre (a.css)");
    EXPECT_EQ(formatCssMessage(dropped[1], "a.css"),
              "Line 3, col 3: Not supported by the device: color: #010203 (a.css)");
}

}  // namespace
