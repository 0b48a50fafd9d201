/*
 * Presents a libxml2 node to the cascade as a CssElement. Each query checks the node type first,
 * so the document node above the root answers with no name, no attributes and no first-child
 * match. parent() climbs the raw parent links and gives nullptr above the document node.
 */
#include "css/css_xml_element.h"

#include <QByteArray>

QString CssXmlElement::name() const {
    // The document node and other non-elements have no name to match.
    if (node_->type != XML_ELEMENT_NODE || !node_->name) {
        return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(node_->name));
}

QString CssXmlElement::attribute(QLatin1StringView name) const {
    if (node_->type != XML_ELEMENT_NODE) {
        return {};
    }
    // The QByteArray copy gives xmlHasProp the zero-terminated name it needs.
    const QByteArray key(name.data(), name.size());
    const xmlAttr* found = xmlHasProp(node_, reinterpret_cast<const xmlChar*>(key.constData()));
    if (!found || !found->children) {
        return {};
    }
    // The buffer from xmlNodeListGetString is freed as soon as it is copied into the QString.
    xmlChar* value = xmlNodeListGetString(node_->doc, found->children, 1);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

bool CssXmlElement::hasAttribute(QLatin1StringView name) const {
    const QByteArray key(name.data(), name.size());
    return node_->type == XML_ELEMENT_NODE &&
           xmlHasProp(node_, reinterpret_cast<const xmlChar*>(key.constData())) != nullptr;
}

bool CssXmlElement::isFirstChild() const {
    if (node_->type != XML_ELEMENT_NODE || !node_->parent ||
        node_->parent->type != XML_ELEMENT_NODE) {
        return false;  // the root element is no child of an element
    }
    // Text and comment siblings before the element do not count.
    for (const xmlNode* before = node_->prev; before; before = before->prev) {
        if (before->type == XML_ELEMENT_NODE) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<CssElement> CssXmlElement::parent() const {
    return node_->parent ? std::make_unique<CssXmlElement>(node_->parent) : nullptr;
}
