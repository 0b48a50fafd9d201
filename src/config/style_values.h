#pragma once

// Plain geometry records of the skin, read from `.x`/`.y`/`.width`/`.height`,
// `.left`/`.top`/`.right`/`.bottom` and `.line`/`.color`/`.bcolor` keys under one prefix.

struct PositionRecord {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Used for margins: insets from each side.
struct RectRecord {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct LineRecord {
    int line = 0;
    int color = 0;
    // Colour of the right and bottom edges; equals color unless the skin set another.
    int bcolor = 0;
};
