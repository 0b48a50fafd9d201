// The card layout of form controls: inputs, selects, options and option groups.
#include "browser/card_layout.h"
#include "browser/card_picture.h"
#include "browser/card_text.h"
#include "browser/wml_context.h"
#include "config/config_store.h"
#include "config/phone_config.h"
#include "config/skin_paint.h"
#include "markup/tree_access.h"

#include <QPainter>

// ---- Inputs

InputField& CardLayout::obtainField(const xmlNode* input) {
    // A field is made once per input node and reused on every later pass, so what editBuffer holds
    // survives redraws. The map stores an index into state_.fields.
    if (const auto it = state_.fieldByNode.find(input); it != state_.fieldByNode.end()) {
        return *state_.fields[size_t(it->second)];
    }
    WmlContext& context = env_.context;
    auto field = std::make_shared<InputField>();
    field->node = input;
    field->name = context.readWmlAttribute(input, "name", Substitution::None);
    // The variable's value wins. The value attribute is used, and written back to the variable,
    // only when the variable is empty and both name and value are non-empty.
    field->value = context.getVariable(field->name);
    if (field->value.isEmpty()) {
        field->value = context.readWmlAttribute(input, "value", Substitution::Variables);
        if (!field->name.isEmpty() && !field->value.isEmpty()) {
            context.setVariable(field->name, field->value);
            // The variable may have been cut to its bound; the field shows what it holds.
            field->value = context.getVariable(field->name);
        }
    }
    // The cut also applies to a value taken from the variable.
    field->value.truncate(InputField::kMaxLength);
    field->password =
        context.readWmlAttribute(input, "type", Substitution::Variables) == "password";
    field->format = context.readWmlAttribute(input, "format", Substitution::Variables);
    field->title = context.readWmlAttribute(input, "title", Substitution::Variables);
    // Any emptyok other than exactly "false", including a missing one, allows an empty entry.
    field->emptyOk = context.readWmlAttribute(input, "emptyok", Substitution::Variables) != "false";
    // A negative parsed length is clamped to 0.
    field->maxLength = std::max(0, ConfigStore::parseInt(context.readWmlAttribute(
                                       input, "maxlength", Substitution::Variables)));
    field->style = InputFieldStyle(env_.phone.store(), ":input:field");
    field->editBuffer = field->value;
    // The index is the vector's size before push_back, which is the position the new field takes.
    state_.fieldByNode.emplace(input, int(state_.fields.size()));
    state_.fields.push_back(std::move(field));
    return *state_.fields.back();
}

void CardLayout::layoutInput(const xmlNode* input, int flags) {
    // The field is obtained on every pass, drawn or not, so it exists before any item refers to
    // it.
    InputField& field = obtainField(input);
    // With setting 2, or setting 1 inside a nowrap paragraph, the breaks before and after put the
    // input on a row of its own.
    standaloneBreak(settings_.inputStandalone, flags);
    const int index = itemFor(ItemKind::Input, input);
    if (index >= 0) {
        if (full()) {
            // Only a full pass links the item to the field's index.
            state_.items[index].field = state_.fieldByNode.at(input);
        }
        const bool focused = decideDrawnFocused(index);
        if (drawing()) {
            field.focused = focused;
            // Inline mode paints the field into an off-screen picture filled with the row's
            // background and places it as an image, with the shown text in brackets as its text.
            if (settings_.inputInline) {
                const QSize size = field.boxSize();
                QImage picture(size, QImage::Format_ARGB32_Premultiplied);
                picture.fill(skinColor(view_.current().background));
                QPainter painter(&picture);
                field.paint(painter, 0, 0);
                painter.end();
                track(view_.placeImage(picture, size, RectRecord{}, LineRecord{}, flags, nullptr,
                                       QLatin1Char('[') + field.shownText() + QLatin1Char(']')));
            } else {
                FrameRecord frame = env_.styles.frame(":input");
                // A password shows one asterisk per character, so "abc" becomes "***". The frame
                // shows value, not editBuffer.
                frame.text().setContents(field.password ? QString(field.value.size(), u'*')
                                                        : field.value);
                frame.setSelected(focused);
                frame.layout();
                track(view_.placeFrame(frame, flags));
            }
        }
    }
    standaloneBreak(settings_.inputStandalone, flags);
    // setLastLine ignores an index of -1, as seen when a redraw seeks past this input.
    setLastLine(index);
}

// ---- Selects

