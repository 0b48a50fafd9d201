#include "browser_fixture.h"

#include <gtest/gtest.h>

const LoadedDocument* FakeResources::getResource(const QString& address) {
    ++requests;
    const auto it = documents_.find(address);
    return it == documents_.end() ? nullptr : &it->second;
}

void FakeResources::add(const QString& address, const QByteArray& contentType,
                        const QByteArray& data) {
    LoadedDocument document;
    document.state = LoadedDocument::Loaded;
    document.contentType = contentType;
    document.data = data;
    documents_[address] = document;
    pending.erase(address);
}

XmlDocument parseDeck(const QByteArray& text) {
    return XmlDocument(xmlReadMemory(text.constData(), int(text.size()), "deck.wml", "UTF-8",
                                     XML_PARSE_NONET | XML_PARSE_HUGE));
}

QByteArray oneCardDeck(const QByteArray& body, const QByteArray& cardAttributes) {
    return "<?xml version=\"1.0\"?><wml><card id=\"c\" " + cardAttributes + ">" + body +
           "</card></wml>";
}

BrowserFixture::BrowserFixture(int device) : phone(QStringLiteral(ZEMBRA_DATA_DIR)) {
    EXPECT_TRUE(main.loadFile(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg")));
    DeviceCatalogue catalogue;
    EXPECT_TRUE(catalogue.loadCatalogue(main));
    EXPECT_TRUE(phone.loadDevice(catalogue, device));
    browser = std::make_unique<WmlBrowser>(main, phone, resources);
    WmlPhoneHooks hooks;
    hooks.runAction = [this](const QString& action) { actions.append(action); };
    hooks.runTask = [this](const WmlTask& task) { tasks.push_back(task); };
    browser->setPhoneHooks(hooks);
}

bool BrowserFixture::show(const QByteArray& deckText, const QString& cardId) {
    browser->closeDeck();
    deck = parseDeck(deckText);
    EXPECT_TRUE(deck != nullptr);
    // A fresh screen reads the keys the test changed.
    browser->setCardView(nullptr);
    return browser->showCard(deck.get(), cardId);
}

QString BrowserFixture::rowTexts() const {
    QString out;
    const CardView& view = browser->cardView();
    for (int i = 0; i < view.rowCount(); ++i) {
        out += view.row(i).trace() + "\n";
    }
    return out;
}
