// The form controls of a page: hidden fields go into their form, the others become items
// drawn into the line. Their state lives in the items and survives laying out again.
#include "browser/input_field.h"
#include "browser/select_group.h"
#include "config/config_store.h"
#include "config/phone_config.h"
#include "markup/tree_access.h"
#include "xhtml_browser/xhtml_box_builder.h"
#include "xhtml_browser/xhtml_fonts.h"
#include "xhtml_browser/xhtml_inline_context.h"

#include <algorithm>
#include <utility>

namespace {

// Room between a frame and the text inside it.
constexpr int kFramePadding = 3;
// A select's button shows this many characters of its chosen labels at most: a multiple
// select of thousands of chosen options stays one short button.
constexpr int kMaxSelectLabel = 200;
// Sizes given in characters, rows and columns are bounded like any other size of a page.
constexpr int kMaxCharacters = 1000;

bool isChecked(const xmlNode* element) {
    const QString checked = getAttribute(element, "checked");
    return checked.compare(QLatin1String("checked"), Qt::CaseInsensitive) == 0 ||
           checked.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// A positive count from an attribute, bounded; 0 when absent or not positive.
int countAttribute(const xmlNode* element, const char* name) {
    return std::clamp(ConfigStore::parseInt(getAttribute(element, name)), 0, kMaxCharacters);
}

// The options of group from parent's children, and the option groups of a select (the markup
// allows them one level down only), marking in chosen the options that start selected.
void addOptions(SelectGroups& groups, int group, const xmlNode* parent, std::vector<bool>* chosen) {
    const bool inSelect = groups[group].root == group;
    for (const xmlNode* node = parent->children; node != nullptr; node = node->next) {
        if (isElement(node, "option")) {
            const QString label = textContent(node).simplified();
            // Without a value attribute an option sends its text.
            const QString value = hasAttribute(node, "value") ? getAttribute(node, "value") : label;
            groups[group].entries.push_back(OptionEntry{label, value, QString(), false, -1});
            chosen->push_back(hasAttribute(node, "selected"));
        } else if (inSelect && isElement(node, "optgroup")) {
            SelectGroup optgroup;
            optgroup.node = node;
            optgroup.root = group;
            optgroup.title = getAttribute(node, "label");
            const int nested = groups.add(std::move(optgroup));
            groups[group].entries.push_back(
                OptionEntry{groups[nested].title, QString(), QString(), false, nested});
            addOptions(groups, nested, node, chosen);
        }
    }
}

QString cssText(const CssDeclarationBlock& style, CssProperty property) {
    const CssDeclaration* declaration = style.find(property);
    return declaration ? declaration->text : QString();
}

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

XhtmlLink& XhtmlBoxBuilder::controlItem(const xmlNode* element, const CssDeclarationBlock& style,
                                        XhtmlItemKind kind, bool* fresh) {
    *fresh = !registry_.linkByElement.contains(element);
    XhtmlLink& item = registry_.links[std::size_t(linkIndex(element, style))];
    if (*fresh) {
        const XhtmlFormRecord* form = formOf(element);
        item.kind = kind;
        item.form = form != nullptr ? form->element : nullptr;
        item.name = getAttribute(element, "name");
    }
    return item;
}

void XhtmlBoxBuilder::input(Flow& flow, const xmlNode* element, const CssDeclarationBlock& style,
                            const Inline& context) {
    const QString type = getAttribute(element, "type").toLower();
    if (type == u"hidden") {
        if (XhtmlFormRecord* form = formOf(element)) {
            form->set(getAttribute(element, "name"), getAttribute(element, "value"));
        }
        return;
    }
    if (type == u"image") {
        image(flow, element, inlineContext(element, style, context));
        return;
    }
    if (type == u"checkbox" || type == u"radio" || type == u"submit" || type == u"reset" ||
        type == u"button") {
        choiceOrButton(flow, element, style, context, type);
        return;
    }
    textControl(flow, element, style, context, XhtmlItemKind::TextInput);
}

void XhtmlBoxBuilder::choiceOrButton(Flow& flow, const xmlNode* element,
                                     const CssDeclarationBlock& style, const Inline& context,
                                     const QString& type) {
    const Inline inner = inlineContext(element, style, context);
    const XhtmlFont& font = *inner.font;
    XRun run;
    run.element = element;
    run.font = &font;
    run.colour = font.record().color();
    XhtmlItemKind kind = XhtmlItemKind::Button;
    QByteArray prefix = ":xhtml:input:button:button";
    if (type == u"checkbox" || type == u"radio") {
        const bool box = type == u"checkbox";
        kind = box ? XhtmlItemKind::CheckBox : XhtmlItemKind::Radio;
        prefix = box ? ":xhtml:checkbox" : ":xhtml:radiobutton";
        run.kind = box ? XRunKind::CheckBox : XRunKind::RadioButton;
        run.width = run.height = std::max(7, font.height() - 2);
    } else {
        if (type == u"submit") {
            kind = XhtmlItemKind::Submit;
            prefix = ":xhtml:input:button:submit";
        } else if (type == u"reset") {
            kind = XhtmlItemKind::Reset;
            prefix = ":xhtml:input:button:reset";
        }
        run.kind = XRunKind::Button;
        run.text = getAttribute(element, "value");
        run.width = font.textWidth(run.text) + 2 * kFramePadding;
        run.height = font.height() + 2;
    }
    bool fresh = false;
    XhtmlLink& item = controlItem(element, style, kind, &fresh);
    if (fresh) {
        item.stylePrefix = prefix;
        item.value = getAttribute(element, "value");
        item.checked = item.initiallyChecked = isChecked(element);
    }
    run.link = registry_.linkByElement.at(element);
    run.checked = item.checked;
    appendPicture(flow, std::move(run), inner);
}

void XhtmlBoxBuilder::textControl(Flow& flow, const xmlNode* element,
                                  const CssDeclarationBlock& style, const Inline& context,
                                  XhtmlItemKind kind) {
    const Inline inner = inlineContext(element, style, context);
    bool fresh = false;
    XhtmlLink& item = controlItem(element, style, kind, &fresh);
    if (fresh) {
        item.stylePrefix = kind == XhtmlItemKind::TextArea ? ":xhtml:textarea" : ":xhtml:input";
        item.field = makeField(element, style, item.stylePrefix, lineWidth(flow));
        item.initialValue = item.field->value;
    }
    XRun run;
    run.kind = XRunKind::Field;
    run.element = element;
    run.font = inner.font;
    run.colour = inner.font->record().color();
    run.field = item.field.get();
    const QSize size = item.field->boxSize();
    run.width = size.width();
    run.height = size.height();
    run.link = registry_.linkByElement.at(element);
    appendPicture(flow, std::move(run), inner);
}

std::shared_ptr<InputField> XhtmlBoxBuilder::makeField(const xmlNode* element,
                                                       const CssDeclarationBlock& style,
                                                       const QByteArray& prefix, int lineWidth) {
    const ConfigStore& store = env_.phone.store();
    auto field = std::make_shared<InputField>();
    field->node = element;
    field->name = getAttribute(element, "name");
    field->password = getAttribute(element, "type").compare(u"password", Qt::CaseInsensitive) == 0;
    const bool area = isElement(element, "textarea");
    field->value =
        (area ? textContent(element) : getAttribute(element, "value")).left(InputField::kMaxLength);
    field->maxLength = std::max(0, ConfigStore::parseInt(getAttribute(element, "maxlength")));
    field->title = getAttribute(element, "title").simplified();
    // The WAP CSS input properties say what the user must type; a handset refuses the rest.
    field->format = cssText(style, CssProperty::WapInputFormat);
    field->emptyOk =
        cssText(style, CssProperty::WapInputRequired).compare(u"true", Qt::CaseInsensitive) != 0;
    InputFieldStyle& look = field->style;
    // A text area looks like the device's text inputs where the device says nothing else.
    const QByteArray fieldPrefix = prefix + (area ? ":input:field" : ":field");
    const auto [known, fresh] = registry_.fieldStyles.try_emplace(fieldPrefix);
    if (fresh) {
        known->second = InputFieldStyle(store, fieldPrefix);
    }
    look = known->second;
    int width = 0;
    if (area) {
        width = countAttribute(element, "cols") * store.getInt("textarea.char_width");
        const int height = countAttribute(element, "rows") * store.getInt("textarea.char_height");
        if (height > 0) {
            look.minHeight = look.maxHeight = height;
        }
    } else {
        width = countAttribute(element, "size") * store.getStyledInt(prefix + ".char_width");
        // One line: the shown part moves along while typing.
        look.maxHeight = 0;
    }
    if (width > 0) {
        look.minWidth = look.maxWidth = width;
    }
    // Never wider than the line, so that the field is drawn as wide as its place.
    const int room = std::max(1, lineWidth);
    look.maxWidth = look.maxWidth > 0 ? std::min(look.maxWidth, room) : room;
    look.minWidth = std::min(look.minWidth, look.maxWidth);
    return field;
}

void XhtmlBoxBuilder::select(Flow& flow, const xmlNode* element, const CssDeclarationBlock& style,
                             const Inline& context) {
    const QByteArray prefix =
        getAttribute(element, "multiple").isEmpty() ? ":xhtml:select:radio" : ":xhtml:select:check";
    // The device says whether a select is a button opening its list or its options in the page.
    if (env_.phone.store().getStyledString(prefix + ":type") == u"list") {
        optionList(flow, element, style, context, prefix);
        return;
    }
    const Inline inner = inlineContext(element, style, context);
    const XhtmlFont& font = *inner.font;
    bool fresh = false;
    XhtmlLink& item = controlItem(element, style, XhtmlItemKind::Select, &fresh);
    SelectGroups& groups = *registry_.selects;
    if (fresh) {
        item.select = addSelectGroups(element);
        item.stylePrefix = prefix;
        item.initialSelection = groups.selection(item.select);
    }
    XRun run;
    run.kind = XRunKind::Select;
    run.element = element;
    run.font = &font;
    run.colour = font.record().color();
    run.text = groups.selectLabels(item.select);
    if (run.text.size() > kMaxSelectLabel) {
        run.text = run.text.left(kMaxSelectLabel) + QStringLiteral("…");
    }
    // Room for the label and the arrow that says a list opens.
    run.width = font.textWidth(run.text) + 3 * kFramePadding + font.height() / 2;
    run.width = std::min(run.width, std::max(1, lineWidth(flow)));
    run.height = font.height() + 2;
    run.link = registry_.linkByElement.at(element);
    appendPicture(flow, std::move(run), inner);
}

int XhtmlBoxBuilder::addSelectGroups(const xmlNode* element) {
    SelectGroups& groups = *registry_.selects;
    SelectGroup select;
    select.node = element;
    select.root = -1;
    select.title = getAttribute(element, "title");
    select.name = getAttribute(element, "name");
    select.multiple = !getAttribute(element, "multiple").isEmpty();
    const int id = groups.add(std::move(select));
    std::vector<bool> chosen;
    addOptions(groups, id, element, &chosen);
    groups.setSelection(id, chosen);
    // Without a chosen option a single select shows and sends its first one, as browsers do.
    groups.selectFirstIfNone(id);
    return id;
}

void XhtmlBoxBuilder::optionList(Flow& flow, const xmlNode* element,
                                 const CssDeclarationBlock& style, const Inline& context,
                                 const QByteArray& prefix) {
    const auto [known, fresh] = registry_.selectByElement.try_emplace(element, -1);
    if (fresh) {
        known->second = addSelectGroups(element);
    }
    const int select = known->second;
    // What reset gives back, kept by the select's first option.
    std::vector<bool> initial = fresh ? registry_.selects->selection(select) : std::vector<bool>();
    optionLines(flow, element, select, select, inlineContext(element, style, context), prefix,
                initial);
    closeLine(flow);
}

void XhtmlBoxBuilder::optionLines(Flow& flow, const xmlNode* parent, int select, int group,
                                  const Inline& context, const QByteArray& prefix,
                                  std::vector<bool>& initial) {
    SelectGroups& groups = *registry_.selects;
    // The entries were made by the same walk (addOptions): their order is the children's.
    int index = 0;
    for (const xmlNode* node = parent->children;
         node != nullptr && index < int(groups[group].entries.size()); node = node->next) {
        if (isElement(node, "option")) {
            optionLine(flow, node, select, group, index++, context, prefix, initial);
        } else if (group == select && isElement(node, "optgroup")) {
            const int nested = groups[group].entries[std::size_t(index++)].group;
            closeLine(flow);
            placeText(flow, groups[nested].title, context);
            optionLines(flow, node, select, nested, context, prefix + ":optgroup", initial);
        }
    }
}

void XhtmlBoxBuilder::optionLine(Flow& flow, const xmlNode* option, int select, int group,
                                 int index, const Inline& context, const QByteArray& prefix,
                                 std::vector<bool>& initial) {
    SelectGroups& groups = *registry_.selects;
    const CssDeclarationBlock style = styleOf(option, context.style, context.font);
    Inline inner = inlineContext(option, style, context);
    bool fresh = false;
    XhtmlLink& item = controlItem(option, style, XhtmlItemKind::Option, &fresh);
    if (fresh) {
        item.name = groups[select].name;
        item.select = select;
        item.optionGroup = group;
        item.option = index;
        item.initialSelection = std::exchange(initial, {});
    }
    const OptionEntry& entry = groups[group].entries[std::size_t(index)];
    // A chosen option takes the look and actions of its kind's chosen state.
    item.stylePrefix = entry.selected ? prefix + "_set" : prefix;
    inner.link = registry_.linkByElement.at(option);
    const XhtmlFont& font = *inner.font;
    XRun mark;
    mark.kind = groups[select].multiple ? XRunKind::CheckBox : XRunKind::RadioButton;
    mark.element = option;
    mark.font = &font;
    mark.colour = font.record().color();
    mark.width = mark.height = std::max(7, font.height() - 2);
    mark.checked = entry.selected;
    mark.link = inner.link;
    closeLine(flow);
    appendPicture(flow, std::move(mark), inner);
    placeText(flow, QString(u' ' + entry.label), inner);
    closeLine(flow);
}