int CardLayout::obtainGroup(const xmlNode* element, int parent, bool* made) {
    *made = false;
    // A group already known returns its id with made left false, which tells layoutSelect to skip
    // collection.
    if (const auto it = state_.groupByNode.find(element); it != state_.groupByNode.end()) {
        return it->second;
    }
    WmlContext& context = env_.context;
    SelectGroups& groups = *state_.selects;
    SelectGroup group;
    group.node = element;
    // A top-level select is passed root -1 here. A nested group takes its parent's root, so every
    // option can reach its select.
    group.root = parent < 0 ? -1 : groups[parent].root;
    group.title = context.readWmlAttribute(element, "title", Substitution::Variables);
    // Only the select itself reads name, iname, multiple and value. Option groups carry only a
    // title.
    if (parent < 0) {
        group.name = context.readWmlAttribute(element, "name", Substitution::None);
        group.iname = context.readWmlAttribute(element, "iname", Substitution::None);
        group.multiple =
            context.readWmlAttribute(element, "multiple", Substitution::Variables) == "true";
        // As with inputs, a non-empty variable overrides the value attribute.
        group.value = context.getVariable(group.name);
        if (group.value.isEmpty()) {
            group.value = context.readWmlAttribute(element, "value", Substitution::Variables);
        }
    }
    const int id = groups.add(std::move(group));
    state_.groupByNode.emplace(element, id);
    *made = true;
    return id;
}

void CardLayout::initialiseSelection(int select) {
    WmlContext& context = env_.context;
    SelectGroups& groups = *state_.selects;
    const SelectGroup& group = groups[select];
    // WML's order: the index variable, the index attribute, the value variable or attribute,
    // and for a single choice the first option.
    bool chosen =
        !group.iname.isEmpty() && groups.setIndexes(select, context.getVariable(group.iname));
    if (!chosen) {
        const QString indexes =
            context.readWmlAttribute(group.node, "ivalue", Substitution::Variables);
        chosen = !indexes.isEmpty() && groups.setIndexes(select, indexes);
    }
    if (!chosen) {
        groups.setValue(select, group.value);
    }
    // Runs after every source, so a single choice whose sources matched nothing still gets an
    // option.
    groups.selectFirstIfNone(select);
    // The variables are written back only after the choice is settled, the index variable from the
    // indexes now chosen.
    if (!group.name.isEmpty() && !group.value.isEmpty()) {
        context.setVariable(group.name, group.value);
    }
    if (!group.iname.isEmpty()) {
        context.setVariable(group.iname, groups.selectIndexes(select));
    }
}

void CardLayout::layoutSelect(const xmlNode* select, int flags) {
    bool made = false;
    const int id = obtainGroup(select, -1, &made);
    SelectGroups& groups = *state_.selects;
    // The options are collected before anything is drawn, so that the first drawing shows
    // what is chosen.
    if (made) {
        collectEntries(select, id);
        initialiseSelection(id);
    }
    if (settings_.selectType == QLatin1String("menu")) {
        // The options stay in the list menu; the card shows a button.
        if (made && env_.addSelectList) {
            env_.addSelectList(state_.selects, id);
        }
        standaloneBreak(settings_.selectStandalone, flags);
        const int index = itemFor(ItemKind::Select, select);
        if (index >= 0) {
            if (full()) {
                CardItem& item = state_.items[index];
                // The button's click runs the phone's select.onclick text on top of the style's
                // own actions.
                item.actions = &env_.styles.withClick(
                    *item.actions, env_.phone.store().getString("select.onclick"));
                item.group = id;
                groups[id].firstLine = item.firstLine;
                groups[id].firstItem = index;
            }
            const bool focused = decideDrawnFocused(index);
            if (drawing()) {
                FrameRecord frame = env_.styles.frame(":select");
                frame.text().setContents(groups.selectLabels(id));
                frame.setSelected(focused);
                frame.layout();
                track(view_.placeFrame(frame, flags));
            }
        }
        // If the closing break moves to a new row the select ends on the row before. Otherwise it
        // ends on rowBefore. With rowBefore 4, a break to 5 gives 4, and no break also gives 4.
        // The max keeps lastLine from falling before firstLine.
        const int rowBefore = view_.currentRow();
        standaloneBreak(settings_.selectStandalone, flags);
        setLastLine(index);
        if (full()) {
            groups[id].lastLine =
                std::max(groups[id].firstLine,
                         view_.currentRow() == rowBefore ? rowBefore : view_.currentRow() - 1);
        }
        return;
    }
    if (full()) {
        groups[id].firstLine = view_.currentRow();
    }
    if (drawing()) {
        TitleRecord title(env_.phone, ":select");
        title.setTitleText(groups[id].title);
        title.setWidth(view_.viewWidth());
        // The title row is placed when there is a title or when the style's title is not a plain
        // string.
        if (!groups[id].title.isEmpty() || title.type() != TitleRecord::Type::String) {
            track(view_.placeTitleRow(title));
        }
    }
    layoutGroupChildren(select, id, flags);
    const bool list = settings_.selectType == QLatin1String("list");
    const int rowBefore = view_.currentRow();
    if (list) {
        placeTrailer(env_.phone.store().getString("select.trailer"));
    } else {
        standaloneBreak(settings_.selectStandalone, flags);
    }
    if (full()) {
        // In list mode the last row is always taken as the one before the current row. Otherwise
        // the same rule as the menu branch applies.
        const int row =
            !list && view_.currentRow() == rowBefore ? rowBefore : view_.currentRow() - 1;
        groups[id].lastLine = std::max(groups[id].firstLine, row);
    }
}

