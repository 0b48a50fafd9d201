/*
 * Tests the CSS parser's checking of declarations: how shorthands expand into per-side and
 * per-part properties, which values each property keeps, how a feature mask filters declarations,
 * and how lengths, keywords, property names and named colours are looked up. Most cases parse a
 * declaration list into a CssDeclarationBlock and compare the dumpCssBlock and dumpDiagnostics
 * text with expected strings, so any change to stored values or their order shows up here. Each
 * diagnostic reads as a code, then @line:column; in "margin-left: auto; padding-left: auto" the
 * second declaration starts after 19 characters, so it is reported at 1:20.
 */
#include "css/css_check.h"
#include "css/css_keywords.h"
#include "css_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// Every feature bit is set; rows clear single bits from it to see which declarations a device
// without those bits loses.
constexpr int kAll = CssFeatureMask::kAll;

// One row of the parameterised table. The name becomes the test's name suffix, so it must stay a
// valid gtest identifier. The mask is passed as the CssFeatureMask. The block and diagnostics
// fields are the exact expected dumps, and either is empty when nothing is stored or reported.
struct DeclarationCase {
    const char* name;
    const char* declarations;
    int mask;
    const char* block;
    const char* diagnostics;
};

class CheckCases : public testing::TestWithParam<DeclarationCase> {};

// The filter gets no dropped-declaration list here, so masked-out declarations leave no record;
// only the stored block and the diagnostics are compared.
TEST_P(CheckCases, StoresWhatThePropertyAccepts) {
    CssParser parser(QString::fromUtf8(GetParam().declarations));
    CssDeclarationBlock block;
    parser.parseDeclarations(block, CssFilter{CssFeatureMask(GetParam().mask), nullptr});
    EXPECT_EQ(dumpCssBlock(block), QString::fromUtf8(GetParam().block));
    EXPECT_EQ(dumpDiagnostics(parser.diagnostics()), QString::fromUtf8(GetParam().diagnostics));
}

