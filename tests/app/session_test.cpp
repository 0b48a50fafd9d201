/*
 * Tests Session, which loads an address (mostly local files here), decodes and parses the document
 * and hands decks and pages to the phone's PageDisplay, while filling the traffic, messages and
 * source views, the status text, the history and the file follower. RecordingDisplay and
 * RecordingNotifier capture what is shown and what is asked, and SessionTest::go runs the posted
 * load to its end, waiting for the parser's worker when a compiled deck is decoded. Each test
 * writes its documents into a temporary directory, then checks what loadFinished reported, the
 * status and the views.
 */
#include "app/session.h"
#include "config/config_store.h"
#include "core/notice.h"
#include "core/page_display.h"
#include "markup/tree_access.h"
#include "net/document_kind.h"
#include "net/encodings.h"
#include "net/http_transfer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <sys/stat.h>

#include "wmlc_compiler.h"

namespace {

// Records what the session hands to the phone.
class RecordingDisplay : public PageDisplay {
public:
    // Counts how often the shown deck was taken away, so a test sees a new load remove the error
    // screen.
    void closeDeck() override { ++closed; }
    // Keeps each card id asked for, empty when there is no fragment, and the last tree for
    // shownCard.
    void showWml(xmlDocPtr tree, const QString& cardId) override {
        decks.push_back(cardId);
        lastTree = tree;
    }
    // Accepts every page, so a loaded XHTML page counts as shown.
    bool showXhtml(xmlDocPtr tree, const QString&) override {
        pages.push_back(tree);
        return true;
    }
    void resourceLoaded() override {}
    void clearWmlContext() override {}
    // Gives back the position a test set, so a reload's restored positions can be compared with
    // it.
    QPoint viewPosition() const override { return scrolled; }
    void restoreViewPosition(QPoint position) override { restored.push_back(position); }

    int closed = 0;
    QPoint scrolled;
    std::vector<QPoint> restored;
    std::vector<QString> decks;
    std::vector<xmlDocPtr> pages;
    xmlDocPtr lastTree = nullptr;
};

// Two cards, so a fragment can pick the second.
const QByteArray kDeck =
    "<?xml version=\"1.0\"?>\n<wml><card id=\"one\"><p>One</p></card>"
    "<card id=\"two\"><p>Two</p></card></wml>\n";

class SessionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.loadFile(QString(ZEMBRA_DATA_DIR) + "/zembra.cfg"));
        config.setInt("xmlparser.use_dtd", 0);
        // The session starts before the display is set; every loadFinished then appends whether
        // something was shown, in load order.
        ASSERT_TRUE(session.start());
        session.setPageDisplay(&display);
        QObject::connect(&session, &Session::loadFinished,
                         [this](bool shown) { finished.push_back(shown); });
    }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString url(const QString& path, const QString& fragment = QString()) {
        // A file URL for the path, with the fragment naming the card when one is given.
        return "file://" + path + (fragment.isEmpty() ? QString() : "#" + fragment);
    }

    // Types an address and lets the posted load run, with the decoding of a compiled deck on
    // the parser's worker.
    void go(const QString& address) {
        // openAddress only posts the load, so the first processEvents runs it; the loop waits up
        // to 30 s for the parser's worker in 10 ms steps, and a last pass delivers what the worker
        // posted back.
        session.openAddress(address);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        while (session.parser().isParsing() && timer.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QCoreApplication::processEvents();
    }

    // The paragraphs of the card last handed to the phone, and its title first.
    QStringList shownCard() {
        // The first card anywhere in the last tree; without one the list is empty.
        const xmlNode* card =
            findElement(xmlDocGetRootElement(display.lastTree), "card", Search::Deep);
        if (!card)
            return {};
        // The title comes first even when it is empty, then one entry per child of the card.
        QStringList texts{getAttribute(card, "title")};
        for (const xmlNode* child = card->children; child; child = child->next)
            texts << textContent(child, kTextOfElements);
        return texts;
    }

    QStringList messageLines() {
        QStringList lines;
        for (int i = 0; i < session.messages().lineCount(); ++i)
            lines << session.messages().line(i);
        return lines;
    }

    QStringList sourceLines() {
        QStringList lines;
        for (int i = 0; i < session.source().lineCount(); ++i)
            lines << session.source().line(i);
        return lines;
    }

    QTemporaryDir dir;
    ConfigStore config;
    // Members are built in declaration order, so config exists before the session that reads it
    // and outlives it.
    Session session{config, QString(ZEMBRA_DATA_DIR)};
    RecordingDisplay display;
    RecordingNotifier notices;
    // Declared after notices, so it is gone before the notifier it points to.
    ScopedNotifier scopedNotices{&notices};
    std::vector<bool> finished;
};

