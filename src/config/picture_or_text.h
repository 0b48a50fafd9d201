#pragma once

#include "config/font_record.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class PhoneConfig;
class QPainter;

// A decoration read from one styled key: the skin picture of that name, or else the text
// itself drawn with the font record read under the same key.
class PictureOrText {
public:
    enum class Kind { None, Picture, Text };

    PictureOrText() = default;
    PictureOrText(const PhoneConfig& config, const QByteArray& key);

    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The picture in its natural size, or the whole text, with its top-left corner at (x, y).
    void paint(QPainter& painter, int x, int y) const;

private:
    Kind kind_ = Kind::None;
    QImage picture_;
    QString text_;
    FontRecord font_;
    int width_ = 0;
    int height_ = 0;
};
