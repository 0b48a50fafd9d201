#include "app/encoding_menu.h"

#include "net/encoding_choices.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {

void addItem(QMenu& menu, const EncodingMenuItem& item) {
    QAction* action = menu.addAction(item.text);
    action->setData(item.command);
    action->setCheckable(true);
}

// Removes the items at once but deletes them later: the menu is rebuilt while one of its own
// items may still be reporting that it was chosen.
void removeItems(QMenu& menu) {
    for (QAction* action : menu.actions()) {
        menu.removeAction(action);
        if (QMenu* submenu = action->menu(); submenu && submenu->parent() == &menu) {
            submenu->deleteLater();
        } else if (action->parent() == &menu) {
            action->deleteLater();
        }
    }
}

}  // namespace

void fillEncodingMenu(QMenu& menu, const EncodingMenuModel& model) {
    removeItems(menu);
    addItem(menu, model.defaultItem);
    menu.addSeparator();
    for (const EncodingMenuItem& item : model.recent) {
        addItem(menu, item);
    }
    menu.addSeparator();
    QMenu* more = new QMenu(QStringLiteral("More"), &menu);
    for (const EncodingMenuItem& item : model.more) {
        addItem(*more, item);
    }
    menu.addMenu(more);
}

void bindEncodingMenu(QMenu& menu, EncodingChoices& choices) {
    fillEncodingMenu(menu, choices.menuModel());
    choices.setRecentChanged([target = QPointer<QMenu>(&menu), &choices] {
        if (target) {
            fillEncodingMenu(*target, choices.menuModel());
        }
    });
}

void checkEncodingInMenu(QMenu& menu, int index) {
    const int command = index < 0 ? -1 : kEncodingCommandBase + index;
    for (QAction* action : menu.actions()) {
        if (QMenu* submenu = action->menu()) {
            checkEncodingInMenu(*submenu, index);
        } else if (action->isCheckable()) {
            action->setChecked(action->data().toInt() == command);
        }
    }
}
