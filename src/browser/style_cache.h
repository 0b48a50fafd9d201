#pragma once

#include "browser/card_item.h"
#include "config/font_record.h"
#include "config/frame_record.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

class PhoneConfig;

// Style records of the current device read once per card and kept while its rows refer to
// them: reading a record costs several styled lookups, and a long card asks for the same few
// thousands of times.
class StyleCache {
public:
    explicit StyleCache(const PhoneConfig& config) : config_(config) {}

    // The font record under prefix with parent as its base; the pointer stays valid until
    // clear().
    const FontRecord* font(const QByteArray& prefix, const FontRecord* parent);
    const FrameRecord& frame(const QByteArray& prefix);
    // Entries stay in place until clear().
    const ItemActions& actions(const QByteArray& prefix);
    // base with another click action: a do element's task, a select's list.
    const ItemActions& withClick(const ItemActions& base, const QString& onClick);
    void clear();

private:
    const PhoneConfig& config_;
    std::map<std::pair<QByteArray, const FontRecord*>, std::unique_ptr<FontRecord>> fonts_;
    std::map<QByteArray, FrameRecord> frames_;
    std::map<QByteArray, ItemActions> actions_;
    std::map<std::pair<const ItemActions*, QString>, ItemActions> clickActions_;
};
