#pragma once

#include <QPoint>
#include <QRect>

class QPainter;
struct XTable;

// Paints what a table holds inside its borders and background: row and cell backgrounds, the
// bevelled frames around the cells, the caption and the cells that meet area. content is the
// page position of the table's content origin.
void paintXTableGrid(QPainter& painter, const XTable& table, QPoint content, const QRect& area);
