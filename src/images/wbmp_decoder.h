#pragma once

#include "images/animation.h"

#include <QByteArrayView>

// Decodes a type 0 WBMP. Data holding several frames' worth of pixels gives several frames
// (1 = white, 0 = black, opaque, one tick each); bytes short of a whole frame are ignored.
Animation decodeWbmp(QByteArrayView bytes);
