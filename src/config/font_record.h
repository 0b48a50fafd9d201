#pragma once

#include "config/glyph_advances.h"
#include "config/style_values.h"

#include <QByteArray>
#include <QFont>
#include <QString>

#include <memory>

class ConfigStore;
class QPainter;

// Style bits of a font record.
constexpr int kFontBold = 1;
constexpr int kFontItalic = 2;
constexpr int kFontUnderline = 4;

// The parts of a font record given directly rather than read from the skin (CSS styled text).
struct FontFields {
    QString face;
    int color = 0;
    int bgcolor = -1;
    int charWidth = 0;
    int cellHeight = 0;
    int style = 0;
    RectRecord margin;
};

// A skin font read from prefix + ":font.face", ":font.color", ":font.bgcolor", ":font.width",
// ":font.height", ":font.style" and the ":font.margin" rectangle.
class FontRecord {
public:
    // A record without a font; measures 0 and paints nothing.
    FontRecord() = default;
    // With a parent, width, height and style may be given relative to the parent's: the bits
    // 16 to 27 select the rule (1 add / OR, 2 subtract / AND, 4 XOR for the style), the low 16
    // bits hold the amount.
    FontRecord(const ConfigStore& store, const QByteArray& prefix,
               const FontRecord* parent = nullptr);
    explicit FontRecord(const FontFields& fields);

    // Width of the first count characters of text, margins included.
    int textWidth(const QString& text, int count) const;
    // Paints the first count characters with their cell's top-left corner at (x, y) plus the
    // left and top margins.
    void drawText(QPainter& painter, int x, int y, const QString& text, int count) const;
    // The cell height with the top and bottom margins.
    int height() const { return cellHeight_ + margin_.top + margin_.bottom; }

    bool hasFont() const { return hasFont_; }
    const QFont& font() const { return font_; }
    // The font's character advances, measured once for this record and its copies.
    const GlyphAdvances& advances() const;
    const QString& face() const { return face_; }
    int color() const { return color_; }
    int bgcolor() const { return bgcolor_; }
    int charWidth() const { return charWidth_; }
    int cellHeight() const { return cellHeight_; }
    int style() const { return style_; }
    const RectRecord& margin() const { return margin_; }

private:
    void makeFont();

    QString face_;
    int color_ = 0;
    int bgcolor_ = 0;
    int charWidth_ = 0;
    int cellHeight_ = 0;
    int style_ = 0;
    RectRecord margin_;
    QFont font_;
    bool hasFont_ = false;
    mutable std::shared_ptr<const GlyphAdvances> advances_;
};
