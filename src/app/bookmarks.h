#pragma once

#include "net/url.h"

#include <QString>

#include <vector>

class ConfigStore;
class QMenu;

struct Bookmark {
    QString title;
    QString address;

    // Only a bookmark with both a title and an address may be stored.
    bool isComplete() const { return !title.trimmed().isEmpty() && !address.trimmed().isEmpty(); }
    bool operator==(const Bookmark&) const = default;
};

using BookmarkList = std::vector<Bookmark>;

// The bookmarks are numbered keys from 0 up to the first empty title.
BookmarkList readBookmarks(const ConfigStore& config);
// Rewrites the whole list from 0 and empties the entry after its end, so that a shortened
// list stays short after a restart.
void writeBookmarks(ConfigStore& config, const BookmarkList& bookmarks);

// The most bookmarks the menu's command range holds.
inline constexpr int kMaxBookmarks = 100;

// Whether a command opens a bookmark (40400 + its index).
bool isBookmarkCommand(int command);

// Replaces the bookmark items below the menu's fixed items (those without a bookmark command):
// one item per title, its command 40400 + index carried as the action's data.
void fillBookmarksMenu(QMenu& menu, const BookmarkList& bookmarks);

// Where a stored bookmark leads: a relative path names a file beside the program first (the
// shipped examples), then one the reader could type; anything else is parsed as typed.
Url bookmarkUrl(const QString& stored, const QString& programDir);
