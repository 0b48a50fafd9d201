/*
 * Shows each example WML deck on each of three device settings and checks that every card, reached
 * by its id, gives non-empty text, more than one row and no notices. A second test checks that the
 * images deck shows four pictures and one four-frame animation. Each deck gets a fresh
 * BrowserFixture, so variables, resources and notices never carry over between decks or devices.
 * addExampleImages must run before show() so that the pictures can be fetched.
 */
#include "browser_fixture.h"
#include "markup/tree_access.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kExamples = QStringLiteral(ZEMBRA_TEST_DIR "/../../examples/wml");

QByteArray readFile(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty array, which callers catch through their own assertions
    // rather than here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Serves the example pictures as a web server would, typed by their extension.
void addExampleImages(FakeResources& resources) {
    const struct {
        const char* name;
        const char* type;
    } images[] = {{"arrow.wbmp", "image/vnd.wap.wbmp"},
                  {"blinker.gif", "image/gif"},
                  {"gradient.png", "image/png"}};
    for (const auto& image : images) {
        const QString address = QString("images/") + image.name;
        const QByteArray bytes = readFile(kExamples + "/" + address);
        // A missing picture ends this helper before an empty resource is registered.
        ASSERT_FALSE(bytes.isEmpty()) << image.name;
        resources.add(address, image.type, bytes);
    }
}

TEST(ExampleDecks, EveryCardShowsOnEveryDevice) {
    const QStringList decks = QDir(kExamples).entryList({"*.wml"}, QDir::Files, QDir::Name);
    // Pins the number of example decks, so adding one means changing this count.
    ASSERT_EQ(decks.size(), 7);
    for (int device = 0; device < 3; ++device) {
        for (const QString& name : decks) {
            BrowserFixture f(device);
            addExampleImages(f.resources);
            ASSERT_TRUE(f.show(readFile(kExamples + "/" + name))) << name.toStdString();
            // Every card of the deck by its id.
            for (const xmlNode* card = xmlDocGetRootElement(f.deck.get())->children;
                 card != nullptr; card = card->next) {
                if (card->type != XML_ELEMENT_NODE || xmlStrcmp(card->name, BAD_CAST "card")) {
                    continue;
                }
                const QString id = getAttribute(card, "id");
                ASSERT_TRUE(f.browser->showCard(f.deck.get(), id)) << name.toStdString();
                EXPECT_FALSE(f.browser->cardAsText().trimmed().isEmpty()) << id.toStdString();
                EXPECT_GT(f.browser->cardView().rowCount(), 1) << id.toStdString();
            }
            EXPECT_TRUE(f.notices.notices.empty()) << name.toStdString();
        }
    }
}

TEST(ExampleDecks, ThePicturesDecodeAndTheGifAnimates) {
    BrowserFixture f(1);
    addExampleImages(f.resources);
    ASSERT_TRUE(f.show(readFile(kExamples + "/images.wml")));
    int shown = 0;
    int animated = 0;
    for (const auto& [node, image] : f.browser->cardState().images) {
        shown += image.state == CardImage::State::Shown;
        // Each true comparison adds 1; only a decoded image whose animation holds exactly four
        // frames counts.
        animated += image.decoded != nullptr && image.decoded->animation != nullptr &&
                    image.decoded->animation->count() == 4;
    }
    EXPECT_EQ(shown, 4);  // the arrow twice, the blinker, the gradient
    EXPECT_EQ(animated, 1);
    EXPECT_TRUE(f.rowTexts().contains("[no picture here]"));
}

}  // namespace
