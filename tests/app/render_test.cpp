// zembra-render end to end, as a user runs it.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "render_run.h"
#include "test_files.h"
#include "wmlc_compiler.h"

namespace {

class RenderTest : public testing::Test {
protected:
    static QDir examples() { return QDir(QString(ZEMBRA_SOURCE_DIR) + "/examples/wml"); }
    void SetUp() override {
        deck = writeTestFile(dir, "deck.wml",
                             "<?xml version=\"1.0\"?>\n<wml><card id=\"c\" title=\"T\">"
                             "<p>Hello</p></card></wml>\n");
        ASSERT_FALSE(deck.isEmpty());
    }
    QTemporaryDir dir;
    QString deck;
};

TEST_F(RenderTest, WritesThePhoneOfEachShippedDevice) {
    for (const char* device : {"0", "1", "2", "zembra colour 176"}) {
        const QString shot = dir.filePath(QString("shot-%1.png").arg(device));
        const RenderRun run = runRenderer({"--device", device, "--out", shot, "--log", deck});
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains("Local file loaded: " + deck)) << qPrintable(run.out);
        const QImage picture(shot);
        ASSERT_FALSE(picture.isNull()) << device;
        EXPECT_GT(picture.width(), 96);
        EXPECT_GT(picture.height(), picture.width());  // a phone stands upright
    }
}

TEST_F(RenderTest, EveryExampleDeckRendersOnEveryDevice) {
    const QDir examples(QString(ZEMBRA_SOURCE_DIR) + "/examples/wml");
    const QStringList decks = examples.entryList({"*.wml"}, QDir::Files);
    ASSERT_FALSE(decks.isEmpty());
    for (const QString& name : decks) {
        for (const char* device : {"0", "1", "2"}) {
            const QString shot = dir.filePath("example.png");
            QFile::remove(shot);
            const RenderRun run =
                runRenderer({"--device", device, "--text", "--out", shot, examples.filePath(name)});
            EXPECT_EQ(run.exitCode, 0) << qPrintable(name) << " " << qPrintable(run.err);
            EXPECT_FALSE(run.out.trimmed().isEmpty()) << qPrintable(name);
            EXPECT_FALSE(QImage(shot).isNull()) << qPrintable(name);
        }
    }
}

