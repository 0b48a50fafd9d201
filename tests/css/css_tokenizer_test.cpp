/*
 * Tests tokenizeCss and cssUrlAddress. Each table case renders the token stream, without white
 * space, as one line per token showing its kind, line:column and source text, then compares the
 * result with the expected lines. Separate tests check the value carried by number tokens, how a
 * start location shifts lines, columns and positions, and how url() text is reduced to an address.
 */
#include "css/css_tokenizer.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

const char* kindName(CssTokenKind kind) {
    // The array is indexed by the integer value of CssTokenKind, so its entries must follow the
    // enum's order exactly and grow with it.
    static const char* const kNames[] = {
        "Ident",       "AtKeyword",    "String",     "Hash",       "Number",    "Percentage",
        "Dimension",   "Uri",          "Cdo",        "Cdc",        "Semicolon", "Colon",
        "Dot",         "Comma",        "LeftBrace",  "RightBrace", "LeftParen", "RightParen",
        "LeftBracket", "RightBracket", "Whitespace", "Comment",    "Function",  "Includes",
        "DashMatch",   "Star",         "Greater",    "Equals",     "Bang",      "End",
        "Error"};
    return kNames[static_cast<int>(kind)];
}

// Tokens other than white space as "Kind line:column text", errors with their code.
QString dump(const QString& text, CssLocation start = {}) {
    QStringList lines;
    for (const CssToken& token : tokenizeCss(text, start)) {
        // Whitespace tokens are dropped so expected strings need not track blanks; comment tokens
        // are kept.
        if (token.kind == CssTokenKind::Whitespace) {
            continue;
        }
        // The End token has empty text, which leaves a trailing space after its position in every
        // expected string.
        QString line = QStringLiteral("%1 %2:%3 %4")
                           .arg(QLatin1StringView(kindName(token.kind)))
                           .arg(token.where.line)
                           .arg(token.where.column)
                           .arg(token.text);
        // Error tokens also show their errorCode after '#', as in "Error 1:14 @ #1".
        if (token.kind == CssTokenKind::Error) {
            line += QStringLiteral(" #%1").arg(static_cast<int>(token.errorCode));
        }
        lines.append(line);
    }
    return lines.join(u'\n');
}

struct TokenCase {
    const char* name;
    const char* text;
    const char* expected;
};

class TokenizerCases : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerCases, ProducesTokensWithPositions) {
    EXPECT_EQ(dump(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().expected));
}

