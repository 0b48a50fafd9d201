#include "config/picture_or_text.h"

#include "config/phone_config.h"

#include "images/picture.h"

#include <QPainter>

PictureOrText::PictureOrText(const PhoneConfig& config, const QByteArray& key) {
    text_ = config.store().getStyledString(key);
    if (text_.isEmpty()) {
        return;
    }
    if (const QImage* picture = config.findImage(text_)) {
        kind_ = Kind::Picture;
        picture_ = *picture;
        width_ = picture_.width();
        height_ = picture_.height();
        return;
    }
    kind_ = Kind::Text;
    font_ = FontRecord(config.store(), key);
    width_ = font_.textWidth(text_, int(text_.size()));
    height_ = font_.height();
}

void PictureOrText::paint(QPainter& painter, int x, int y) const {
    switch (kind_) {
        case Kind::Picture:
            drawPicture(painter, picture_, x, y);
            break;
        case Kind::Text:
            font_.drawText(painter, x, y, text_, int(text_.size()));
            break;
        case Kind::None:
            break;
    }
}
