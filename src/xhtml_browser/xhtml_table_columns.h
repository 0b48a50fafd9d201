#pragma once

#include <vector>

// The least width content can take (its widest word, picture or nested block) and the width
// it takes without wrapping.
struct XWidths {
    int minimum = 0;
    int preferred = 0;
};

// A cell's widths at its place in the grid.
struct XColumnCell {
    int column = 0;
    int span = 1;
    XWidths widths;
};

// Per column the least and the preferred width its cells ask for. A cell spanning several
// columns adds what it needs beyond them evenly to the columns it spans. No width passes cap.
struct XColumnNeeds {
    std::vector<int> minimum;
    std::vector<int> preferred;

    // All columns with the spacing between and around them.
    XWidths total(int spacing) const;
};
XColumnNeeds xColumnNeeds(const std::vector<XColumnCell>& cells, int columnCount, int spacing,
                          int cap);

// Columns start at their least widths; what target leaves over is shared out evenly among the
// columns still below their preferred width, again and again, until none grows. When the least
// widths already pass target, the columns keep them and the table is wider than target.
std::vector<int> xContentColumnWidths(const XColumnNeeds& needs, int spacing, int target);
// Every column the same share of target, but no less than floor.
std::vector<int> xEqualColumnWidths(int columnCount, int spacing, int target, int floor);