TEST_F(SessionTest, LocalDeckIsParsedAndShownAtTheFragmentsCard) {
    const QString deck = write("deck.wml", kDeck);
    go(url(deck, "two"));
    ASSERT_EQ(display.decks.size(), 1u);
    EXPECT_EQ(display.decks[0], "two");
    EXPECT_TRUE(hasWmlRoot(display.lastTree));
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(session.mainDocument().contentType, "text/vnd.wap.wml");
    EXPECT_EQ(sourceLines(), QString::fromUtf8(kDeck).split('\n'));
    // section(' ', 1) drops the first space-separated field of the last traffic line and keeps the
    // rest of the message.
    EXPECT_EQ(session.traffic().line(session.traffic().lineCount() - 1).section(' ', 1),
              "Local file loaded: " + deck);
    EXPECT_TRUE(session.isCommandEnabled(40033));   // Reload
    EXPECT_FALSE(session.isCommandEnabled(40042));  // Back
}

TEST_F(SessionTest, MissingFileFailsWithTheStatusText) {
    go(url(dir.filePath("absent.wml")));
    EXPECT_TRUE(display.decks.empty());
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_TRUE(session.statusIsError());
    // The status quotes the whole file URL.
    EXPECT_EQ(session.statusText(), "Error reading local file: " + url(dir.filePath("absent.wml")));
}

// A device or a FIFO would be read forever or block the program; a huge file would fill the
// memory. None of them is read, as a document or as a page's resource.
TEST_F(SessionTest, LocalReadsTakeRegularFilesWithinTheReplyLimit) {
    // Opening a FIFO for reading would wait for a writer that never comes.
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile huge(dir.filePath("huge.wml"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(kMaxReplyBody + 1));  // sparse: costs no disk
    huge.close();
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {"/dev/zero", "Not a regular file: "},
        {fifo, "Not a regular file: "},
        {dir.path(), "Not a regular file: "},
        {huge.fileName(), QStringLiteral("Local file larger than %1 bytes: ").arg(kMaxReplyBody)},
    };
    const QString deck = write("deck.wml", kDeck);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        finished.clear();
        // Each case fails as the main document first, then as a resource of a deck that did load:
        // getResource returns null and sets the same status.
        go(url(c.path));
        EXPECT_EQ(finished, std::vector<bool>{false});
        EXPECT_EQ(session.statusText(), c.reason + url(c.path));
        EXPECT_TRUE(
            session.traffic().line(session.traffic().lineCount() - 1).endsWith(c.reason + c.path));

        go(url(deck));
        EXPECT_EQ(session.getResource(url(c.path)), nullptr);
        EXPECT_EQ(session.statusText(), c.reason + url(c.path));
        EXPECT_TRUE(session.statusIsError());
    }
}

TEST_F(SessionTest, HistoryAddsOnceDropsForwardEntriesAndStepsBackByFragment) {
    const QString a = write("a.wml", kDeck);
    const QString b = write("b.wml", kDeck);
    // Opening the same address twice adds one history entry.
    go(url(a, "one"));
    go(url(a, "one"));
    EXPECT_EQ(session.history().size(), 1);

    go(url(a, "two"));
    go(url(b));
    EXPECT_EQ(session.history().size(), 3);
    session.back();
    session.back();
    // From the third entry two steps back reach the first, at position 1, so positions count from
    // 1.
    EXPECT_EQ(session.history().position(), 1);
    EXPECT_TRUE(session.isCommandEnabled(40043));  // Forward

    // Back to an entry that differs from the shown one only in its fragment: the deck in
    // memory shows the other card, without reading the file again.
    session.forward();
    const int reads = session.traffic().lineCount();
    // With the file gone, a read would fail; the step back must come from the deck in memory,
    // leaving the traffic line count unchanged.
    QFile::remove(a);
    session.back();
    EXPECT_EQ(display.decks.back(), "one");
    EXPECT_EQ(session.traffic().lineCount(), reads);

    // Opening an address while at position 1 drops the two forward entries and appends this one,
    // leaving 2.
    go(url(b, "two"));
    EXPECT_EQ(session.history().size(), 2);
    EXPECT_FALSE(session.history().canGoForward());
}

