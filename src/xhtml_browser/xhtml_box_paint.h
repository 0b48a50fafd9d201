#pragma once

#include <QPoint>
#include <QRect>

class QPainter;
struct XBlock;

// Paints the block and what it holds that meets area (page coordinates); origin is the
// page position of the content origin of the block's parent.
void paintXBlock(QPainter& painter, const XBlock& block, QPoint origin, const QRect& area);
