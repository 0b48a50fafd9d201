// The card's screens, pixel for pixel, against pictures kept beside the test: rows are painted
// when they are first shown, and that must look exactly as painting every row while laying the
// card out did. Run with ZEMBRA_REWRITE_FIXTURES=1 to write the pictures again after an
// intended change of the look.
#include "browser_fixture.h"
#include "core/key_codes.h"
#include "gif_writer.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

const QString kFixtureDir = QStringLiteral(ZEMBRA_TEST_DIR "/fixtures/card_pixels");

bool rewriting() {
    return qEnvironmentVariableIntValue("ZEMBRA_REWRITE_FIXTURES") != 0;
}

QByteArray stillGif() {
    GifSpec gif;
    gif.width = 12;
    gif.height = 10;
    gif.globalTable = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    GifFrameSpec frame;
    frame.width = 12;
    frame.height = 10;
    for (int i = 0; i < 120; ++i) {
        frame.indices.push_back(std::uint8_t((i / 3 + i / 12) % 4));
    }
    gif.frames.push_back(frame);
    return writeGif(gif);
}

QByteArray animatedGif() {
    GifSpec gif;
    gif.width = 10;
    gif.height = 8;
    gif.globalTable = {qRgb(0, 0, 0), qRgb(0, 200, 0), qRgb(255, 255, 0), qRgb(90, 90, 90)};
    for (int f = 0; f < 2; ++f) {
        GifFrameSpec frame;
        frame.width = 10;
        frame.height = 8;
        for (int i = 0; i < 80; ++i) {
            frame.indices.push_back(std::uint8_t((i + f * 2) % 4));
        }
        frame.delay = 10;
        gif.frames.push_back(frame);
    }
    return writeGif(gif);
}

const QByteArray kWords =
    "Rows of ordinary words wrap at the edge of the screen and continue below, line after "
    "line, until the paragraph ends. ";

QByteArray mixedCard() {
    QByteArray body =
        "<p align=\"center\">Centred <b>bold</b> and <i>italic</i> words</p>"
        "<p>Plain <big>big</big> <small>small</small> <u>under</u> <em>em</em> <strong>strong"
        "</strong> text <img src=\"still.gif\" alt=\"still\" align=\"middle\"/> after.</p>"
        "<p><a href=\"#a\">First link</a> between <a href=\"#b\">Second <img src=\"anim.gif\" "
        "alt=\"anim\"/> link</a></p>"
        "<p align=\"right\">Right <img src=\"missing.gif\" alt=\"Missing picture\"/> end</p>"
        "<pre>pre\tformatted\n  kept</pre>"
        "<p>Averyveryveryveryverylongwordthatiswiderthananyscreenandiscut here.</p>"
        "<p mode=\"nowrap\">A nowrap paragraph that is far wider than the screen runs sideways "
        "<a href=\"#c\">with a link</a> inside it.</p>";
    for (int i = 0; i < 4; ++i) {
        body += "<p>" + kWords + "<a href=\"#d" + QByteArray::number(i) + "\">Link " +
                QByteArray::number(i) + "</a> " + kWords + "</p>";
    }
    body += "<do type=\"accept\" label=\"Go\"><go href=\"#x\"/></do>";
    return oneCardDeck(body, "title=\"Pixels\"");
}

QByteArray nowrapCard() {
    QByteArray body;
    for (const char* align : {"left", "center", "right"}) {
        body += QByteArray("<p mode=\"nowrap\" align=\"") + align + "\">Short page. " + kWords +
                "<img src=\"still.gif\" alt=\"s\"/> tail</p>";
    }
    body += "<p mode=\"nowrap\"><a href=\"#n\">A focusable nowrap link " + kWords + "</a></p>";
    body += "<p>" + kWords + "</p>";
    return oneCardDeck(body);
}

struct Scenario {
    const char* name;
    QByteArray (*deck)();
    const char* noWrapType;  // nullptr: the device's own
    // The keys pressed between screens; each screen is compared.
    std::vector<std::vector<int>> steps;
};

void applyStep(BrowserFixture& f, const std::vector<int>& keys) {
    for (int key : keys) {
        if (key == 0) {
            f.browser->onTick();
        } else {
            f.browser->onKey(key);
        }
    }
}

QImage screenAfter(BrowserFixture& f) {
    return f.browser->renderScreen().convertToFormat(QImage::Format_RGB32);
}

TEST(CardPixels, ScreensMatchThePicturesPaintedEagerly) {
    // Odd counts, so that two-frame animations end on their other frame.
    const std::vector<int> ticks(13, 0);
    const std::vector<int> fewTicks(5, 0);
    const std::vector<Scenario> scenarios = {
        {"mixed",
         mixedCard,
         nullptr,
         {{},
          {keycode::kDown, keycode::kDown},
          {keycode::kDown, keycode::kDown, keycode::kDown, keycode::kDown},
          ticks,
          {keycode::kDown, keycode::kDown, keycode::kDown, keycode::kDown, keycode::kDown,
           keycode::kDown, keycode::kDown, keycode::kDown},
          {keycode::kUp, keycode::kUp, keycode::kUp}}},
        {"framed",
         nowrapCard,
         "framed",
         {{}, {keycode::kDown, keycode::kDown}, ticks, fewTicks, {keycode::kRight}}},
        {"hscroll",
         nowrapCard,
         "hscroll",
         {{},
          {keycode::kRight, keycode::kRight},
          {keycode::kDown, keycode::kDown, keycode::kDown}}},
        {"paged",
         nowrapCard,
         "paged",
         {{}, {keycode::kDown, keycode::kDown, keycode::kDown, keycode::kDown}}},
    };
    if (rewriting()) {
        QDir().mkpath(kFixtureDir);
    }
    for (const Scenario& scenario : scenarios) {
        for (int device = 0; device < 3; ++device) {
            BrowserFixture f(device);
            f.set("do.type", "button");
            f.set("img.animation.time", "1");
            f.set("p.nowrap.delay", "2");
            f.setMain("phone.play_animation", "1");
            if (scenario.noWrapType != nullptr) {
                f.set("p.nowrap.type", scenario.noWrapType);
            }
            f.resources.add("still.gif", "image/gif", stillGif());
            f.resources.add("anim.gif", "image/gif", animatedGif());
            ASSERT_TRUE(f.show(scenario.deck()));
            for (size_t step = 0; step < scenario.steps.size(); ++step) {
                applyStep(f, scenario.steps[step]);
                const QImage screen = screenAfter(f);
                const QString file = QString("%1/%2-%3-%4.png")
                                         .arg(kFixtureDir)
                                         .arg(scenario.name)
                                         .arg(device)
                                         .arg(step);
                if (rewriting()) {
                    ASSERT_TRUE(screen.save(file));
                    continue;
                }
                const QImage expected(file);
                ASSERT_FALSE(expected.isNull()) << file.toStdString();
                EXPECT_EQ(screen, expected.convertToFormat(QImage::Format_RGB32))
                    << file.toStdString();
            }
        }
    }
}

}  // namespace
