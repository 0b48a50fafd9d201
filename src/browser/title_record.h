#pragma once

#include "config/text_record.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class PhoneConfig;
class QPainter;

// How a title is shown on the phone screen, read under a prefix (":card", ":card/default",
// ":select", ":table" and so on): a band above the content, a row inside it, or nothing.
class TitleRecord {
public:
    enum class Type { None = 0, Header = 1, String = 2 };

    TitleRecord() = default;
    TitleRecord(const PhoneConfig& config, const QByteArray& prefix);

    void setTitleText(const QString& text) { text_.setContents(text); }
    const QString& titleText() const { return text_.contents(); }
    // Draws the band and its text on a surface whose top-left corner is the band's origin.
    void drawTitle(QPainter& painter) const;

    Type type() const { return type_; }
    bool isShown() const { return type_ != Type::None; }
    int offset() const { return offset_; }
    int height() const { return height_; }
    int width() const { return background_.isNull() ? width_ : background_.width(); }
    void setWidth(int width) { width_ = width; }
    int bgColor() const { return bgColor_; }
    bool hasBackground() const { return !background_.isNull(); }

private:
    Type type_ = Type::None;
    QImage background_;
    int bgColor_ = 0;
    int align_ = 0;
    int offset_ = 0;
    int width_ = 0;
    int height_ = 0;
    TextRecord text_;
    int textOffset_ = 0;
};
