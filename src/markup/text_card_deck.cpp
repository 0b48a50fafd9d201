#include "markup/text_card_deck.h"

namespace {

const xmlChar* xmlText(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// Adds an element child; the deck owns it from then on.
xmlNodePtr addElement(xmlNodePtr parent, const char* name) {
    return xmlAddChild(parent, xmlNewDocNode(parent->doc, nullptr, xmlText(name), nullptr));
}

// WML reads a dollar sign as the start of a variable reference; two stand for one.
QByteArray wmlText(QString text) {
    return text.replace(QLatin1Char('$'), QLatin1String("$$")).toUtf8();
}

}  // namespace

XmlDocument textCardDeck(const QString& title, const QStringList& paragraphs) {
    XmlDocument deck(xmlNewDoc(xmlText("1.0")));
    xmlNodePtr wml = xmlNewDocNode(deck.get(), nullptr, xmlText("wml"), nullptr);
    xmlDocSetRootElement(deck.get(), wml);
    xmlNodePtr card = addElement(wml, "card");
    // xmlNewProp keeps the value as literal text: no entity references are resolved in it.
    xmlNewProp(card, xmlText("title"), xmlText(wmlText(title).constData()));
    for (const QString& text : paragraphs) {
        xmlNodePtr paragraph = addElement(card, "p");
        xmlAddChild(paragraph, xmlNewDocText(deck.get(), xmlText(wmlText(text).constData())));
    }
    return deck;
}
