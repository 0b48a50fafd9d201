/*
 * Builds the menu bar and the toolbar from fixed layouts of command numbers, keeping only the
 * commands that have an action in a FrameActions, and fills and steps the device menu.
 * FrameActions maps command numbers to QActions whose text and tooltip come from kCommandTexts.
 * Its commands() list, plus the encoding-submenu marker, is the set that presentCommands filters
 * each layout against, tidying separators as it goes. Device items carry FirstDevice plus their
 * catalogue index, which checkDeviceInMenu and the device stepping functions rely on.
 */
#include "app/main_menus.h"

#include "app/command_ids.h"
#include "config/device_catalogue.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

namespace {

using namespace command;

// Layouts also write separators as a literal 0, so a command numbered 0 would be read as a
// separator.
constexpr int kSeparator = 0;

struct CommandText {
    int command;
    const char* text;
};

// Menu texts; "\t" separates the item from its key hint.
const CommandText kCommandTexts[] = {
    {Open, "&Open"},
    {Save, "&Save"},
    {Back, "&Back"},
    {Forward, "&Forward"},
    {Reload, "&Reload"},
    {Stop, "&Stop"},
    {WorkOffline, "Work o&ffline"},
    {Exit, "E&xit"},
    {SelectAll, "Select &all\tCtrl+A"},
    {Copy, "&Copy\tCtrl+C"},
    {CopyText, "Copy &text"},
    {CopyPage, "Copy &page"},
    {Search, "&Search\tCtrl+F"},
    {ViewPhone, "&Phone"},
    {ViewSource, "&Source"},
    {ViewMessages, "&Messages"},
    {ViewWmlContext, "&WML context"},
    {ViewTraffic, "HTTP &Traffic"},
    {ViewResources, "&Resources"},
    {DecodeEntities, "Decode &entities"},
    {UnwrapMode, "&Unwrap mode"},
    {FollowFileChanges, "&Follow file changes"},
    {OpenInBrowser, "&Open in browser"},
    {IndentDocument, "&Indent document"},
    {RestoreRequest, "&Restore request"},
    {RequestProperties, "Request &properties"},
    {ViewProfile, "&View profile"},
    {ClearLog, "&Clear log"},
    {Options, "&Options"},
    {ClearWmlContext, "Clear &WML context"},
    {AddBookmark, "&Add bookmark"},
    {EditBookmarks, "&Edit bookmarks"},
    {Arrange, "&Arrange"},
    {HelpContents, "&Contents\tF1"},
    {Tips, "&Tips"},
    {OnlineSupport, "&Online support"},
    {About, "&About"},
    {OpenWebPage, "Open the web page"},
};

// filledAtRunTime keeps a menu whose fixed items are all absent. Device has none, and Window has
// only Arrange, so both are still created for the items added later.
struct MenuEntry {
    MenuLayout layout;
    bool filledAtRunTime = false;
};

// The static table is built once, on the first call.
const std::vector<MenuEntry>& menuEntries() {
    static const std::vector<MenuEntry> entries = {
        {{"&File", {Open, Save, 0, Back, Forward, Reload, Stop, 0, WorkOffline, 0, Exit}}},
        {{"&Edit", {SelectAll, Copy, CopyText, CopyPage, 0, Search}}},
        {{"&View",
          {ViewPhone, ViewSource, ViewMessages, ViewWmlContext, ViewTraffic, ViewResources, 0,
           kEncodingSubmenu, 0, DecodeEntities, UnwrapMode, 0, FollowFileChanges}}},
        {{"&Tools",
          {OpenInBrowser, IndentDocument, 0, RestoreRequest, RequestProperties, ViewProfile, 0,
           ClearLog, ClearWmlContext, 0, Options}}},
        {{"&Bookmarks", {AddBookmark, EditBookmarks, 0}}},
        {{"&Device", {}}, true},
        {{"&Window", {Arrange}}, true},
        {{"&Help", {HelpContents, Tips, 0, OnlineSupport, 0, About}}},
    };
    return entries;
}

QString toolTipOf(const QString& menuText) {
    // For example, "&Copy\tCtrl+C" becomes "Copy".
    QString tip = menuText.section('\t', 0, 0);
    tip.remove('&');
    return tip;
}

}  // namespace

const std::vector<int>& toolbarLayout() {
    static const std::vector<int> layout = {
        Open,
        Save,
        0,
        Stop,
        Reload,
        Back,
        Forward,
        AddBookmark,
        0,
        ViewSource,
        ViewMessages,
        ViewWmlContext,
        ViewTraffic,
        0,
        SelectAll,
        Copy,
        Search,
        0,
        UnwrapMode,
        DecodeEntities,
        OpenInBrowser,
        0,
        HelpContents,
    };
    return layout;
}

