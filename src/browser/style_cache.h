#pragma once

#include "config/font_record.h"
#include "config/frame_record.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

class PhoneConfig;

// The three action texts of an item style.
struct ItemActions {
    QString onSelect;
    QString onClick;
    QString onUnselect;
};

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
    const ItemActions& actions(const QByteArray& prefix);
    void clear();

private:
    const PhoneConfig& config_;
    std::map<std::pair<QByteArray, const FontRecord*>, std::unique_ptr<FontRecord>> fonts_;
    std::map<QByteArray, FrameRecord> frames_;
    std::map<QByteArray, ItemActions> actions_;
};
