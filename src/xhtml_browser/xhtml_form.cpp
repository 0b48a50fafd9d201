#include "xhtml_browser/xhtml_form.h"

#include "markup/tree_access.h"
#include "net/encodings.h"
#include "xhtml_browser/xhtml_page_layout.h"

#include <QStringList>

#include <algorithm>

XhtmlFormRecord::XhtmlFormRecord(const xmlNode* form)
    : element(form),
      action(getAttribute(form, "action")),
      post(getAttribute(form, "method").compare(QLatin1String("post"), Qt::CaseInsensitive) == 0) {}

void XhtmlFormRecord::set(const QString& name, const QString& value) {
    if (name.isEmpty()) {
        return;
    }
    const auto known = std::find_if(values.begin(), values.end(), [&](const auto& pair) {
        return pair.first.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (known != values.end()) {
        known->second = value;
    } else {
        values.emplace_back(name, value);
    }
}

QString XhtmlFormRecord::value(const QString& name) const {
    for (const auto& [held, value] : values) {
        if (held.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

const xmlNode* enclosingXhtmlForm(const xmlNode* element) {
    for (const xmlNode* node = element; node != nullptr; node = node->parent) {
        if (isElement(node, "form")) {
            return node;
        }
    }
    return nullptr;
}

XhtmlFormRecord completedXhtmlForm(XhtmlFormRecord form, const std::vector<XhtmlLink>& items,
                                   int focused) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const XhtmlLink& item = items[i];
        if (item.form != form.element) {
            continue;
        }
        switch (item.kind) {
            case XhtmlItemKind::CheckBox:
            case XhtmlItemKind::Radio:
                if (item.checked) {
                    const QString held = form.value(item.name);
                    form.set(item.name, held.isEmpty() ? item.value : held + ',' + item.value);
                }
                break;
            case XhtmlItemKind::Submit:
            case XhtmlItemKind::Button:
                if (int(i) == focused) {
                    form.set(item.name, item.value);
                }
                break;
            case XhtmlItemKind::TextInput:
                form.set(item.name, item.value);
                break;
            case XhtmlItemKind::Link:
                break;
        }
    }
    return form;
}

NavigationRequest xhtmlFormRequest(const XhtmlFormRecord& form, const Url& document, int codePage) {
    QStringList pairs;
    for (const auto& [name, value] : form.values) {
        pairs << encodeText(name, codePage) + '=' + encodeText(value, codePage);
    }
    const QString query = pairs.join('&');
    NavigationRequest request;
    Url& address = request.address;
    address = form.action.isEmpty() ? document : resolve(document, form.action);
    address.fragment.clear();
    if (form.post) {
        request.method = kPostMethod;
        request.body = fromUnicode(query, codePage).value_or(query.toLatin1());
    } else {
        address.query = query;
    }
    address.compose();
    return request;
}
