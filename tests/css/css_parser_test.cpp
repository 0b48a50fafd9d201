/*
 * Tests the CSS parser from the outside by running each sheet text through parseSheet and
 * comparing the rule dump and the compact diagnostic string with expected text. The table cases
 * cover selectors, merging of equal selectors, !important, rgb(), at-rules and recovery from
 * damaged input. The standalone tests cover every diagnostic code and its text, @import
 * collection, declarations parsed from a shifted start location, message formatting and
 * replaceSheet.
 */
#include "css_test_support.h"

#include <gtest/gtest.h>

namespace {

// One table row. name becomes the gtest name suffix, so it must be unique and use only letters,
// digits and underscores. sheet is the expected dump: a selector line followed by its indented
// declarations. diagnostics is the expected compact list, and is empty when nothing is reported.
struct SheetCase {
    const char* name;
    const char* css;
    const char* sheet;
    const char* diagnostics;
};

class ParserCases : public testing::TestWithParam<SheetCase> {};

// Both checks use EXPECT, so a case whose dump is wrong still reports its diagnostics.
TEST_P(ParserCases, YieldsRulesAndDiagnostics) {
    const ParsedSheet parsed = parseSheet(QString::fromUtf8(GetParam().css));
    EXPECT_EQ(parsed.dump, QString::fromUtf8(GetParam().sheet));
    EXPECT_EQ(parsed.diagnostics, QString::fromUtf8(GetParam().diagnostics));
}

// Expectations to know before editing: a later rule with an equal selector merges into the earlier
// one and keeps its place, so p stays before h1. A shared block is copied first, so h2 does not
// gain h1's font-weight. !important outlasts later declarations of the same property. Two margin
// values expand to top, bottom, right, left. rgb() clamps each channel, so 300 gives 0xff and -4
// gives 0. Percentages scale by 255 with rounding, so 50% gives 0x80 and 20% gives 0x33.
INSTANTIATE_TEST_SUITE_P(
    Rules, ParserCases,
    testing::Values(
        SheetCase{"Plain", "h1{color:red}", "h1\n  color: Colour 0xff0000 'red'\n", ""},
        SheetCase{"Spaced", "h1 { color : red ; }", "h1\n  color: Colour 0xff0000 'red'\n", ""},
        SheetCase{"EmptyGroupMember", "p, , div {color:red}",
                  "p\n  color: Colour 0xff0000 'red'\ndiv\n  color: Colour 0xff0000 'red'\n", ""},
        SheetCase{"Parts", "div p.x, a:selected, #top, .note {color:red}",
                  "div p.x\n  color: Colour 0xff0000 'red'\na:selected\n"
                  "  color: Colour 0xff0000 'red'\n#top\n  color: Colour 0xff0000 'red'\n"
                  ".note\n  color: Colour 0xff0000 'red'\n",
                  ""},
        SheetCase{"EveryClassKept", "p.a.b {color:red}", "p.a.b\n  color: Colour 0xff0000 'red'\n",
                  ""},
        SheetCase{"Universal", "* {color:red}", "*\n  color: Colour 0xff0000 'red'\n", ""},
        SheetCase{"SlashStarSlashIsAComment", "/*/ p {color:red}",
                  "p\n  color: Colour 0xff0000 'red'\n", ""},
        SheetCase{"EqualSelectorsMerge", "p {color:red} h1 {color:blue} p {font-weight:bold}",
                  "p\n  color: Colour 0xff0000 'red'\n  font-weight: Keyword 2 'bold'\n"
                  "h1\n  color: Colour 0xff 'blue'\n",
                  ""},
        SheetCase{"SharedBlockIsCopiedBeforeMerging", "h1, h2 {color:red} h1 {font-weight:bold}",
                  "h1\n  color: Colour 0xff0000 'red'\n  font-weight: Keyword 2 'bold'\n"
                  "h2\n  color: Colour 0xff0000 'red'\n",
                  ""},
        SheetCase{"EmptyBlock", "p {}", "", "W11@1:4"},
        SheetCase{"NoSelector", "{color:red}", "", "W10@1:2"},
        SheetCase{"UnclosedAtEnd", "p { color: red", "", "E9@1:15"},
        SheetCase{"MissingColon", "p { color red }", "", "E4@1:11 E12@1:14 W11@1:4"},
        SheetCase{"StraySemicolons", "a{;color:red;;}", "a\n  color: Colour 0xff0000 'red'\n",
                  "E6@1:3 E6@1:14"},
        SheetCase{"MissingBraceSwallowsTheNextRule",
                  "p { color: red\nh1 { color: blue }\nh2 { color: green }",
                  "p\n  color: Colour 0xff 'blue'\nh2\n  color: Colour 0x8000 'green'\n",
                  "E7@2:4 W14@1:5 E5@2:11 W14@1:5"},
        SheetCase{"StrayClosingBrace", "} p {color:red}", "p\n  color: Colour 0xff0000 'red'\n",
                  "E8@1:1"},
        SheetCase{"BadSelectorDropsTheGroup", "div ~ p, h1 {color:red} h2 {color:blue}",
                  "h2\n  color: Colour 0xff 'blue'\n", "E1@1:5 E4@1:5"},
        SheetCase{"StrayGreaterInABlock", "p {color:red; > } h2 > a {color:blue}",
                  "p\n  color: Colour 0xff0000 'red'\nh2 > a\n  color: Colour 0xff 'blue'\n",
                  "E1@1:15"},
        SheetCase{"Css21_6_4_2_ImportantMarksItsDeclaration",
                  "p { color: red ! /* c */ IMPORTANT; margin: 1px 2px!important }",
                  "p\n  color: Colour 0xff0000 'red' !important\n"
                  "  margin-top: Number 1 '1px' !important\n"
                  "  margin-bottom: Number 1 '1px' !important\n"
                  "  margin-right: Number 2 '2px' !important\n"
                  "  margin-left: Number 2 '2px' !important\n",
                  ""},
        SheetCase{"Css21_6_4_2_ImportantOutweighsOrderInOneRule",
                  "p { color: red !important; color: blue } p { color: green }",
                  "p\n  color: Colour 0xff0000 'red' !important\n", ""},
        SheetCase{"Css21_4_2_MalformedPriorityDropsTheDeclaration",
                  "p { color: red !ie; color: blue ! important x; width: 2px ! }", "",
                  "E4@1:17 E4@1:45 E4@1:59 W11@1:4"},
        SheetCase{"RgbFunction", "p { color: rgb(255, 0, 0) } a { color: RGB(300,-4,16) }",
                  "p\n  color: Colour 0xff0000 ''\na\n  color: Colour 0xff0010 ''\n", ""},
        SheetCase{"Css21_4_3_6_RgbPercentagesAreClamped",
                  "p { color: rgb(100%, 50%, -10%) } a { color: rgb(120%,0.5%,20%) }",
                  "p\n  color: Colour 0xff8000 ''\na\n  color: Colour 0xff0133 ''\n", ""},
        SheetCase{"Css21_4_3_6_RgbMixedFormsAreRefused", "p { color: rgb(100%,0,0) }", "",
                  "E16@1:15 W14@1:5 W11@1:4"},
        SheetCase{"Css21_4_3_6_RgbNeedsIntegersAndCommas",
                  "p { color: rgb(1.5,0,0) } a { color: rgb(1 2 3) } b { color: rgb(1,2,3,) }", "",
                  "E16@1:15 W14@1:5 W11@1:4 E16@1:41 W14@1:31 W11@1:30 E16@1:65 W14@1:55 "
                  "W11@1:54"},
        SheetCase{"UnknownFunction", "p { color: hsl(0,0,0) }", "", "E15@1:15 W14@1:5 W11@1:4"},
        SheetCase{"StrayParenthesis", "a { ) }", "", "E15@1:5 W11@1:4"},
        SheetCase{"WapProperty", "p { -wap-input-format: \"*N\" }",
                  "p\n  -wap-input-format: String 0 '*N'\n", ""},
        SheetCase{"OpenStringAtEnd", "p { content: \"abc", "", "E2@1:14 E9@1:18"},
        SheetCase{"AtRulesAndCommentMarkers",
                  "@charset \"utf-8\";\n<!-- @import url(a.css);\n@font-face { font-family: x }\n"
                  "@media print { h1 {color:blue} }\n@media handheld, all { h2 {color:green} }\n"
                  "@media { h3 {color:red} }\np {color:red} -->",
                  "h2\n  color: Colour 0x8000 'green'\nh3\n  color: Colour 0xff0000 'red'\n"
                  "p\n  color: Colour 0xff0000 'red'\n",
                  ""},
        SheetCase{"UnclosedMedia", "@media all { p {color:red}",
                  "p\n  color: Colour 0xff0000 'red'\n", "E9@1:27"}),
    [](const testing::TestParamInfo<SheetCase>& info) { return info.param.name; });

// Every diagnostic code comes from some damaged sheet, with its text.
TEST(CssParser, ReportsEveryDiagnosticCode) {
    // One damaged sheet per code, with the code it must raise (possibly among others) and the
    // exact text cssDiagnosticText must return for it.
    struct Case {
        const char* css;
        CssDiagnosticCode code;
        const char* text;
    };
    using C = CssDiagnosticCode;
    // Each row names a different code, so a new code is covered only once it has its own row.
    const Case cases[] = {
        {"p ; a {color:red}", C::UnexpectedToken, "Unexpected token"},
        {"@ p {color:red}", C::UnexpectedCharacter, "Unexpected character"},
        {"p { content: 'abc\n }", C::UnclosedString, "Unclosed string"},
        {"p { background: url(a.gif x\n) }", C::UnclosedFunction, "Unclosed function"},
        {"p { color:: red }", C::UnexpectedColon, "Unexpected ':'"},
        {"a{;color:red}", C::UnexpectedSemicolon, "Unexpected ';'"},
        {"p { a { } }", C::UnexpectedLeftBrace, "Unexpected '{'"},
        {"} p {color:red}", C::UnexpectedRightBrace, "Unexpected '}'"},
        {"p { color: red", C::UnexpectedEnd, "Unexpected end of file"},
        {"{color:red}", C::MissingSelector, "Missing selector"},
        {"p {}", C::EmptyProperty, "Empty property"},
        {"p { color }", C::ExtraData, "Extra data before '}'"},
        {"p { colour: red }", C::InvalidProperty, "Invalid property"},
        {"p { color: transparent }", C::InvalidValue, "Invalid value"},
        {"p { color: hsl(0,0,0) }", C::InvalidFunction, "Invalid function"},
        {"p { color: rgb(1,2) }", C::InvalidFunctionArguments, "Invalid function arguments"},
        {"p { margin: 1px 2px 3px 4px 5px }", C::TooManyValues, "Too many values"},
    };
    // A fresh parser and sheet for each row keep one row's diagnostics out of the next.
    for (const Case& c : cases) {
        CssParser parser(QString::fromUtf8(c.css));
        CssStyleSheet sheet;
        parser.parseInto(sheet);
        const auto& found = parser.diagnostics();
        // any_of is used rather than equality because one fault often raises several diagnostics.
        // On failure, the message shows the sheet and every diagnostic it did raise.
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                [&](const CssDiagnostic& d) { return d.code == c.code; }))
            << c.css << " gave " << dumpDiagnostics(found).toStdString();
        EXPECT_EQ(cssDiagnosticText(c.code), QString::fromUtf8(c.text));
    }
    // Success has a text too, although no row raises it.
    EXPECT_EQ(cssDiagnosticText(C::Success), "Success");
}