// Keeps the layout's order. Separators survive only between kept commands: none leading, none
// doubled, none trailing. For example, {Open, 0, 0, Stop} with Stop absent gives {Open}.
std::vector<int> presentCommands(const std::vector<int>& layout, const std::vector<int>& existing) {
    std::vector<int> result;
    for (int command : layout) {
        if (command == kSeparator) {
            if (!result.empty() && result.back() != kSeparator) {
                result.push_back(kSeparator);
            }
        } else if (std::find(existing.begin(), existing.end(), command) != existing.end()) {
            result.push_back(command);
        }
    }
    if (!result.empty() && result.back() == kSeparator) {
        result.pop_back();
    }
    return result;
}

QString commandMenuText(int command) {
    for (const CommandText& entry : kCommandTexts) {
        if (entry.command == command) {
            return QString::fromUtf8(entry.text);
        }
    }
    // A command without a text gets an empty string.
    return {};
}

QString commandName(int command) {
    return toolTipOf(commandMenuText(command));
}

QAction* FrameActions::add(int command) {
    const QString text = commandMenuText(command);
    auto* action = new QAction(text, owner_);
    action->setData(command);
    action->setToolTip(toolTipOf(text));
    // Adding a command again replaces the map entry. The earlier QAction stays a child of owner_.
    actions_[command] = action;
    return action;
}

QAction* FrameActions::action(int command) const {
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

// Commands come in ascending order from the map. The encoding marker is appended whenever at least
// one action exists, and action() returns null for it.
std::vector<int> FrameActions::commands() const {
    std::vector<int> result;
    for (const auto& [command, action] : actions_) {
        result.push_back(command);
    }
    if (!result.empty()) {
        result.push_back(kEncodingSubmenu);
    }
    return result;
}

std::map<QString, QMenu*> buildMenuBar(QMenuBar& bar, const FrameActions& actions,
                                       QMenu* encodingMenu) {
    std::map<QString, QMenu*> menus;
    std::vector<int> existing = actions.commands();
    // Without an encoding menu the marker is dropped, so its slot in the View layout disappears
    // and the separators around it collapse.
    if (encodingMenu == nullptr) {
        std::erase(existing, kEncodingSubmenu);
    }
    for (const MenuEntry& entry : menuEntries()) {
        const std::vector<int> items = presentCommands(entry.layout.items, existing);
        if (items.empty() && !entry.filledAtRunTime) {
            continue;
        }
        QMenu* menu = bar.addMenu(QString::fromUtf8(entry.layout.title));
        for (int command : items) {
            if (command == kSeparator) {
                menu->addSeparator();
            } else if (command == kEncodingSubmenu) {
                menu->addMenu(encodingMenu);
            } else {
                menu->addAction(actions.action(command));
            }
        }
        // Keyed by the title with its ampersand, for example "&View".
        menus[QString::fromUtf8(entry.layout.title)] = menu;
    }
    return menus;
}

void buildToolBar(QToolBar& bar, const FrameActions& actions) {
    std::vector<int> existing = actions.commands();
    // The toolbar never takes the encoding submenu.
    std::erase(existing, kEncodingSubmenu);
    for (int command : presentCommands(toolbarLayout(), existing)) {
        if (command == kSeparator) {
            bar.addSeparator();
        } else {
            bar.addAction(actions.action(command));
        }
    }
}

void fillDeviceMenu(QMenu& menu, const DeviceCatalogue& catalogue, int current) {
    auto* group = new QActionGroup(&menu);
    // Separator entries still use up an index, so each item's data stays FirstDevice plus its
    // catalogue index. The action group makes the check marks exclusive.
    for (int index = 0; index < catalogue.size(); ++index) {
        if (catalogue.isSeparator(index)) {
            menu.addSeparator();
            continue;
        }
        QAction* item = menu.addAction(catalogue.name(index));
        item->setData(FirstDevice + index);
        item->setCheckable(true);
        item->setChecked(index == current);
        group->addAction(item);
    }
}

std::optional<int> previousDevice(const DeviceCatalogue& catalogue, int current) {
    // Steps back one entry, or two when the entry just before is a separator. For example, current
    // 3 with a separator at 2 gives 1. Current 0 gives nullopt.
    int target = current - 1;
    if (target >= 0 && target < catalogue.size() && catalogue.isSeparator(target)) {
        --target;
    }
    if (target < 0 || target >= catalogue.size()) {
        return std::nullopt;
    }
    return target;
}

std::optional<int> nextDevice(const DeviceCatalogue& catalogue, int current) {
    // Steps forward one entry, or two when the next entry is a separator. Past the last entry it
    // gives nullopt.
    int target = current + 1;
    if (target >= 0 && target < catalogue.size() && catalogue.isSeparator(target)) {
        ++target;
    }
    if (target < 0 || target >= catalogue.size()) {
        return std::nullopt;
    }
    return target;
}

void checkDeviceInMenu(QMenu& menu, int index) {
    for (QAction* item : menu.actions()) {
        // Only checkable items are touched. fillDeviceMenu makes the device items checkable.
        if (item->isCheckable()) {
            item->setChecked(item->data().toInt() == FirstDevice + index);
        }
    }
}
