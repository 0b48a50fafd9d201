#include "views/view_layout.h"

#include "config/config_store.h"

#include <algorithm>

namespace {

QByteArray key(const QByteArray& name, const char* suffix) {
    return name + suffix;
}

}  // namespace

void ViewLayout::load(const QByteArray& name, const ConfigStore& config) {
    wrap = config.getInt(key(name, ".wrap")) != 0;
    tabWidth = config.getInt("view.tab");
    const QRect rect = config.readWindowRect(name);
    placement.x = rect.x();
    placement.y = rect.y();
    placement.width = rect.width();
    placement.height = rect.height();
    placement.minX = config.getInt(key(name, ".min.x"));
    placement.minY = config.getInt(key(name, ".min.y"));
    placement.showState = config.getInt(key(name, ".type"));
}

void ViewLayout::store(const QByteArray& name, ConfigStore& config) const {
    config.setInt(key(name, ".wrap"), wrap ? 1 : 0);
    config.setInt("view.tab", tabWidth);
    config.writeWindowRect(name,
                           QRect(placement.x, placement.y, placement.width, placement.height));
    config.setInt(key(name, ".min.x"), placement.minX);
    config.setInt(key(name, ".min.y"), placement.minY);
    config.setInt(key(name, ".type"), placement.showState);
}

QRect keptInside(QRect window, QRect area) {
    window.setSize(window.size().boundedTo(area.size()));
    window.moveLeft(std::clamp(window.left(), area.left(), area.right() - window.width() + 1));
    window.moveTop(std::clamp(window.top(), area.top(), area.bottom() - window.height() + 1));
    return window;
}
