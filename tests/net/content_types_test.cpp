/*
 * Tests the content-type helpers. One part splits a type string at its first slash, another
 * decides which types count as text, and the rest map between file extensions and types through a
 * table that can grow from the system MIME database. The tests share that table. Looking up an
 * unknown extension adds it to the table, so extensionOfType answers differently before and after
 * typeOfPath is called.
 */
#include "net/content_types.h"

#include <QMimeDatabase>

#include <gtest/gtest.h>

namespace {

TEST(ContentTypes, Split) {
    // Each side of the slash may be at most 255 bytes long. The last two cases add one byte to one
    // side, and the split must then fail.
    const QByteArray longest(255, 'a');
    // The split happens at the first slash only, so "a/b/c" gives the subtype "b/c". Parameters
    // such as ";q=1" stay in the subtype, and an empty type or subtype means no result.
    const struct {
        QByteArray contentType;
        bool ok;
        QByteArray type;
        QByteArray subtype;
    } cases[] = {
        {"image/png;q=1", true, "image", "png;q=1"},
        {"text/vnd.wap.wml", true, "text", "vnd.wap.wml"},
        {"a/b/c", true, "a", "b/c"},
        {longest + "/" + longest, true, longest, longest},
        {"text/", false, {}, {}},
        {"/x", false, {}, {}},
        {"x", false, {}, {}},
        {"", false, {}, {}},
        {longest + "a/x", false, {}, {}},
        {"x/" + longest + "a", false, {}, {}},
    };
    for (const auto& c : cases) {
        const auto parts = splitContentType(c.contentType);
        // ASSERT stops at a wrong verdict before the missing parts are read, and the streamed text
        // names the failing input.
        ASSERT_EQ(parts.has_value(), c.ok) << c.contentType.constData();
        if (parts) {
            EXPECT_EQ(parts->type, c.type);
            EXPECT_EQ(parts->subtype, c.subtype);
        }
    }
}

// Any non-empty text/ subtype is textual, and so is the WAP XHTML type. Plain application/xml is
// not, and neither is a type that only starts with "text".
TEST(ContentTypes, Textual) {
    const struct {
        const char* contentType;
        bool textual;
    } cases[] = {
        {"application/vnd.wap.xhtml+xml", true},
        {"application/xml", false},
        {"text/anything", true},
        {"text/", false},
        {"textual/plain", false},
        {"image/png", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isTextual(c.contentType), c.textual) << c.contentType;
    }
}

// Only the extension after the last dot of the file name counts, not dots in directories:
// "/x.y/page.htm" uses ".htm", and "dir.d/Makefile" has none. A 255-letter extension and an
// extension the table and database both lack give no type.
TEST(ContentTypes, TypeOfPathUsesTheTableExactly) {
    EXPECT_EQ(typeOfPath("/tmp/a.wml"), QByteArray("text/vnd.wap.wml"));
    EXPECT_EQ(typeOfPath("deck.xhtml"), QByteArray("application/vnd.wap.xhtml+xml"));
    EXPECT_EQ(typeOfPath("/x.y/page.htm"), QByteArray("text/html"));
    EXPECT_FALSE(typeOfPath("/tmp/readme"));
    EXPECT_FALSE(typeOfPath("/tmp/dir.d/Makefile"));
    EXPECT_FALSE(typeOfPath("a." + QString(255, QLatin1Char('w'))));
    EXPECT_FALSE(typeOfPath("a.no-such-extension-known"));
}

TEST(ContentTypes, UnknownExtensionsAskTheMimeDatabaseAndJoinTheTable) {
    // ".WML" is not ".wml": the answer comes from the database and is remembered, so it now
    // comes first in byte order for its type.
    const QByteArray expected =
        QMimeDatabase().mimeTypeForFile("a.WML", QMimeDatabase::MatchExtension).name().toUtf8();
    // The expectations below hold only if the database itself maps ".WML" to the WAP type, so that
    // premise is asserted first.
    ASSERT_EQ(expected, "text/vnd.wap.wml");
    // Before the lookup the table's own ".wml" answers. Afterwards ".WML" answers, because its
    // uppercase bytes sort before the lowercase ones.
    EXPECT_EQ(extensionOfType("text/vnd.wap.wml"), QByteArray(".wml"));
    EXPECT_EQ(typeOfPath("a.WML"), expected);
    EXPECT_EQ(extensionOfType("text/vnd.wap.wml"), QByteArray(".WML"));

    // text/css has no table entry until a path ending in ".css" has been looked up.
    EXPECT_FALSE(extensionOfType("text/css"));
    EXPECT_EQ(typeOfPath("/styles/site.css"), QByteArray("text/css"));
    EXPECT_EQ(extensionOfType("text/css"), QByteArray(".css"));
}

TEST(ContentTypes, ExtensionOfType) {
    EXPECT_EQ(extensionOfType("text/html"), QByteArray(".htm"));
    EXPECT_EQ(extensionOfType("image/vnd.wap.wbmp"), QByteArray(".wbmp"));
    // Types are matched byte for byte, with no case folding and no stripping of parameters.
    EXPECT_FALSE(extensionOfType("TEXT/HTML"));
    EXPECT_FALSE(extensionOfType("text/html;charset=utf-8"));
    // The database is asked directly here. An unknown type gives an empty array rather than no
    // value.
    EXPECT_EQ(databaseExtensionOfType("image/png"), QByteArray(".png"));
    EXPECT_TRUE(databaseExtensionOfType("application/x-no-such-type").isEmpty());
}

}  // namespace
