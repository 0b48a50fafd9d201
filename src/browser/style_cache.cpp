#include "browser/style_cache.h"

#include "browser/card_item.h"
#include "config/phone_config.h"

QByteArray defaultItemPrefix(ItemKind kind) {
    switch (kind) {
        case ItemKind::Link:
            return ":a";
        case ItemKind::Input:
            return ":input";
        case ItemKind::Select:
            return ":select";
        case ItemKind::Option:
            return ":option";
        case ItemKind::TableRow:
            return ":table.row";
        case ItemKind::Marquee:
            return ":p.nowrap";
        case ItemKind::Image:
            return ":img";
        case ItemKind::DoButton:
            return ":do";
        case ItemKind::InlineDo:
            return ":do/p";
    }
    return ":a";
}

const FontRecord* StyleCache::font(const QByteArray& prefix, const FontRecord* parent) {
    auto& slot = fonts_[{prefix, parent}];
    if (!slot) {
        slot = std::make_unique<FontRecord>(config_.store(), prefix, parent);
    }
    return slot.get();
}

const FrameRecord& StyleCache::frame(const QByteArray& prefix) {
    auto it = frames_.find(prefix);
    if (it == frames_.end()) {
        it = frames_.emplace(prefix, FrameRecord(config_, prefix)).first;
    }
    return it->second;
}

const ItemActions& StyleCache::actions(const QByteArray& prefix) {
    auto it = actions_.find(prefix);
    if (it == actions_.end()) {
        const ConfigStore& store = config_.store();
        ItemActions actions{store.getStyledString(prefix + ".onselect"),
                            store.getStyledString(prefix + ".onclick"),
                            store.getStyledString(prefix + ".onunselect")};
        it = actions_.emplace(prefix, std::move(actions)).first;
    }
    return it->second;
}

const ItemActions& StyleCache::withClick(const ItemActions& base, const QString& onClick) {
    auto it = clickActions_.find({&base, onClick});
    if (it == clickActions_.end()) {
        it = clickActions_
                 .emplace(std::pair(&base, onClick),
                          ItemActions{base.onSelect, onClick, base.onUnselect})
                 .first;
    }
    return it->second;
}

void StyleCache::clear() {
    fonts_.clear();
    frames_.clear();
    actions_.clear();
    clickActions_.clear();
}
