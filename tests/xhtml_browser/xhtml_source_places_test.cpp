// Where a page's style attributes and style elements stand in its text, for messages.
#include "xhtml_browser/xhtml_source_places.h"
#include "markup/libxml_types.h"
#include "markup/tree_access.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>

namespace {

XmlDocument parse(const QByteArray& text) {
    return XmlDocument(
        xmlReadMemory(text.constData(), int(text.size()), nullptr, nullptr, XML_PARSE_NONET));
}

QString where(const std::optional<CssLocation>& place) {
    return place ? QStringLiteral("%1:%2").arg(place->line).arg(place->column)
                 : QStringLiteral("none");
}

TEST(XhtmlSourcePlaces, PairsStartTagsPastCommentsInstructionsAndQuotedBrackets) {
    const QByteArray page =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE html [ <!ENTITY x \"<p>\"> ]>\n"
        "<html><head><!-- <p style=\"no\"> --><style>p {}</style></head>\n"
        "<body><p title='a > b' style = 'color: red'>x<![CDATA[<p style=\"no\">]]></p>\n"
        "<div\n  style=\"margin: 0\"/></body></html>";
    const XmlDocument document = parse(page);
    ASSERT_TRUE(document);
    const XhtmlSourcePlaces places(QString::fromUtf8(page), document.get());
    const xmlNode* root = xmlDocGetRootElement(document.get());
    const xmlNode* p = findElement(root, "p", Search::Deep);
    const xmlNode* div = findElement(root, "div", Search::Deep);
    EXPECT_EQ(where(places.attributeValue(p, QLatin1StringView("style"))), "4:33");
    EXPECT_EQ(where(places.attributeValue(p, QLatin1StringView("title"))), "4:17");
    EXPECT_EQ(where(places.attributeValue(div, QLatin1StringView("style"))), "6:10");
    EXPECT_EQ(where(places.attributeValue(div, QLatin1StringView("class"))), "none");
    EXPECT_EQ(where(places.content(findElement(root, "style", Search::Deep))), "3:43");
}

TEST(XhtmlSourcePlaces, StopsWhereTheTreeDepartsFromTheText) {
    // The tree of another text: its elements after the first difference have no place.
    const XmlDocument document =
        parse("<html><body><p style=\"a\"/><b style=\"b\"/></body></html>");
    ASSERT_TRUE(document);
    const XhtmlSourcePlaces places(
        QStringLiteral("<html><body><p style=\"a\"/><i style=\"b\"/></body></html>"),
        document.get());
    const xmlNode* root = xmlDocGetRootElement(document.get());
    EXPECT_EQ(where(places.attributeValue(findElement(root, "p", Search::Deep),
                                          QLatin1StringView("style"))),
              "1:23");
    EXPECT_EQ(where(places.attributeValue(findElement(root, "b", Search::Deep),
                                          QLatin1StringView("style"))),
              "none");
    const XhtmlSourcePlaces empty(QString(), document.get());
    EXPECT_EQ(where(empty.content(root)), "none");
}

}  // namespace
