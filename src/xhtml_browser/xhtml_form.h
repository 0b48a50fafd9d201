#pragma once

#include "net/loaded_document.h"
#include "net/url.h"

#include <QString>

#include <utility>
#include <vector>

#include <libxml/tree.h>

class XhtmlPageLayout;

// What a form element sends: where, how, and its values in the order they were first set.
struct XhtmlFormRecord {
    explicit XhtmlFormRecord(const xmlNode* form);

    // Replaces the value of a name already held (names compared without regard to case) in
    // place, else appends it. A control without a name is never sent, so none is kept.
    void set(const QString& name, const QString& value);
    QString value(const QString& name) const;

    const xmlNode* element = nullptr;
    QString action;
    bool post = false;
    std::vector<std::pair<QString, QString>> values;
};

// The form element holding element; null outside any form.
const xmlNode* enclosingXhtmlForm(const xmlNode* element);

// The form's values completed from its controls among the page's items, in page order: a
// checked box or radio button adds its value to its name's (joined with ","), a submit or
// plain button counts only when it is the focused item, a reset button never, texts and
// selects set their current values.
XhtmlFormRecord completedXhtmlForm(XhtmlFormRecord form, const XhtmlPageLayout& page, int focused);

// Why a handset would not send the form: its first text whose value does not match its
// -wap-input-format, or that is empty although -wap-input-required; empty when none.
QString xhtmlFormRefusal(const XhtmlFormRecord& form, const XhtmlPageLayout& page);

// The form's controls back to what the page gave them: values, checked states and chosen
// options.
void resetXhtmlForm(const xmlNode* form, XhtmlPageLayout& page);

// The request sending form from the page at document: its values form-encoded in the page's
// code page, as the query of a GET or the body of a POST, to its action or else to document.
NavigationRequest xhtmlFormRequest(const XhtmlFormRecord& form, const Url& document, int codePage);
