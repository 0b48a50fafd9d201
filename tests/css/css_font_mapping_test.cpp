/*
 * Tests how a computed style becomes a device font and how reader functions turn a computed style
 * into pixels, flags and colours. The fixture fills a ConfigStore with a phone's font settings.
 * cssFontFields maps a declaration block, plus an optional parent font, onto a face, width,
 * height, style bits, colours and margins. The CssValues tests cover em resolution and the box,
 * text and background readers. Expected widths follow from a ratio in percent of the height, and
 * sizes are clamped to the configured ranges.
 */
#include "css/css_font_mapping.h"
#include "config/config_store.h"
#include "css/css_values.h"
#include "css_test_support.h"

#include <gtest/gtest.h>

namespace {

// Parses a declaration list with the default filter and discards any diagnostics.
CssDeclarationBlock declared(const char* text) {
    CssDeclarationBlock block;
    CssParser(QString::fromUtf8(text)).parseDeclarations(block);
    return block;
}

class FontMapping : public testing::Test {
protected:
    // Width is the height times a ratio in percent, either the default 50 or a face's own ratio
    // such as serif 40, and the sans-serif face has none. Relative sizes step by
    // css.font.increment, and results are clamped to 2..20 wide and 8..30 high.
    void SetUp() override {
        phone.setString("font.face", "Default Face");
        phone.setInt("font.width", 0);
        phone.setInt("font.height", 13);
        phone.setInt("css.font.ratio", 50);
        phone.setInt("css.font.increment", 2);
        phone.setInt("css.font.min_width", 2);
        phone.setInt("css.font.max_width", 20);
        phone.setInt("css.font.min_height", 8);
        phone.setInt("css.font.max_height", 30);
        phone.setInt("css.small.font.height", 11);
        phone.setInt("css.large.font.height", 16);
        phone.setInt("css.large.font.width", 7);
        phone.setInt("css.medium.font.height", 13);
        phone.setString("css.serif.font.face", "Serif Face");
        phone.setInt("css.serif.font.ratio", 40);
        phone.setString("css.monotype.font.face", "Mono Face");
        phone.setInt("css.monotype.font.ratio", 60);
        phone.setString("css.sans-serif.font.face", "Sans Face");
    }

