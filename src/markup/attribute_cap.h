#pragma once

#include <QByteArray>

#include <vector>

// An element whose attributes were cut.
struct CappedElement {
    QByteArray name;
    int line = 0;              // 1-based, of the element's start
    qsizetype attributes = 0;  // how many it had
};

// Cuts every attribute after the first maxPerElement of each start tag in XML or HTML text,
// before a parser sees it: libxml2 compares each attribute with all before it, so an element
// with a hundred thousand of them would take minutes. The line breaks inside what is cut stay,
// so later lines keep their numbers. Comments, CDATA sections, processing instructions and
// declarations are passed over. Text that needs no cut comes back shared, without a copy; the
// report notes the first capped elements and counts them all.
struct AttributeCapReport {
    static constexpr std::size_t kMaxNoted = 10;
    std::vector<CappedElement> noted;
    qsizetype total = 0;
};
QByteArray capAttributes(const QByteArray& text, qsizetype maxPerElement,
                         AttributeCapReport* report);
