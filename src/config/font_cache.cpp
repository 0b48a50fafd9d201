#include "config/font_cache.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<FontSpec, QFont>>& fontCache() {
    static std::vector<std::pair<FontSpec, QFont>> cache;
    return cache;
}

// Skins give the cell height (ascent + descent), not the em size Qt asks for: shrink the pixel
// size until the cell fits.
void fitCellHeight(QFont& font, int height) {
    font.setPixelSize(height);
    const int cell = QFontMetrics(font).height();
    if (cell <= height) {
        return;
    }
    int pixels = std::max(1, int(qint64(height) * height / cell));
    font.setPixelSize(pixels);
    while (pixels > 1 && QFontMetrics(font).height() > height) {
        font.setPixelSize(--pixels);
    }
}

// Stretches the face horizontally so its average character width is the one asked for.
void fitAverageWidth(QFont& font, int width) {
    const int natural = QFontMetrics(font).averageCharWidth();
    if (natural <= 0) {
        return;
    }
    const int stretch = int(std::lround(100.0 * width / natural));
    font.setStretch(std::clamp(stretch, 1, 4000));
}

QFont makeFont(const FontSpec& wanted) {
    QFont font;
    if (!wanted.face.isEmpty()) {
        font.setFamily(wanted.face);
    }
    // Text is measured as the sum of glyph advances, so painting must not kern either.
    font.setKerning(false);
    // Whole-pixel advances, as the handset fonts had, keep measured widths additive.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setWeight(wanted.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    if (wanted.height > 0) {
        fitCellHeight(font, wanted.height);
    }
    if (wanted.width > 0) {
        fitAverageWidth(font, wanted.width);
    }
    return font;
}

}  // namespace

QFont cachedFont(const FontSpec& wanted) {
    auto& cache = fontCache();
    const auto found = std::find_if(cache.begin(), cache.end(),
                                    [&wanted](const auto& entry) { return entry.first == wanted; });
    if (found != cache.end()) {
        return found->second;
    }
    cache.emplace_back(wanted, makeFont(wanted));
    return cache.back().second;
}

void clearFontCache() {
    fontCache().clear();
}

int fontCacheSize() {
    return int(fontCache().size());
}