TEST_F(SessionTest, PageSizeWarningAboveTheLimitOnly) {
    config.setInt("check_page_size", 1);
    config.setInt("max_page_size", 10);
    // The deck is padded to exactly 10240 bytes, the limit of 10 taken as KiB, and it passes
    // without a question; one byte more asks.
    const QByteArray padding(10240 - kDeck.size(), ' ');
    go(url(write("fits.wml", kDeck + padding)));
    EXPECT_TRUE(notices.questions.empty());
    EXPECT_EQ(display.decks.size(), 1u);

    // Choosing Cancel keeps the first deck shown, reports the load as not shown and leaves the
    // check on.
    notices.answers.push_back(Answer{2, false});  // Cancel
    go(url(write("large.wml", kDeck + padding + ' ')));
    ASSERT_EQ(notices.questions.size(), 1u);
    EXPECT_EQ(notices.questions[0].notice.caption, "Warning");
    EXPECT_EQ(display.decks.size(), 1u);
    EXPECT_EQ(finished.back(), false);
    EXPECT_EQ(config.getInt("check_page_size"), 1);
}

TEST_F(SessionTest, PictureOpenedDirectlyBecomesAOneCardDeck) {
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    const QString path = write("picture.png", png);

    go(url(path));
    ASSERT_EQ(display.decks.size(), 1u);
    // An empty card id: the one-card deck is shown without a fragment.
    EXPECT_EQ(display.decks[0], QString());
    xmlNodePtr image = findElement(xmlDocGetRootElement(display.lastTree), "img", Search::Deep);
    ASSERT_NE(image, nullptr);
    // The image points at the file's own URL, which also gives the picture's bytes back as a
    // resource.
    EXPECT_EQ(getAttribute(image, "src"), url(path));
    EXPECT_EQ(sourceLines(),
              QStringList({"Binary data (image/png)",
                           "Click \"Open in browser\" (Tools menu or toolbar) to open"}));
    EXPECT_EQ(session.mainDocument().data, png);  // the picture's bytes are kept
    const LoadedDocument* resource = session.getResource(url(path));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->data, png);
}

TEST_F(SessionTest, TelephonyAddressIsAnnouncedNotLoaded) {
    // A wtai address raises a notice with the number, adds no history entry and reports the load
    // as not shown.
    go("wtai://wp/mc;0123456789");
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].caption, "WTAI URL");
    EXPECT_TRUE(notices.notices[0].text.contains("0123456789"));
    EXPECT_EQ(session.history().size(), 0);
    EXPECT_EQ(finished, std::vector<bool>{false});
}

TEST_F(SessionTest, PlainTextGoesToTheSourceViewOnly) {
    go(url(write("notes.txt", "first\r\nsecond\n")));
    EXPECT_TRUE(display.decks.empty());
    // Both \r\n and \n end a line, and the final newline leaves an empty last line.
    EXPECT_EQ(sourceLines(), QStringList({"first", "second", ""}));
    EXPECT_EQ(finished, std::vector<bool>{true});
}

// The decoded deck is what the parser and the source view get; the document keeps the bytes
// as they came.
TEST_F(SessionTest, CompiledDeckIsDecodedParsedAndShownAsWml) {
    // compileWml produces WBXML bytes for the deck; the check guards against an empty result.
    const QByteArray compiled = compileWml(kDeck);
    ASSERT_FALSE(compiled.isEmpty());
    go(url(write("deck.wmlc", compiled), "two"));
    ASSERT_EQ(display.decks, std::vector<QString>{"two"});
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(session.mainDocument().contentType, "application/vnd.wap.wmlc");
    EXPECT_EQ(session.mainDocument().data, compiled);
    const QStringList source = sourceLines();
    ASSERT_GE(source.size(), 3);
    // The second source line states how many compiled bytes were decoded.
    EXPECT_EQ(source[1],
              QStringLiteral("<!-- Decoded from %1 bytes of WBXML -->").arg(compiled.size()));
    EXPECT_TRUE(source.join('\n').contains("<card id=\"two\"><p>Two</p></card>"));
}

