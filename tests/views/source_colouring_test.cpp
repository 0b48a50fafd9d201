#include "views/source_colouring.h"
#include "config/config_store.h"
#include "views/source_text.h"
#include "views/zm_src_viewer.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// One character per code, so that an expectation lines up with its text: 0-9, then a-e.
QString codeString(const QByteArray& codes) {
    static const char kDigits[] = "0123456789abcde";
    QString result;
    for (char code : codes) {
        result += code >= 0 && code < 15 ? QChar(kDigits[int(code)]) : QChar(u'?');
    }
    return result;
}

struct ColouringCase {
    const char* name;
    const char* text;
    const char* codes;
};

TEST(SourceColouringTest, MarkupColoursEachConstruct) {
    const ColouringCase cases[] = {
        {"tag with a quoted value", R"(<p class="a">x</p>)", "220000000555202222"},
        {"single quotes and an empty element", "<a b='c'/>", "2200055522"},
        {"a backslash keeps the value open", R"(<a t="x\"y">)", "220005555552"},
        {"comment with a > inside", "<!-- a > b -->", "11111111111111"},
        {"doctype with its quotes", R"(<!DOCTYPE wml PUBLIC "x">)", "3333333333333333333333333"},
        {"CDATA section", "<![CDATA[a<b]]>", "333333333303333"},
        {"processing instruction", R"(<?xml version="1.0"?>)", "444444444444444444444"},
        {"entity references", "a &amp; &#233;&foo; b", "006666606666660000000"},
        {"entity inside a comment", "<!--&lt;-->", "11111111111"},
        {"stray < in text", "a < b \"q\"", "002000555"},
        {"unclosed comment", "<!-- x", "111111"},
        {"unclosed value", R"(<a href="x>y)", "220000005555"},
        {"style element as CSS", "<style>a{b:c}</style>", "2222222a7b7c722222222"},
        {"style element with attributes", R"(<style type="t">p{}</style>)",
         "2222220000005552a7722222222"},
        {"ampersand without semicolon", "&amp x", "000000"},
    };
    for (const ColouringCase& c : cases) {
        EXPECT_EQ(codeString(highlightMarkup(QString::fromUtf8(c.text))), c.codes) << c.name;
    }
}

TEST(SourceColouringTest, CssColoursRulesBlocksAndComments) {
    const ColouringCase cases[] = {
        {"selector, property and value", "a:hover { color: red; }", "a7aaaaaa7bbbbbb7cccc7b7"},
        {"@import runs to its semicolon", "@import url(x.css);", "9999999ddddddddddd7"},
        {"@media opens a block", "@media s {p{}}", "999999aaa7b777"},
        {"comment keeps punctuation normal", "/* a: b; */", "88887887888"},
        {"markup comment markers", "<!-- p{} -->", "8888aa77a888"},
        {"a stray */ falls back to normal", "*/x", "887"},
        {"@ inside a comment", "/*@x*/", "888888"},
    };
    for (const ColouringCase& c : cases) {
        EXPECT_EQ(codeString(highlightCss(QString::fromUtf8(c.text))), c.codes) << c.name;
    }
}

TEST(SourceColouringTest, DecodesOnlyCompleteKnownReferences) {
    const std::pair<const char*, const char*> cases[] = {
        {"&amp;lt;", "&lt;"},         {"&#233;&#xE9;", "éé"}, {"a&b", "a&b"},
        {"&unknown;", "&unknown;"},   {"&&amp;", "&&"},       {"x&amp", "x&amp"},
        {"&#38 is; y", "&#38 is; y"},
    };
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(decodeEntities(QString::fromUtf8(text)), QString::fromUtf8(decoded)) << text;
    }
}

TEST(SourceColouringTest, ShownLinesCarryTheirCodes) {
    const QString text = "<!-- a\r\nb -->\n\t<p>&amp;lt;\rz";
    const QByteArray codes = highlightMarkup(text);

    const std::vector<ShownLine> raw = shownLines(text, codes, EntityDisplay::AsWritten, 4);
    ASSERT_EQ(raw.size(), 4u);
    EXPECT_EQ(raw[0].text, "<!-- a");
    EXPECT_EQ(codeString(raw[0].codes), "111111");
    EXPECT_EQ(codeString(raw[1].codes), "11111");
    EXPECT_EQ(raw[2].text, "    <p>&amp;lt;");
    EXPECT_EQ(codeString(raw[2].codes), "000022266666000");
    EXPECT_EQ(raw[3].text, "z");

    // A decoded reference is one character in its '&''s colour, the rest as it was.
    const std::vector<ShownLine> decoded = shownLines(text, codes, EntityDisplay::Decoded, 4);
    ASSERT_EQ(decoded.size(), 4u);
    EXPECT_EQ(decoded[2].text, "    <p>&lt;");
    EXPECT_EQ(codeString(decoded[2].codes), "00002226000");

    // A decoded line break starts a new line, so the codes still fit the lines.
    const std::vector<ShownLine> broken =
        shownLines(u"a&#10;<b>", highlightMarkup(u"a&#10;<b>"), EntityDisplay::Decoded, 4);
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[1].text, "<b>");
    EXPECT_EQ(codeString(broken[1].codes), "222");

    EXPECT_TRUE(shownLines(u"", {}, EntityDisplay::AsWritten, 4).empty());
}

