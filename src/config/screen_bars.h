#pragma once

#include "config/scroll_bar_record.h"

#include <QRect>
#include <QSize>

// Which sides of a screen its scroll bars stand on: a bar configured in the left or top half
// of the screen sits on that side, otherwise on the right or at the bottom.
struct ScreenBarSides {
    bool verticalLeft = false;
    bool horizontalTop = false;
};

ScreenBarSides configuredBarSides(const ScrollBarRecord& vertical,
                                  const ScrollBarRecord& horizontal, QSize screen);

// Places both bars on a screen below a title band header pixels high and returns the view
// they leave (at least one pixel each way); the bars are as long as the view.
QRect placeScreenBars(QSize screen, int header, ScreenBarSides sides, ScrollBarRecord& vertical,
                      ScrollBarRecord& horizontal);
