#include "markup/dtd_catalogue.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

const QString kDtdDir = QStringLiteral(ZEMBRA_DATA_DIR "/DTD");

bool hasName(const DtdCatalogue& catalogue, const char* name) {
    const auto& names = catalogue.names();
    return std::find(names.begin(), names.end(), QByteArray(name)) != names.end();
}

}  // namespace

TEST(DtdCatalogue, ListsTheShippedFiles) {
    DtdCatalogue catalogue;
    catalogue.load(kDtdDir);
    for (const char* name : {"wml_1.1.xml", "wml12.dtd", "wml13.dtd", "xhtml-mobile10.dtd",
                             "xhtml-basic10.dtd", "xhtml-entities.ent"}) {
        EXPECT_TRUE(hasName(catalogue, name)) << name;
    }
    EXPECT_TRUE(catalogue.localBase().startsWith("file:///"));
    EXPECT_TRUE(catalogue.localBase().endsWith("/DTD/"));

    DtdCatalogue missing;
    missing.load(kDtdDir + QStringLiteral("/no-such-folder"));
    EXPECT_TRUE(missing.names().empty());
    QByteArray text = R"(<!DOCTYPE wml SYSTEM "http://x/wml13.dtd">)";
    missing.substitute(text);
    EXPECT_EQ(text, R"(<!DOCTYPE wml SYSTEM "http://x/wml13.dtd">)");
}

TEST(DtdCatalogue, RedirectsExactLastComponentOnly) {
    DtdCatalogue catalogue;
    catalogue.load(kDtdDir);
    const QByteArray base = catalogue.localBase();
    const struct {
        QByteArray input;
        QByteArray expected;
    } cases[] = {
        {R"(<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN" "http://www.wapforum.org/DTD/wml_1.1.xml"><wml/>)",
         R"(<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN" ")" + base +
             R"(wml_1.1.xml"><wml/>)"},
        {R"(<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN" "http://www.wapforum.org/DTD/WML_1.1.XML">)",
         R"(<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN" "http://www.wapforum.org/DTD/WML_1.1.XML">)"},
        {R"(<!DOCTYPE html SYSTEM "xhtml-basic10.dtd">)",
         R"(<!DOCTYPE html SYSTEM ")" + base + R"(xhtml-basic10.dtd">)"},
        // Same name but not the whole last component; a name beyond the declaration's end.
        {R"(<!DOCTYPE wml SYSTEM "http://x/mywml13.dtd">)",
         R"(<!DOCTYPE wml SYSTEM "http://x/mywml13.dtd">)"},
        {R"(<!DOCTYPE wml><a href="wml13.dtd"/>)", R"(<!DOCTYPE wml><a href="wml13.dtd"/>)"},
        // Single quotes are not read.
        {R"(<!DOCTYPE wml SYSTEM 'http://x/wml13.dtd'>)",
         R"(<!DOCTYPE wml SYSTEM 'http://x/wml13.dtd'>)"},
        // Every declaration is looked at; a truncated one ends with the text.
        {R"(<!DOCTYPE a SYSTEM "wml12.dtd"><!DOCTYPE b SYSTEM "http://h/wml13.dtd")",
         R"(<!DOCTYPE a SYSTEM ")" + base + R"(wml12.dtd"><!DOCTYPE b SYSTEM ")" + base +
             R"(wml13.dtd")"},
    };
    for (const auto& c : cases) {
        QByteArray text = c.input;
        catalogue.substitute(text);
        EXPECT_EQ(text, c.expected) << c.input.constData();
    }
}

TEST(DtdCatalogue, HoldsOnlyFilesInsideTheFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString dtd = root.path() + QStringLiteral("/My DTDs");
    ASSERT_TRUE(QDir().mkpath(dtd));
    QFile inside(dtd + QStringLiteral("/a.dtd"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    QFile outside(root.path() + QStringLiteral("/secret.txt"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    ASSERT_TRUE(QFile::link(outside.fileName(), dtd + QStringLiteral("/link.dtd")));

    DtdCatalogue catalogue;
    catalogue.load(dtd);
    EXPECT_TRUE(catalogue.localBase().contains("My%20DTDs/"));
    EXPECT_TRUE(catalogue.holdsFile(dtd + QStringLiteral("/a.dtd")));
    EXPECT_FALSE(catalogue.holdsFile(dtd + QStringLiteral("/../secret.txt")));
    EXPECT_FALSE(catalogue.holdsFile(dtd + QStringLiteral("/link.dtd")));
    EXPECT_FALSE(catalogue.holdsFile(dtd));
    EXPECT_FALSE(catalogue.holdsFile(QStringLiteral("/etc/passwd")));
}
