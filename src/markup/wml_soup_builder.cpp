#include "markup/wml_soup_builder.h"

#include "markup/tag_soup_tokenizer.h"

#include <QByteArray>
#include <QSet>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMaxOpenElements = 256;

constexpr std::array<std::string_view, 9> kEmptyElements = {
    "br", "img", "input", "timer", "setvar", "postfield", "noop", "access", "meta"};
// Children of the deck itself: their start tag closes whatever a card left open.
constexpr std::array<std::string_view, 3> kDeckChildren = {"card", "template", "head"};
// Elements WML never nests in themselves: a new one ends the open one, as a missing end tag
// (<td>a<td>b, <option>x<option>y) means.
constexpr std::array<std::string_view, 4> kUnnested = {"p", "tr", "td", "option"};

bool isOneOf(const QByteArray& name, const auto& names) {
    const std::string_view view(name.constData(), std::size_t(name.size()));
    return std::find(names.begin(), names.end(), view) != names.end();
}

const xmlChar* xml(const QByteArray& bytes) {
    return reinterpret_cast<const xmlChar*>(bytes.constData());
}

class TreeBuilder {
public:
    void start(const SoupToken& tag);
    void end(const QByteArray& name);
    void text(const QByteArray& text) {
        if (document_)
            pendingText_.append(text);
    }
    XmlDocument finish();

private:
    // Pending text becomes one node, so runs split by dropped tags do not grow a node piece by
    // piece (each append would copy it).
    void flushText();
    void closeDownTo(std::size_t depth);
    xmlNodePtr addElement(const SoupToken& tag);

    XmlDocument document_;
    std::vector<xmlNodePtr> open_;  // open_[0] is the wml element
    QByteArray pendingText_;
};

void TreeBuilder::start(const SoupToken& tag) {
    if (!document_) {
        // Whatever comes before the deck (stray end tags, text, other markup) is not shown.
        if (tag.name != "wml")
            return;
        document_.reset(xmlNewDoc(xml("1.0")));
        open_.push_back(addElement(tag));
        return;
    }
    if (tag.name == "wml")
        return;
    if (isOneOf(tag.name, kDeckChildren)) {
        closeDownTo(1);
    } else if (isOneOf(tag.name, kUnnested)) {
        end(tag.name);
    }
    const bool empty = tag.selfClosing || isOneOf(tag.name, kEmptyElements);
    if (!empty && open_.size() >= kMaxOpenElements)
        return;
    xmlNodePtr element = addElement(tag);
    if (!empty)
        open_.push_back(element);
}

void TreeBuilder::end(const QByteArray& name) {
    if (!document_)
        return;
    if (name == "wml") {
        // The deck stays open: content after an early </wml> is still shown.
        closeDownTo(1);
        return;
    }
    for (std::size_t depth = open_.size(); depth > 1; --depth) {
        if (xmlStrEqual(open_[depth - 1]->name, xml(name))) {
            closeDownTo(depth - 1);
            return;
        }
    }
}

void TreeBuilder::closeDownTo(std::size_t depth) {
    if (depth < open_.size()) {
        flushText();
        open_.resize(depth);
    }
}

xmlNodePtr TreeBuilder::addElement(const SoupToken& tag) {
    flushText();
    xmlNodePtr element = xmlNewDocNode(document_.get(), nullptr, xml(tag.name), nullptr);
    element->line = static_cast<unsigned short>(std::min(tag.line, 65535));
    // The first of two same-named attributes counts, as in the parsers. Found with a set and
    // linked after the last one kept: libxml2's own calls walk the element's list each time,
    // quadratic in a tag of many attributes.
    QSet<QByteArray> seen;
    xmlAttrPtr last = nullptr;
    for (const auto& [name, value] : tag.attributes) {
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        // The value as a text node of its own: a value given to xmlNewDocProp would be read
        // for references a second time.
        xmlAttrPtr attribute = xmlNewDocProp(document_.get(), xml(name), nullptr);
        xmlNodePtr text = xmlNewDocText(document_.get(), xml(value));
        text->parent = reinterpret_cast<xmlNodePtr>(attribute);
        attribute->children = attribute->last = text;
        attribute->parent = element;
        attribute->prev = last;
        (last ? last->next : element->properties) = attribute;
        last = attribute;
    }
    if (open_.empty()) {
        xmlDocSetRootElement(document_.get(), element);
    } else {
        xmlAddChild(open_.back(), element);
    }
    return element;
}

void TreeBuilder::flushText() {
    if (pendingText_.isEmpty() || open_.empty())
        return;
    xmlAddChild(open_.back(),
                xmlNewDocTextLen(document_.get(), xml(pendingText_), int(pendingText_.size())));
    pendingText_.clear();
}

XmlDocument TreeBuilder::finish() {
    flushText();
    return std::move(document_);
}

}  // namespace

XmlDocument buildWmlSoup(QByteArrayView utf8Text, const std::atomic<bool>& stop) {
    TagSoupTokenizer tokenizer(utf8Text);
    TreeBuilder builder;
    for (SoupToken token = tokenizer.next(); token.kind != SoupToken::Kind::End;
         token = tokenizer.next()) {
        if (stop.load(std::memory_order_relaxed))
            return nullptr;
        switch (token.kind) {
            case SoupToken::Kind::StartTag:
                builder.start(token);
                break;
            case SoupToken::Kind::EndTag:
                builder.end(token.name);
                break;
            case SoupToken::Kind::Text:
                builder.text(token.text);
                break;
            case SoupToken::Kind::End:
                break;
        }
    }
    return builder.finish();
}
