// WML decks that are not well-formed, through zembra-render: the lenient phones rebuild them
// with WML's own rules and show every word; the strict one shows its error screen.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "render_run.h"
#include "screen_words.h"
#include "test_files.h"

namespace {

class LenientWmlRender : public testing::Test {
protected:
    QString write(const QByteArray& bytes) {
        return writeTestFile(dir, QStringLiteral("deck%1.wml").arg(++decks), bytes);
    }

    // A deck as 2000s sites wrote them: a declaration, the DOCTYPE and the wml element.
    static QByteArray deck(const QByteArray& content) {
        return "<?xml version=\"1.0\"?>\n"
               "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
               "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
               "<wml>\n" +
               content + "\n</wml>\n";
    }

    QTemporaryDir dir;
    int decks = 0;
};

TEST_F(LenientWmlRender, EveryWordOfABrokenDeckIsShown) {
    const struct {
        const char* fault;
        QByteArray text;
        QStringList keys;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {"stray end tag before the first card",
         deck("</card><card id=\"a\"><p>first words</p></card>"),
         {},
         {"first words"},
         {}},
        {"unclosed br", deck("<card><p>one<br>two<br>three</p></card>"), {}, {"one two three"}, {}},
        {"unclosed input, card never closed",
         deck("<card><p>Name: <input name=\"n\"> after the input<br>last line"),
         {},
         {"Name:", "after the input", "last line"},
         {}},
        {"unclosed img",
         deck("<card><p><img src=\"none.wbmp\" alt=\"logo\"> after the image</p>"
              "<p>next one</p></card>"),
         {},
         {"after the image", "next one"},
         {}},
        {"mismatched end tag",
         deck("<card><p><b>bold</p><p>plain</p></card>"),
         {},
         {"bold plain"},
         {}},
        {"a table inside p, its cells side by side",
         deck("<card><p><table columns=\"2\"><tr><td>North<td>South</tr></table>"
              "below<br></p></card>"),
         {},
         {"North South", "below"},
         {}},
        {"a link with an unclosed br, followed",
         deck("<card id=\"a\"><p><a href=\"#b\">onward<br></a></p></card>"
              "<card id=\"b\"><p>Second card</p>"),
         {"OK"},
         {"Second card"},
         {"onward"}},
    };
    for (const char* device : {"1", "2"}) {
        for (const auto& c : cases) {
            QStringList arguments = {"--device", device, "--text"};
            if (!c.keys.isEmpty())
                arguments << "--keys" << c.keys.join(',');
            const RenderRun run = runRenderer(arguments << write(c.text));
            ASSERT_EQ(run.exitCode, 0) << c.fault << ": " << qPrintable(run.err);
            expectScreenWords(run, c.shown, c.hidden, c.fault);
        }
    }
}

// The XML errors stay listed with their lines.
TEST_F(LenientWmlRender, TheXmlErrorsStayListed) {
    const RenderRun run = runRenderer(
        {"--device", "1", "--text", "--log", write(deck("<card>\n<p>one<br>two</p></card>"))});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("Line 5: Opening and ending tag mismatch: br"))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.simplified().contains("one two")) << qPrintable(run.out);
}

// A stray end tag before the first card: the XML parser's recovery keeps no card, so the strict
// phone shows its error screen, while the lenient ones rebuild the deck.
TEST_F(LenientWmlRender, AStrayEndTagFailsOnlyOnTheStrictPhone) {
    const QString path = write(
        "<?xml version=\"1.0\"?>\n<wml></card>\n"
        "<card id=\"a\"><p>Welcome text</p></card></wml>\n");
    for (const char* device : {"1", "2"}) {
        const RenderRun run = runRenderer({"--device", device, "--text", path});
        EXPECT_EQ(run.exitCode, 0) << device << ": " << qPrintable(run.err);
        EXPECT_EQ(run.out.simplified(), "Welcome text") << device;
    }
    const RenderRun strict = runRenderer({"--device", "0", "--text", path});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_TRUE(strict.err.contains("The deck has no card")) << qPrintable(strict.err);
    EXPECT_TRUE(strict.out.startsWith("Content error")) << qPrintable(strict.out);
    EXPECT_TRUE(strict.out.simplified().contains("Line 2: Opening and ending tag mismatch"))
        << qPrintable(strict.out);
    EXPECT_FALSE(strict.out.contains("Welcome")) << qPrintable(strict.out);
}

}  // namespace
