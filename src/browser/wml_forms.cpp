// The WML browser's form controls: the form commands, editing in place, access keys and
// clicks on the screen.
#include "browser/card_layout.h"
#include "browser/wml_browser.h"
#include "config/config_store.h"
#include "config/phone_config.h"
#include "core/key_codes.h"
#include "core/log_sink.h"
#include "markup/tree_access.h"

#include <algorithm>

namespace {

// The a or anchor element an item of a link belongs to (its first content node).
const xmlNode* enclosingLink(const xmlNode* node) {
    for (; node != nullptr; node = node->parent) {
        if (isElement(node, "a") || isElement(node, "anchor")) {
            return node;
        }
    }
    return nullptr;
}

// Tells the developer what a handset would refuse: the format and emptyok attributes
// restrict nothing while typing here.
void warnAboutValue(const InputField& field) {
    const QString name = field.name.isEmpty() ? QStringLiteral("(no name)") : field.name;
    const InputField::Problem problem = field.valueProblem();
    if (problem == InputField::Problem::FormatMismatch) {
        logSink().addMessage(QStringLiteral("The value of the input '%1' does not match its "
                                            "format '%2'; a handset would refuse it")
                                 .arg(name, field.format),
                             kLogTagYellow);
    }
    if (problem == InputField::Problem::EmptyRefused) {
        logSink().addMessage(QStringLiteral("The input '%1' was left empty although its "
                                            "emptyok is false; a handset would refuse it")
                                 .arg(name),
                             kLogTagYellow);
    }
}

}  // namespace

void WmlBrowser::runFormCommand(const ActionCommand& command) {
    auto& items = state_.items;
    const int focused = state_.focusedItem;
    if (focused < 0 || focused >= int(items.size())) {
        return;
    }
    const CardItem& item = items[focused];
    switch (command.id) {
        case action::kListPick:
            if (item.kind == ItemKind::Option) {
                pickOption(focused);
            }
            break;
        case action::kUpdate:
            updateFocused();
            break;
        case action::kOpenList:
            if (item.kind == ItemKind::Select && item.group >= 0 && hooks_.openList &&
                cardView().rowCount() > 0) {
                const CardView& view = cardView();
                const int row = std::clamp(item.firstLine, 0, view.rowCount() - 1);
                const QPoint at(view.viewRect().left(),
                                view.viewRect().top() + view.row(row).top - view.vScrollPos());
                hooks_.openList(item.group, at);
            }
            break;
        case action::kEdit:
            if (item.kind == ItemKind::Input &&
                phone_.store().getString("input.type") == QLatin1String("inline")) {
                startInlineEdit(focused);
            }
            break;
        case action::kOpenEdit:
            if (item.kind == ItemKind::Input && item.field >= 0 && hooks_.openInput) {
                hooks_.openInput(state_.fields[size_t(item.field)]);
            }
            break;
        case action::kOpenRow:
            if (item.kind == ItemKind::TableRow && hooks_.openRow) {
                const xmlNode* table = item.node->parent;
                hooks_.openRow(item.node, isElement(table, "table")
                                              ? context_.readWmlAttribute(table, "title",
                                                                          Substitution::Variables)
                                              : QString());
            }
            break;
        default:
            break;
    }
}

void WmlBrowser::storeSelectVariables(int select) {
    const SelectGroups& groups = *state_.selects;
    const SelectGroup& group = groups[select];
    if (!group.name.isEmpty()) {
        context_.setVariable(group.name, group.value);
    }
    if (!group.iname.isEmpty()) {
        context_.setVariable(group.iname, groups.selectIndexes(select));
    }
}

void WmlBrowser::storeFieldVariable(const InputField& field) {
    if (!field.name.isEmpty()) {
        context_.setVariable(field.name, field.value);
    }
    warnAboutValue(field);
}

void WmlBrowser::pickOption(int index) {
    SelectGroups& groups = *state_.selects;
    const CardItem& item = state_.items[size_t(index)];
    if (!groups.contains(item.group)) {
        return;
    }
    const int select = groups[item.group].root;
    // The picked option's own onpick task, not that of another option still selected.
    const QString pickAction = groups[item.group].entries[size_t(item.option)].action;
    // The options whose look changes: the picked one and, in a single select, the one that
    // was chosen before.
    std::vector<int> changed{index};
    if (!groups[select].multiple) {
        for (int i = 0; i < int(state_.items.size()); ++i) {
            const CardItem& other = state_.items[size_t(i)];
            if (i != index && other.kind == ItemKind::Option && groups.contains(other.group) &&
                groups[other.group].root == select &&
                groups[other.group].entries[size_t(other.option)].selected) {
                changed.push_back(i);
            }
        }
    }
    groups.chooseOption(item.group, item.option);
    storeSelectVariables(select);
    if (!pickAction.isEmpty()) {
        runAction(pickAction);
        return;
    }
    const QString onUnselect = item.onUnselect();
    runAction(onUnselect);
    if (changed.size() <= 2 && optionLooksKeepTheirSize(changed)) {
        std::sort(changed.begin(), changed.end());
        redrawItems(changed.front(), changed.back());
    } else {
        relayoutCard();
    }
    if (state_.focusedItem < int(state_.items.size())) {
        runAction(state_.items[size_t(state_.focusedItem)].onSelect());
    }
}

