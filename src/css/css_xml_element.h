#pragma once

#include "css/css_element.h"

#include <libxml/tree.h>

// A libxml2 element seen by the cascade. The node must outlive the wrapper; names and
// attribute values are read as UTF-8, as the parser stores them.
class CssXmlElement : public CssElement {
public:
    explicit CssXmlElement(const xmlNode* node) : node_(node) {}

    QString name() const override;
    QString attribute(QLatin1StringView name) const override;
    bool hasAttribute(QLatin1StringView name) const override;
    bool isFirstChild() const override;
    std::unique_ptr<CssElement> parent() const override;

private:
    const xmlNode* node_;
};
