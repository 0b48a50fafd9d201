#pragma once

#include "browser/select_group.h"
#include "phone/menu_window.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

class PhoneConfig;
class ZmPhone;

// The list of a select element or of an option group of the page shown: one row per option
// or nested group, with radio or check icons, and the skin's actions for choosing.
class ListMenu : public MenuWindow {
public:
    ListMenu(const PhoneConfig& config, ZmPhone& phone, std::shared_ptr<SelectGroups> groups,
             int group);

    int group() const { return group_; }
    // Before each opening: remembers the select's value and shows the options as they are.
    void prepare();
    // The select and unselect actions of the selected row's kind.
    QString selectAction() const;
    QString unselectAction() const;

    QString clickAction() const override;
    // UP and DOWN run the rows' unselect and select actions around the move.
    void onKey(int code) override;
    // listpick, update and openlist.
    void execute(const ActionCommand& command) override;
    // Unless the choice was confirmed, the select gets back the value it had on opening.
    void onClosed() override;

private:
    enum Kind { Plain = 0, Set = 1, Group = 2 };
    struct KindLook {
        QImage icon;
        QImage selectedIcon;
        QString onSelect;
        QString onUnselect;
        QString onClick;
    };
    Kind kindOf(int index) const;
    const OptionEntry* entryAt(int index) const;
    void refreshIcons();
    void pick();
    void openNested();

    ZmPhone& phone_;
    std::shared_ptr<SelectGroups> groups_;
    int group_ = 0;
    QString savedValue_;
    KindLook looks_[3];
};
