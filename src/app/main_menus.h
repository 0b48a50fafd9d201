#pragma once

#include <QString>

#include <map>
#include <optional>
#include <vector>

class DeviceCatalogue;
class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QToolBar;

// Stands in a menu layout for the Encoding submenu.
inline constexpr int kEncodingSubmenu = -1;

struct MenuLayout {
    const char* title;
    std::vector<int> items;  // command numbers; 0 is a separator
};

// The main toolbar's buttons in order; 0 is a separator.
const std::vector<int>& toolbarLayout();

// A layout reduced to the commands that exist, with no separator at either end or next to
// another one.
std::vector<int> presentCommands(const std::vector<int>& layout, const std::vector<int>& existing);

// The frame's commands as actions, one per number, each carrying its number as data.
class FrameActions {
public:
    explicit FrameActions(QObject* owner) : owner_(owner) {}

    // The menu text (with & and an optional "\t" key hint) comes from the command table; the
    // toolbar tip is the same text without them.
    QAction* add(int command);
    QAction* action(int command) const;
    std::vector<int> commands() const;

private:
    QObject* owner_;
    std::map<int, QAction*> actions_;
};

// The menu text of a command, empty when the table has none.
QString commandMenuText(int command);
// The command as messages name it: its menu text without "&" and key hint, as on its button.
QString commandName(int command);

// Fills a menu bar from the layout with the actions that exist; returns the menus by title.
// encodingMenu, when given, stands where the layout places the Encoding submenu.
std::map<QString, QMenu*> buildMenuBar(QMenuBar& bar, const FrameActions& actions,
                                       QMenu* encodingMenu);
void buildToolBar(QToolBar& bar, const FrameActions& actions);

// Fills the empty Device menu: one checkable item per device (command 40300 + index), a device
// named "-" as a separator, the current one checked.
void fillDeviceMenu(QMenu& menu, const DeviceCatalogue& catalogue, int current);
// Moves the check mark to that device's item.
void checkDeviceInMenu(QMenu& menu, int index);
// The device [ and ] step to, skipping one separator; nothing at either end.
std::optional<int> previousDevice(const DeviceCatalogue& catalogue, int current);
std::optional<int> nextDevice(const DeviceCatalogue& catalogue, int current);