// imports() is read without calling parseInto. Quoted and bare url() forms and plain strings all
// yield the address. The uppercase @IMPORT is expected to be skipped, and the media list after
// 'd.css' does not stop it being taken.
TEST(CssParser, ImportsNameUrlsAndStrings) {
    const CssParser parser(QStringLiteral(
        "@import url(a.css);\n@import url( 'b.css' );\n@import \"c.css\";\n"
        "@IMPORT url(skipped.css);\n@import /* why */ 'd.css' screen;\np { color: red }"));
    EXPECT_EQ(parser.imports(), QStringList({"a.css", "b.css", "c.css", "d.css"}));
}

TEST(CssParser, DeclarationsOfAStyleAttributeUseTheDocumentsLines) {
    // As if the attribute value began on line 12, column 20 of its document.
    CssParser parser(QStringLiteral("color: blue; width: 10px;\n colour: red"), {300, 12, 20});
    CssDeclarationBlock block;
    // This declaration is stored before parsing. The expected dump has no height, so after
    // parseDeclarations only the parsed declarations remain in the block.
    block.store({.property = CssProperty::Height,
                 .kind = CssValueKind::Number,
                 .number = 5,
                 .text = "5px",
                 .where = {}});
    parser.parseDeclarations(block);
    EXPECT_EQ(dumpCssBlock(block), "color: Colour 0xff 'blue'\nwidth: Number 10 '10px'\n");
    // An unknown property is a warning, not an error, and drops only that declaration.
    EXPECT_EQ(dumpDiagnostics(parser.diagnostics()), "W13@13:2");
    // The message names the declaration as written and appends the source address in parentheses.
    EXPECT_EQ(formatCssMessage(parser.diagnostics().front(), "http://h/page.html"),
              "Line 13, col 2: Invalid property: colour: red (http://h/page.html)");
}

