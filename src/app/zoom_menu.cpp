/*
 * Builds the View zoom menu from one table of zoom items and uses the same table to turn a command
 * back into its zoom and to place the check mark. Each action stores its command number as data,
 * and checkZoomInMenu finds the items again by that number.
 */
#include "app/zoom_menu.h"

#include "app/command_ids.h"
#include "phone/phone_zoom.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

struct ZoomItem {
    int command;
    int zoom;
    const char* text;
};

// Menu order follows this table. The & marks the mnemonic letter, and the Fit item carries
// kZoomFit instead of a percentage.
constexpr ZoomItem kZoomItems[] = {
    {command::Zoom50, 50, "&50 %"},       {command::Zoom75, 75, "&75 %"},
    {command::Zoom100, 100, "&100 %"},    {command::Zoom125, 125, "1&25 %"},
    {command::Zoom150, 150, "15&0 %"},    {command::Zoom200, 200, "&200 %"},
    {command::ZoomFit, kZoomFit, "&Fit"},
};

QAction* addCommand(QMenu& menu, int command, const char* text) {
    QAction* item = menu.addAction(QString::fromUtf8(text));
    item->setData(command);
    return item;
}

}  // namespace

void fillZoomMenu(QMenu& menu) {
    // Ctrl+= as well: on most keyboards + needs Shift.
    addCommand(menu, command::ZoomIn, "Zoom &in")
        ->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    addCommand(menu, command::ZoomOut, "Zoom &out")->setShortcuts(QKeySequence::ZoomOut);
    menu.addSeparator();
    // Parented to the menu, the group is destroyed with it, and as an exclusive group it keeps one
    // zoom item checked.
    auto* group = new QActionGroup(&menu);
    for (const ZoomItem& zoom : kZoomItems) {
        QAction* item = addCommand(menu, zoom.command, zoom.text);
        item->setCheckable(true);
        group->addAction(item);
        // Only the item whose zoom equals kZoomActual gets Ctrl+0.
        if (zoom.zoom == kZoomActual)
            item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    }
}

std::optional<int> zoomOfCommand(int command) {
    for (const ZoomItem& zoom : kZoomItems) {
        if (zoom.command == command)
            return zoom.zoom;
    }
    return std::nullopt;
}

// Actions whose data matches no table command (Zoom in, Zoom out) are left alone. A zoom found in
// no item unchecks every item it reaches.
void checkZoomInMenu(QMenu& menu, int zoom) {
    for (const ZoomItem& item : kZoomItems) {
        for (QAction* action : menu.actions()) {
            if (action->data().toInt() == item.command)
                action->setChecked(item.zoom == zoom);
        }
    }
}