TEST(SourceColouringTest, ContentTypeChoosesTheSyntax) {
    EXPECT_EQ(syntaxOfContentType("text/vnd.wap.wml"), SourceSyntax::Markup);
    EXPECT_EQ(syntaxOfContentType("application/vnd.wap.xhtml+xml"), SourceSyntax::Markup);
    EXPECT_EQ(syntaxOfContentType("text/css"), SourceSyntax::Css);
    EXPECT_EQ(syntaxOfContentType("text/plain"), SourceSyntax::Plain);
    EXPECT_EQ(syntaxOfContentType("application/xml"), SourceSyntax::Plain);
}

// Hostile input: every byte value, lone surrogates and constructs cut at the end.
TEST(SourceColouringTest, BrokenInputKeepsOneCodePerCharacter) {
    QString junk;
    for (int i = 0; i < 0x10000; i += 7) {
        junk += QChar(char16_t(i));
    }
    for (const QString& text :
         {junk, QString("<"), QString("<!"), QString("<!-"), QString("&"), QString("&#"),
          QString("<style>"), QString("<style>/*"), QString("\"<a '")}) {
        EXPECT_EQ(highlightMarkup(text).size(), text.size());
        EXPECT_EQ(highlightCss(text).size(), text.size());
        qsizetype shown = 0;
        for (const ShownLine& line :
             shownLines(text, highlightMarkup(text), EntityDisplay::Decoded, 4)) {
            EXPECT_EQ(line.codes.size(), line.text.size());
            shown += line.text.size();
        }
        EXPECT_LE(shown, text.size() * 4);
    }
}

class SourceTextTest : public ::testing::Test {
protected:
    SourceTextTest() {
        config.setInt("view.tab", 4);
        config.setInt("srcviewer.highlight", 1);
        config.setInt("srcviewer.color.element", 0x0000ff);  // red
        config.setInt("srcviewer.color.data", 0x008000);     // dark green
        source.loadLayout(config);
    }

    ConfigStore config;
    SourceText source;
};

TEST_F(SourceTextTest, ColoursOnlyHighlightedTypes) {
    source.showSource(u"<p>x</p>\n", "text/vnd.wap.wml", config);
    EXPECT_TRUE(source.highlighted());
    ASSERT_EQ(source.lineCount(), 2);
    EXPECT_EQ(codeString(source.codes(0)), "22202222");

    source.showSource(u"<p>x</p>", "text/plain", config);
    EXPECT_FALSE(source.highlighted());
    EXPECT_TRUE(source.codes(0).isEmpty());

    config.setInt("srcviewer.highlight", 0);
    source.showSource(u"<p>x</p>", "text/html", config);
    EXPECT_FALSE(source.highlighted());
    EXPECT_TRUE(source.codes(0).isEmpty());
}

// Millions of short lines cost a few bytes each, not two string objects each: 16 MB of
// newlines in a text file once took 1.7 GB in this view.
TEST_F(SourceTextTest, ShortLinesAreStoredCompactly) {
    constexpr int kLines = 1 << 20;
    source.showSource(QString(kLines, u'\n'), "text/plain", config);
    ASSERT_EQ(source.lineCount(), kLines + 1);
    EXPECT_LT(double(source.bytesHeld()) / source.lineCount(), 6.0);
    EXPECT_EQ(source.line(kLines / 2), "");

    // Coloured lines hold their text and one code per character beside it.
    QString markup;
    for (int i = 0; i < kLines / 16; ++i)
        markup += u"<p>x</p>\n";
    source.showSource(markup, "text/vnd.wap.wml", config);
    ASSERT_EQ(source.lineCount(), kLines / 16 + 1);
    EXPECT_LT(double(source.bytesHeld()) / source.lineCount(), 8 * 3 + 6.0);
    EXPECT_EQ(source.line(1000), "<p>x</p>");
    EXPECT_EQ(codeString(source.codes(1000)), "22202222");
}

