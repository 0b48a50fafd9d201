#include "markup/text_repair.h"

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

TEST(DeclaredEncoding, FindsDoubleQuotedValueOnly) {
    const struct {
        QByteArray input;
        QByteArray expected;
    } cases[] = {
        {R"(<?xml version="1.0" encoding="windows-1251"?><a/>)", "windows-1251"},
        {R"(<?xml version="1.0" encoding = "UTF-8" ?>)", "UTF-8"},
        {R"(<?xml version="1.0" encoding='windows-1251'?><a/>)", ""},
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
}
