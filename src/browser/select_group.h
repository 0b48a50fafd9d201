#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include <libxml/tree.h>

// One option of a select or option group, or a nested option group (group >= 0).
struct OptionEntry {
    QString label;
    QString value;
    QString action;  // an action text; "closeall; do PICK_n" for an option with an onpick task
    bool selected = false;
    int group = -1;  // the nested group's id, -1 for an option
};

// A select element, or an option group inside one.
struct SelectGroup {
    const xmlNode* node = nullptr;
    int groupId = 0;
    int root = 0;  // the select's group id (its own for a select)
    int firstLine = -1;
    int lastLine = -1;
    int firstItem = -1;
    QString title;
    QString name;   // the variable of the values; empty for an option group
    QString iname;  // the variable of the 1-based indexes
    QString value;  // the selected options' values joined by ";"
    bool multiple = false;
    std::vector<OptionEntry> entries;
    // The entry being laid out during a walk.
    int optionCounter = 0;
};

// WML 1.1 joins and splits the values of a multiple select with ";", as servers expect.
inline constexpr QChar kValueSeparator = u';';

// The selects and option groups of the page shown, by group id (document order). Groups
// refer to each other by id, so the list may grow while the page is laid out.
class SelectGroups {
public:
    int add(SelectGroup group);
    int count() const { return int(groups_.size()); }
    bool contains(int id) const { return id >= 0 && id < count(); }
    SelectGroup& operator[](int id) { return groups_[size_t(id)]; }
    const SelectGroup& operator[](int id) const { return groups_[size_t(id)]; }

    // Toggles the option (multiple select) or makes it the only selected one of its select,
    // then rebuilds the select's value.
    void chooseOption(int group, int option);
    // The select's values: the selected options' values in entry order, nested groups in
    // place, empty ones left out, joined by separator.
    QString selectValue(int select, QChar separator = kValueSeparator) const;
    // The selected options' labels joined by ",".
    QString selectLabels(int select) const;
    // Selects the options whose non-empty value is one of the pieces of value (split at ";"
    // for a multiple select); a single select keeps only the last match.
    void setValue(int select, const QString& value);
    // The 1-based indexes of the selected options, among all options of the select in
    // document order, joined by ";".
    QString selectIndexes(int select) const;
    // Selects the options of those indexes; false (and nothing changes) when none is valid.
    bool setIndexes(int select, const QString& indexes);
    // Whether each option of the select, in document order, is selected.
    std::vector<bool> selection(int select) const;
    // Selects the options marked in chosen (the others not); a single select keeps only the
    // last one marked.
    void setSelection(int select, const std::vector<bool>& chosen);
    // Selects the first option when the select is single and nothing is selected.
    void selectFirstIfNone(int select);
    bool anySelected(int group) const;

private:
    // Every option of group and its nested groups, in document order.
    void collectOptions(int group, std::vector<OptionEntry*>* out);
    void collectOptions(int group, std::vector<const OptionEntry*>* out) const;
    void rebuildValue(int select);

    std::vector<SelectGroup> groups_;
};
