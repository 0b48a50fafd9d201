#include "app/command_line.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, PiecesAreTrimmedOfBlanksAndQuotes) {
    const QStringList pieces = commandLinePieces(
        {"zembra", " \"/tmp/my page.wml\" ", "", "\"\"", "b", "c", "d", "e", "f"});
    EXPECT_EQ(pieces, QStringList({"zembra", "/tmp/my page.wml", "b", "c", "d"}));
}

TEST(CommandLine, StartupAddressByExactPrefix) {
    const struct {
        const char* piece;
        int scheme;
        const char* path;
    } cases[] = {
        {"http://h/a.wml", Url::Http, "/a.wml"},
        {"file:///srv/a.wml", Url::File, "/srv/a.wml"},
        {"/srv/my deck.wml", Url::File, "/srv/my deck.wml"},
        // Prefixes are compared exactly: capitals make it a local path.
        {"HTTP://h/a.wml", Url::File, nullptr},
    };
    for (const auto& c : cases) {
        const Url url = startupAddress(c.piece);
        EXPECT_EQ(url.scheme, c.scheme) << c.piece;
        if (c.path) {
            EXPECT_EQ(url.path, c.path) << c.piece;
        }
    }
    EXPECT_EQ(startupAddress("HTTP://h/a.wml").path,
              QDir::current().absoluteFilePath("HTTP:/h/a.wml"));
    EXPECT_EQ(startupAddress("a.wml").text, "file://" + QDir::current().absoluteFilePath("a.wml"));
}

TEST(CommandLine, TypedTextNamingALocalFileOpensIt) {
    const QString here = QDir::currentPath();
    const QString home = QDir::homePath();
    const QString file = QStringLiteral(ZEMBRA_SOURCE_DIR "/examples/wml/links.wml");
    const QString relative = QDir::current().relativeFilePath(file);
    const struct {
        QString typed;
        QString address;
    } cases[] = {
        {file, "file://" + file},
        {relative, "file://" + file},
        {"~", "file://" + home},
        {here, "file://" + here},
        {"file://" + file, "file://" + file},
        // Not a local file: the usual rule, http for a missing scheme.
        {"example.org/a.wml", "http://example.org/a.wml"},
        {"no-such-file.wml", "http://no-such-file.wml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typedAddress(c.typed).text, c.address) << qPrintable(c.typed);
}

}  // namespace