// A fifth margin value is reported at the declaration's start, yet the first four are still
// stored. A second colour after a background's first, such as transparent, is ignored without a
// diagnostic. In the Transparent row only the color declaration is reported, while
// background-color: transparent stores nothing and reports nothing. Clearing 0x2000 drops pre
// silently but keeps nowrap.
INSTANTIATE_TEST_SUITE_P(
    Declarations, CheckCases,
    testing::Values(
        DeclarationCase{"FifthSide", "margin: 1px 2px 3px 4px 5px", kAll,
                        "margin-top: Number 1 '1px'\nmargin-right: Number 2 '2px'\n"
                        "margin-bottom: Number 3 '3px'\nmargin-left: Number 4 '4px'\n",
                        "W17@1:1"},
        DeclarationCase{"AutoMargin", "margin-left: auto; padding-left: auto", kAll,
                        "margin-left: Keyword 0 'auto'\n", "W14@1:20"},
        DeclarationCase{
            "Border", "border: 1px solid red", kAll,
            "border-top-width: Number 1 '1px'\nborder-right-width: Number 1 '1px'\n"
            "border-bottom-width: Number 1 '1px'\nborder-left-width: Number 1 '1px'\n"
            "border-top-style: Keyword 5 'solid'\nborder-right-style: Keyword 5 'solid'\n"
            "border-bottom-style: Keyword 5 'solid'\nborder-left-style: Keyword 5 'solid'\n"
            "border-top-color: Colour 0xff0000 'red'\nborder-right-color: Colour 0xff0000 'red'\n"
            "border-bottom-color: Colour 0xff0000 'red'\n"
            "border-left-color: Colour 0xff0000 'red'\n",
            ""},
        DeclarationCase{
            "BorderWithoutFullBorders", "border: 1px dotted red; border-top: 0 groove", kAll & ~0x8,
            "border-right-style: Keyword 5 'solid'\nborder-bottom-style: Keyword 5 'solid'\n"
            "border-left-style: Keyword 5 'solid'\n"
            "border-top-color: Colour 0xff0000 'red'\nborder-right-color: Colour 0xff0000 'red'\n"
            "border-bottom-color: Colour 0xff0000 'red'\n"
            "border-left-color: Colour 0xff0000 'red'\nborder-top-style: Keyword 5 'solid'\n",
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
            "color: Colour 0xaabbcc '#abc'\nborder-top-color: Colour 0xaabbcc '#AaBbCc'\n"
            "border-right-color: Colour 0xaabbcc '#AaBbCc'\n"
            "border-bottom-color: Colour 0xaabbcc '#AaBbCc'\n"
            "border-left-color: Colour 0xaabbcc '#AaBbCc'\n"
            "background-color: Colour 0x80 'Navy'\n",
            ""},
        DeclarationCase{"Css21_4_3_6_OnlyThreeOrSixHexDigits",
                        "color: #12; background-color: #abcd; border-top-color: #ggg", kAll, "",
                        "W14@1:1 W14@1:13 W14@1:38"},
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

// One to four values of each four-side shorthand, as the sides top, right, bottom, left get them.
TEST(CssCheck, Css21_8_3_FourSideShorthands) {
    // Each shorthand has four distinct values and its side properties in top, right, bottom, left
    // order, so a side's stored text shows which value it took.
    struct Shorthand {
        const char* name;
        std::array<const char*, 4> values;
        std::array<CssProperty, 4> sides;
    };
    using P = CssProperty;
    const Shorthand shorthands[] = {
        {"margin",
         {"1px", "2px", "auto", "40px"},
         {P::MarginTop, P::MarginRight, P::MarginBottom, P::MarginLeft}},
        {"padding",
         {"0", "2px", "3px", "4px"},
         {P::PaddingTop, P::PaddingRight, P::PaddingBottom, P::PaddingLeft}},
        {"border-width",
         {"thin", "2px", "thick", "4px"},
         {P::BorderTopWidth, P::BorderRightWidth, P::BorderBottomWidth, P::BorderLeftWidth}},
        {"border-color",
         {"red", "#0f0", "blue", "lime"},
         {P::BorderTopColor, P::BorderRightColor, P::BorderBottomColor, P::BorderLeftColor}},
        {"border-style",
         {"solid", "dotted", "dashed", "double"},
         {P::BorderTopStyle, P::BorderRightStyle, P::BorderBottomStyle, P::BorderLeftStyle}},
    };
    // How many values are written, and which of them each side takes.
    const std::pair<int, std::array<int, 4>> counts[] = {
        {1, {0, 0, 0, 0}}, {2, {0, 1, 0, 1}}, {3, {0, 1, 2, 1}}, {4, {0, 1, 2, 3}}};
    // For each shorthand, the first count values are written and every side is checked. With three
    // values taken is {0, 1, 2, 1}, so "margin: 1px 2px auto" gives left the same 2px as right.
    for (const Shorthand& shorthand : shorthands) {
        for (const auto& [count, taken] : counts) {
            QString text = QString::fromUtf8(shorthand.name) + u':';
            for (int i = 0; i < count; ++i) {
                text += u' ' + QString::fromUtf8(shorthand.values[static_cast<std::size_t>(i)]);
            }
            CssParser parser(text);
            CssDeclarationBlock block;
            parser.parseDeclarations(block);
            EXPECT_EQ(dumpDiagnostics(parser.diagnostics()), "") << qPrintable(text);
            for (std::size_t side = 0; side < 4; ++side) {
                const CssDeclaration* found = block.find(shorthand.sides[side]);
                // ASSERT ends the test at the first missing side, because found is dereferenced
                // next.
                ASSERT_NE(found, nullptr) << qPrintable(text);
                EXPECT_EQ(found->text, QString::fromUtf8(
                                           shorthand.values[static_cast<std::size_t>(taken[side])]))
                    << qPrintable(text) << " side " << side;
            }
        }
    }
}

// Lengths keep their fraction; em and ex wait for the font, the others are rounded pixels.
TEST(CssCheck, Css21_4_3_2_LengthsKeepTheirUnitAndFraction) {
    // For each written width, pixels is the rounded number, exact the unrounded value, and inEms
    // whether the length waits for a font size.
    const struct {
        const char* value;
        int pixels;
        double exact;
        bool inEms;
    } cases[] = {{"2in", 144, 144, false},
                 {"1.5cm", 42, 42, false},
                 {"10px", 10, 10, false},
                 {"10pt", 10, 10, false},
                 {"2.5em", 0, 2.5, true},
                 {"3EX", 0, 1.5, true},
                 {"1pc", 12, 12, false},
                 {"10MM", 28, 28, false},
                 {"-1.9px", -2, -1.9, false},
                 {"2.5px", 3, 2.5, false},
                 {"50%", 0x100000 | 50, 50, false},
                 {"7", 7, 7, false},
                 {"99999999in", 1000000000, 7.2e9, false}};
    // The rows fix the scale at 72 pixels per inch, 28 per cm, 2.8 per mm, 12 per pc and 1 per pt,
    // so 1.5cm gives 42. Units ignore case, and an ex is stored as half an em (3EX gives 1.5).
    // Rounding goes to the nearest value, with 2.5px giving 3 and -1.9px giving -2. A percentage
    // keeps its value in the low bits of number with 0x100000 set. 99999999in keeps exact 7.2e9
    // while number stops at 1000000000.
    for (const auto& c : cases) {
        CssParser parser(QStringLiteral("width: ") + QString::fromUtf8(c.value));
        CssDeclarationBlock block;
        parser.parseDeclarations(block);
        const CssDeclaration* width = block.find(CssProperty::Width);
        ASSERT_NE(width, nullptr) << c.value;
        EXPECT_EQ(width->number, c.pixels) << c.value;
        // The tolerance is relative, one part in a million of the expected value, so 7.2e9 and 1.5
        // are held to the same precision.
        EXPECT_NEAR(width->exact, c.exact, std::abs(c.exact) * 1e-6) << c.value;
        EXPECT_EQ(width->inEms, c.inEms) << c.value;
    }
}

// Name lookup ignores case. PositionUnreachable prints as "position", yet looking up that name
// returns Position. An empty name gives None. background-position-x is stored by the
// background-position shorthand but cannot be named directly.
TEST(CssCheck, PropertyTableQuirks) {
    EXPECT_EQ(cssPropertyByName(u"Position"), CssProperty::Position);
    EXPECT_EQ(cssPropertyName(CssProperty::PositionUnreachable), "position");
    EXPECT_EQ(cssPropertyByName(u"-wap-input-required"), CssProperty::WapInputRequired);
    EXPECT_EQ(cssPropertyByName(u""), CssProperty::None);
    EXPECT_EQ(cssPropertyByName(u"background-position-x"), CssProperty::None);
    // Keyword lookup is per table and ignores case, and an empty keyword gives index 0 in the
    // white-space table.
    EXPECT_EQ(cssKeywordIndex(CssKeywordTable::BackgroundPosition, u"top left"), 6);
    EXPECT_EQ(cssKeywordIndex(CssKeywordTable::ListType, u"UPPER-LATIN"), 14);
    EXPECT_EQ(cssKeywordIndex(CssKeywordTable::WhiteSpace, u""), 0);
    // Named colour lookup ignores case and returns an empty optional for a name outside its table,
    // such as pink.
    EXPECT_EQ(cssNamedColour(u"Fuchsia"), 0xFF00FF);
    EXPECT_FALSE(cssNamedColour(u"pink").has_value());
}

// With 0x2000 and 0x1 cleared, the bits the table above shows dropping white-space: pre and color,
// neither declaration reaches the dump. Both go into dropped in source order with a line and a
// 1-based column, column 3 after the two-space indent. The message prints the value in stored
// form, so rgb(1,2,3) appears as #010203.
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
