/*
 * Checks the style sheets supplied for two XHTML phones: each sheet parses without diagnostics,
 * the phones' feature flags differ, and a small page cascaded through the colour phone's sheets
 * gives the computed styles and fonts kept in an expected text file. Device data comes from
 * ZEMBRA_DATA_DIR and expected output from ZEMBRA_TEST_DIR, both joined into the paths at compile
 * time.
 */
#include "config/config_store.h"
#include "css/css_cascade.h"
#include "css/css_font_mapping.h"
#include "css_test_support.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// A missing or unreadable file yields an empty string, which callers catch through isEmpty or a
// failing comparison.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The name fills both placeholders, so colour176 loads devices/colour176/colour176.cfg under the
// data directory.
ConfigStore deviceConfig(const char* name) {
    ConfigStore store;
    store.loadFile(
        QStringLiteral(ZEMBRA_DATA_DIR "/devices/%1/%1.cfg").arg(QLatin1StringView(name)));
    return store;
}

// Compares with the expected text beside the test; ZEMBRA_REWRITE_EXPECTED=1 rewrites it.
void expectText(const QString& actual, const char* expectedFile) {
    const QString path = QStringLiteral(ZEMBRA_TEST_DIR "/expected/") + expectedFile;
    // With the variable set to 1 the expected file is overwritten before the comparison, so the
    // check then compares against what was just written.
    if (qEnvironmentVariableIntValue("ZEMBRA_REWRITE_EXPECTED") == 1) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual.toUtf8());
    }
    EXPECT_EQ(actual, readText(path));
}

class DeviceSheets : public testing::TestWithParam<const char*> {};

TEST_P(DeviceSheets, ParseWithoutProblems) {
    const ConfigStore phone = deviceConfig(GetParam());
    ASSERT_NE(phone.getInt("xhtml.capable"), 0);
    // Each key holds a sheet path relative to the data directory. Both the default and the
    // mandatory sheet must be non-empty, yield at least one selector and produce no diagnostics.
    for (const char* key : {"css.default", "css.mandatory"}) {
        const QString text = readText(QStringLiteral(ZEMBRA_DATA_DIR "/") + phone.getString(key));
        ASSERT_FALSE(text.isEmpty()) << key;
        CssParser parser(text);
        CssStyleSheet sheet;
        parser.replaceSheet(sheet);
        EXPECT_FALSE(sheet.selectors().empty()) << key;
        EXPECT_EQ(dumpDiagnostics(parser.diagnostics()), "") << key;
    }
}

INSTANTIATE_TEST_SUITE_P(XhtmlPhones, DeviceSheets, testing::Values("colour176", "large240"));

// The large phone must allow every feature bit, while the colour phone must at least lack
// background images, so the two show device masking from both sides.
TEST(DeviceSheetsTest, XhtmlPhonesDifferInFeatures) {
    const int colour = deviceConfig("colour176").getInt("css.flags");
    const int large = deviceConfig("large240").getInt("css.flags");
    EXPECT_NE(colour, large);
    EXPECT_EQ(large & CssFeatureMask::kAll, CssFeatureMask::kAll);
    EXPECT_FALSE(CssFeatureMask(colour).allows(CssFeature::BackgroundImage));
}

// A small page styled as the colour phone shows it: each element's computed style and font.
TEST(DeviceSheetsTest, ComputedStylesOfAPage) {
    const ConfigStore phone = deviceConfig("colour176");
    CssStyleSheet defaults, document, mandatory;
    CssParser(readText(QStringLiteral(ZEMBRA_DATA_DIR "/") + phone.getString("css.default")))
        .replaceSheet(defaults);
    CssParser(readText(QStringLiteral(ZEMBRA_DATA_DIR "/") + phone.getString("css.mandatory")))
        .replaceSheet(mandatory);
    // Only the page's own sheet is parsed through this mask; the default and mandatory sheets are
    // parsed unfiltered, and the cascade is given the mask as well.
    const CssFeatureMask mask(phone.getInt("css.flags"));
    CssParser(QStringLiteral("body { font-family: Arial; background: url(bg.png) #eee }\n"
                             "h1 { color: navy; border-bottom: 2px dashed red }\n"
                             "div p { font-size: larger } .note { font-style: italic }\n"
                             "input { font-size: 30px }"))
        .parseInto(document, CssFilter{mask, nullptr});
    CssCascade cascade(defaults, document, mandatory);
    cascade.setFeatureMask(mask);

    // root has an empty name and serves only as html's parent; neither is in the walk, so body is
    // styled with no parent style.
    TestNode root{"", {}, nullptr};
    TestNode html{"html", {}, &root};
    TestNode body{"body", {}, &html};
    TestNode h1{"h1", {{"align", "center"}}, &body};
    TestNode div{"div", {}, &body};
    TestNode p{"p", {{"class", "note"}, {"style", "color: #333"}}, &div};
    TestNode a{"a", {{"href", "next.html"}}, &p};
    TestNode input{"input", {}, &p};
    TestNode pre{"pre", {}, &body};
    struct Styled {
        const TestNode* node;
        int parent;  // index in this list, -1 for none
    };
    // Parents come before their children, so styles[parent] and fonts[parent] already exist when a
    // child reads them.
    const Styled walk[] = {{&body, -1}, {&h1, 0},    {&div, 0}, {&p, 2},
                           {&a, 3},     {&input, 3}, {&pre, 0}};
    std::vector<CssDeclarationBlock> styles;
    std::vector<FontRecord> fonts;
    QString dump;
    for (const Styled& entry : walk) {
        const CssDeclarationBlock* parentStyle = entry.parent < 0 ? nullptr : &styles[entry.parent];
        const FontRecord* parentFont = entry.parent < 0 ? nullptr : &fonts[entry.parent];
        styles.push_back(cascade.computedStyle(TestElement(*entry.node), u"", parentStyle));
        fonts.push_back(makeFont(styles.back(), parentFont, phone));
        const FontRecord& font = fonts.back();
        dump += QStringLiteral("%1 font '%2' %3x%4 style %5 colour %6 background %7\n")
                    .arg(entry.node->name, font.face())
                    .arg(font.charWidth())
                    .arg(font.cellHeight())
                    .arg(font.style())
                    .arg(font.color())
                    .arg(font.bgcolor()) +
                dumpCssBlock(styles.back(), QStringLiteral("  "));
    }
    // The dump gives each element's face, width x height, style bits and colours, followed by its
    // computed declarations indented by two spaces.
    expectText(dump, "colour176_page.txt");
}

}  // namespace
