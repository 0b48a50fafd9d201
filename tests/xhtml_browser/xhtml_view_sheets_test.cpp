// The style sheets of a page: which are fetched, in which order they apply, what happens to a
// sheet that fails or keeps the page waiting, and what the views are told; the device's own.
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "config/phone_config.h"
#include "core/notice.h"
#include "css/css_values.h"
#include "markup/libxml_types.h"
#include "xhtml_browser/xhtml_style_sheets.h"
#include "xhtml_view_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <libxml/parser.h>

namespace {

class XhtmlViewSheetsTest : public testing::Test {
protected:
    void load(const QByteArray& page) {
        document.reset(
            xmlReadMemory(page.constData(), int(page.size()), nullptr, nullptr, XML_PARSE_NONET));
        ASSERT_TRUE(document);
    }
    bool collect() { return sheets.collect(document.get(), kPageAddress, server); }
    // The colour the cascade gives the first element of that name.
    QString colourOf(const char* name) {
        const xmlNode* node = findFirst(xmlDocGetRootElement(document.get()), name);
        EXPECT_NE(node, nullptr) << name;
        const CssDeclarationBlock style = sheets.computedStyle(node, u"", nullptr);
        const CssDeclaration* colour = style.find(CssProperty::Color);
        return colour ? colour->text : QString();
    }
    static const xmlNode* findFirst(const xmlNode* node, const char* name) {
        for (; node; node = node->next) {
            if (node->type == XML_ELEMENT_NODE &&
                qstrcmp(reinterpret_cast<const char*>(node->name), name) == 0)
                return node;
            if (const xmlNode* inside = findFirst(node->children, name))
                return inside;
        }
        return nullptr;
    }