bool WmlBrowser::optionLooksKeepTheirSize(const std::vector<int>& items) {
    const SelectGroups& groups = *state_.selects;
    const auto size = [this](const QByteArray& prefix, const QString& label, bool focused) {
        FrameRecord frame = styles_.frame(prefix);
        frame.text().setContents(label);
        frame.setSelected(focused);
        frame.layout();
        return QSize(frame.outerWidth(), frame.outerHeight());
    };
    for (const int index : items) {
        const CardItem& item = state_.items[size_t(index)];
        const QByteArray prefix =
            groups[groups[item.group].root].multiple ? ":select:check" : ":select:radio";
        const QString& label = groups[item.group].entries[size_t(item.option)].label;
        const bool focused = index == state_.focusedItem;
        if (size(prefix, label, focused) != size(prefix + "_set", label, focused)) {
            return false;
        }
    }
    return true;
}

void WmlBrowser::redrawEditedField(QSize before) {
    const InputField* field = editedField();
    // A field that keeps its size is drawn again in place; one that grew moves what follows.
    if (field != nullptr && field->boxSize() == before) {
        redrawItems(state_.editingItem, -1);
    } else {
        relayoutCard();
    }
}

void WmlBrowser::updateFocused() {
    const CardItem& item = state_.items[size_t(state_.focusedItem)];
    if (item.kind == ItemKind::Select && state_.selects->contains(item.group)) {
        storeSelectVariables((*state_.selects)[item.group].root);
    } else if (item.kind == ItemKind::Input && item.field >= 0) {
        storeFieldVariable(*state_.fields[size_t(item.field)]);
    } else {
        return;
    }
    relayoutCard();
    if (state_.focusedItem < int(state_.items.size())) {
        runAction(state_.items[size_t(state_.focusedItem)].onSelect());
    }
}

void WmlBrowser::selectListClosed(int group, bool confirmed) {
    if (resetting_ || !confirmed || !state_.selects->contains(group)) {
        return;
    }
    storeSelectVariables((*state_.selects)[group].root);
    relayoutCard();
}

void WmlBrowser::inputWindowClosed(const InputField& field) {
    if (resetting_) {
        return;
    }
    storeFieldVariable(field);
    relayoutCard();
}

// ---- Editing in place

InputField* WmlBrowser::editedField() {
    const int index = state_.editingItem;
    if (index < 0 || index >= int(state_.items.size())) {
        return nullptr;
    }
    const int field = state_.items[size_t(index)].field;
    return field >= 0 ? state_.fields[size_t(field)].get() : nullptr;
}

void WmlBrowser::startInlineEdit(int index) {
    const int field = state_.items[size_t(index)].field;
    if (field < 0) {
        return;
    }
    state_.fields[size_t(field)]->startEditing();
    state_.editingItem = index;
    state_.typing.stop();
    relayoutCard();
    runAction(phone_.store().getString("input.onactivate"));
}

void WmlBrowser::editKey(int code) {
    InputField* field = editedField();
    if (field == nullptr) {
        state_.editingItem = -1;
        return;
    }
    const QSize before = field->boxSize();
    state_.typing.pressKey(*field, code);
    if (!field->active) {
        endInlineEdit();
        return;
    }
    redrawEditedField(before);
}

void WmlBrowser::endInlineEdit() {
    InputField* field = editedField();
    const int index = state_.editingItem;
    state_.editingItem = -1;
    state_.typing.stop();
    if (field != nullptr) {
        storeFieldVariable(*field);
    }
    relayoutCard();
    if (index >= 0 && index < int(state_.items.size())) {
        runAction(state_.items[size_t(index)].onSelect());
    }
}

void WmlBrowser::typeIntoField(int code, bool fromKeyboard) {
    InputField* field = editedField();
    if (field == nullptr) {
        state_.editingItem = -1;
        return;
    }
    const QSize before = field->boxSize();
    state_.typing.typeChar(*field, code, fromKeyboard, phone_.store().getInt("phone.key.delay"),
                           hooks_.sameKey);
    redrawEditedField(before);
}