void CardLayout::layoutGroupChildren(const xmlNode* element, int group, int flags) {
    SelectGroups& groups = *state_.selects;
    // Resetting the counter makes each pass match the n-th option or optgroup child to the n-th
    // entry that collectEntries built in the same order.
    groups[group].optionCounter = 0;
    for (const xmlNode* child = element->children; child != nullptr && !finished_;
         child = child->next) {
        if (isElement(child, "option")) {
            layoutOption(child, group, flags);
        } else if (isElement(child, "optgroup")) {
            layoutOptgroup(child, group, flags);
        }
    }
}

void CardLayout::collectEntries(const xmlNode* element, int group) {
    SelectGroups& groups = *state_.selects;
    const bool onCard = settings_.selectType != QLatin1String("menu");
    const bool asMenu = settings_.optgroupType == QLatin1String("menu");
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (isElement(child, "option")) {
            OptionEntry option;
            option.value = env_.context.readWmlAttribute(child, "value", Substitution::Variables);
            option.label = optionLabel(child, env_.context);
            option.action = registerPickTask(child);
            groups[group].entries.push_back(std::move(option));
        } else if (isElement(child, "optgroup")) {
            bool made = false;
            // A group already known is skipped, so its entries are not collected twice.
            const int id = obtainGroup(child, group, &made);
            if (!made) {
                continue;
            }
            OptionEntry nested;
            nested.label = groups[id].title;
            nested.group = id;
            groups[group].entries.push_back(std::move(nested));
            // Behind a select's menu button the group's options are reached only through a
            // list of their own, whatever the groups look like on a card.
            if ((asMenu || !onCard) && env_.addSelectList) {
                env_.addSelectList(state_.selects, id);
            }
            collectEntries(child, id);
        }
    }
}

QString CardLayout::registerPickTask(const xmlNode* option) {
    WmlContext& context = env_.context;
    WmlTask task;
    const QString onpick = context.readWmlAttribute(option, "onpick", Substitution::Variables);
    // An onpick attribute gives a go task. Tasks in onevent type="onpick" children are then parsed
    // into the same task in order.
    if (!onpick.isEmpty()) {
        task = WmlTask::goTo(onpick);
    }
    for (const xmlNode* child = option->children; child != nullptr; child = child->next) {
        if (!isElement(child, "onevent") ||
            context.readWmlAttribute(child, "type", Substitution::None) != "onpick") {
            continue;
        }
        for (const xmlNode* element = child->children; element != nullptr;
             element = element->next) {
            if (element->type == XML_ELEMENT_NODE) {
                parseTask(element, context, &task);
            }
        }
    }
    // An option with no pick task gets an empty action.
    if (task.kind == TaskKind::None) {
        return QString();
    }
    // Each task gets a fresh name from the running counter: a counter of 2 gives PICK_2. A do task
    // already of that name is replaced rather than listed twice.
    task.name = QStringLiteral("PICK_%1").arg(pickCounter_++);
    for (WmlTask& known : state_.doTasks) {
        if (known.name == task.name) {
            known = task;
            return "closeall; do " + task.name;
        }
    }
    state_.doTasks.push_back(task);
    return "closeall; do " + task.name;
}

