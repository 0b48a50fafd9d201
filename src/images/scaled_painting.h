#pragma once

#include <QRect>
#include <QSize>

#include <functional>

class QPainter;

// Paints at the natural size and draws the result scaled onto target, with its top-left
// corner at target's origin: a zoomed phone shows the same pixels as at 100 %, enlarged or
// reduced, and nothing is laid out again for the new size.
void paintScaled(QPainter& target, QSize naturalSize, qreal scale,
                 const std::function<void(QPainter&)>& paint);

// A rectangle in natural pixels as it lies once scaled, covering every pixel it touches.
QRect scaledRect(const QRect& natural, qreal scale);
