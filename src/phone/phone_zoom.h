#pragma once

#include <QSize>
#include <QString>

#include <array>

// The phone picture's zoom: a percentage, or Fit (the skin scaled to fit its window). Kept in
// phone.zoom as the percentage or "fit".
inline constexpr int kZoomFit = 0;
inline constexpr int kZoomActual = 100;
inline constexpr std::array<int, 6> kZoomSteps{50, 75, 100, 125, 150, 200};

// phone.zoom's value: a step, or Fit; anything else (absent, mistyped) is 100 %.
int zoomFromSetting(const QString& value);
QString zoomSetting(int zoom);

// The step after (direction > 0) or before the scale shown now; the end steps stay.
int steppedZoom(qreal shownScale, int direction);

// The scale at which the whole picture fits into space, between the smallest and the largest
// step.
qreal fitScale(QSize picture, QSize space);