// ---- Redrawing

void WmlBrowser::relayoutCard() {
    if (currentCard_ == nullptr) {
        return;
    }
    CardView& view = cardView();
    const int hPos = view.hScrollPos();
    const int vPos = view.vScrollPos();
    const int focused = state_.focusedItem;
    state_.items.clear();
    state_.itemByNode.clear();
    SelectGroups& groups = *state_.selects;
    for (int id = 0; id < groups.count(); ++id) {
        groups[id].firstItem = -1;
    }
    view.resetRows();
    state_.redrawMode = RedrawMode::Full;
    relayingOut_ = true;
    layout();
    relayingOut_ = false;
    view.scrollTo(hPos, vPos);
    if (!state_.items.empty()) {
        state_.focusedItem = std::min(focused, int(state_.items.size()) - 1);
        redrawItems(state_.focusedItem, -1);
    }
}

// ---- Access keys and clicks

bool WmlBrowser::accessKey(int code) {
    const auto& items = state_.items;
    const auto matches = [&](const CardItem& item) {
        if (item.kind != ItemKind::Link || item.accessKey.isNull()) {
            return false;
        }
        const int key = item.accessKey.unicode();
        return hooks_.sameKey ? hooks_.sameKey(key, code) : key == code;
    };
    const auto match = std::find_if(items.begin(), items.end(), matches);
    if (match == items.end()) {
        return false;
    }
    // Nothing is laid out again here: the click normally leaves the card. The actions are
    // copied before they run, since one may replace the card's items.
    const int matched = int(match - items.begin());
    const QString onSelect = match->onSelect();
    const QString onClick = match->onClick();
    // The link's own task is the one its click runs, not that of the link focused before.
    if (const xmlNode* link = enclosingLink(match->node)) {
        state_.pendingTask = linkTask(link, context_);
    }
    const int focused = state_.focusedItem;
    if (focused < int(items.size()) && state_.items[focused].drawnFocused) {
        state_.items[focused].drawnFocused = false;
        runAction(state_.items[focused].onUnselect());
    }
    if (matched < int(state_.items.size())) {
        state_.focusedItem = matched;
        state_.items[matched].drawnFocused = true;
    }
    runAction(onSelect);
    runAction(onClick);
    return true;
}

int WmlBrowser::itemAt(QPoint point) const {
    const CardView& view = cardView();
    const QRect viewRect = view.viewRect();
    if (!viewRect.contains(point)) {
        return -1;
    }
    const int y = point.y() - viewRect.top() + view.vScrollPos();
    const int x = point.x() - viewRect.left() + view.hScrollPos();
    int row = view.rowAtOrBelow(y + 1) - 1;
    if (row < 0) {
        row = view.rowCount() - 1;
    }
    if (row < 0 || y >= view.row(row).top + view.row(row).height) {
        return -1;
    }
    // The item starting on the row at or before x, else one reaching over it from above.
    int found = -1;
    int foundX = -1;
    for (int i = 0; i < int(state_.items.size()); ++i) {
        const CardItem& item = state_.items[size_t(i)];
        if (item.firstLine == row) {
            const int start = item.startSnapshot.pen.penX + view.row(row).shiftedX -
                              item.startSnapshot.line.shiftedX;
            if (start <= x && start >= foundX) {
                found = i;
                foundX = start;
            }
        } else if (found < 0 && item.firstLine < row && row < item.lastLine) {
            found = i;
        }
    }
    return found;
}

void WmlBrowser::moveFocusTo(int index) {
    const int focused = state_.focusedItem;
    auto& items = state_.items;
    if (focused < int(items.size()) && items[size_t(focused)].drawnFocused) {
        runAction(items[size_t(focused)].onUnselect());
    }
    if (index >= int(state_.items.size())) {
        return;
    }
    state_.focusedItem = index;
    runAction(state_.items[size_t(index)].onSelect());
    redrawItems(std::min(focused, index), std::max(focused, index));
}

bool WmlBrowser::clickAt(QPoint point) {
    const int index = itemAt(point);
    if (index < 0) {
        return false;
    }
    if (state_.editingItem >= 0 && state_.editingItem != index) {
        // Leaving a field being edited accepts it, as moving away does on a handset.
        editKey(keycode::kOk);
        if (state_.editingItem >= 0) {
            return true;
        }
    }
    if (index == state_.focusedItem && state_.items[size_t(index)].drawnFocused) {
        if (state_.editingItem < 0) {
            activateFocused();
        }
    } else {
        moveFocusTo(index);
    }
    return true;
}