    ConfigStore phone;
};

TEST_F(FontMapping, FamiliesAndSizesMapOntoTheDevicesFonts) {
    struct Case {
        const char* style;
        const char* face;
        int width;
        int height;
    };
    // Without a parent, smaller gives the small height 11 and width 5, half of 11 rounded down,
    // and 200% doubles the medium 13 to 26 with width 13. The int extremes clamp to 8 or 30
    // instead of wrapping. Courier with no size keeps height 13, and its width of 2 equals
    // css.font.min_width.
    const Case cases[] = {
        {"font: bold 12px Arial", "Sans Face", 6, 12},  // the generic ratio: none of its own
        {"font-family: Foo, Bar; font-size: 20px", "Default Face", 10, 20},
        {"font-family: Foo, times; font-size: 20px", "Serif Face", 8, 20},
        {"font-family: ' courier'; font-size: 20px", "Default Face", 10, 20},  // no trimming
        {"font-family: Courier", "Mono Face", 2, 13},  // no size: the device's own
        {"font-size: large", "Default Face", 7, 16},
        {"font-size: larger", "Default Face", 8, 16},  // no parent: the large height
        {"font-size: smaller", "Default Face", 5, 11},
        {"font-size: 200px", "Default Face", 20, 30},  // clamped
        {"font-size: 1px", "Default Face", 2, 8},
        // The extremes of an int: clamped without overflowing on the way.
        {"font-size: -2147483648px", "Default Face", 2, 8},
        {"font-size: 2147483647px", "Default Face", 20, 30},
        {"font-size: 100000000em", "Default Face", 20, 30},
        {"font-size: 200%", "Default Face", 13, 26},  // of the medium height without a parent
    };
    for (const Case& c : cases) {
        const FontFields fields = cssFontFields(declared(c.style), nullptr, phone);
        EXPECT_EQ(fields.face, c.face) << c.style;
        EXPECT_EQ(fields.charWidth, c.width) << c.style;
        EXPECT_EQ(fields.cellHeight, c.height) << c.style;
    }
}

TEST_F(FontMapping, RelativeSizesStepFromTheParent) {
    FontFields parentFields;
    parentFields.cellHeight = 20;
    parentFields.charWidth = 9;
    // Against this parent of height 20, smaller and larger step by the increment 2 to 18 and 22. A
    // percentage or em scales the parent height (50% gives 10, 1.25em gives 25), and an ex is half
    // of that (1ex gives 10). A style without font-size inherits both height and width.
    const FontRecord parent(parentFields);
    EXPECT_EQ(cssFontFields(declared("font-size: smaller"), &parent, phone).cellHeight, 18);
    EXPECT_EQ(cssFontFields(declared("font-size: larger"), &parent, phone).cellHeight, 22);
    EXPECT_EQ(cssFontFields(declared("font-size: 50%"), &parent, phone).cellHeight, 10);
    // An em in font-size is the parent's font size.
    EXPECT_EQ(cssFontFields(declared("font-size: 1.25em"), &parent, phone).cellHeight, 25);
    EXPECT_EQ(cssFontFields(declared("font-size: 1ex"), &parent, phone).cellHeight, 10);
    const FontFields inherited = cssFontFields(declared("color: red"), &parent, phone);
    EXPECT_EQ(inherited.cellHeight, 20);
    EXPECT_EQ(inherited.charWidth, 9);
}

TEST_F(FontMapping, StyleBitsColoursAndMargins) {
    struct Case {
        const char* style;
        int bits;
    };
    // Weight 600 counts as bold, while 400 and lighter do not; bolder sets bold with no parent;
    // oblique does not set the italic bit.
    const Case cases[] = {
        {"font-weight: bold", kFontBold},
        {"font-weight: 600", kFontBold},
        {"font-weight: 400", 0},
        {"font-weight: lighter", 0},
        {"font-style: italic", kFontItalic},
        {"font-style: oblique", 0},
        {"text-decoration: underline", kFontUnderline},
        {"font: italic bolder; text-decoration: underline",
         kFontBold | kFontItalic | kFontUnderline},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cssFontFields(declared(c.style), nullptr, phone).style, c.bits) << c.style;
    }
    const FontFields fields = cssFontFields(
        declared("color: #102030; background-color: blue; font-margin-left: 1px; "
                 "font-margin-top: 2px; font-margin-right: 3px; font-margin-bottom: 4px"),
        nullptr, phone);
    // Font colours keep red in the low byte, so #102030 becomes 0x302010 and blue becomes
    // 0xFF0000, unlike the 0xRRGGBB shown in declaration dumps.
    EXPECT_EQ(fields.color, 0x10 + 0x20 * 256 + 0x30 * 65536);
    EXPECT_EQ(fields.bgcolor, 0xFF * 65536);
    EXPECT_EQ(fields.margin.left, 1);
    EXPECT_EQ(fields.margin.top, 2);
    EXPECT_EQ(fields.margin.right, 3);
    EXPECT_EQ(fields.margin.bottom, 4);
    // A block without background-color gives bgcolor -1.
    EXPECT_EQ(cssFontFields(CssDeclarationBlock(), nullptr, phone).bgcolor, -1);
}

// Em lengths become pixels of the element's font size; font-size itself becomes that size.
TEST(CssValues, Css21_4_3_2_EmLengthsResolveAgainstTheFontSize) {
    CssDeclarationBlock style = declared(
        "margin-left: 2.5em; text-indent: 1.5ex; font-size: 2em; width: 10px; padding-top: -0.3em; "
        "border-top-width: 0.05em");
    // With a font size of 20 pixels, 2.5em gives 50, 1.5ex gives 15 because an ex is half an em,
    // -0.3em gives -6 and 0.05em gives 1. font-size: 2em becomes 20 itself, not 40, and px values
    // stay as written.
    cssResolveEmLengths(style, 20);
    EXPECT_EQ(dumpCssBlock(style),
              "margin-left: Number 50 '2.5em'\ntext-indent: Number 15 '1.5ex'\n"
              "font-size: Number 20 '2em'\nwidth: Number 10 '10px'\n"
              "padding-top: Number -6 '-0.3em'\nborder-top-width: Number 1 '0.05em'\n");
    EXPECT_EQ(cssMargins(style, QSize(0, 0)).left, 50);
    // Resolving clears inEms, so readers such as cssMargins take number as plain pixels.
    EXPECT_FALSE(style.find(CssProperty::MarginLeft)->inEms);
}

