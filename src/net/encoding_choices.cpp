/*
 * Keeps the user's default encoding and a short most-recent-first list of used encodings, both as
 * indexes into encodingTable(), and turns them into the Encoding menu's items. load() maps the
 * stored code pages to indexes, and save() writes them back as code pages ending with a 0.
 * useEncoding() reorders the list; it and load() call the single listener after changing it. Menu
 * commands carry the index offset by kEncodingCommandBase, and encodingIndexOfCommand() takes the
 * offset off again.
 */
#include "net/encoding_choices.h"

#include "config/config_store.h"
#include "net/encodings.h"

#include <algorithm>

namespace {

// The table's UTF-8 record, used when the configuration names no code page or one this machine
// cannot convert.
constexpr int kFallbackCodePage = 65001;
constexpr const char* kDefaultKey = "encoding.default";
// Entries 0, 1, 2 and on each hold one code page, and a stored 0 ends the list.
constexpr const char* kRecentKey = "encoding.recent.%d";

bool isEncodingIndex(int index) {
    return index >= 0 && std::size_t(index) < encodingTable().size();
}

EncodingMenuItem itemOf(int index) {
    return {encodingTable()[std::size_t(index)].description, kEncodingCommandBase + index};
}

}  // namespace

int encodingIndexOfCommand(int command) {
    // Commands below the base give a negative index and those past the table a too-large one, so
    // both come back as -1.
    const int index = command - kEncodingCommandBase;
    return isEncodingIndex(index) ? index : -1;
}

EncodingChoices::EncodingChoices() : default_(indexOfCodePage(kFallbackCodePage)) {}

void EncodingChoices::load(const ConfigStore& config) {
    const int index = indexOfCodePage(config.getInt(kDefaultKey));
    default_ = index >= 0 ? index : indexOfCodePage(kFallbackCodePage);

    recent_.clear();
    // Unconvertible and repeated entries are skipped without counting, so up to kMaxRecent usable
    // ones are read even when bad entries lie between them.
    for (int i = 0; recent_.size() < kMaxRecent; ++i) {
        const int codePage = config.getIntAt(kRecentKey, i);
        if (codePage == 0) {
            break;
        }
        const int recent = indexOfCodePage(codePage);
        // A hand-edited file may repeat an entry; the menu shows each encoding once.
        if (recent >= 0 && std::find(recent_.begin(), recent_.end(), recent) == recent_.end()) {
            recent_.push_back(recent);
        }
    }
    if (recentChanged_) {
        recentChanged_();
    }
}

void EncodingChoices::save(ConfigStore& config) const {
    config.setInt(kDefaultKey, encodingTable()[std::size_t(default_)].codePage);
    int i = 0;
    for (const int index : recent_) {
        config.setIntAt(kRecentKey, i++, encodingTable()[std::size_t(index)].codePage);
    }
    // Loading stops at the first 0, so a longer list saved before does not come back.
    config.setIntAt(kRecentKey, i, 0);
}

void EncodingChoices::useEncoding(int index) {
    // Using the encoding already in front changes nothing and does not call the listener.
    if (!isEncodingIndex(index) || (!recent_.empty() && recent_.front() == index)) {
        return;
    }
    // Any earlier copy goes first, so each index appears once: with [2,5,7,9], using 7 gives
    // [7,2,5,9], and using 11 gives [11,2,5,7] after the cut to kMaxRecent.
    std::erase(recent_, index);
    recent_.insert(recent_.begin(), index);
    if (recent_.size() > kMaxRecent) {
        recent_.resize(kMaxRecent);
    }
    if (recentChanged_) {
        recentChanged_();
    }
}

EncodingMenuModel EncodingChoices::menuModel() const {
    EncodingMenuModel model;
    model.defaultItem = itemOf(default_);
    model.defaultItem.text = QStringLiteral("%1 (Default)").arg(model.defaultItem.text);
    // The default heads the menu already; the shipped settings list it as recent too.
    for (const int index : recent_) {
        if (index != default_) {
            model.recent.push_back(itemOf(index));
        }
    }
    // Every record, in table order, including the default and the recent ones.
    for (int index = 0; isEncodingIndex(index); ++index) {
        model.more.push_back(itemOf(index));
    }
    return model;
}
