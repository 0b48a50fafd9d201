// libcurl and OpenSSL are loaded by the first transfer only, and a failed load is told, not
// fatal.
#include "net/curl_library.h"

#include "refusing_port.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CurlLibrary, FailedLoadNamesTheLibraryAndTheReason) {
    const CurlSonames built = builtCurlSonames();
    const char* missing = "libzembra-missing.so.9";
    struct Case {
        CurlSonames names;
        const char* named;   // the library the message must name
        const char* reason;  // what the dynamic loader said
    };
    const Case cases[] = {
        {{missing, built.ssl, built.crypto}, missing, "cannot open shared object file"},
        {{built.curl, missing, built.crypto}, missing, "cannot open shared object file"},
        {{built.curl, built.ssl, missing}, missing, "cannot open shared object file"},
        // A library that loads but is not libcurl.
        {{"libc.so.6", built.ssl, built.crypto}, "libc.so.6", "undefined symbol: curl_global_init"},
    };
    for (const Case& c : cases) {
        const CurlLibrary lib = loadCurlLibrary(c.names);
        EXPECT_FALSE(lib.isLoaded());
        EXPECT_TRUE(lib.problem.startsWith("Cannot load " + QByteArray(c.named) + ": "))
            << lib.problem.constData();
        EXPECT_TRUE(lib.problem.contains(c.reason)) << lib.problem.constData();
    }
}

// What the dynamic loader maps while zembra-render shows the address.
QByteArray librariesMappedRendering(const QString& address, const QString& picture) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_DEBUG", "files");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZEMBRA_BIN_DIR "/zembra-render"), {"--out", picture, address});
    if (!process.waitForFinished(60000))
        return "did not finish";
    return process.readAllStandardError();
}

TEST(CurlLibrary, OnlyATransferLoadsTheLibraries) {
    QTemporaryDir dir;
    QFile deck(dir.filePath("local.wml"));
    ASSERT_TRUE(deck.open(QIODevice::WriteOnly));
    deck.write(
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
        "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
        "<wml><card id=\"a\"><p>Local</p></card></wml>\n");
    deck.close();
    const RefusingLoopbackPort port;
    ASSERT_TRUE(port.isBound());
    const CurlSonames built = builtCurlSonames();
    struct Case {
        QString address;
        bool loads;
    };
    const Case cases[] = {{deck.fileName(), false}, {port.address("/deck.wml"), true}};
    for (const Case& c : cases) {
        const QString picture = dir.filePath("shown.png");
        QFile::remove(picture);
        const QByteArray mapped = librariesMappedRendering(c.address, picture);
        for (const char* soname : {built.curl, built.ssl, built.crypto}) {
            EXPECT_EQ(mapped.contains("file=" + QByteArray(soname)), c.loads)
                << qPrintable(c.address) << ' ' << soname;
        }
        if (!c.loads) {
            EXPECT_TRUE(QFile::exists(picture)) << mapped.constData();
        }
    }
}

}  // namespace
