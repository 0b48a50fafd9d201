#include "app/main_window_layout.h"

#include "config/config_store.h"
#include "views/view_layout.h"

#include <algorithm>

MainWindowLayout MainWindowLayout::read(const ConfigStore& config) {
    MainWindowLayout layout;
    layout.rect = config.readWindowRect("main");
    const int type = config.getInt("main.type");
    if (type == int(FrameState::Minimised) || type == int(FrameState::Maximised)) {
        layout.state = FrameState(type);
    }
    layout.activeWindow = config.getInt("main.active");
    return layout;
}

void MainWindowLayout::write(ConfigStore& config) const {
    config.writeWindowRect("main", rect);
    config.setInt("main.type", int(state));
    config.setInt("main.active", activeWindow);
}

void clearMinimisedStart(ConfigStore& config) {
    if (config.getInt("main.type") == int(FrameState::Minimised)) {
        config.setInt("main.type", int(FrameState::Normal));
    }
}

void recordFrameMoved(ConfigStore& config, FrameState state, QPoint topLeft) {
    config.setInt("main.type", int(state));
    if (state == FrameState::Normal) {
        QRect rect = config.readWindowRect("main");
        rect.moveTopLeft(topLeft);
        config.writeWindowRect("main", rect);
    }
}

void recordFrameResized(ConfigStore& config, FrameState state, QSize size) {
    if (state == FrameState::Normal) {
        QRect rect = config.readWindowRect("main");
        rect.setSize(size);
        config.writeWindowRect("main", rect);
    }
}

QSize minimumFrameSize(const ConfigStore& config) {
    return config.getInt("main.lock") != 0 ? kLockedMinimumSize : QSize(0, 0);
}

bool settleLayoutForShutdown(ConfigStore& config, const MainWindowLayout& startup) {
    if (config.getInt("main.save") != 0) {
        return true;
    }
    startup.write(config);
    return false;
}

QRect frameOnScreen(QRect stored, QRect available) {
    const QRect withTitleBar = stored.adjusted(0, 0, 0, kTitleBarAllowance);
    return keptInside(withTitleBar, available).adjusted(0, 0, 0, -kTitleBarAllowance);
}

ArrangedChildren arrangeChildren(QSize clientArea, QSize phoneSize, int viewCount,
                                 int scrollBarExtent) {
    const int areaWidth = std::max(1, clientArea.width());
    const int areaHeight = std::max(1, clientArea.height());
    QSize phone = phoneSize;
    if (!phone.isEmpty()) {
        const int widest =
            viewCount > 0 ? std::max(areaWidth / 2, areaWidth - kMinimumViewColumn) : areaWidth;
        // A cut skin scrolls: its window takes the scroll bar as well.
        if (phone.height() > areaHeight)
            phone.rwidth() += scrollBarExtent;
        if (phone.width() > widest)
            phone.rheight() += scrollBarExtent;
        phone = phone.boundedTo(QSize(widest, areaHeight));
    }
    ArrangedChildren arranged;
    arranged.phone = QRect(QPoint(0, 0), phone);
    if (viewCount <= 0) {
        return arranged;
    }
    const int left = std::min(std::max(0, phone.width()), areaWidth - 1);
    const int width = areaWidth - left;
    const int share = std::max(1, areaHeight / viewCount);
    for (int i = 0; i < viewCount; ++i) {
        const int top = i * share;
        const int height = i + 1 == viewCount ? std::max(1, areaHeight - top) : share;
        arranged.views.emplace_back(left, top, width, height);
    }
    return arranged;
}

bool anyChildPlacementStored(const ConfigStore& config, const std::vector<QByteArray>& prefixes) {
    for (const QByteArray& prefix : prefixes) {
        if (!config.readWindowRect(prefix).isEmpty())
            return true;
    }
    return false;
}

void forgetChildPlacements(ConfigStore& config, const std::vector<QByteArray>& prefixes) {
    for (const QByteArray& prefix : prefixes)
        config.writeWindowRect(prefix, QRect());
}
