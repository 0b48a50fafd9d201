// The input elements of a page: hidden fields go into their form, the others become items
// drawn into the line.
#include "config/config_store.h"
#include "markup/tree_access.h"
#include "xhtml_browser/xhtml_box_builder.h"
#include "xhtml_browser/xhtml_fonts.h"
#include "xhtml_browser/xhtml_inline_context.h"

#include <algorithm>

namespace {

// Room between a frame and the text inside it.
constexpr int kFramePadding = 3;
// A text input without a size shows about this many characters.
constexpr int kDefaultFieldChars = 10;

}  // namespace

XhtmlFormRecord* XhtmlBoxBuilder::formOf(const xmlNode* element) {
    const xmlNode* form = enclosingXhtmlForm(element);
    if (form == nullptr) {
        return nullptr;
    }
    const auto [known, fresh] = registry_.formByElement.try_emplace(form, registry_.forms.size());
    if (fresh) {
        registry_.forms.emplace_back(form);
    }
    return &registry_.forms[known->second];
}

void XhtmlBoxBuilder::input(Flow& flow, const xmlNode* element, const CssDeclarationBlock& style,
                            const Inline& context) {
    const QString type = getAttribute(element, "type").toLower();
    const QString name = getAttribute(element, "name");
    const QString value = getAttribute(element, "value");
    XhtmlFormRecord* form = formOf(element);
    if (type == u"hidden") {
        if (form != nullptr) {
            form->set(name, value);
        }
        return;
    }
    if (type == u"image") {
        image(flow, element, inlineContext(element, style, context));
        return;
    }
    const Inline inner = inlineContext(element, style, context);
    const XhtmlFont& font = *inner.font;
    XRun run;
    run.element = element;
    run.font = &font;
    run.colour = font.record().color();
    XhtmlItemKind kind = XhtmlItemKind::TextInput;
    if (type == u"checkbox" || type == u"radio") {
        kind = type == u"checkbox" ? XhtmlItemKind::CheckBox : XhtmlItemKind::Radio;
        run.kind = type == u"checkbox" ? XRunKind::CheckBox : XRunKind::RadioButton;
        run.width = run.height = std::max(7, font.height() - 2);
    } else if (type == u"submit" || type == u"button" || type == u"reset") {
        kind = type == u"submit" ? XhtmlItemKind::Submit : XhtmlItemKind::Button;
        run.kind = XRunKind::Button;
        run.text = value;
        run.width = font.textWidth(value) + 2 * kFramePadding;
        run.height = font.height() + 2;
    } else {
        run.kind = XRunKind::Field;
        run.text = type == u"password" ? QString(value.size(), u'*') : value;
        const int size = ConfigStore::parseInt(getAttribute(element, "size"));
        const int chars = size > 0 ? std::min(size, 1000) : kDefaultFieldChars;
        run.width = chars * font.textWidth(u"0") + 2 * kFramePadding;
        run.height = font.height() + 2;
    }
    const bool fresh = !registry_.linkByElement.contains(element);
    run.link = linkIndex(element, style);
    XhtmlLink& item = registry_.links[std::size_t(run.link)];
    if (fresh) {
        // A layout again keeps what the user has changed.
        item.kind = kind;
        item.form = form != nullptr ? form->element : nullptr;
        item.name = name;
        item.value = value;
        const QString checked = getAttribute(element, "checked");
        item.checked = checked.compare(QLatin1String("checked"), Qt::CaseInsensitive) == 0 ||
                       checked.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    run.checked = item.checked;
    appendPicture(flow, std::move(run), inner);
}
