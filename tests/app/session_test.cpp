#include "app/session.h"
#include "config/config_store.h"
#include "core/notice.h"
#include "core/page_display.h"
#include "markup/tree_access.h"
#include "net/document_kind.h"
#include "net/http_transfer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Records what the session hands to the phone.
class RecordingDisplay : public PageDisplay {
public:
    void closeDeck() override { ++closed; }
    void showWml(xmlDocPtr tree, const QString& cardId) override {
        decks.push_back(cardId);
        lastTree = tree;
    }
    bool showXhtml(xmlDocPtr, const QString&) override { return false; }
    void resourceLoaded() override {}
    void clearWmlContext() override {}

    int closed = 0;
    std::vector<QString> decks;
    xmlDocPtr lastTree = nullptr;
};

const QByteArray kDeck =
    "<?xml version=\"1.0\"?>\n<wml><card id=\"one\"><p>One</p></card>"
    "<card id=\"two\"><p>Two</p></card></wml>\n";

class SessionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.loadFile(QString(ZEMBRA_DATA_DIR) + "/zembra.cfg"));
        config.setInt("xmlparser.use_dtd", 0);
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
        return "file://" + path + (fragment.isEmpty() ? QString() : "#" + fragment);
    }

    // Types an address and lets the posted load run.
    void go(const QString& address) {
        session.openAddress(address);
        QCoreApplication::processEvents();
    }

    QStringList sourceLines() {
        QStringList lines;
        for (int i = 0; i < session.source().lineCount(); ++i)
            lines << session.source().line(i);
        return lines;
    }

    QTemporaryDir dir;
    ConfigStore config;
    Session session{config, QString(ZEMBRA_DATA_DIR)};
    RecordingDisplay display;
    RecordingNotifier notices;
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
    EXPECT_EQ(session.statusText(), "Error reading local file: " + url(dir.filePath("absent.wml")));
}

// A device or a FIFO would be read forever or block the program; a huge file would fill the
// memory. None of them is read, as a document or as a page's resource.
TEST_F(SessionTest, LocalReadsTakeRegularFilesWithinTheReplyLimit) {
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
    go(url(a, "one"));
    go(url(a, "one"));
    EXPECT_EQ(session.history().size(), 1);

    go(url(a, "two"));
    go(url(b));
    EXPECT_EQ(session.history().size(), 3);
    session.back();
    session.back();
    EXPECT_EQ(session.history().position(), 1);
    EXPECT_TRUE(session.isCommandEnabled(40043));  // Forward

    // Back to an entry that differs from the shown one only in its fragment: the deck in
    // memory shows the other card, without reading the file again.
    session.forward();
    const int reads = session.traffic().lineCount();
    QFile::remove(a);
    session.back();
    EXPECT_EQ(display.decks.back(), "one");
    EXPECT_EQ(session.traffic().lineCount(), reads);

    go(url(b, "two"));
    EXPECT_EQ(session.history().size(), 2);
    EXPECT_FALSE(session.history().canGoForward());
}

TEST_F(SessionTest, PageSizeWarningAboveTheLimitOnly) {
    config.setInt("check_page_size", 1);
    config.setInt("max_page_size", 10);
    const QByteArray padding(10240 - kDeck.size(), ' ');
    go(url(write("fits.wml", kDeck + padding)));
    EXPECT_TRUE(notices.questions.empty());
    EXPECT_EQ(display.decks.size(), 1u);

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
    EXPECT_EQ(display.decks[0], QString());
    xmlNodePtr image = findElement(xmlDocGetRootElement(display.lastTree), "img", Search::Deep);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(getAttribute(image, "src"), url(path));
    EXPECT_EQ(sourceLines(),
              QStringList({"Binary data (image/png)", "Click \"Open in Shell\" button to open"}));
    EXPECT_EQ(session.mainDocument().data, png);  // the picture's bytes are kept
    const LoadedDocument* resource = session.getResource(url(path));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->data, png);
}

TEST_F(SessionTest, TelephonyAddressIsAnnouncedNotLoaded) {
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
    EXPECT_EQ(sourceLines(), QStringList({"first", "second", ""}));
    EXPECT_EQ(finished, std::vector<bool>{true});
}

TEST(DocumentKind, RunnableExtensionsIgnoreCase) {
    EXPECT_TRUE(isRunnableExtension(".exe"));
    EXPECT_TRUE(isRunnableExtension(".EXE"));
    EXPECT_TRUE(isRunnableExtension(".desktop"));
    EXPECT_FALSE(isRunnableExtension(".wml"));
    EXPECT_TRUE(isRunnableContent("#!/bin/sh\n"));
    EXPECT_TRUE(isRunnableContent(QByteArray("\x7f"
                                             "ELF\x02\x01\x01",
                                             7) +
                                  QByteArray(64, 0)));
    EXPECT_FALSE(isRunnableContent("<?xml version=\"1.0\"?><wml/>"));
}

}  // namespace
