// libcurl and OpenSSL are loaded by the first transfer only, and a failed load is told, not
// fatal.
#include "net/curl_library.h"

#include "refusing_port.h"
#include "render_run.h"
#include "test_files.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each case breaks one of the three sonames. The message must start with "Cannot load <name>: "
// and must keep the dynamic loader's own reason text.
TEST(CurlLibrary, FailedLoadNamesTheLibraryAndTheReason) {
    // The sonames the program was built with. Each case keeps two of them and replaces the third.
    const CurlSonames built = builtCurlSonames();
    const char* missing = "libzembra-missing.so.9";
    struct Case {
        CurlSonames names;
        const char* named;   // the library the message must name
        const char* reason;  // what the dynamic loader said
    };
    // libc.so.6 opens, but it has no curl_global_init, so that failure comes from the symbol
    // lookup rather than from opening the file.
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
QString librariesMappedRendering(const QString& address, const QString& picture) {
    // With LD_DEBUG=files, the glibc dynamic loader reports each file it maps on standard error.
    // That output is what run.err returns.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_DEBUG", "files");
    const RenderRun run = runRenderer({"--out", picture, address}, environment);
    // An exit code of -1 marks a run that did not finish. The fixed text returned then names no
    // library.
    return run.exitCode == -1 ? QStringLiteral("did not finish") : run.err;
}

TEST(CurlLibrary, OnlyATransferLoadsTheLibraries) {
    QTemporaryDir dir;
    const QString deck = writeTestFile(dir, "local.wml",
                                       "<?xml version=\"1.0\"?>\n"
                                       "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
                                       "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
                                       "<wml><card id=\"a\"><p>Local</p></card></wml>\n");
    ASSERT_FALSE(deck.isEmpty());
    // The refused connection still makes the renderer attempt a transfer, which is what should
    // load the libraries, and it fails without waiting.
    const RefusingLoopbackPort port;
    ASSERT_TRUE(port.isBound());
    const CurlSonames built = builtCurlSonames();
    struct Case {
        QString address;
        bool loads;
    };
    // The local deck must render without mapping any of the three libraries. The loopback address
    // must map all three even though nothing answers.
    const Case cases[] = {{deck, false}, {port.address("/deck.wml"), true}};
    for (const Case& c : cases) {
        const QString picture = dir.filePath("shown.png");
        // Removing the picture first keeps a picture left over from an earlier case from
        // satisfying the existence check.
        QFile::remove(picture);
        const QString mapped = librariesMappedRendering(c.address, picture);
        for (const char* soname : {built.curl, built.ssl, built.crypto}) {
            EXPECT_EQ(mapped.contains(QStringLiteral("file=") + QLatin1String(soname)), c.loads)
                << qPrintable(c.address) << ' ' << soname;
        }
        // Only the local deck is expected to produce a picture, because the refused address has
        // nothing to show.
        if (!c.loads) {
            EXPECT_TRUE(QFile::exists(picture)) << qPrintable(mapped);
        }
    }
}

}  // namespace
