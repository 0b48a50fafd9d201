#pragma once

#include <QByteArray>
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

// Where the main window opens: the stored rectangle kept on the screen, with room left above
// it for the desktop's title bar, so that the shipped defaults or a rectangle saved on a
// larger screen never put the window's lower part (and the views in it) off the screen.
inline constexpr int kTitleBarAllowance = 32;
QRect frameOnScreen(QRect stored, QRect available);

// Arrange and the automatic layout: the phone at the top left, as large as its skin (or as
// much of it as fits, with room for its scroll bars), the open views stacked in the column to
// its right, sharing the client area's height (the last one takes what the division leaves)
// and reaching its right edge, so that every child lies whole inside the client area.
struct ArrangedChildren {
    QRect phone;
    std::vector<QRect> views;
};
// The views keep at least this wide a column, or half the area when that is less.
inline constexpr int kMinimumViewColumn = 360;
ArrangedChildren arrangeChildren(QSize clientArea, QSize phoneSize, int viewCount,
                                 int scrollBarExtent = 0);

// Whether any of the children named by these configuration prefixes ("phone", "srcviewer"...)
// has a stored rectangle; a size of 0 means the frame places it.
bool anyChildPlacementStored(const ConfigStore& config, const std::vector<QByteArray>& prefixes);
// Stores "placed by the frame" for those children, so that the next start arranges them anew.
void forgetChildPlacements(ConfigStore& config, const std::vector<QByteArray>& prefixes);