// The device chooses what becomes of a page or deck that is not well-formed: a lenient one reads
// a page as HTML and rebuilds a deck with WML's rules, and says so; a strict one shows no page
// and the XML parser's recovery of a deck; no device shows either when the main settings forbid
// recovery. The XML error stays listed either way.
TEST_F(SessionTest, BrokenMarkupIsReadLenientlyOnlyOnALenientDevice) {
    const QString page = write("page.xhtml",
                               "<?xml version=\"1.0\"?>\n<html><body>\n"
                               "<div>one<br>two</div><p>three</p></body></html>\n");
    const QString deck =
        write("deck.wml", "<?xml version=\"1.0\"?>\n<wml><card>\n<p>one<br>two</p></card></wml>\n");
    const QString readAsHtml = "Done: the page is not well-formed XML and was read as HTML";
    const QString readLeniently = "Done: the deck is not well-formed XML and was read leniently";
    const QString notParsed = "Document is not parsed due to XML errors";
    // markup.lenient is set in the phone's store and xmlparser.tolerant in the main settings; each
    // document is tried with both on and with each one off.
    const struct {
        QString path;
        int lenient;
        int tolerant;
        bool shown;
        QString status;
    } cases[] = {
        {page, 1, 1, true, readAsHtml}, {page, 0, 1, false, notParsed},
        {page, 1, 0, false, notParsed}, {deck, 1, 0, false, notParsed},
        {deck, 0, 1, true, "Done"},     {deck, 1, 1, true, readLeniently},
    };
    for (const auto& c : cases) {
        const std::string what = QString("%1 lenient=%2 tolerant=%3")
                                     .arg(QFileInfo(c.path).fileName())
                                     .arg(c.lenient)
                                     .arg(c.tolerant)
                                     .toStdString();
        session.phone().store().setInt("markup.lenient", c.lenient);
        config.setInt("xmlparser.tolerant", c.tolerant);
        display.pages.clear();
        display.decks.clear();
        finished.clear();
        go(url(c.path));
        EXPECT_EQ(finished, std::vector<bool>{c.shown}) << what;
        EXPECT_EQ(session.statusText(), c.status) << what;
        EXPECT_EQ(session.statusIsError(), !c.shown) << what;
        // What is not shown gets the error screen, itself a deck.
        const bool pageShown = c.shown && c.path == page;
        EXPECT_EQ(display.pages.size(), pageShown ? 1u : 0u) << what;
        EXPECT_EQ(display.decks.size(), pageShown ? 0u : 1u) << what;
        ASSERT_GE(session.messages().lineCount(), 1) << what;
        EXPECT_TRUE(session.messages().line(0).contains("Line 3: ")) << what;
    }
    // The HTML parser's tree: the paragraph follows the division instead of sitting in the br.
    go(url(page));
    ASSERT_EQ(display.pages.size(), 1u);
    const xmlNode* p = findElement(xmlDocGetRootElement(display.pages[0]), "p", Search::Deep);
    ASSERT_TRUE(p);
    // The paragraph's parent is body.
    EXPECT_TRUE(isElement(p->parent, "body"));
}

TEST_F(SessionTest, UndecodableOrScriptDocumentsAreRefusedWithTheReason) {
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"cut.wmlc", compileWml(kDeck).left(12),
         "Can't decode the compiled WML at byte 12: the body ends inside an element"},
        {"script.wmlsc", QByteArray("\x01\x04\x6a", 3),
         "WMLScript (application/vnd.wap.wmlscriptc) is not supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        finished.clear();
        go(url(write(c.name, c.bytes)));
        EXPECT_EQ(finished, std::vector<bool>{false});
        EXPECT_TRUE(session.statusIsError());
        EXPECT_EQ(session.statusText(), c.reason);
        ASSERT_GE(session.messages().lineCount(), 1);
        EXPECT_TRUE(session.messages().line(0).contains(c.reason));
        EXPECT_EQ(sourceLines().value(0), c.reason);
        EXPECT_EQ(shownCard(), QStringList({"Content error", c.reason}));
    }
}

