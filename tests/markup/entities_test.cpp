#include "markup/entities.h"

#include <gtest/gtest.h>

#include <QString>

TEST(DecodeEntity, NamesAndNumbers) {
    const struct {
        const char* reference;
        char16_t expected;
    } cases[] = {
        {"&quot;", 34},
        {"&amp;", 38},
        {"&lt;", 60},
        {"&gt;", 62},
        {"&nbsp;", 160},
        {"&eacute;", 233},
        {"&Eacute;", 201},
        {"&yuml;", 255},
        {"&OElig;", 338},
        {"&alefsym;", 8501},
        {"&rsaquo;", 8250},
        {"&euro;", 8364},
        {"&diams;", 9830},
        {"&#233;", 233},
        {"&#xE9;", 233},
        {"&#Xe9;", 233},
        {"&#65;", 65},
        {"&#0065;", 65},
        {"&#x20AC;", 0x20AC},
        // Case-sensitive names, unknown names, HTML 4.01 only.
        {"&EURO;", 0},
        {"&Amp;", 0},
        {"&apos;", 0},
        {"&bogus;", 0},
        // Numbers that are not one UTF-16 unit, or no number at all.
        {"&#128512;", 0},
        {"&#x1F600;", 0},
        {"&#xD800;", 0},
        {"&#;", 0},
        {"&#x;", 0},
        {"&#0;", 0},
        {"&#99999999999;", 0},
        {"eacute;", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeEntity(QString::fromLatin1(c.reference)), c.expected) << c.reference;
    }
}
