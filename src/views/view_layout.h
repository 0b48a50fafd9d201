#pragma once

#include <QByteArray>
#include <QRect>

class ConfigStore;

// Where a view's window stands in the main frame: the normal-state rectangle, the position
// while minimised and the show state (1 normal, 2 minimised, 3 maximised).
struct ViewPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int minX = 0;
    int minY = 0;
    int showState = 0;
};

inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinimised = 2;
inline constexpr int kShowMaximised = 3;

// The keys of one view under its configuration name: <name>.wrap, .rect.*, .min.*, .type.
struct ViewLayout {
    bool wrap = false;
    int tabWidth = 0;  // view.tab, shared by every view
    ViewPlacement placement;

    void load(const QByteArray& name, const ConfigStore& config);
    void store(const QByteArray& name, ConfigStore& config) const;
};

// A window's rectangle moved, and shrunk where it is larger, so that all of it lies inside
// area: a position saved on a larger screen must not leave a window out of reach.
QRect keptInside(QRect window, QRect area);