// The phone's own error page says what the status bar says, and the parser's first error; the
// messages and the source view stay as they were, and the next load takes the page away.
TEST_F(SessionTest, NothingToShowGetsTheErrorScreenUntilTheNextLoad) {
    // Text with no '<' anywhere, so the parser finds no start tag.
    const QByteArray headless =
        "PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\"\n"
        "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\nNo markup at all\n";
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList screen;
        const char* firstSourceLine;
    } cases[] = {
        {"headless.wml",
         headless,
         {"Content error", "The document is neither a WML deck nor an XHTML page",
          "Line 1: Start tag expected, '<' not found"},
         "PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\""},
        {"data.bin",
         QByteArray("\0\1\2", 3),
         {"Content error", "This phone cannot show content of type application/octet-stream"},
         "Binary data ()"},
        {"nocard.wml",
         "<wml><template/></wml>\n",
         {"Content error", "The deck has no card"},
         "<wml><template/></wml>"},
        {"empty.wml",
         "",
         {"Content error", "Document is not parsed due to XML errors", "Line 1: Document is empty"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        finished.clear();
        go(url(write(c.name, c.bytes)));
        EXPECT_EQ(finished, std::vector<bool>{false});
        EXPECT_TRUE(session.statusIsError());
        // screen[1] is the reason, shown both on the error card and as the status.
        EXPECT_EQ(session.statusText(), c.screen.value(1));
        EXPECT_EQ(shownCard(), c.screen);
        const QStringList messages = messageLines();
        // The reason itself is not added to the messages; the parser's error, screen[2] when there
        // is one, is listed exactly once.
        EXPECT_EQ(messages.filter(c.screen.value(1)), QStringList())
            << qPrintable(messages.join('\n'));
        if (c.screen.size() > 2) {
            EXPECT_EQ(messages.filter(c.screen.value(2)).size(), 1)
                << qPrintable(messages.join('\n'));
        }
        EXPECT_EQ(sourceLines().value(0), c.firstSourceLine);
    }

    const int closed = display.closed;
    // A good load after the error screens closes the shown deck, shows card one and sets the
    // status back to Done.
    go(url(write("deck.wml", kDeck)));
    EXPECT_GT(display.closed, closed);
    EXPECT_EQ(shownCard().value(1), "One");
    EXPECT_EQ(session.statusText(), "Done");
}

// Editors save by writing the file in place or by writing a new file and renaming it over the
// old one; either way the shown card is loaded again, scrolled as it was, unless the new deck
// dropped it.
TEST_F(SessionTest, ChangedLocalDeckIsReloadedOnItsCard) {
    const QByteArray changed =
        "<?xml version=\"1.0\"?>\n<wml><card id=\"one\"><p>One</p></card>"
        "<card id=\"two\"><p>Two, changed</p></card></wml>\n";
    // A deck that no longer has card two, so the reload falls back to no fragment.
    const QByteArray withoutTwo = "<?xml version=\"1.0\"?>\n<wml><card id=\"one\"/></wml>\n";
    const auto rewrite = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    const auto renameOver = [](const QString& path, const QByteArray& bytes) {
        QFile file(path + ".swp");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_EQ(std::rename(qPrintable(file.fileName()), qPrintable(path)), 0);
    };
    const struct {
        const char* name;
        std::function<void(const QString&, const QByteArray&)> save;
        QByteArray bytes;
        QString card;
        std::vector<QPoint> restored;
    } cases[] = {
        {"rewritten", rewrite, changed, "two", {QPoint(0, 40)}},
        {"renamed over", renameOver, changed, "two", {QPoint(0, 40)}},
        {"card dropped", rewrite, withoutTwo, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so an earlier case's watch does not see this file.
        QTemporaryDir folder;
        const QString deck = folder.filePath("deck.wml");
        rewrite(deck, kDeck);
        display.decks.clear();
        display.restored.clear();
        finished.clear();
        go(url(deck, "two"));
        ASSERT_EQ(finished, std::vector<bool>{true});
        EXPECT_EQ(session.fileFollower().followed(), QStringList{deck});
        // The position the session reads before the reload; it is handed back only when the card
        // is kept.
        display.scrolled = QPoint(0, 40);

        c.save(deck, c.bytes);
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 5000));
        EXPECT_EQ(finished, (std::vector<bool>{true, true}));
        // When card two is gone, the reload asks for an empty card id.
        EXPECT_EQ(display.decks, (std::vector<QString>{"two", c.card}));
        EXPECT_EQ(display.restored, c.restored);
        EXPECT_EQ(session.mainDocument().data, c.bytes);
        // The reload's note is the next-to-last traffic line.
        EXPECT_TRUE(session.traffic()
                        .line(session.traffic().lineCount() - 2)
                        .contains("Reloaded after change: " + deck));
        // A later save is followed too: the watch survived the rename.
        c.save(deck, kDeck);
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.size() == 3; }, 5000));
    }
}

