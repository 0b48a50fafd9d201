// XHTML pages that are not well-formed, through zembra-render on the XHTML phones: read as HTML,
// every word after the fault reaches the screen and the page's styles land on the elements the
// author meant.
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "render_run.h"
#include "screen_words.h"
#include "test_files.h"

namespace {

// The fixture's temporary folder holds every page a test writes and is removed together with the
// fixture.
class LenientXhtmlRender : public testing::Test {
protected:
    QString write(const QByteArray& bytes) {
        // The counter gives each page its own name, page1.xhtml, page2.xhtml and so on. A loop of
        // runs therefore never rewrites a file an earlier run read.
        return writeTestFile(dir, QStringLiteral("page%1.xhtml").arg(++pages), bytes);
    }

    // A page as sloppy sites write them: a declaration, the DOCTYPE, the head and the body.
    static QByteArray page(const QByteArray& head, const QByteArray& body) {
        // The head text follows the title and the body text goes between the body tags. Neither is
        // escaped, so each case's fault is written exactly as given.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE html PUBLIC \"-//WAPFORUM//DTD XHTML Mobile 1.0//EN\" "
               "\"http://www.wapforum.org/DTD/xhtml-mobile10.dtd\">\n"
               "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title>" +
               head + "</head>\n<body>" + body + "</body></html>\n";
    }

    QTemporaryDir dir;
    int pages = 0;
};

TEST_F(LenientXhtmlRender, EveryWordAfterTheFaultIsShown) {
    // Shown words must reach the screen. Hidden words must not: attribute text, script source or
    // the declaration would show up if the markup were taken for page text.
    const struct {
        const char* fault;
        QByteArray text;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {"unclosed meta",
         page("<meta name=\"viewport\" content=\"width=176\">", "<p>after the meta</p>"),
         {"after the meta"},
         {}},
        {"unclosed link",
         page("<link rel=\"stylesheet\" type=\"text/css\" href=\"none.css\">",
              "<p>after the link</p>"),
         {"after the link"},
         {}},
        {"unclosed br", page("", "<div>one<br>two</div><p>three</p>"), {"one", "two", "three"}, {}},
        {"unclosed input",
         page("",
              "<form action=\"x\"><p>Find: <input type=\"text\" name=\"q\"></p></form>"
              "<p>after the input</p>"),
         {"Find:", "after the input"},
         {}},
        {"unclosed img",
         page("", "<p><img src=\"none.png\" alt=\"logo\"> after the image</p><p>next one</p>"),
         {"after the image", "next one"},
         {}},
        {"unclosed option",
         page("",
              "<form action=\"x\"><p><select name=\"c\"><option>red<option>blue</select>"
              "</p></form><p>after the options</p>"),
         {"after the options"},
         {}},
        {"unquoted attribute",
         page("", "<div class=searchform>search here</div><p>after the form</p>"),
         {"search here", "after the form"},
         {"class=", "searchform"}},
        {"comment in script",
         page("<script type=\"text/javascript\"><!-- var x = 1;</script>",
              "<p>after the script</p>"),
         {"after the script"},
         {"var x"}},
        {"blank line before the declaration",
         "\n" + page("", "<p>after the blank line</p>"),
         {"after the blank line"},
         {"xml version"}},
        {"upper-case script",
         page("", "<SCRIPT>var hidden = 2;</SCRIPT><p>after the upper case</p>"),
         {"after the upper case"},
         {"var hidden"}},
        {"upper-case script with an unquoted attribute",
         page("<SCRIPT LANGUAGE=JavaScript>var hidden = 3;</SCRIPT>",
              "<p>after the old script</p>"),
         {"after the old script"},
         {"var hidden", "LANGUAGE"}},
    };
    // The whole list of cases runs on device 1 and then on device 2, and each run writes the page
    // afresh.
    for (const char* device : {"1", "2"}) {
        for (const auto& c : cases) {
            const RenderRun run = runRenderer({"--device", device, "--text", write(c.text)});
            // A failed run stops the test here with the case's name and the renderer's error
            // output, before any screen words are read.
            ASSERT_EQ(run.exitCode, 0) << c.fault << ": " << qPrintable(run.err);
            expectScreenWords(run, c.shown, c.hidden, c.fault);
        }
    }
}

// XML recovery would put the paragraph inside the unclosed img and so inside the advert: the
// advert's colour must stay on the advert.
TEST_F(LenientXhtmlRender, AStyleRuleAppliesToTheElementItNames) {
    // The style makes div.ads red. The bold text inside the advert must be red, and the paragraph
    // after it must not be.
    const QString path =
        write(page("<style type=\"text/css\">div.ads { color: #ff0000 }</style>",
                   "<div class=\"ads\"><img src=\"none.png\" alt=\"ad\"><b>buy now</b></div>\n"
                   "<p>the story</p>"));
    // The checks read the --layout output line by line. A text line carries its element, its
    // colour and its quoted text. The leading spaces of a block line show how deep it is nested.
    const RenderRun run = runRenderer({"--device", "1", "--layout", path});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QRegularExpression("text b [^\n]* color=#ff0000 [^\n]*buy now")))
        << qPrintable(run.out);
    // The colour is captured and must differ from the advert's red; any other colour passes.
    const QRegularExpression story("text p [^\n]* color=(#[0-9a-f]+) [^\n]*\"the story\"");
    const QRegularExpressionMatch match = story.match(run.out);
    ASSERT_TRUE(match.hasMatch()) << qPrintable(run.out);
    EXPECT_NE(match.captured(1), "#ff0000") << qPrintable(run.out);
    // The paragraph is the advert's sibling, not its descendant.
    const QRegularExpressionMatch div = QRegularExpression("\n( *)block div ").match(run.out);
    const QRegularExpressionMatch p = QRegularExpression("\n( *)block p ").match(run.out);
    ASSERT_TRUE(div.hasMatch() && p.hasMatch()) << qPrintable(run.out);
    EXPECT_EQ(p.captured(1), div.captured(1)) << qPrintable(run.out);
}

// The XML errors are what the messages view lists; the page is still shown.
TEST_F(LenientXhtmlRender, TheXmlErrorsAreListedWithTheirLines) {
    // --log adds the message list to the text output.
    const RenderRun run = runRenderer(
        {"--device", "1", "--text", "--log", write(page("", "\n<div>one<br>two</div>"))});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("Line 5: Opening and ending tag mismatch: br"))
        << qPrintable(run.out);
    // simplified joins the words across line breaks, so "one" and "two" read as "one two" despite
    // the error.
    EXPECT_TRUE(run.out.simplified().contains("one two")) << qPrintable(run.out);
}

}  // namespace