void CardLayout::layoutOption(const xmlNode* option, int group, int flags) {
    SelectGroups& groups = *state_.selects;
    // The counter advances even when the option is not drawn, keeping later children aligned with
    // their entries.
    const int entry = groups[group].optionCounter++;
    // An entry that holds a nested group cannot belong to an option child, so nothing is laid out
    // for it.
    if (entry >= int(groups[group].entries.size()) || groups[group].entries[entry].group >= 0) {
        return;
    }
    // An option directly under the select sees its group as its own root.
    const bool inSelect = groups[group].root == group;
    if (settings_.selectType == QLatin1String("menu") ||
        (!inSelect && settings_.optgroupType == QLatin1String("menu"))) {
        return;
    }
    const SelectGroup& select = groups[groups[group].root];
    // The style depends on choice kind and state: a chosen option of a single select uses
    // ":select:radio_set".
    QByteArray prefix = select.multiple ? ":select:check" : ":select:radio";
    if (groups[group].entries[entry].selected) {
        prefix += "_set";
    }
    const int index = itemFor(ItemKind::Option, option, prefix);
    if (index < 0) {
        return;
    }
    // On later passes the prefix may have changed since picking, so the item's actions are taken
    // again from the new style.
    if (!full()) {
        // Picking changes the option's look, and with it the actions of its style.
        state_.items[index].actions = &env_.styles.actions(prefix);
    }
    if (full()) {
        CardItem& item = state_.items[index];
        item.group = group;
        item.option = entry;
        // The first drawn option sets the first item and line for both its group and the select.
        // When the group is the select, the second check finds them already set.
        for (const int owner : {group, groups[group].root}) {
            if (groups[owner].firstItem < 0) {
                groups[owner].firstItem = index;
                groups[owner].firstLine = item.firstLine;
            }
        }
    }
    const bool focused = decideDrawnFocused(index);
    if (drawing()) {
        FrameRecord frame = env_.styles.frame(prefix);
        frame.text().setContents(groups[group].entries[entry].label);
        frame.setSelected(focused);
        frame.layout();
        track(view_.placeFrame(frame, flags));
        // Each option ends its own row.
        lineBreak(BreakSpacing::None);
    }
    setLastLine(index);
}

void CardLayout::layoutOptgroup(const xmlNode* optgroup, int parent, int flags) {
    SelectGroups& groups = *state_.selects;
    const int entry = groups[parent].optionCounter++;
    // A position holding a plain option cannot match an optgroup child.
    if (entry >= int(groups[parent].entries.size()) || groups[parent].entries[entry].group < 0) {
        return;
    }
    const int id = groups[parent].entries[entry].group;
    const bool asMenu = settings_.optgroupType == QLatin1String("menu");
    const bool onCard = settings_.selectType != QLatin1String("menu");
    // On a card whose selects are menu buttons no option is drawn, so neither are groups.
    if (onCard && !asMenu && drawing()) {
        TitleRecord title(env_.phone, ":select:optgroup");
        title.setTitleText(groups[id].title);
        title.setWidth(view_.viewWidth());
        track(view_.placeTitleRow(title));
    } else if (onCard && asMenu && settings_.selectType == QLatin1String("list") &&
               groups[parent].root == parent) {
        lineBreak(BreakSpacing::None);
        const int index = itemFor(ItemKind::Select, optgroup, ":select:optgroup");
        if (index >= 0) {
            if (full()) {
                CardItem& item = state_.items[index];
                item.actions = &env_.styles.withClick(
                    *item.actions, env_.phone.store().getStyledString(":select:optgroup:onclick"));
                item.group = id;
                for (const int owner : {id, groups[id].root}) {
                    if (groups[owner].firstItem < 0) {
                        groups[owner].firstItem = index;
                        groups[owner].firstLine = item.firstLine;
                    }
                }
            }
            const bool focused = decideDrawnFocused(index);
            if (drawing()) {
                FrameRecord frame = env_.styles.frame(":select:optgroup");
                frame.text().setContents(groups[id].title);
                frame.setSelected(focused);
                frame.layout();
                track(view_.placeFrame(frame, flags));
            }
            lineBreak(BreakSpacing::None);
            setLastLine(index);
        }
    }
    // Children are walked in every mode. Options return early where they are not drawn, but their
    // counters still advance.
    layoutGroupChildren(optgroup, id, flags);
    if (onCard && settings_.optgroupType == QLatin1String("list")) {
        placeTrailer(env_.phone.store().getStyledString(":select:optgroup.trailer"));
    }
}

void CardLayout::placeTrailer(const QString& name) {
    // The trailer is the picture named by the phone's configuration. No name means neither picture
    // nor break.
    if (name.isEmpty() || !drawing()) {
        return;
    }
    if (const QImage* picture = env_.phone.findImage(name)) {
        const QImage converted = convertImageForCard(*picture, view_.current().background, 3,
                                                     settings_.imgWhite, settings_.imgBlack);
        track(
            view_.placeImage(converted, converted.size(), RectRecord{}, LineRecord{}, 0, nullptr));
    }
    // The break follows even when no picture of that name is found.
    lineBreak(BreakSpacing::None);
}
