#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class ConfigStore;

// main.type values.
enum class FrameState : int { Normal = 0, Minimised = 1, Maximised = 2 };

// The main window's placement as the main.* keys hold it.
struct MainWindowLayout {
    QRect rect;
    FrameState state = FrameState::Normal;
    int activeWindow = 0;

    // main.rect.x/y/width/height, main.type and main.active.
    static MainWindowLayout read(const ConfigStore& config);
    void write(ConfigStore& config) const;
};

// The program never starts minimised: main.type 1 becomes 0 at start-up.
void clearMinimisedStart(ConfigStore& config);

// Records the frame's placement while the user moves it about. The rectangle is only the
// normal-state one, so maximising or minimising keeps what a restore returns to.
void recordFrameMoved(ConfigStore& config, FrameState state, QPoint topLeft);
void recordFrameResized(ConfigStore& config, FrameState state, QSize size);

// main.lock keeps the frame at least this large.
inline constexpr QSize kLockedMinimumSize{463, 340};
QSize minimumFrameSize(const ConfigStore& config);

// What the shut-down keeps of the layout: with main.save 0 the main.* keys go back to the
// start-up layout, dropping this run's moves. Returns whether the child windows store theirs.
bool settleLayoutForShutdown(ConfigStore& config, const MainWindowLayout& startup);

// Arrange: the phone at the top left with its own size, the open views stacked in the column to
// its right, sharing the client area's height (the last one takes what the division leaves).
struct ArrangedChildren {
    QRect phone;
    std::vector<QRect> views;
};
ArrangedChildren arrangeChildren(QSize clientArea, QSize phoneSize, int viewCount);
