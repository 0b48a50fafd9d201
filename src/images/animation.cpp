#include "images/animation.h"

#include "images/picture.h"

bool animationHasRoom(const Animation& animation) {
    // A frame costs its 32-bit pixels, its 1-bit mask and some bookkeeping.
    const std::int64_t area = std::int64_t(animation.width) * animation.height;
    const std::int64_t frameBytes = area * 4 + area / 8 + 256;
    const auto frames = std::int64_t(animation.frames.size());
    return frames < kMaxAnimationFrames && (frames + 1) * frameBytes <= kMaxAnimationBytes;
}
