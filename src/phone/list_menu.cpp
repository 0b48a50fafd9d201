#include "phone/list_menu.h"

#include "config/phone_config.h"
#include "core/key_codes.h"
#include "phone/zm_phone.h"

namespace {

bool isTopLevel(const SelectGroups& groups, int group) {
    return groups[group].root == group;
}

QByteArray menuPrefix(const SelectGroups& groups, int group) {
    return isTopLevel(groups, group) ? ":select:menu" : ":select:optgroup:menu";
}

QImage namedPicture(const PhoneConfig& config, const QByteArray& key) {
    const QImage* picture = config.findImage(config.store().getStyledString(key));
    return picture ? *picture : QImage();
}

}  // namespace

ListMenu::ListMenu(const PhoneConfig& config, ZmPhone& phone, std::shared_ptr<SelectGroups> groups,
                   int group)
    : MenuWindow(config, menuPrefix(*groups, group), Items::None),
      phone_(phone),
      groups_(std::move(groups)),
      group_(group) {
    const SelectGroups& all = *groups_;
    const bool multiple = all[all[group].root].multiple;
    const QByteArray base = QByteArray(isTopLevel(all, group) ? ":select" : ":select:optgroup") +
                            (multiple ? ":check" : ":radio");
    const QByteArray prefixes[3] = {base, base + "_set", base + ":optgroup"};
    const ConfigStore& store = config.store();
    for (int kind = 0; kind < 3; ++kind) {
        KindLook& look = looks_[kind];
        look.icon = namedPicture(config, prefixes[kind] + ".icon");
        look.selectedIcon = namedPicture(config, prefixes[kind] + "/selected.icon");
        look.onSelect = store.getStyledString(prefixes[kind] + ".menu_onselect");
        look.onUnselect = store.getStyledString(prefixes[kind] + ".menu_onunselect");
        look.onClick = store.getStyledString(prefixes[kind] + ".menu_onclick");
    }
    setTitleText(all[group].title);
    prepare();
}

const OptionEntry* ListMenu::entryAt(int index) const {
    const auto& entries = (*groups_)[group_].entries;
    return index >= 0 && index < int(entries.size()) ? &entries[size_t(index)] : nullptr;
}

ListMenu::Kind ListMenu::kindOf(int index) const {
    const OptionEntry* entry = entryAt(index);
    if (entry == nullptr)
        return Plain;
    if (entry->group >= 0)
        return Group;
    return entry->selected ? Set : Plain;
}

void ListMenu::prepare() {
    phone_.setListChoiceConfirmed(false);
    const SelectGroups& all = *groups_;
    savedValue_ = all[all[group_].root].value;
    const auto& entries = all[group_].entries;
    if (itemCount() != int(entries.size())) {
        std::vector<MenuItem> items;
        items.reserve(entries.size());
        for (const OptionEntry& entry : entries)
            items.push_back(MenuItem{entry.label, QString(), QImage(), QImage()});
        setItems(std::move(items));
    }
    refreshIcons();
}

void ListMenu::refreshIcons() {
    for (int index = 0; index < itemCount(); ++index) {
        const KindLook& look = looks_[kindOf(index)];
        setItemIcons(index, look.icon, look.selectedIcon);
    }
}

QString ListMenu::selectAction() const {
    return entryAt(selected()) ? looks_[kindOf(selected())].onSelect : QString();
}

QString ListMenu::unselectAction() const {
    return entryAt(selected()) ? looks_[kindOf(selected())].onUnselect : QString();
}

QString ListMenu::clickAction() const {
    return entryAt(selected()) ? looks_[kindOf(selected())].onClick : QString();
}

void ListMenu::onKey(int code) {
    if (code != keycode::kUp && code != keycode::kDown) {
        MenuWindow::onKey(code);
        return;
    }
    // An action may leave the card, and the lists (this one included) with it.
    const int generation = phone_.menuGeneration();
    phone_.runActions(unselectAction());
    if (generation != phone_.menuGeneration())
        return;
    MenuWindow::onKey(code);
    phone_.runActions(selectAction());
}

void ListMenu::execute(const ActionCommand& command) {
    switch (command.id) {
        case action::kListPick:
            pick();
            break;
        case action::kUpdate:
            phone_.setListChoiceConfirmed(true);
            break;
        case action::kOpenList:
            openNested();
            break;
        default:
            break;
    }
}

void ListMenu::pick() {
    const OptionEntry* entry = entryAt(selected());
    if (entry == nullptr || entry->group >= 0)
        return;
    // The picked option's own onpick task; it leaves the list, so the choice stays.
    const QString pickAction = entry->action;
    const int choice = selected();
    const int generation = phone_.menuGeneration();
    phone_.runActions(unselectAction());
    if (generation != phone_.menuGeneration())
        return;
    groups_->chooseOption(group_, choice);
    if (!pickAction.isEmpty()) {
        phone_.setListChoiceConfirmed(true);
        phone_.runActions(pickAction);
        return;
    }
    refreshIcons();
    phone_.runActions(selectAction());
}

void ListMenu::openNested() {
    const OptionEntry* entry = entryAt(selected());
    if (entry == nullptr || entry->group < 0)
        return;
    int y = origin().y() + rowHeight() * (selected() - first());
    if (selected() < first())
        y = origin().y();
    else if (selected() - first() >= visible())
        y = origin().y() + size().height();
    phone_.openList(entry->group, QPoint(origin().x() + size().width(), y));
}

void ListMenu::onClosed() {
    const bool confirmed = phone_.listChoiceConfirmed();
    if (!confirmed)
        groups_->setValue((*groups_)[group_].root, savedValue_);
    phone_.selectListClosed(group_, confirmed);
}
