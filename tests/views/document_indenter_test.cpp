#include "views/document_indenter.h"

#include "net/encodings.h"
#include "net/loaded_document.h"

#include <gtest/gtest.h>

namespace {

struct IndentCase {
    const char* name;
    const char* before;
    const char* after;
};

// The bytes that are not whitespace, in order: what indenting must never change.
QByteArray printable(const QByteArray& text) {
    QByteArray result;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f')
            result += c;
    }
    return result;
}

const IndentCase kMarkupCases[] = {
    {"nested elements, two spaces a level", "<wml><card><p>Hi</p></card></wml>",
     "<wml>\r\n  <card>\r\n    <p>\r\n      Hi\r\n    </p>\r\n  </card>\r\n</wml>"},
    {"br stays on the line, the text after it starts a new one", "<p>one<br/>two</p>",
     "<p>\r\n  one<br/>\r\n  two\r\n</p>"},
    {"img flows with the text, hr takes a line without indenting",
     "<p>a <img src=\"x\"/> b<hr/>c</p>",
     "<p>\r\n  a <img src=\"x\"/> b\r\n  <hr/>\r\n  c\r\n</p>"},
    {"end tag loses its blanks", "<p>x</p >", "<p>\r\n  x\r\n</p>"},
    {"end tag keeps anything else it held", "<p>x</p junk>", "<p>\r\n  x\r\n</p junk>"},
    {"tag over two lines, blanks before the break", "<card id=\"a\"  \ntitle=\"t\"/>",
     "<card id=\"a\"  title=\"t\"/>"},
    {"tag over two lines without blanks keeps its attributes apart",
     "<card id=\"a\"\r\ntitle=\"t\"/>", "<card id=\"a\" title=\"t\"/>"},
    {"comment copied as written, markup inside it ignored", "<wml><!--x\n<p>--></wml>",
     "<wml>\r\n  <!--x\r\n<p>-->\r\n</wml>"},
    {"comment on its own line inside an element", "<p><!-- note --></p>",
     "<p>\r\n  <!-- note -->\r\n</p>"},
    {"CDATA section copied as written", "<p><![CDATA[a<b>  c]]></p>",
     "<p>\r\n  <![CDATA[a<b>  c]]>\r\n</p>"},
    {"pre left alone, tabs and blanks included", "<div><pre>  a\n\tb  </pre><p>x</p></div>",
     "<div>\r\n  <pre>  a\r\n\tb  </pre>\r\n  <p>\r\n    x\r\n  </p>\r\n</div>"},
    {"textarea left alone", "<form><textarea> a  b </textarea></form>",
     "<form>\r\n  <textarea> a  b </textarea>\r\n</form>"},
    {"style element indented as a style sheet", "<head><style>a{color:red}</style></head>",
     "<head>\r\n  <style>\r\na{\r\n        color:red\r\n}\r\n  </style>\r\n</head>"},
    {"declaration, doctype and an empty root each on a line",
     "<?xml version=\"1.0\"?><!DOCTYPE wml><wml/>",
     "<?xml version=\"1.0\"?>\r\n<!DOCTYPE wml>\r\n<wml/>"},
    {"line ends between words become one blank, blank runs stay", "  <p>a   b\r\n\r\nc</p>",
     "<p>\r\n  a   b c\r\n</p>"},
    {"unclosed comment: the rest as it is", "<p>a<!-- b  c", "<p>\r\n  a<!-- b  c"},
    {"unclosed tag: the rest as it is", "<p>a<b  c", "<p>\r\n  a<b  c"},
    {"pre without its end tag: the rest as it is", "<pre> a\n", "<pre> a\r\n"},
};

const IndentCase kCssCases[] = {
    {"declarations each on a line, eight spaces in", "a{color:red;background:blue}",
     "a{\r\n        color:red;\r\n        background:blue\r\n}"},
    {"at-rule blocks nest", "@media screen{p{margin:0}}",
     "@media screen{\r\n        p{\r\n                margin:0\r\n        }\r\n}"},
    {"@import ends its line", "@import url(x.css);a{}", "@import url(x.css);\r\na{\r\n}"},
    {"comment at the end of a line keeps the break after it", "a{color:red; /* note */\nb:c}",
     "a{\r\n        color:red;\r\n        /* note */\r\n        b:c\r\n}"},
    {"comment inside a line stays in it", "a{/* x */b:c}", "a{\r\n        /* x */b:c\r\n}"},
    {"braces and semicolons in strings are text", "a{content:\"x;{ }\"}",
     "a{\r\n        content:\"x;{ }\"\r\n}"},
    {"an escaped quote does not end the string", "a{content:'it\\'s;{'}",
     "a{\r\n        content:'it\\'s;{'\r\n}"},
    {"a stray closing brace does not indent below zero", "}a{}", "}\r\na{\r\n}"},
};

TEST(DocumentIndenterTest, MarkupIsLaidOutTagByTag) {
    for (const IndentCase& c : kMarkupCases) {
        EXPECT_EQ(indentMarkup(c.before), QByteArray(c.after)) << c.name;
    }
}