// Notable expectations: ".5" is a Dot followed by the Number 5, while "1.2.3" is one Number. An
// unclosed string stops at the line break and includes it in the error text. A tab counts as one
// column, and \r\n is one line break. "été" advances the column by three characters, not by its
// five UTF-8 bytes, so x sits at 1:5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TokenizerCases,
    testing::Values(
        TokenCase{"Idents", "-wap-input-format h1 _x",
                  "Ident 1:1 -wap-input-format\nIdent 1:19 h1\nIdent 1:22 _x\nEnd 1:24 "},
        TokenCase{"AtAndHash", "@import #f0a @ #",
                  "AtKeyword 1:1 @import\nHash 1:9 #f0a\nError 1:14 @ #1\nError 1:16 # #1\n"
                  "End 1:17 "},
        TokenCase{"Numbers", "12px -5px 1.5em 50% 3 .5 1.2.3",
                  "Dimension 1:1 12px\nDimension 1:6 -5px\nDimension 1:11 1.5em\n"
                  "Percentage 1:17 50%\nNumber 1:21 3\nDot 1:23 .\nNumber 1:24 5\n"
                  "Number 1:26 1.2.3\nEnd 1:31 "},
        TokenCase{"Strings", "'a\\'b' \"c\"", "String 1:1 'a\\'b'\nString 1:8 \"c\"\nEnd 1:11 "},
        TokenCase{"StringUnclosedAtLineEnd", "'ab\ncd",
                  "Error 1:1 'ab\n #2\nIdent 2:1 cd\nEnd 2:3 "},
        TokenCase{"StringUnclosedAtEnd", "p { content: \"abc",
                  "Ident 1:1 p\nLeftBrace 1:3 {\nIdent 1:5 content\nColon 1:12 :\n"
                  "Error 1:14 \"abc #2\nEnd 1:18 "},
        TokenCase{"Uris", "url(a.gif) URL( 'b c.gif' ) url(\"d\" x)",
                  "Uri 1:1 url(a.gif)\nUri 1:12 URL( 'b c.gif' )\nUri 1:29 url(\"d\" x)\n"
                  "End 1:39 "},
        TokenCase{"UriUnclosed", "url(a.gif x\n) url(",
                  "Error 1:1 url(a.gif x #3\nRightParen 2:1 )\nError 2:3 url( #9\nEnd 2:7 "},
        TokenCase{"Comments", "/*/a/* b */c// d\ne /* open",
                  "Comment 1:1 /*/\nIdent 1:4 a\nComment 1:5 /* b */\nIdent 1:12 c\n"
                  "Comment 1:13 // d\nIdent 2:1 e\nError 2:3 /* open #9\nEnd 2:10 "},
        TokenCase{"CdoCdc", "<!-- p -->", "Cdo 1:1 <!--\nIdent 1:6 p\nCdc 1:8 -->\nEnd 1:11 "},
        TokenCase{"Punctuation", ";:.*,{}()[]~=|=",
                  "Semicolon 1:1 ;\nColon 1:2 :\nDot 1:3 .\nStar 1:4 *\nComma 1:5 ,\n"
                  "LeftBrace 1:6 {\nRightBrace 1:7 }\nLeftParen 1:8 (\nRightParen 1:9 )\n"
                  "LeftBracket 1:10 [\nRightBracket 1:11 ]\nIncludes 1:12 ~=\n"
                  "DashMatch 1:14 |=\nEnd 1:16 "},
        TokenCase{"FunctionsAndStrays", "rgb(1) > ! = +",
                  "Function 1:1 rgb\nLeftParen 1:4 (\nNumber 1:5 1\nRightParen 1:6 )\n"
                  "Greater 1:8 >\nBang 1:10 !\nEquals 1:12 =\nError 1:14 + #1\nEnd 1:15 "},
        TokenCase{"TabsAndLines", "a\tb\r\n\tc", "Ident 1:1 a\nIdent 1:3 b\nIdent 2:2 c\nEnd 2:3 "},
        TokenCase{"NonAsciiIdentifiers", "\xC3\xA9t\xC3\xA9 x",
                  "Ident 1:1 été\nIdent 1:5 x\n"
                  "End 1:6 "}),
    [](const testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

// The indices count the whitespace tokens between words: 0 is -1.25em, 2 is 7%, and 4 starts
// "1-2". Token 4 stops before the '-', so it carries 1.
TEST(CssTokenizer, NumbersCarryTheirValue) {
    const std::vector<CssToken> tokens = tokenizeCss(QStringLiteral("-1.25em 7% 1-2"));
    EXPECT_FLOAT_EQ(tokens[0].number, -1.25f);
    EXPECT_FLOAT_EQ(tokens[2].number, 7.f);
    EXPECT_EQ(tokens[4].kind, CssTokenKind::Number);
    EXPECT_FLOAT_EQ(tokens[4].number, 1.f);
}

// The start reads as position, line and column, and only the first line is shifted in column.
// After the newline and one space, b sits at 8:2, and its position is 100 plus the three
// characters before it, giving 103.
TEST(CssTokenizer, StartShiftsLinesColumnsAndPositions) {
    EXPECT_EQ(dump(QStringLiteral("a\n b"), {100, 7, 12}), "Ident 7:12 a\nIdent 8:2 b\nEnd 8:3 ");
    const std::vector<CssToken> tokens = tokenizeCss(QStringLiteral("a\n b"), {100, 7, 12});
    EXPECT_EQ(tokens[2].where.position, 103u);
}

TEST(CssTokenizer, UrlAddressDropsQuotesAndBlanks) {
    // Quotes and surrounding blanks are removed, while inner blanks and trailing words stay. Every
    // empty form gives an empty address.
    const std::pair<const char*, const char*> cases[] = {{"url(a.css)", "a.css"},
                                                         {"url( 'a.css' )", "a.css"},
                                                         {"url(\"a b\")", "a b"},
                                                         {"url()", ""},
                                                         {"url( )", ""},
                                                         {"url('')", ""},
                                                         {"url(x.css junk)", "x.css junk"}};
    for (const auto& [text, address] : cases) {
        EXPECT_EQ(cssUrlAddress(QString::fromUtf8(text)), QString::fromUtf8(address)) << text;
    }
}

}  // namespace
