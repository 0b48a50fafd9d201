#pragma once

#include "images/animation.h"

#include <QByteArrayView>

// Decodes a GIF87a/89a into composed frames on the logical screen, following the graphic
// control extensions (transparency, disposal, delay). Decoding stops at the first broken
// frame or block; the frames before it are kept. No frame at all means no picture.
Animation decodeGif(QByteArrayView bytes);
