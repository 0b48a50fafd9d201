#pragma once

#include <QLatin1StringView>
#include <QString>

#include <memory>

// What selector matching and the cascade read of a document element. The XHTML view adapts
// its parsed tree to it; tests use a small tree of their own.
class CssElement {
public:
    virtual ~CssElement() = default;

    // The element's name; empty for a node that has none (the document itself).
    virtual QString name() const = 0;
    // The attribute's value; empty when the element has no such attribute.
    virtual QString attribute(QLatin1StringView name) const = 0;
    // Whether the element has the attribute, be its value empty or not. Trees that cannot
    // tell an empty value from none may keep this reading.
    virtual bool hasAttribute(QLatin1StringView name) const { return !attribute(name).isEmpty(); }
    // Whether no element comes before this one among its parent's children.
    virtual bool isFirstChild() const = 0;
    // The parent node, or null above the top.
    virtual std::unique_ptr<CssElement> parent() const = 0;
};