TEST_F(SourceTextTest, EscapeShowsDecodedEntities) {
    source.showSource(u"<p>&amp;lt;</p>", "text/html", config);
    EXPECT_EQ(source.line(0), "<p>&amp;lt;</p>");
    config.setInt("srcviewer.escape", 1);
    source.showSource(u"<p>&amp;lt;</p>", "text/html", config);
    EXPECT_EQ(source.line(0), "<p>&lt;</p>");
    EXPECT_EQ(codeString(source.codes(0)), "22260002222");
}

TEST_F(SourceTextTest, ViewerCarriesDecodeEntitiesChecked) {
    ZmSrcViewer viewer(source, config);
    ZmViewer plain(source, config, "Plain");
    EXPECT_TRUE(viewer.isCommandEnabled(view_command::kDecodeEntities));
    EXPECT_FALSE(plain.isCommandEnabled(view_command::kDecodeEntities));
    EXPECT_FALSE(viewer.isCommandChecked(view_command::kDecodeEntities));
    config.setInt("srcviewer.escape", 1);
    EXPECT_TRUE(viewer.isCommandChecked(view_command::kDecodeEntities));

    source.showSource(u"<p>x</p>", "text/html", config);
    EXPECT_TRUE(viewer.isCommandEnabled(view_command::kIndentDocument));
    source.showSource(u"x", "text/plain", config);
    EXPECT_FALSE(viewer.isCommandEnabled(view_command::kIndentDocument));
}

// Whether some pixel of the row (16 pixels high) is the text colour at least half covering the
// background, as an antialiased glyph's stem is whatever the font.
bool rowHasText(const QImage& image, int row, QColor text, QColor background) {
    const int channels[3][2] = {{text.red(), background.red()},
                                {text.green(), background.green()},
                                {text.blue(), background.blue()}};
    for (int y = row * 16; y < (row + 1) * 16 && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int values[3] = {pixel.red(), pixel.green(), pixel.blue()};
            int strongest = 0;
            for (int c = 1; c < 3; ++c) {
                if (std::abs(channels[c][0] - channels[c][1]) >
                    std::abs(channels[strongest][0] - channels[strongest][1])) {
                    strongest = c;
                }
            }
            const double cover = double(values[strongest] - channels[strongest][1]) /
                                 (channels[strongest][0] - channels[strongest][1]);
            bool blend = cover >= 0.5;
            for (int c = 0; c < 3 && blend; ++c) {
                const double expected = channels[c][1] + cover * (channels[c][0] - channels[c][1]);
                blend = std::abs(expected - values[c]) <= 24;
            }
            if (blend) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(SourceTextTest, PaintsEachCodeInItsColourAndSelectionInverted) {
    source.showSource(u"<p a=\"HHHH\">\nplain text", "text/html", config);
    ZmSrcViewer viewer(source, config);
    viewer.resize(300, 100);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));

    const auto paint = [&viewer] {
        QImage image(viewer.viewport()->size(), QImage::Format_RGB32);
        viewer.viewport()->render(&image);
        return image;
    };
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor red(255, 0, 0);
    QImage image = paint();
    EXPECT_TRUE(rowHasText(image, 0, red, white));                // element
    EXPECT_TRUE(rowHasText(image, 0, QColor(0, 128, 0), white));  // value
    EXPECT_FALSE(rowHasText(image, 1, red, white));               // plain text stays normal
    EXPECT_TRUE(rowHasText(image, 1, black, white));

    // A tagged line (the binary-data notice) keeps white right of its text.
    source.appendLine("notice", 2);
    image = paint();
    EXPECT_EQ(image.pixelColor(3, 32 + 15), TextPainter::tagColour(2));  // below the glyphs
    EXPECT_EQ(image.pixelColor(200, 32 + 8), white);

    source.setTag(0, 4);  // selects the first line
    image = paint();
    EXPECT_TRUE(rowHasText(image, 0, QColor(0, 255, 255), black));  // the element inverted
    EXPECT_FALSE(rowHasText(image, 0, red, white));
}

TEST_F(SourceTextTest, ButtonPressReportsTheCaretPlace) {
    source.showSource(u"one\ntwo three", "text/plain", config);
    ZmSrcViewer viewer(source, config);
    viewer.resize(300, 100);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QString shown;
    QObject::connect(&viewer, &ZmSrcViewer::caretPositionShown,
                     [&shown](const QString& text) { shown = text; });
    QTest::mousePress(viewer.viewport(), Qt::LeftButton, {}, QPoint(4 * 8 + 3, 16 + 5));
    EXPECT_EQ(shown, "Line 2, Col. 5");
    QTest::mouseRelease(viewer.viewport(), Qt::LeftButton, {}, QPoint(4 * 8 + 3, 16 + 5));
}

}  // namespace
