#include "app/bookmarks.h"

#include "app/command_ids.h"
#include "app/command_line.h"
#include "config/config_store.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

bool isBookmarkCommand(int command) {
    return command >= command::FirstBookmark && command < command::FirstBookmark + kMaxBookmarks;
}

BookmarkList readBookmarks(const ConfigStore& config) {
    BookmarkList bookmarks;
    for (int index = 0; index < kMaxBookmarks; ++index) {
        const QString title = config.getStringAt("bookmark.%d.title", index);
        if (title.isEmpty())
            break;
        bookmarks.push_back({title, config.getStringAt("bookmark.%d.url", index)});
    }
    return bookmarks;
}

void writeBookmarks(ConfigStore& config, const BookmarkList& bookmarks) {
    const int count = std::min<int>(int(bookmarks.size()), kMaxBookmarks);
    for (int index = 0; index < count; ++index) {
        config.setStringAt("bookmark.%d.title", index, bookmarks[index].title);
        config.setStringAt("bookmark.%d.url", index, bookmarks[index].address);
    }
    config.setStringAt("bookmark.%d.title", count, QString());
    config.setStringAt("bookmark.%d.url", count, QString());
}

void fillBookmarksMenu(QMenu& menu, const BookmarkList& bookmarks) {
    for (QAction* item : menu.actions()) {
        if (isBookmarkCommand(item->data().toInt())) {
            menu.removeAction(item);
            delete item;
        }
    }
    const int count = std::min<int>(int(bookmarks.size()), kMaxBookmarks);
    for (int index = 0; index < count; ++index) {
        // A title's own "&" is text, not an accelerator mark.
        QString text = bookmarks[index].title;
        QAction* item = menu.addAction(text.replace('&', QStringLiteral("&&")));
        item->setData(command::FirstBookmark + index);
        item->setStatusTip(bookmarks[index].address);
    }
}

Url bookmarkUrl(const QString& stored, const QString& programDir) {
    const QString text = stored.trimmed();
    if (schemeIndex(text) == Url::None && QDir::isRelativePath(text) && !text.startsWith('~')) {
        const QFileInfo besideProgram(QDir(programDir).filePath(text));
        if (besideProgram.exists())
            return Url::fromLocalPath(besideProgram.absoluteFilePath());
    }
    return typedAddress(text);
}
