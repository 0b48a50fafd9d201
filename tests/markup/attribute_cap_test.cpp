#include "markup/attribute_cap.h"

#include <gtest/gtest.h>

namespace {

TEST(AttributeCap, CutsTheAttributesPastTheCapOfEachStartTag) {
    const struct {
        QByteArray input;
        QByteArray expected;
    } cases[] = {
        {"<p a=\"1\" b='2' c=3 d>x</p>", "<p a=\"1\" b='2'>x</p>"},
        {"<br a=\"1\" b=\"2\" c=\"3\"/>", "<br a=\"1\" b=\"2\"/>"},
        // A quoted value may hold '>' and the other quote.
        {"<p a=\"x>y\" b='\"' c=\"3\">", "<p a=\"x>y\" b='\"'>"},
        // Line breaks in what is cut stay, so later lines keep their numbers.
        {"<p a b\nc\nd>", "<p a b\n\n>"},
        // A tag left open ends at the next one.
        {"<p a b c<q a b c>", "<p a b<q a b>"},
        // Comments, sections, processing instructions and declarations are not tags.
        {"<!-- <p a b c> --><![CDATA[<p a b c>]]><?pi a b c?><!DOCTYPE x \"<p a b c>\">",
         "<!-- <p a b c> --><![CDATA[<p a b c>]]><?pi a b c?><!DOCTYPE x \"<p a b c>\">"},
        {"<p a b>text < 3 and b > 2</p>", "<p a b>text < 3 and b > 2</p>"},
        // A value that never closes leaves the rest as it is.
        {"<p a=\"open b c d>", "<p a=\"open b c d>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(capAttributes(c.input, 2, nullptr), c.expected) << c.input.constData();
    }
}

TEST(AttributeCap, ReportsEachCappedElementWithItsLineAndLeavesOtherTextShared) {
    const QByteArray untouched = "<p a b>x</p>";
    EXPECT_TRUE(capAttributes(untouched, 2, nullptr).isSharedWith(untouched));

    QByteArray text = "<wml>\n<card a b c>\n";
    for (int i = 0; i < 12; ++i)
        text += "<p x y z w/>\n";
    AttributeCapReport report;
    capAttributes(text, 2, &report);
    EXPECT_EQ(report.total, 13);
    ASSERT_EQ(report.noted.size(), AttributeCapReport::kMaxNoted);
    EXPECT_EQ(report.noted[0].name, "card");
    EXPECT_EQ(report.noted[0].line, 2);
    EXPECT_EQ(report.noted[0].attributes, 3);
    EXPECT_EQ(report.noted[9].name, "p");
    EXPECT_EQ(report.noted[9].line, 11);
    EXPECT_EQ(report.noted[9].attributes, 4);
}

TEST(AttributeCap, KeepsTheFirstOfAHugeList) {
    QByteArray text = "<p";
    for (int i = 0; i < 200000; ++i)
        text += " a" + QByteArray::number(i) + "=\"v\"";
    text += ">x</p>";
    AttributeCapReport report;
    const QByteArray capped = capAttributes(text, 1000, &report);
    EXPECT_TRUE(capped.endsWith(" a999=\"v\">x</p>"));
    EXPECT_EQ(report.total, 1);
    EXPECT_EQ(report.noted.front().attributes, 200000);
}

}  // namespace
