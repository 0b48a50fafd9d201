#include "markup/text_repair.h"
#include "markup/encoding_guess.h"

#include <gtest/gtest.h>

namespace {

constexpr int kUtf8 = 65001;
constexpr int kWindows1252 = 1252;
constexpr int kWindows1251 = 1251;

}  // namespace

TEST(RepairAmpersands, Cases) {
    const struct {
        QByteArray input;
        int codePage;
        QByteArray expected;
    } cases[] = {
        {"a & b", kUtf8, "a &amp; b"},
        {"&amp; &eacute; &#233; &#xE9;", kUtf8, "&amp; &eacute; &#233; &#xE9;"},
        {"caf&eacute; &lt;", kWindows1252, "caf\xE9 &lt;"},
        {"&#233;&#65;", kWindows1252, "\xE9&#65;"},
        {"&#1044;", kWindows1251, "\xC4"},
        // Not in the code page: left for the parser rather than turned into '?'.
        {"&#1044;", kWindows1252, "&#1044;"},
        {"&bogus;", kWindows1252, "&bogus;"},
        {"&abcdefgh;", kUtf8, "&abcdefgh;"},
        {"&abcdefghi;", kUtf8, "&amp;abcdefghi;"},
        {"&foo-bar;", kUtf8, "&amp;foo-bar;"},
        {"x=1&y=2", kUtf8, "x=1&amp;y=2"},
        {"tail &", kUtf8, "tail &amp;"},
        {"&", kWindows1252, "&amp;"},
        {"&;", kUtf8, "&amp;;"},
        {"&&amp;", kUtf8, "&amp;&amp;"},
        // Unknown code page: no guess at the bytes.
        {"&eacute; &", 0, "&eacute; &amp;"},
        {"", kUtf8, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(repairAmpersands(c.input, c.codePage), c.expected) << c.input.constData();
    }
}

TEST(RepairAmpersands, SoundTextIsNotCopied) {
    const QByteArray text = "<p>&amp; &#233; &eacute;</p>";
    EXPECT_EQ(repairAmpersands(text, kUtf8).constData(), text.constData());
}

// Lines are those of the text as it came; past the bound only the count grows.
TEST(RepairAmpersands, ReportsTheLinesOfEscapedAmpersands) {
    AmpersandReport report;
    repairAmpersands("<a href=\"?x=1&y=2\">\nA &amp; B\n\n& C &eacute; &\n", kUtf8, &report);
    EXPECT_EQ(report.lines, (std::vector<int>{1, 4, 4}));
    EXPECT_EQ(report.count, 3);
    EXPECT_EQ(report.lineAfterLast, 0);

    QByteArray many;
    for (int line = 1; line <= 1000; ++line) {
        many += "R&D\n";
    }
    AmpersandReport bounded;
    EXPECT_EQ(repairAmpersands(many, kUtf8, &bounded).count("&amp;"), 1000);
    ASSERT_EQ(bounded.lines.size(), AmpersandReport::kMaxLines);
    EXPECT_EQ(bounded.lines.back(), int(AmpersandReport::kMaxLines));
    EXPECT_EQ(bounded.lineAfterLast, int(AmpersandReport::kMaxLines) + 1);
    EXPECT_EQ(bounded.count, 1000);
}

TEST(CutTextBeforeMarkup, Cases) {
    const struct {
        QByteArray input;
        QByteArray expected;
        int lineBreaks;
        int textLine;
    } cases[] = {
        {"<?xml version=\"1.0\"?><wml/>", "<?xml version=\"1.0\"?><wml/>", 0, 0},
        {"\n  \r\n<?xml version=\"1.0\"?>", "<?xml version=\"1.0\"?>", 2, 0},
        {"WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n<wml/>",
         "<wml/>", 1, 1},
        {"\n\nstray 1 < 2 <!-- c --><wml/>", "<!-- c --><wml/>", 2, 3},
        {"\xEF\xBB\xBF\n<wml/>", "\xEF\xBB\xBF<wml/>", 1, 0},
        {"no markup at all", "no markup at all", 0, 0},
        {"x <", "x <", 0, 0},
        {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        QByteArray text = c.input;
        const LeadingText cut = cutTextBeforeMarkup(text);
        EXPECT_EQ(text, c.expected) << c.input.constData();
        EXPECT_EQ(cut.lineBreaks, c.lineBreaks) << c.input.constData();
        EXPECT_EQ(cut.textLine, c.textLine) << c.input.constData();
    }
}

TEST(DeclaredEncoding, FindsTheQuotedValue) {
    const struct {
        QByteArray input;
        QByteArray expected;
    } cases[] = {
        {R"(<?xml version="1.0" encoding="windows-1251"?><a/>)", "windows-1251"},
        {R"(<?xml version="1.0" encoding = "UTF-8" ?>)", "UTF-8"},
        {R"(<?xml version='1.0' encoding='ISO-8859-1'?><a/>)", "ISO-8859-1"},
        {"<?xml version='1.0' encoding=\n'x'?>", "x"},
        {R"(<?xml version="1.0" encoding='mixed"?>)", ""},
        {R"(<?xml version="1.0" encoding=bare?>)", ""},
        {R"(<?xml version="1.0"?><a encoding="x"/>)", ""},
        {R"(<?xml version="1.0" encoding="unterminated?>)", ""},
        {R"(<a encoding="x"/>)", ""},
        {R"(<?xml version="1.0" encoding="x")", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(declaredEncoding(c.input), c.expected) << c.input.constData();
    }
}

TEST(DeclaredEncoding, RemovesTheAttribute) {
    QByteArray text = R"(<?xml version="1.0" encoding="Shift_JIS"?><a/>)";
    EXPECT_EQ(declaredEncoding(text, EncodingDeclaration::Keep), "Shift_JIS");
    EXPECT_EQ(text, R"(<?xml version="1.0" encoding="Shift_JIS"?><a/>)");
    EXPECT_EQ(declaredEncoding(text, EncodingDeclaration::Remove), "Shift_JIS");
    EXPECT_EQ(text, R"(<?xml version="1.0" ?><a/>)");

    QByteArray single = "<?xml version='1.0' encoding='ISO-8859-1'?><a/>";
    EXPECT_EQ(declaredEncoding(single, EncodingDeclaration::Remove), "ISO-8859-1");
    EXPECT_EQ(single, "<?xml version='1.0' ?><a/>");
}

// The warning names the line of the first byte that is not UTF-8 and says whether UTF-8 was
// declared; UTF-8 and UTF-16 text get none.
TEST(Windows1252Guess, Cases) {
    const struct {
        QByteArray bytes;
        bool declared;
        int line;  // 0: no guess
        const char* message;
    } cases[] = {
        {"<wml>\n<card>\n<p>N\xE6rmere</p>\n", false, 3,
         "The text is not valid UTF-8: read as windows-1252"},
        {"<p>Caf\xE9</p>", true, 1,
         "The text is declared as UTF-8 but is not valid UTF-8: read as windows-1252"},
        {"<p>Caf\xC3\xA9</p>", false, 0, ""},
        {"\xEF\xBB\xBF<p>Caf\xC3\xA9</p>", true, 0, ""},
        {"\xFF\xFE<\xE9", false, 0, ""},
    };
    for (const auto& c : cases) {
        const std::optional<ParseError> warning = windows1252Guess(c.bytes, c.declared, "a.wml");
        ASSERT_EQ(warning.has_value(), c.line > 0) << c.bytes.toHex().constData();
        if (warning) {
            EXPECT_EQ(warning->line, c.line);
            EXPECT_EQ(warning->level, ErrorCollector::kWarning);
            EXPECT_EQ(warning->message, c.message);
            EXPECT_EQ(warning->source, "a.wml");
        }
    }
}