    RecordingLog log;
    PageResources server;
    XhtmlStyleSheets sheets;
    XmlDocument document;
};

// Linked sheets and style elements cascade in the order they stand in the document.
TEST_F(XhtmlViewSheetsTest, Css21_6_4_1_SheetsApplyInDocumentOrder) {
    server.add("http://h/site/a.css", "p { color: red } em { color: olive } b { color: gray }");
    server.add("http://h/site/z.css", "p { color: blue } b { color: navy }");
    load(
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"z.css\"/>"
        "<style>em { color: green } b { color: teal }</style>"
        "<link type=\"TEXT/CSS\" href=\"a.css\"/></head>"
        "<body><p>x<em>y</em><b>z</b></p></body></html>");
    ASSERT_TRUE(collect());
    EXPECT_EQ(colourOf("p"), "red");     // a.css last, although z.css sorts after it
    EXPECT_EQ(colourOf("em"), "olive");  // a.css after the style element
    EXPECT_EQ(colourOf("b"), "gray");
}

TEST_F(XhtmlViewSheetsTest, ImportedSheetsComeBeforeTheirImporterAndResolveAgainstIt) {
    // base.css sorts before news.css, yet it is imported, so it applies first.
    server.add("http://h/site/css/news.css", "@import \"base.css\";\nh1 { color: navy }");
    server.add("http://h/site/css/base.css", "p { color: gray } h1 { color: red }");
    server.add("http://h/site/pi.css", "em { color: teal }");
    server.add("http://h/site/style.css", "@import \"news.css\"; b { color: lime }");
    load(
        "<?xml-stylesheet type=\"text/css\" href=\"pi.css\"?>"
        "<html><head><link type=\"text/css\" href=\"css/news.css\"/>"
        "<style>@import url(style.css);</style></head>"
        "<body><h1>t</h1><p>x<em>y</em><b>z</b></p></body></html>");
    ASSERT_TRUE(collect());
    EXPECT_EQ(colourOf("h1"), "navy");
    EXPECT_EQ(colourOf("p"), "gray");
    EXPECT_EQ(colourOf("em"), "teal");
    EXPECT_EQ(colourOf("b"), "lime");
    EXPECT_TRUE(server.asked.contains("http://h/site/css/base.css"));
    EXPECT_TRUE(server.asked.contains("http://h/site/news.css"));  // relative to style.css
    EXPECT_FALSE(server.asked.contains("http://h/site/base.css"));
}

TEST_F(XhtmlViewSheetsTest, SheetsImportingEachOtherAreReadOnce) {
    server.add("http://h/site/a.css", "@import \"b.css\"; p { color: red }");
    server.add("http://h/site/b.css", "@import \"a.css\"; p { color: blue }");
    load("<html><head><link type=\"text/css\" href=\"a.css\"/></head><body><p/></body></html>");
    ASSERT_TRUE(collect());
    EXPECT_EQ(colourOf("p"), "red");
    EXPECT_EQ(server.asked.count("http://h/site/a.css"), 1);
}

TEST_F(XhtmlViewSheetsTest, APendingSheetKeepsThePageWaitingUntilItArrivesOrFails) {
    server.add("http://h/site/slow.css", "p { color: red }");
    server.pending.insert("http://h/site/slow.css");
    load("<html><head><link type=\"text/css\" href=\"slow.css\"/></head><body><p/></body></html>");
    EXPECT_FALSE(collect());
    EXPECT_TRUE(sheets.hasPendingSheets());
    server.pending.clear();
    EXPECT_TRUE(collect());
    EXPECT_FALSE(sheets.hasPendingSheets());
    EXPECT_EQ(colourOf("p"), "red");

    // Failed (Stop, a time-out): the page goes on without it.
    server.documents.clear();
    EXPECT_TRUE(collect());
    EXPECT_EQ(colourOf("p"), "");
}

// Every sheet known is asked for while one is on its way, so that they arrive together.
TEST_F(XhtmlViewSheetsTest, APendingSheetDoesNotHoldBackTheRequestsForTheOthers) {
    server.add("http://h/site/a.css", "p { color: red }");
    server.add("http://h/site/b.css", "@import \"d.css\"; p { color: blue }");
    server.add("http://h/site/c.css", "p { color: green }");
    server.add("http://h/site/d.css", "em { color: teal }");
    server.pending = {"http://h/site/a.css", "http://h/site/d.css"};
    load(
        "<html><head><link type=\"text/css\" href=\"a.css\"/>"
        "<link type=\"text/css\" href=\"b.css\"/><style>@import \"c.css\";</style></head>"
        "<body><p>x<em>y</em></p></body></html>");
    EXPECT_FALSE(collect());
    for (const char* sheet : {"a.css", "b.css", "c.css", "d.css"})
        EXPECT_TRUE(server.asked.contains(QStringLiteral("http://h/site/") + sheet)) << sheet;

    server.pending.clear();
    ASSERT_TRUE(collect());
    EXPECT_EQ(colourOf("p"), "green");
    EXPECT_EQ(colourOf("em"), "teal");
}

TEST_F(XhtmlViewSheetsTest, ErrorPagesAndOtherContentAreNotUsedAndTheTrafficViewSaysWhy) {
    server.add("http://h/site/missing.css", "p { color: red }", 404);
    server.add("http://h/site/page.css", "p { color: red }", 200, "text/html");
    load(
        "<html><head><link type=\"text/css\" href=\"missing.css\"/>"
        "<link type=\"text/css\" href=\"page.css\"/></head><body><p/></body></html>");
    ASSERT_TRUE(collect());
    EXPECT_EQ(colourOf("p"), "");
    ASSERT_EQ(log.traffic.size(), 2) << log.traffic.join('\n').toStdString();
    EXPECT_EQ(log.traffic[0],
              "Style sheet not used, the server answered 404: http://h/site/missing.css");
    EXPECT_EQ(log.traffic[1],
              "Style sheet not used, its content type is 'text/html': http://h/site/page.css");
}

TEST_F(XhtmlViewSheetsTest, ProblemsOfSheetsAndStyleAttributesGoToTheMessagesViewOnce) {
    server.add("http://h/site/bad.css", "p { colour: red }");
    load(
        "<html><head><link type=\"text/css\" href=\"bad.css\"/></head>"
        "<body><p style=\"colr: red\">x</p></body></html>");
    ASSERT_TRUE(collect());
    ASSERT_FALSE(log.messages.isEmpty());
    EXPECT_EQ(log.messages[0],
              "Line 1, col 5: Invalid property: colour: red (http://h/site/bad.css)");
    EXPECT_EQ(log.tags[0], kLogTagYellow);  // a warning
    const qsizetype fromSheet = log.messages.size();
    colourOf("p");
    colourOf("p");
    ASSERT_EQ(log.messages.size(), fromSheet + 1) << log.messages.join('\n').toStdString();
    EXPECT_TRUE(log.messages.last().endsWith("(style attribute of <p>)"));
}

// Messages about style elements and style attributes give their place in the page's text.
TEST_F(XhtmlViewSheetsTest, MessagesGiveTheDeclarationsPlaceInThePage) {
    const QByteArray page =
        "<html><head>\n<style type=\"text/css\">p { colr: red }\n  em { color: bogus }</style>"
        "</head>\n<body><p>x <em id=\"e\"\n   style=\"color: red; widht: 1px\">y</em></p>"
        "</body></html>";
    load(page);
    sheets.setPageText(QString::fromUtf8(page));
    ASSERT_TRUE(collect());
    colourOf("em");
    EXPECT_EQ(log.messages.join(u'\n'),
              "Line 2, col 28: Invalid property: colr: red (http://h/site/page.html)\n"
              "Line 2, col 27: Empty property (http://h/site/page.html)\n"
              "Line 3, col 8: Invalid value: color: bogus (http://h/site/page.html)\n"
              "Line 3, col 7: Empty property (http://h/site/page.html)\n"
              "Line 5, col 23: Invalid property: widht: 1px (style attribute of <em>)");
}

TEST(XhtmlViewDeviceSheets, AMissingDeviceSheetIsAnnouncedAndTheOtherStillLoads) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("devices/d");
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("devices/d/d.cfg",
          "css.default=devices/d/none.css\ncss.mandatory=devices/d/m.css\ncss.flags=1\n");
    write("devices/d/m.css", "p { color: red; margin-left: 2px }");
    ConfigStore main;
    main.setString("device.0.name", "D");
    main.setString("device.0.cfg", "devices/d/d.cfg");
    DeviceCatalogue catalogue;
    catalogue.loadCatalogue(main);
    PhoneConfig phone(dir.path());
    ASSERT_TRUE(phone.loadDevice(catalogue, 0));

    RecordingNotifier notices;
    ScopedNotifier scope(&notices);
    XhtmlStyleSheets sheets;
    sheets.loadDeviceSheets(phone);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].caption, "Attention");
    EXPECT_EQ(notices.notices[0].text, "Can't load default CSS!\nPlease re-install Zembra!");
    // The device's own sheet keeps what its mask would drop; the mask is css.flags.
    ASSERT_EQ(sheets.mandatorySheet().blocks().size(), 1u);
    EXPECT_EQ(sheets.mandatorySheet().blocks()[0].declarations().size(), 2u);
    EXPECT_EQ(sheets.featureMask().bits(), 1);
}

}  // namespace
