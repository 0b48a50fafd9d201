// View ▸ Zoom: the phone picture's zoom, kept in phone.zoom for the next phone and the next run.
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/session.h"
#include "app/zoom_menu.h"
#include "config/config_store.h"
#include "phone/phone_zoom.h"
#include "phone/zm_phone.h"

#include <QAction>
#include <QMenu>

void MainFrame::createZoomMenu() {
    zoomMenu_ = new QMenu(QStringLiteral("&Zoom"), this);
    fillZoomMenu(*zoomMenu_);
    checkZoomInMenu(*zoomMenu_, zoomFromSetting(session_.config().getString("phone.zoom")));
    // Beside View ▸ Phone, whose picture it scales.
    QMenu* view = menu(QStringLiteral("&View"));
    view->insertMenu(actions_.action(command::ViewSource), zoomMenu_);
    // The frame carries the items as well, so that their keys work with the menu closed.
    addActions(zoomMenu_->actions());
    connect(zoomMenu_, &QMenu::triggered, this,
            [this](QAction* item) { runCommand(item->data().toInt()); });
}

bool MainFrame::runZoomCommand(int command) {
    ConfigStore& config = session_.config();
    std::optional<int> zoom = zoomOfCommand(command);
    if (command == command::ZoomIn || command == command::ZoomOut) {
        const int stored = zoomFromSetting(config.getString("phone.zoom"));
        const qreal shown = phone_ ? phone_->scale() : stored == kZoomFit ? 1.0 : stored / 100.0;
        zoom = steppedZoom(shown, command == command::ZoomIn ? 1 : -1);
    }
    if (!zoom) {
        return false;
    }
    config.setString("phone.zoom", zoomSetting(*zoom));
    checkZoomInMenu(*zoomMenu_, *zoom);
    if (phone_) {
        phone_->setZoom(*zoom);
    }
    childLayout_->reflow();
    return true;
}
