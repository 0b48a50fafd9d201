// What a card holds in memory stays bounded whatever the deck: row pictures within their
// budget however long the card, one decode per picture resource, a budget for decoded
// pictures, and sizes claimed by attributes or a single huge word costing nothing unshown.
#include "browser_fixture.h"
#include "core/log_sink.h"
#include "gif_writer.h"

#include <gtest/gtest.h>

namespace {

// A log sink that keeps the messages, to see what the card reported.
class RecordingLog : public LogSink {
public:
    void logTraffic(int, const QString&) override {}
    void addMessage(const QString& text, int) override { messages << text; }
    void clearMessages() override {}
    void refresh() override {}
    QStringList messages;
};

QByteArray gif(int width, int height, int frames) {
    GifSpec gif;
    gif.width = width;
    gif.height = height;
    gif.globalTable = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    for (int f = 0; f < frames; ++f) {
        GifFrameSpec frame;
        frame.width = width;
        frame.height = height;
        frame.indices.assign(size_t(width) * height, std::uint8_t(f % 2));
        frame.delay = 10;
        gif.frames.push_back(frame);
    }
    return writeGif(gif);
}

QByteArray repeated(const QByteArray& piece, int count) {
    QByteArray out;
    out.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

TEST(CardMemory, RowPicturesStayWithinTheirBudgetOnAVeryLongCard) {
    const QByteArray deck = oneCardDeck("<p>" + repeated("row<br/>", 200000) + "</p>");
    for (int device = 0; device < 3; ++device) {
        BrowserFixture f(device);
        ASSERT_TRUE(f.show(deck)) << device;
        CardView& view = f.browser->cardView();
        ASSERT_GE(view.rowCount(), 200000) << device;
        const std::int64_t budget = view.rowPictureBudget();
        f.browser->renderScreen();
        EXPECT_GT(view.rowPictureBytes(), 0) << device;
        // Page by page through the first part, then jumps across the whole card.
        for (int i = 0; i < 400; ++i) {
            view.scrollDown();
            f.browser->renderScreen();
            ASSERT_LE(view.rowPictureBytes(), budget) << device << " " << i;
        }
        for (int y = 0; y < view.contentBottom(); y += view.contentBottom() / 50) {
            view.scrollTo(0, y);
            f.browser->renderScreen();
            ASSERT_LE(view.rowPictureBytes(), budget) << device << " " << y;
        }
        EXPECT_LE(budget, 4 * 1024 * 1024);
    }
}

TEST(CardMemory, FocusMovesDoNotKeepTheirTextsAgainAndAgain) {
    const QByteArray deck = oneCardDeck(
        "<p>" + repeated("<a href=\"#c\">link</a> and the words after it ", 6) + "</p>");
    for (int device = 0; device < 3; ++device) {
        BrowserFixture f(device);
        ASSERT_TRUE(f.show(deck)) << device;
        const CardView& view = f.browser->cardView();
        const auto roundTrip = [&f] {
            for (int i = 0; i < 5; ++i) {
                f.browser->focusNext();
            }
            for (int i = 0; i < 5; ++i) {
                f.browser->focusPrevious();
            }
        };
        // Every focus move lays the texts of two links' rows out again.
        const qsizetype shown = view.keptTextChars();
        for (int i = 0; i < 20; ++i) {
            roundTrip();
        }
        EXPECT_EQ(view.keptTextChars(), shown) << device;
    }
}

TEST(CardMemory, OneResourceIsDecodedOnceForEveryElementShowingIt) {
    BrowserFixture f(1);
    f.resources.add("anim.gif", "image/gif", gif(64, 48, 8));
    ASSERT_TRUE(
        f.show(oneCardDeck("<p>" + repeated("<img src=\"anim.gif\" alt=\"a\"/>", 60) + "</p>")));
    const CardState& state = f.browser->cardState();
    ASSERT_EQ(state.images.size(), 60u);
    const SharedPicture* first = state.images.begin()->second.decoded.get();
    ASSERT_NE(first, nullptr);
    for (const auto& [node, image] : state.images) {
        EXPECT_EQ(image.decoded.get(), first);
    }
    EXPECT_EQ(state.pictures.count(), 1u);
    EXPECT_EQ(state.pictures.bytes(), first->bytes);
    // Shared animations still advance one frame per tick.
    f.set("img.animation.time", "1");
    f.setMain("phone.play_animation", "1");
    f.browser->onTick();
    EXPECT_EQ(first->animation->current(), 1);
}

TEST(CardMemory, PicturesPastTheBudgetShowTheirAltTextWithAMessage) {
    RecordingLog log;
    setLogSink(&log);
    BrowserFixture f(1);
    // Each 1024 x 1024 still takes 4 MB decoded and as much converted.
    QByteArray body = "<p>";
    for (int i = 0; i < 12; ++i) {
        const QString address = QString("big%1.gif").arg(i);
        f.resources.add(address, "image/gif", gif(1024, 1024, 1));
        body += "<img src=\"" + address.toUtf8() + "\" alt=\"alt" + QByteArray::number(i) + "\"/>";
    }
    ASSERT_TRUE(f.show(oneCardDeck(body + "</p>")));
    setLogSink(nullptr);
    const CardState& state = f.browser->cardState();
    EXPECT_LE(state.pictures.bytes(), kPagePictureBudget);
    int shown = 0;
    for (const auto& [node, image] : state.images) {
        shown += image.state == CardImage::State::Shown;
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 12);
    EXPECT_TRUE(f.rowTexts().contains("[alt11]")) << f.rowTexts().toStdString();
    EXPECT_TRUE(
        log.messages.filter("is not shown: the page's pictures would take more than").size() ==
        12 - shown)
        << log.messages.join("\n").toStdString();
}

TEST(CardMemory, HugeClaimedSizesAndHugeWordsCostOnlyWhatIsShown) {
    const struct {
        const char* name;
        QByteArray body;
        const char* noWrapType;
    } cases[] = {
        {"claimed sizes",
         "<p>" + repeated("<img src=\"s.gif\" width=\"90000\" height=\"90000\" alt=\"x\"/>", 200) +
             "</p>",
         nullptr},
        {"claimed alt boxes",
         "<p>" +
             repeated("<img src=\"none.gif\" width=\"90000\" height=\"90000\" alt=\"x\"/>", 200) +
             "</p>",
         nullptr},
        {"one long word", "<p>" + QByteArray(1 << 20, 'w') + "</p>", nullptr},
        {"one long word sideways", "<p mode=\"nowrap\">" + QByteArray(1 << 20, 'w') + "</p>",
         "hscroll"},
    };
    for (const auto& c : cases) {
        for (int device = 0; device < 3; ++device) {
            BrowserFixture f(device);
            f.set("img.mode", "16");  // the attributes give the size
            f.set("img.alt.mode", "1");
            f.set(":img/alt.mode", "1");  // alt boxes take the claimed size
            if (c.noWrapType != nullptr) {
                f.set("p.nowrap.type", c.noWrapType);
            }
            f.resources.add("s.gif", "image/gif", gif(8, 8, 1));
            ASSERT_TRUE(f.show(oneCardDeck(c.body))) << c.name;
            CardView& view = f.browser->cardView();
            for (int i = 0; i < 20; ++i) {
                view.scrollDown();
                view.scrollRight();
                EXPECT_FALSE(f.browser->renderScreen().isNull()) << c.name;
                EXPECT_LE(view.rowPictureBytes(), view.rowPictureBudget()) << c.name;
            }
            const CardState& state = f.browser->cardState();
            EXPECT_LE(state.pictures.bytes(), 2 * 8 * 8 * 4) << c.name;
        }
    }
}

}  // namespace
