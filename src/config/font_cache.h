#pragma once

#include <QFont>
#include <QString>

// What a skin font is made of: the face, the style bits and the cell size in pixels.
struct FontSpec {
    QString face;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Character cell height (ascent + descent); 0 leaves the face's default size.
    int height = 0;
    // Average character width; 0 leaves the face's own width for the height.
    int width = 0;

    bool operator==(const FontSpec&) const = default;
};

// The process-wide font list: a font is made once per wanted and kept until the device changes,
// because fitting a face to a cell size takes several measurements.
QFont cachedFont(const FontSpec& wanted);
// Drops every cached font; the device switch calls it before building the new skin.
void clearFontCache();
int fontCacheSize();
