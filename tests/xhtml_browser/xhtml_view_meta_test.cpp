// The meta headers a page's view acts on: Refresh and the character set of Content-Type.
#include "markup/libxml_types.h"
#include "xhtml_browser/xhtml_meta.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>

namespace {

const QString kPage = QStringLiteral("http://h/page.html");

TEST(XhtmlViewMeta, RefreshValues) {
    const struct {
        const char* value;
        std::optional<XhtmlRefresh> refresh;
    } cases[] = {
        {"3; url=next.html", XhtmlRefresh{3, "next.html"}},
        {"0; url=next.html", XhtmlRefresh{0, "next.html"}},
        {"5", XhtmlRefresh{5, kPage}},
        {" 10;URL=a.html?x=1", XhtmlRefresh{10, "a.html?x=1"}},
        {"2;url= spaced ", XhtmlRefresh{2, " spaced "}},
        {"url=next.html", std::nullopt},
        {"", std::nullopt},
        {"99999999999; url=x", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseRefreshHeader(QString::fromUtf8(c.value), kPage), c.refresh) << c.value;
    }
}

TEST(XhtmlViewMeta, HeadersOfTheHeadInOrder) {
    const QByteArray page =
        "<html><head><meta http-equiv=\"refresh\" content=\"9\"/>"
        "<meta name=\"author\" content=\"x\"/>"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"/>"
        "<meta http-equiv=\"REFRESH\" content=\"3; url=b.html\"/></head><body/></html>";
    const XmlDocument document(
        xmlReadMemory(page.constData(), int(page.size()), nullptr, nullptr, XML_PARSE_NONET));
    ASSERT_TRUE(document);
    const xmlNode* head = xmlDocGetRootElement(document.get())->children;
    const XhtmlMetaHeaders headers = readMetaHeaders(head, kPage);
    EXPECT_EQ(headers.refresh, (XhtmlRefresh{3, "b.html"}));
    EXPECT_EQ(headers.charset, "windows-1251");
    EXPECT_FALSE(readMetaHeaders(nullptr, kPage).refresh);
}

}  // namespace