TEST_F(SessionTest, FollowingFileChangesCanBeTurnedOff) {
    const QString deck = write("deck.wml", kDeck);
    session.setFollowFiles(false);
    go(url(deck));
    EXPECT_TRUE(session.fileFollower().followed().isEmpty());
    write("deck.wml", kDeck + "<!-- edited -->\n");
    // Three settle periods leave time for a followed change to reload, so finished still holding
    // one result shows none did.
    QTest::qWait(3 * FileFollower::kSettleMs);
    EXPECT_EQ(finished, std::vector<bool>{true});
    // Turning following off is saved in the config as 0.
    EXPECT_EQ(config.getInt("view.follow_files"), 0);
}

// A deck nobody chose an encoding for is read as windows-1252 when it is not UTF-8, with a warning
// at the first bad byte's line; the source view and the encoding shown follow. A declaration
// with either quote names the encoding, and a choice in the Encoding menu is never overridden.
TEST_F(SessionTest, TextThatIsNotUtf8IsReadAsWindows1252) {
    const int windows1252 = indexOfCodePage(1252);
    const int utf8 = indexOfCodePage(65001);
    const struct {
        const char* what;
        QByteArray deck;
        QStringList messages;  // in the messages view, in order
    } cases[] = {
        {"undeclared",
         "<wml><card>\n<p>N\xE6rmere</p></card></wml>\n",
         {"Line 2: The text is not valid UTF-8: read as windows-1252"}},
        {"declared UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<wml><card title=\"R&D\">\n\n"
         "<p>N\xE6rmere</p></card></wml>\n",
         {"Line 2: Unescaped '&' read as '&amp;'",
          "Line 4: The text is declared as UTF-8 but is not valid UTF-8: read as windows-1252"}},
        {"single-quoted declaration",
         "<?xml version='1.0' encoding='ISO-8859-1'?>\n<wml><card><p>N\xE6rmere</p></card></wml>",
         {}},
    };
    int number = 0;
    for (const auto& c : cases) {
        // Each case is written to its own numbered file.
        go(url(write(QStringLiteral("deck%1.wml").arg(++number), c.deck)));
        ASSERT_TRUE(display.lastTree) << c.what;
        const xmlNode* p = findElement(xmlDocGetRootElement(display.lastTree), "p", Search::Deep);
        // The byte after N reads as æ in windows-1252, so every case yields Nærmere and reports
        // windows-1252, the ISO-8859-1 declaration included.
        EXPECT_EQ(textContent(p), QStringLiteral("Nærmere")) << c.what;
        EXPECT_EQ(session.documentEncoding(), windows1252) << c.what;
        EXPECT_TRUE(sourceLines().join('\n').contains(QStringLiteral("Nærmere"))) << c.what;
        QStringList messages;
        for (int i = 0; i < session.messages().lineCount(); ++i) {
            messages << session.messages().line(i);
            // Every message of these cases carries tag 2.
            EXPECT_EQ(session.messages().tag(i), 2) << c.what;
        }
        EXPECT_EQ(messages, c.messages) << c.what;
    }

    // The user's UTF-8 stands: the bad byte becomes a replacement character, without a guess.
    go(url(write("chosen.wml", cases[0].deck)));
    // After choosing UTF-8 the bad byte becomes U+FFFD and the messages view is empty.
    session.chooseEncoding(utf8);
    EXPECT_EQ(session.documentEncoding(), utf8);
    EXPECT_EQ(textContent(findElement(xmlDocGetRootElement(display.lastTree), "p", Search::Deep)),
              QStringLiteral("N\uFFFDrmere"));
    EXPECT_EQ(session.messages().lineCount(), 0);
}

TEST(DocumentKind, RunnableExtensionsIgnoreCase) {
    EXPECT_TRUE(isRunnableExtension(".exe"));
    EXPECT_TRUE(isRunnableExtension(".EXE"));
    EXPECT_TRUE(isRunnableExtension(".desktop"));
    EXPECT_FALSE(isRunnableExtension(".wml"));
    // isRunnableContent looks at the first bytes: a line starting with #! counts as runnable, XML
    // does not.
    EXPECT_TRUE(isRunnableContent("#!/bin/sh\n"));
    EXPECT_TRUE(isRunnableContent(QByteArray("\x7f"
                                             "ELF\x02\x01\x01",
                                             7) +
                                  QByteArray(64, 0)));
    EXPECT_FALSE(isRunnableContent("<?xml version=\"1.0\"?><wml/>"));
}

}  // namespace
