#include "xhtml_browser/xhtml_form.h"

#include "browser/input_field.h"
#include "browser/select_group.h"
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

XhtmlFormRecord completedXhtmlForm(XhtmlFormRecord form, const XhtmlPageLayout& page, int focused) {
    const std::vector<XhtmlLink>& items = page.links();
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
            case XhtmlItemKind::TextArea:
            case XhtmlItemKind::Select:
            case XhtmlItemKind::Option:
                form.set(item.name, page.itemValue(int(i)));
                break;
            case XhtmlItemKind::Reset:
            case XhtmlItemKind::Link:
                break;
        }
    }
    return form;
}

QString xhtmlFormRefusal(const XhtmlFormRecord& form, const XhtmlPageLayout& page) {
    for (const XhtmlLink& item : page.links()) {
        if (item.form != form.element || !item.field) {
            continue;
        }
        const InputField& field = *item.field;
        const QString name = field.name.isEmpty() ? QStringLiteral("(no name)") : field.name;
        switch (field.valueProblem()) {
            case InputField::Problem::FormatMismatch:
                return QStringLiteral(
                           "The form was not sent: the value of the input '%1' does "
                           "not match its -wap-input-format '%2'")
                    .arg(name, field.format);
            case InputField::Problem::EmptyRefused:
                return QStringLiteral(
                           "The form was not sent: the input '%1' is empty although "
                           "its -wap-input-required is true")
                    .arg(name);
            case InputField::Problem::None:
                break;
        }
    }
    return {};
}

void resetXhtmlForm(const xmlNode* form, XhtmlPageLayout& page) {
    const std::vector<XhtmlLink>& items = page.links();
    SelectGroups& selects = *page.selects();
    std::vector<int> changed;
    for (int i = 0; i < int(items.size()); ++i) {
        const XhtmlLink& item = items[std::size_t(i)];
        if (item.form != form || item.kind == XhtmlItemKind::Link) {
            continue;
        }
        if (item.field) {
            item.field->value = item.initialValue;
            item.field->editBuffer = item.initialValue;
            item.field->active = false;
        } else if (selects.contains(item.select) && !item.initialSelection.empty()) {
            // A select shown on the page keeps its first choice in its first option only.
            selects.setSelection(item.select, item.initialSelection);
        } else if (item.checked != item.initiallyChecked) {
            page.setItemChecked(i, item.initiallyChecked);
            continue;
        } else {
            continue;
        }
        changed.push_back(i);
    }
    page.refreshItems(changed);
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
