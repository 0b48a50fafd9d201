#include "browser/select_group.h"

#include <algorithm>

int SelectGroups::add(SelectGroup group) {
    group.groupId = count();
    if (group.root < 0) {
        group.root = group.groupId;
    }
    groups_.push_back(std::move(group));
    return count() - 1;
}

void SelectGroups::collectOptions(int group, std::vector<OptionEntry*>* out) {
    for (OptionEntry& entry : groups_[size_t(group)].entries) {
        if (entry.group >= 0) {
            // Nested groups always come later in document order, so this ends.
            if (entry.group > group && contains(entry.group)) {
                collectOptions(entry.group, out);
            }
        } else {
            out->push_back(&entry);
        }
    }
}

void SelectGroups::collectOptions(int group, std::vector<const OptionEntry*>* out) const {
    for (const OptionEntry& entry : groups_[size_t(group)].entries) {
        if (entry.group >= 0) {
            if (entry.group > group && contains(entry.group)) {
                collectOptions(entry.group, out);
            }
        } else {
            out->push_back(&entry);
        }
    }
}

void SelectGroups::chooseOption(int group, int option) {
    if (!contains(group)) {
        return;
    }
    SelectGroup& owner = groups_[size_t(group)];
    if (option < 0 || option >= int(owner.entries.size()) || owner.entries[option].group >= 0) {
        return;
    }
    const int select = owner.root;
    if (groups_[size_t(select)].multiple) {
        owner.entries[option].selected = !owner.entries[option].selected;
    } else {
        std::vector<OptionEntry*> options;
        collectOptions(select, &options);
        for (OptionEntry* entry : options) {
            entry->selected = false;
        }
        owner.entries[option].selected = true;
    }
    rebuildValue(select);
}

void SelectGroups::rebuildValue(int select) {
    groups_[size_t(select)].value = selectValue(select);
}

QString SelectGroups::selectValue(int select, QChar separator) const {
    std::vector<const OptionEntry*> options;
    collectOptions(select, &options);
    QStringList values;
    for (const OptionEntry* entry : options) {
        if (entry->selected && !entry->value.isEmpty()) {
            values << entry->value;
        }
    }
    return values.join(separator);
}

QString SelectGroups::selectLabels(int select) const {
    std::vector<const OptionEntry*> options;
    collectOptions(select, &options);
    QStringList labels;
    for (const OptionEntry* entry : options) {
        if (entry->selected) {
            labels << entry->label;
        }
    }
    return labels.join(u',');
}

bool SelectGroups::anySelected(int group) const {
    std::vector<const OptionEntry*> options;
    collectOptions(group, &options);
    return std::any_of(options.begin(), options.end(),
                       [](const OptionEntry* entry) { return entry->selected; });
}

void SelectGroups::setValue(int select, const QString& value) {
    const bool multiple = groups_[size_t(select)].multiple;
    const QStringList pieces = multiple ? value.split(kValueSeparator) : QStringList{value};
    std::vector<OptionEntry*> options;
    collectOptions(select, &options);
    OptionEntry* last = nullptr;
    for (OptionEntry* entry : options) {
        entry->selected = !entry->value.isEmpty() && pieces.contains(entry->value);
        if (entry->selected) {
            last = entry;
        }
    }
    if (!multiple && last != nullptr) {
        for (OptionEntry* entry : options) {
            entry->selected = entry == last;
        }
    }
    rebuildValue(select);
}

QString SelectGroups::selectIndexes(int select) const {
    std::vector<const OptionEntry*> options;
    collectOptions(select, &options);
    QStringList indexes;
    for (size_t i = 0; i < options.size(); ++i) {
        if (options[i]->selected) {
            indexes << QString::number(i + 1);
        }
    }
    return indexes.join(kValueSeparator);
}

bool SelectGroups::setIndexes(int select, const QString& indexes) {
    std::vector<OptionEntry*> options;
    collectOptions(select, &options);
    const bool multiple = groups_[size_t(select)].multiple;
    std::vector<bool> chosen(options.size(), false);
    bool any = false;
    for (const QString& piece : indexes.split(kValueSeparator)) {
        bool number = false;
        const qsizetype index = piece.trimmed().toLongLong(&number);
        if (!number || index < 1 || index > qsizetype(options.size())) {
            continue;
        }
        if (!multiple) {
            std::fill(chosen.begin(), chosen.end(), false);
        }
        chosen[size_t(index - 1)] = true;
        any = true;
    }
    if (!any) {
        return false;
    }
    for (size_t i = 0; i < options.size(); ++i) {
        options[i]->selected = chosen[i];
    }
    rebuildValue(select);
    return true;
}

std::vector<bool> SelectGroups::selection(int select) const {
    std::vector<const OptionEntry*> options;
    collectOptions(select, &options);
    std::vector<bool> chosen;
    chosen.reserve(options.size());
    for (const OptionEntry* entry : options) {
        chosen.push_back(entry->selected);
    }
    return chosen;
}

void SelectGroups::setSelection(int select, const std::vector<bool>& chosen) {
    std::vector<OptionEntry*> options;
    collectOptions(select, &options);
    const bool multiple = groups_[size_t(select)].multiple;
    OptionEntry* last = nullptr;
    for (size_t i = 0; i < options.size(); ++i) {
        options[i]->selected = i < chosen.size() && chosen[i];
        if (options[i]->selected) {
            last = options[i];
        }
    }
    if (!multiple && last != nullptr) {
        for (OptionEntry* entry : options) {
            entry->selected = entry == last;
        }
    }
    rebuildValue(select);
}

void SelectGroups::selectFirstIfNone(int select) {
    if (groups_[size_t(select)].multiple || anySelected(select)) {
        return;
    }
    std::vector<OptionEntry*> options;
    collectOptions(select, &options);
    if (!options.empty()) {
        options.front()->selected = true;
        rebuildValue(select);
    }
}