// Each message about a declaration names its property and the value as written.
TEST(CssParser, Css21_4_2_DeclarationMessagesNameTheDeclaration) {
    // Too many values names only the surplus fifth value. rgb() mixing a percentage with integers
    // raises two messages: one at column 11, by the argument list, and one at column 1, where the
    // declaration starts. A malformed priority is reported as an unexpected '!'.
    CssParser parser(
        QStringLiteral("p { colr: red; color: bogus; margin: 1px 2px 3px 4px 5px;\n"
                       "color: rgb(50%, 0, 0); border: \"x\"; color: red !ie }"));
    CssStyleSheet sheet;
    parser.parseInto(sheet);
    QStringList messages;
    for (const CssDiagnostic& diagnostic : parser.diagnostics()) {
        messages.append(formatCssMessage(diagnostic, "a.css"));
    }
    EXPECT_EQ(messages.join(u'\n'),
              "Line 1, col 5: Invalid property: colr: red (a.css)\n"
              "Line 1, col 16: Invalid value: color: bogus (a.css)\n"
              "Line 1, col 30: Too many values: margin: 5px (a.css)\n"
              "Line 2, col 11: Invalid function arguments: color: rgb(50%, 0, 0) (a.css)\n"
              "Line 2, col 1: Invalid value: color: rgb(50%, 0, 0) (a.css)\n"
              "Line 2, col 24: Invalid value: border: \"x\" (a.css)\n"
              "Line 2, col 49: Unexpected token: color: ! (a.css)");
}

// replaceSheet must drop the h1 rule left by parseInto before adding p, and must change
// generation() from the value taken after the first parse.
TEST(CssParser, ReplaceSheetEmptiesFirst) {
    CssStyleSheet sheet;
    CssParser(QStringLiteral("h1 {color:red}")).parseInto(sheet);
    const auto generation = sheet.generation();
    CssParser(QStringLiteral("p {color:blue}")).replaceSheet(sheet);
    EXPECT_EQ(dumpCssSheet(sheet), "p\n  color: Colour 0xff 'blue'\n");
    EXPECT_NE(sheet.generation(), generation);
}

}  // namespace
