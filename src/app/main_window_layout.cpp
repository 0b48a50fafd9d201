#include "app/main_window_layout.h"

#include "config/config_store.h"

#include <algorithm>

MainWindowLayout MainWindowLayout::read(const ConfigStore& config) {
    MainWindowLayout layout;
    layout.rect = QRect(config.getInt("main.rect.x"), config.getInt("main.rect.y"),
                        config.getInt("main.rect.width"), config.getInt("main.rect.height"));
    const int type = config.getInt("main.type");
    if (type == int(FrameState::Minimised) || type == int(FrameState::Maximised)) {
        layout.state = FrameState(type);
    }
    layout.activeWindow = config.getInt("main.active");
    return layout;
}

void MainWindowLayout::write(ConfigStore& config) const {
    config.setInt("main.rect.x", rect.x());
    config.setInt("main.rect.y", rect.y());
    config.setInt("main.rect.width", rect.width());
    config.setInt("main.rect.height", rect.height());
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
        config.setInt("main.rect.x", topLeft.x());
        config.setInt("main.rect.y", topLeft.y());
    }
}

void recordFrameResized(ConfigStore& config, FrameState state, QSize size) {
    if (state == FrameState::Normal) {
        config.setInt("main.rect.width", size.width());
        config.setInt("main.rect.height", size.height());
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

ArrangedChildren arrangeChildren(QSize clientArea, QSize phoneSize, int viewCount) {
    ArrangedChildren arranged;
    arranged.phone = QRect(QPoint(0, 0), phoneSize);
    if (viewCount <= 0) {
        return arranged;
    }
    const int left = std::min(phoneSize.width(), std::max(0, clientArea.width() - 1));
    const int width = std::max(1, clientArea.width() - left);
    const int share = std::max(1, clientArea.height() / viewCount);
    for (int i = 0; i < viewCount; ++i) {
        const int top = i * share;
        const int height = i + 1 == viewCount ? std::max(1, clientArea.height() - top) : share;
        arranged.views.emplace_back(left, top, width, height);
    }
    return arranged;
}
