#include "markup/markup_family.h"

#include <gtest/gtest.h>

namespace {

// The root's name decides, whatever the server called the document; the content type only
// speaks for text too broken to name a root.
TEST(XhtmlPage, TheRootNameDecidesAndTheContentTypeOnlyWhenThereIsNone) {
    const struct {
        const char* text;
        const char* contentType;
        bool page;
    } cases[] = {
        {"<html><body/></html>", "text/xml", true},
        {"\n\n<?xml version=\"1.0\"?>\n<html>", "", true},
        {"\xEF\xBB\xBF<!-- a <wml> comment --><?pi x?><HTML>", "application/xml", true},
        {"<!DOCTYPE html PUBLIC \"-//WAPFORUM//DTD XHTML Mobile 1.0//EN\" \"x.dtd\"><body>",
         "text/plain", true},
        {"<x:html xmlns:x=\"http://www.w3.org/1999/xhtml\">", "application/xml", true},
        {"<?xml version=\"1.0\"?><wml><card/></wml>", "text/vnd.wap.wml", false},
        {"<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"w.xml\"><wml>",
         "application/vnd.wap.xhtml+xml", false},
        {"<wml><card><p>broken", "application/xhtml+xml", false},
        {"<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"w.xml\">\n<html><body>",
         "text/vnd.wap.wml", true},
        {"<!DOCTYPE html [<!ENTITY x \"<wml>\">]><html>", "text/xml", true},
        {"<!DOCTYPE html [<!ENTITY x \"y\">", "text/xml", true},
        {"<feed/>", "application/xml", false},
        {"<body><p>no html element</body>", "application/vnd.wap.xhtml+xml", true},
        {"junk before <html>", "application/xhtml+xml", true},
        {"junk before <html>", "text/xml", false},
        {"<!-- never closed <html>", "text/vnd.wap.xhtml+xml", true},
        {"<!-- never closed <html>", "", false},
        {"", "application/vnd.wap.xhtml+xml", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(markupFamily(c.text, c.contentType) == MarkupFamily::XhtmlPage, c.page)
            << c.text << " / " << c.contentType;
    }
}

TEST(WmlDeck, TheRootNameDecidesAndTheContentTypeOnlyWhenThereIsNone) {
    const struct {
        const char* text;
        const char* contentType;
        bool deck;
    } cases[] = {
        {"<?xml version=\"1.0\"?><wml><card/></wml>", "text/xml", true},
        {"<!-- a <html> comment --><WML>", "", true},
        {"<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"w.xml\"><card>", "", true},
        {"<html><body/></html>", "text/vnd.wap.wml", false},
        {"ml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\"><wml>", "text/vnd.wap.wml; charset=utf-8",
         true},
        {"ml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\"><wml>", "text/plain", false},
        {"<card><p>no wml element", "TEXT/VND.WAP.WML", true},
        {"<feed/>", "application/xml", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(markupFamily(c.text, c.contentType) == MarkupFamily::WmlDeck, c.deck)
            << c.text << " / " << c.contentType;
    }
}

}  // namespace