TEST(DocumentIndenterTest, StyleSheetsAreLaidOutRuleByRule) {
    for (const IndentCase& c : kCssCases) {
        EXPECT_EQ(indentCss(c.before), QByteArray(c.after)) << c.name;
    }
}

TEST(DocumentIndenterTest, OnlyWhitespaceChangesAndIndentingTwiceChangesNothingMore) {
    for (const IndentCase& c : kMarkupCases) {
        EXPECT_EQ(printable(indentMarkup(c.before)), printable(c.before)) << c.name;
    }
    for (const IndentCase& c : kCssCases) {
        EXPECT_EQ(printable(indentCss(c.before)), printable(c.before)) << c.name;
    }
    const QByteArray page =
        "<html><head><title>T</title><style>p{color:red}</style></head><body><div><p>Some "
        "<b>bold</b> text<br/>and more</p><!-- c --><pre> x </pre></div></body></html>";
    const QByteArray once = indentMarkup(page);
    EXPECT_EQ(indentMarkup(once), once);
}

TEST(DocumentIndenterTest, LongLinesBreakAtBlanksButNeverInsideAWord) {
    const QByteArray word(300, 'x');
    EXPECT_EQ(indentMarkup("<p>" + word + "</p>"), "<p>\r\n  " + word + "\r\n</p>");

    const QByteArray text = QByteArray("word ").repeated(60);
    const QList<QByteArray> lines = indentMarkup("<p>" + text + "</p>").split('\n');
    ASSERT_GT(lines.size(), 4);
    for (const QByteArray& line : lines) {
        // A line ends at the first blank at or past column 120, so after at most one more word.
        EXPECT_LE(line.trimmed().size() + 2, 122) << line.constData();
    }
}

TEST(DocumentIndenterTest, DeepNestingStopsIndentingAtOneHundredColumns) {
    const QByteArray deep =
        QByteArray("<div>").repeated(80) + "x" + QByteArray("</div>").repeated(80);
    const QList<QByteArray> lines = indentMarkup(deep).split('\n');
    ASSERT_EQ(lines.size(), 161);
    EXPECT_EQ(lines[50], QByteArray(100, ' ') + "<div>\r");
    EXPECT_EQ(lines[80], QByteArray(100, ' ') + "x\r");
    // The levels are still counted: the end tags come back out to the left edge.
    EXPECT_EQ(lines[160], "</div>");
}

TEST(DocumentIndenterTest, DocumentsAreIndentedByTypeInTheirOwnCharacterSet) {
    struct TypeCase {
        const char* contentType;
        const char* charset;
        QString text;
        QString indented;  // empty: the bytes stay
    };
    const TypeCase cases[] = {
        {"text/vnd.wap.wml", "utf-8", u"<wml><card/></wml>"_qs, u"<wml>\r\n  <card/>\r\n</wml>"_qs},
        {"application/xhtml+xml", "utf-8", u"<p>é</p>"_qs, u"<p>\r\n  é\r\n</p>"_qs},
        {"text/html", "iso-8859-1", u"<p>é</p>"_qs, u"<p>\r\n  é\r\n</p>"_qs},
        // In Shift_JIS the second byte of マ is '}'; a walk over the raw bytes would break the
        // character in two.
        {"text/css", "shift_jis", u"a{b:マ}"_qs, u"a{\r\n        b:マ\r\n}"_qs},
        {"text/css", "utf-16", u"a{b:c}"_qs, u"a{\r\n        b:c\r\n}"_qs},
        {"text/plain", "utf-8", u"<p>x</p>"_qs, QString()},
        {"", "utf-8", u"<p>x</p>"_qs, QString()},
    };
    for (const TypeCase& c : cases) {
        const int codePage = codePageOfName(c.charset);
        ASSERT_NE(indexOfCodePage(codePage), -1) << c.charset;
        LoadedDocument document;
        document.contentType = c.contentType;
        document.charset = c.charset;
        document.data = *fromUnicode(c.text, codePage, Unmappable::Fail);
        const QByteArray before = document.data;
        const IndentOutcome outcome = indentDocument(document);
        if (c.indented.isEmpty()) {
            EXPECT_EQ(outcome, IndentOutcome::NotIndentable) << c.contentType;
            EXPECT_EQ(document.data, before) << c.contentType;
        } else {
            EXPECT_EQ(outcome, IndentOutcome::Indented) << c.charset;
            EXPECT_EQ(toUnicode(document.data, codePage, Unmappable::Fail), c.indented)
                << c.charset;
        }
    }
}

TEST(DocumentIndenterTest, BytesThatDoNotConvertBackAreLeftAsTheyAre) {
    LoadedDocument document;
    document.contentType = "text/css";
    document.charset = "shift_jis";
    // A lead byte with no second byte.
    document.data = "a{b:c}\x83";
    EXPECT_EQ(indentDocument(document), IndentOutcome::Unconvertible);
    EXPECT_EQ(document.data, QByteArray("a{b:c}\x83"));
}

}  // namespace