TEST_F(RenderTest, BatchWritesEveryPageOnEveryDeviceAndNamesTheFailures) {
    const QDir examples(QString(ZEMBRA_SOURCE_DIR) + "/examples/wml");
    const QStringList decks = examples.entryList({"*.wml"}, QDir::Files);
    ASSERT_FALSE(decks.isEmpty());
    QFile list(dir.filePath("pages.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("# every example deck, one card by name and one address that fails\n\n");
    for (const QString& deck : decks)
        list.write(examples.filePath(deck).toUtf8() + "\n");
    list.write(examples.filePath("links.wml").toUtf8() + "#second\nabsent.wml\n");
    list.close();

    const RenderRun run = runRenderer(
        {"--batch", list.fileName(), "--device", "all", "--out-dir", dir.filePath("out")});
    EXPECT_EQ(run.exitCode, 1);
    const int pages = int(decks.size()) + 2;
    EXPECT_TRUE(run.err.contains(QString("zembra-render: 3 of %1 pages failed").arg(pages * 3)))
        << qPrintable(run.err);
    const QStringList summary = run.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(summary.size(), pages * 3) << qPrintable(run.out);
    for (const char* device : {"zembra-mono-96", "zembra-colour-176", "zembra-large-240"}) {
        const QDir out(dir.filePath(QString("out/") + device));
        for (const QString& deck : decks) {
            const QString base = out.filePath(QFileInfo(deck).completeBaseName());
            EXPECT_FALSE(QImage(base + ".png").isNull()) << qPrintable(base);
            QFile text(base + ".txt");
            EXPECT_TRUE(text.open(QIODevice::ReadOnly) && text.size() > 1) << qPrintable(base);
            EXPECT_TRUE(summary.contains("shown " + base + ".png " + examples.filePath(deck)));
        }
        QFile second(out.filePath("links-second.txt"));
        ASSERT_TRUE(second.open(QIODevice::ReadOnly)) << device;
        EXPECT_TRUE(second.readAll().contains("The second card.")) << device;
        EXPECT_FALSE(QFile::exists(out.filePath("absent.png")));
        const QString failure = QString(
                                    "failed %1/absent absent.wml: Error reading local file: "
                                    "file://%2")
                                    .arg(device, dir.filePath("absent.wml"));
        EXPECT_TRUE(summary.contains(failure)) << qPrintable(run.out);
    }
}

TEST_F(RenderTest, SheetShowsThePageOnEachChosenDeviceSideBySide) {
    const QString sheet = dir.filePath("sheet.png");
    const RenderRun run = runRenderer({"--device", "0,zembra large 240", "--sheet", sheet, deck});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    int widths = 0;
    int tallest = 0;
    for (const char* device : {"0", "2"}) {
        const QString shot = dir.filePath(QString("single-%1.png").arg(device));
        ASSERT_EQ(runRenderer({"--device", device, "--out", shot, deck}).exitCode, 0);
        widths += QImage(shot).width();
        tallest = std::max(tallest, QImage(shot).height());
    }
    const QImage picture(sheet);
    EXPECT_GT(picture.width(), widths);
    EXPECT_GT(picture.height(), tallest);  // the device names go under the phones
    EXPECT_LT(picture.width(), widths + 200);

    const RenderRun several = runRenderer({"--device", "all", deck});
    EXPECT_NE(several.exitCode, 0);
    EXPECT_TRUE(several.err.contains("Several devices need --batch or --sheet"));
}

// A gateway's compiled deck shows what its source shows.
TEST_F(RenderTest, CompiledDeckShowsTheSameCardAsItsSource) {
    QFile source(examples().filePath("links.wml"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray compiled = compileWml(source.readAll());
    ASSERT_FALSE(compiled.isEmpty());
    const QString wmlcFile = writeTestFile(dir, "links.wmlc", compiled);
    ASSERT_FALSE(wmlcFile.isEmpty());
    for (const char* card : {"", "#second"}) {
        const RenderRun wml =
            runRenderer({"--text", "file://" + examples().filePath("links.wml") + card});
        const RenderRun wmlc = runRenderer({"--text", "file://" + wmlcFile + card});
        ASSERT_EQ(wmlc.exitCode, 0) << qPrintable(wmlc.err);
        EXPECT_EQ(wmlc.out, wml.out);
        EXPECT_FALSE(wml.out.trimmed().isEmpty());
    }
}

TEST_F(RenderTest, AnUpperCaseDeckWithHtmlLeftoversShowsItsTextAndItsLinksWork) {
    const QString upper = writeTestFile(dir, "upper.wml",
                                        "<?xml version=\"1.0\"?>\n<WML>\n<CARD ID=\"a\">\n"
                                        "<P><font size=\"4\">Hello</font> <center>world</center>\n"
                                        "<A HREF=\"#b\">HERE</A> <font>again</font></P>\n</CARD>\n"
                                        "<CARD ID=\"b\"><P>Card B</P></CARD></WML>\n");
    ASSERT_FALSE(upper.isEmpty());
    const RenderRun first = runRenderer({"--text", "--log", upper});
    ASSERT_EQ(first.exitCode, 0) << qPrintable(first.err);
    EXPECT_TRUE(first.out.simplified().startsWith("Hello world HERE again"))
        << qPrintable(first.out);
    EXPECT_EQ(first.out.count("Line 4: Unknown element <font>: its content is shown"), 1)
        << qPrintable(first.out);
    EXPECT_EQ(first.out.count("Line 5: Element <A> is read as <a>"), 1) << qPrintable(first.out);
    const RenderRun pressed = runRenderer({"--text", "--keys", "OK", upper});
    ASSERT_EQ(pressed.exitCode, 0) << qPrintable(pressed.err);
    EXPECT_EQ(pressed.out.simplified(), "Card B");
}

// Decks as sites of the time served them show their text, and the log names what was mended.
TEST_F(RenderTest, SloppyDecksShowTheirTextWithWarnings) {
    const struct {
        const char* what;
        QByteArray deck;
        QString words;
        QStringList warnings;
    } cases[] = {
        {"starts inside its DOCTYPE",
         "WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
         "<wml><card><p>Welcome</p></card></wml>\n",
         "Welcome",
         {"Line 1: Text before the first element is skipped"}},
        {"blank line before the declaration",
         "\n<?xml version=\"1.0\"?>\n<wml><card><p>Welcome</p></card></wml>\n",
         "Welcome",
         {}},
        {"single-quoted declaration",
         "<?xml version='1.0' encoding='ISO-8859-1'?>\n<wml><card><p>Caf\xE9</p></card></wml>\n",
         QStringLiteral("Café"),
         {}},
        {"undeclared Latin-1",
         "<wml><card>\n<p>N\xE6rmere</p></card></wml>\n",
         QStringLiteral("Nærmere"),
         {"Line 2: The text is not valid UTF-8: read as windows-1252"}},
        {"raw ampersands",
         "<wml><card>\n<p><a href=\"?a=1&b=2\">R&D</a></p></card></wml>\n",
         "R&D",
         {"Line 2: Unescaped '&' read as '&amp;'", "Line 2: Unescaped '&' read as '&amp;'"}},
    };
    for (const auto& c : cases) {
        const QString sloppy = writeTestFile(dir, "sloppy.wml", c.deck);
        ASSERT_FALSE(sloppy.isEmpty());
        const RenderRun run = runRenderer({"--text", "--log", "file://" + sloppy});
        EXPECT_EQ(run.exitCode, 0) << c.what << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(c.words)) << c.what << qPrintable(run.out);
        const QStringList lines = run.out.split('\n');
        EXPECT_FALSE(run.out.contains("XML declaration allowed only at the start")) << c.what;
        qsizetype from = 0;
        for (const QString& warning : c.warnings) {
            from = lines.indexOf(warning, from) + 1;
            EXPECT_GT(from, 0) << c.what << ": " << qPrintable(warning) << qPrintable(run.out);
        }
    }
}

TEST_F(RenderTest, VersionNeedsNoAddress) {
    const RenderRun run = runRenderer({"--version"});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(QRegularExpression("^zembra-render \\d+\\.\\d+\\s*$").match(run.out).hasMatch())
        << qPrintable(run.out);
}

// What cannot be shown gets the phone's own error page, printed by --text, and the run fails
// with the same sentence.
TEST_F(RenderTest, NothingToShowPrintsTheErrorScreenAndFails) {
    QFile shipped(QString(ZEMBRA_DATA_DIR) + "/zembra.cfg");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QFile strict(dir.filePath("strict.cfg"));
    ASSERT_TRUE(strict.open(QIODevice::WriteOnly));
    strict.write(shipped.readAll().replace("xmlparser.tolerant=1", "xmlparser.tolerant=0"));
    strict.close();
    const QByteArray page =
        "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
        "<body><p>Harbour news</p></body></html>\n";
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList options;
        const char* reason;
        const char* firstError;
    } cases[] = {
        {"broken.wml",
         "<?xml version=\"1.0\"?>\n<wml><card>\n<p>One</card>\n</wml>\n",
         {"--config", strict.fileName()},
         "Document is not parsed due to XML errors",
         "Line 3: Opening and ending tag mismatch: p line 3 and card"},
        {"page.xhtml", page, {"--device", "0"}, "This phone does not support XHTML", nullptr},
        {"headless.wml",
         "PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"wml_1.1.xml\">\nNo tag\n",
         {},
         "The document is neither a WML deck nor an XHTML page",
         "Line 1: "},
        {"data.bin",
         QByteArray("\x89\x01\x02", 3),
         {},
         "This phone cannot show content of type application/octet-stream",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString document = writeTestFile(dir, c.name, c.bytes);
        ASSERT_FALSE(document.isEmpty());
        const QString shot = dir.filePath("error.png");
        QFile::remove(shot);
        const RenderRun run =
            runRenderer(c.options + QStringList{"--text", "--out", shot, document});
        EXPECT_EQ(run.exitCode, 1);
        const QString failure = QString("zembra-render: Can't show %1: %2").arg(document, c.reason);
        EXPECT_TRUE(run.err.split('\n').contains(failure)) << qPrintable(run.err);
        // The screen wraps long lines. Of the parser's errors it names the first that stopped
        // the parse, not the complaint about the missing DTD before it.
        const QString screen = run.out.simplified();
        EXPECT_TRUE(screen.contains(c.reason)) << qPrintable(run.out);
        if (c.firstError) {
            EXPECT_TRUE(screen.contains(c.firstError)) << qPrintable(run.out);
        }
        EXPECT_FALSE(QImage(shot).isNull());
    }
}

TEST_F(RenderTest, FailuresExitNonZeroWithAClearMessage) {
    // Neither a device nor a pipe without a writer is read: one would never end, the other
    // never begin.
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{dir.filePath("absent.wml")}, "Error reading local file: "},
        {{"--device", "9", deck}, "No device 9; the devices are 0 \"Zembra Mono 96\""},
        {{"--config", dir.filePath("none.cfg"), deck}, "Can't read the configuration file"},
        {{}, "No address given."},
        {{"--batch", dir.filePath("none.txt")}, "Can't read the list "},
        {{"--config", "/dev/zero", deck}, "Can't read the configuration file /dev/zero"},
        {{"--config", fifo, deck}, "Can't read the configuration file "},
        {{"--batch", "/dev/zero"}, "Can't read the list /dev/zero: not a regular file"},
        {{"--batch", fifo}, "Can't read the list " + fifo + ": not a regular file"},
        {{"--device", "0,7", "--sheet", "s.png", deck}, "No device 7; the devices are"},
    };
    for (const auto& c : cases) {
        const RenderRun run = runRenderer(c.arguments);
        EXPECT_NE(run.exitCode, 0) << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(run.err.contains(c.message)) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains("zembra-render: ")) << qPrintable(run.err);
    }
}

}  // namespace
