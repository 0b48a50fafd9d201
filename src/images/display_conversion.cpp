/*
 * Reproduces how a handset shows a page image. convertForDisplay copies the picture into
 * kPictureFormat and then, by mode, dithers it to the two current colours, dithers each channel to
 * 0, 128 or 255, or averages it to grey. Pixels are read as premultiplied, so every pass
 * unpremultiplies a pixel before quantising it and premultiplies the result with that pixel's own
 * alpha. The two colours are process-wide state that setTwoColours swaps and that each two-colour
 * pass reads afresh.
 */
#include "images/display_conversion.h"

#include "images/picture.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

TwoColours currentTwoColours{QColor(0, 0, 0), QColor(255, 255, 255)};

// Floyd-Steinberg error rows. Carried errors live in signed bytes, as the handsets keep them,
// so a large carry wraps the way theirs does.
class ErrorRows {
public:
    // Two cells more than the width: cell 0 stands for column -1 and the last cell for column
    // width.
    explicit ErrorRows(int width) : current_(size_t(width) + 2, 0), next_(size_t(width) + 2, 0) {}

    int carried(int x) const { return current_[size_t(x) + 1]; }

    // Weights of 7, 3, 5 and 1 sixteenths, each truncated toward zero: an error of 100 gives 43,
    // 18, 31 and 6, so two units are lost.
    void spread(int x, int error) {
        add(current_, x + 1, error * 7 / 16);
        add(next_, x - 1, error * 3 / 16);
        add(next_, x, error * 5 / 16);
        add(next_, x + 1, error * 1 / 16);
    }

    // The row below becomes current, and the emptied row collects errors for the row after it.
    void nextRow() {
        current_.swap(next_);
        std::fill(next_.begin(), next_.end(), std::int8_t(0));
    }

private:
    // The padding cells at both ends stand for the neighbours outside the picture, which get
    // nothing that is ever read.
    static void add(std::vector<std::int8_t>& row, int x, int value) {
        std::int8_t& cell = row[size_t(x) + 1];
        // The sum wraps in eight bits: 100 plus 43 stores -113.
        cell = static_cast<std::int8_t>(cell + value);
    }

    std::vector<std::int8_t> current_;
    std::vector<std::int8_t> next_;
};

QRgb withAlpha(QRgb colour, int alpha) {
    return qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
}

QRgb straight(QRgb pixel) {
    return qAlpha(pixel) == 255 ? pixel : qUnpremultiply(pixel);
}

void ditherTwoColours(QImage& picture) {
    const QRgb dark = currentTwoColours.dark.rgb();
    const QRgb light = currentTwoColours.light.rgb();
    ErrorRows errors(picture.width());
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = straight(row[x]);
            // The carried error counts once in the average: grey 100 with 30 carried gives 130, so
            // the pixel turns light and -126 is spread.
            const int value =
                (qRed(pixel) + qGreen(pixel) + qBlue(pixel) + 3 * errors.carried(x)) / 3;
            const bool isLight = value >= 128;
            row[x] = withAlpha(isLight ? light : dark, qAlpha(row[x]));
            errors.spread(x, isLight ? value - 256 : value);
        }
        errors.nextRow();
    }
}

// Values up to 84 become 0, values from 170 become 255, and the rest become 128. The error for the
// top level is taken against 256, so 200 leaves -56.
int threeLevel(int value, int* error) {
    if (value <= 84) {
        *error = value;
        return 0;
    }
    if (value >= 170) {
        *error = value - 256;
        return 255;
    }
    *error = value - 128;
    return 128;
}

void ditherThreeLevels(QImage& picture) {
    std::array<ErrorRows, 3> errors{ErrorRows(picture.width()), ErrorRows(picture.width()),
                                    ErrorRows(picture.width())};
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = straight(row[x]);
            const int channels[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
            int levels[3];
            for (int c = 0; c < 3; ++c) {
                int error = 0;
                levels[c] = threeLevel(channels[c] + errors[c].carried(x), &error);
                errors[c].spread(x, error);
            }
            row[x] = withAlpha(qRgb(levels[0], levels[1], levels[2]), qAlpha(row[x]));
        }
        for (ErrorRows& channel : errors) {
            channel.nextRow();
        }
    }
}

void makeGrey(QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = straight(row[x]);
            const int grey = (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
            row[x] = withAlpha(qRgb(grey, grey, grey), qAlpha(row[x]));
        }
    }
}

}  // namespace

DisplayMode displayModeFromSetting(int value) {
    // Only the low two bits count, so 6 selects Grey.
    return static_cast<DisplayMode>(value & 3);
}

QImage convertForDisplay(const QImage& picture, DisplayMode mode) {
    QImage result = picture.convertToFormat(kPictureFormat);
    // A failed conversion returns the null image unchanged.
    if (result.isNull()) {
        return result;
    }
    switch (mode) {
        case DisplayMode::TwoColours:
            ditherTwoColours(result);
            break;
        case DisplayMode::ThreeLevels:
            ditherThreeLevels(result);
            break;
        case DisplayMode::Grey:
            makeGrey(result);
            break;
        case DisplayMode::Unchanged:
            break;
    }
    return result;
}

TwoColours setTwoColours(QColor dark, QColor light) {
    const TwoColours previous = currentTwoColours;
    currentTwoColours = {dark, light};
    return previous;
}
