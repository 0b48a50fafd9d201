// cmake --install into a temporary prefix, as a packager or a user would run it, and the
// installed programs finding their data there.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the program fails to start, crashes or runs past the timeout.
struct ToolRun {
    int exitCode = -1;
    QString output;  // standard output and error together
};

ToolRun run(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Merged channels put standard error and standard output into the single buffer read below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun result;
    // Waits at most 120000 ms, which is two minutes.
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

class InstallTest : public testing::Test {
protected:
    // The installation runs once per suite, and every test inspects the same prefix. The directory
    // is created on the heap because the member is static. It is deleted in TearDownTestSuite,
    // which removes the directory.
    static void SetUpTestSuite() {
        prefix = new QTemporaryDir;
        installed = run(QStringLiteral("cmake"),
                        {"--install", ZEMBRA_BUILD_DIR, "--prefix", prefix->path()});
    }
    static void TearDownTestSuite() { delete prefix; }

    // Resolves a path relative to the installation prefix.
    static QString path(const QString& relative) { return prefix->filePath(relative); }

    static inline QTemporaryDir* prefix = nullptr;
    static inline ToolRun installed;
};

TEST_F(InstallTest, PrefixHoldsTheProgramsTheirDataAndTheDesktopFiles) {
    // Each test first requires a successful install and prints cmake's output when it failed.
    ASSERT_EQ(installed.exitCode, 0) << qPrintable(installed.output);
    for (const char* file : {"bin/zembra", "bin/zembra-render", "share/zembra/zembra.cfg",
                             "share/zembra/devices/mono96/mono96.cfg", "share/zembra/DTD/wml13.dtd",
                             "share/doc/zembra/README.md", "share/applications/zembra.desktop",
                             "share/mime/packages/zembra.xml"}) {
        EXPECT_TRUE(QFile::exists(path(file))) << file;
    }
    // Each icon size must load as a square image of that size with an alpha channel.
    for (int size : {16, 32, 48, 256}) {
        const QImage icon(
            path(QStringLiteral("share/icons/hicolor/%1x%1/apps/zembra.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
    }
}

TEST_F(InstallTest, DesktopEntryAndMimeTypesAreValid) {
    ASSERT_EQ(installed.exitCode, 0) << qPrintable(installed.output);
    const ToolRun validated =
        run(QStringLiteral("desktop-file-validate"), {path("share/applications/zembra.desktop")});
    EXPECT_EQ(validated.exitCode, 0) << qPrintable(validated.output);
    // Empty output means the validator printed nothing at all, so warnings fail the test as well.
    EXPECT_TRUE(validated.output.trimmed().isEmpty()) << qPrintable(validated.output);

    QFile entry(path("share/applications/zembra.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The trailing ';' is the list separator of the desktop entry's type list, so each type must
    // appear as a full entry.
    for (const char* type :
         {"text/vnd.wap.wml;", "application/vnd.wap.wmlc;", "application/xhtml+xml;"}) {
        EXPECT_TRUE(text.contains(type)) << type;
    }

    // The database compiler refuses a malformed package; a good one gives a file a type.
    const ToolRun mime = run(QStringLiteral("update-mime-database"), {path("share/mime")});
    EXPECT_EQ(mime.exitCode, 0) << qPrintable(mime.output);
    EXPECT_TRUE(QFile::exists(path("share/mime/application/vnd.wap.wmlc.xml")));
    QFile globs(path("share/mime/globs2"));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    const QByteArray patterns = globs.readAll();
    // Each line of globs2 has the form weight:type:pattern, so the leading colon anchors the match
    // on the type field.
    EXPECT_TRUE(patterns.contains(":application/vnd.wap.wmlc:*.wmlc")) << patterns.constData();
    EXPECT_TRUE(patterns.contains(":text/vnd.wap.wml:*.wml")) << patterns.constData();
}

// Nothing is left beside the installed programs: they find zembra.cfg, the devices and the
// DTDs in share/zembra.
TEST_F(InstallTest, InstalledRendererFindsItsDataInThePrefix) {
    ASSERT_EQ(installed.exitCode, 0) << qPrintable(installed.output);
    // No configuration file may sit beside the programs, so the data must be found under
    // share/zembra.
    EXPECT_FALSE(QFile::exists(path("bin/zembra.cfg")));
    // Renders the example deck on all devices into a sheet image written inside the prefix.
    const ToolRun rendered =
        run(path("bin/zembra-render"), {"--device", "all", "--sheet", path("sheet.png"), "--text",
                                        ZEMBRA_SOURCE_DIR "/examples/wml/links.wml"});
    EXPECT_EQ(rendered.exitCode, 0) << qPrintable(rendered.output);
    EXPECT_FALSE(QImage(path("sheet.png")).isNull());
    const ToolRun version = run(path("bin/zembra"), {"--version"});
    // The version output must begin with the program name and a space.
    EXPECT_TRUE(version.output.startsWith("zembra ")) << qPrintable(version.output);
}

}  // namespace
