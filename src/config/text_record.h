#pragma once

#include "config/font_record.h"
#include "config/picture_or_text.h"

#include <QByteArray>
#include <QString>

class PhoneConfig;
class QPainter;

// A text cut to a maximum width and then followed by a "more" marker, read under prefix P:
// P.min_width, P.max_width, P.contents, P.more, the font P, and in the selected state the
// font P/selected and the marker P/selected.more. P followed by "valign" aligns text and
// marker against each other.
class TextRecord {
public:
    TextRecord() = default;
    TextRecord(const PhoneConfig& config, const QByteArray& prefix);

    // How many characters are shown: all of them, or those that fit before the marker.
    int fitCount() const;
    int width() const;
    int height() const;
    void paint(QPainter& painter, int x, int y) const;

    const QString& contents() const { return contents_; }
    void setContents(const QString& contents) { contents_ = contents; }
    bool selected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }

    int minWidth() const { return minWidth_; }
    int maxWidth() const { return maxWidth_; }
    const FontRecord& currentFont() const { return selected_ ? selectedFont_ : font_; }
    const PictureOrText& currentMore() const { return selected_ ? selectedMore_ : more_; }

private:
    int minWidth_ = 0;
    int maxWidth_ = 0;
    PictureOrText more_;
    FontRecord font_;
    PictureOrText selectedMore_;
    FontRecord selectedFont_;
    QString contents_;
    int valign_ = 0;
    bool selected_ = false;
};