TEST(CssValues, ReadersOfAComputedStyle) {
    ConfigStore phone;
    phone.setInt("css.border.thin", 1);
    phone.setInt("css.border.thick", 5);
    phone.setInt("css.list.style", 3);
    const CssDeclarationBlock style = declared(
        "width: 50%; height: 20px; margin: 10% auto 4px 2px; padding: 1px; "
        "border-left: thick dotted red; border-top-width: thin; border-right-width: 3px; "
        "text-align: justify; vertical-align: middle; white-space: pre; text-indent: 25%; "
        "background-repeat: repeat-y; background-image: url(b.png); "
        "background-position: center 100%");
    EXPECT_EQ(cssWidth(style, 200), 100);
    EXPECT_EQ(cssHeight(style, 200), 20);
    // In a 200x50 box the 10% top margin gives 5, so it is taken from the second dimension; auto
    // sets autoRight instead of a width.
    const CssBoxSides margins = cssMargins(style, QSize(200, 50));
    EXPECT_EQ(margins.top, 5);
    EXPECT_TRUE(margins.autoRight);
    EXPECT_EQ(margins.bottom, 4);
    EXPECT_EQ(margins.left, 2);
    EXPECT_FALSE(margins.autoLeft);
    EXPECT_EQ(cssPaddings(style, QSize(200, 50)).bottom, 1);
    // The array runs left, top, right, bottom. Index 0 is the left border: thick reads
    // css.border.thick as 5, dotted is style 3, and red is 0xFF with red in the low byte. Index 3,
    // the bottom, has neither width nor style.
    const auto borders = cssBorders(style, phone);
    EXPECT_EQ(borders[0].width, 5);
    EXPECT_EQ(borders[0].style, 3);
    EXPECT_EQ(borders[0].colour, 0xFF);
    EXPECT_EQ(borders[1].width, 1);
    EXPECT_EQ(borders[2].width, 3);
    EXPECT_EQ(borders[3].width, 0);
    EXPECT_EQ(borders[3].style, 0);
    EXPECT_EQ(cssTextAlign(style), 4);
    EXPECT_TRUE(hasCssTextAlign(style));
    EXPECT_EQ(cssVerticalAlign(style), 32);
    EXPECT_EQ(cssWhiteSpace(style), 2);
    // A 25% indent of a 40-pixel width gives 10.
    EXPECT_EQ(cssTextIndent(style, 40), 10);
    EXPECT_EQ(cssBackgroundRepeat(style), kCssRepeatY);
    EXPECT_EQ(cssBackgroundImage(style), "b.png");
    // center places a 20-wide image in a 100-wide box at (100 - 20) / 2 = 40, and 100% of 60 - 10
    // gives 50.
    EXPECT_EQ(cssBackgroundPosition(style, QSize(100, 60), QSize(20, 10)), QPoint(40, 50));
    // The style has no list-style, so the device's css.list.style of 3 is returned; "list-style:
    // square" gives 4.
    EXPECT_EQ(cssListStyleType(style, phone), 3);

    // An empty block shows the defaults: colour 0, background -1, text-align 1, vertical-align 48,
    // and repeat in both directions.
    const CssDeclarationBlock none;
    EXPECT_EQ(cssColour(none), 0);
    EXPECT_EQ(cssBackgroundColour(none), -1);
    EXPECT_EQ(cssTextAlign(none), 1);
    EXPECT_FALSE(hasCssTextAlign(none));
    EXPECT_EQ(cssVerticalAlign(none), 48);
    EXPECT_EQ(cssBackgroundRepeat(none), kCssRepeatX | kCssRepeatY);
    EXPECT_EQ(cssListStyleType(declared("list-style: square"), phone), 4);
}

}  // namespace
