// The Bookmarks menu: adding, editing and opening bookmarks, and their addresses in the status
// bar while the menu highlights them.
#include "app/address_bar.h"
#include "app/bookmark_dialogs.h"
#include "app/main_frame.h"
#include "app/session.h"

#include <QAction>
#include <QMenu>

void MainFrame::connectBookmarksMenu() {
    // Each menu item carries its command number in data(). Only bookmark items are run here. Add
    // bookmark and Edit bookmarks also fire their own QAction::triggered, which connectActions
    // already sends to runCommand, so running them here would run them twice.
    connect(bookmarksMenu_, &QMenu::triggered, this, [this](QAction* item) {
        const int command = item->data().toInt();
        if (isBookmarkCommand(command))
            runCommand(command);
    });
    connect(bookmarksMenu_, &QMenu::hovered, this, &MainFrame::showBookmarkStatus);
    // Closing the menu passes null. The else branch then clears the status, but only if a bookmark
    // put its text there.
    connect(bookmarksMenu_, &QMenu::aboutToHide, this, [this] { showBookmarkStatus(nullptr); });
}

// statusShowsBookmark_ records that the status text came from a bookmark. Moving onto a
// non-bookmark item, or closing the menu, erases only that text and leaves any other status
// message alone.
void MainFrame::showBookmarkStatus(QAction* highlighted) {
    if (highlighted && isBookmarkCommand(highlighted->data().toInt())) {
        setStatus(highlighted->statusTip(), false);
        statusShowsBookmark_ = true;
    } else if (statusShowsBookmark_) {
        setStatus(QString(), false);
        statusShowsBookmark_ = false;
    }
}

void MainFrame::addBookmark() {
    const std::optional<Bookmark> added =
        askBookmark({QString(), addressBar_->typedAddress().trimmed()}, this);
    if (!added)
        return;
    BookmarkList bookmarks = readBookmarks(session_.config());
    // Once the list holds kMaxBookmarks, the new bookmark is dropped without a message, even
    // though the dialog was accepted.
    if (int(bookmarks.size()) >= kMaxBookmarks)
        return;
    bookmarks.push_back(*added);
    writeBookmarks(session_.config(), bookmarks);
    // The menu is refilled from the same list that was just written, so the menu and the stored
    // list agree.
    fillBookmarksMenu(*bookmarksMenu_, bookmarks);
}

void MainFrame::editBookmarks() {
    EditBookmarksDialog dialog(readBookmarks(session_.config()), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    writeBookmarks(session_.config(), dialog.bookmarks());
    fillBookmarksMenu(*bookmarksMenu_, dialog.bookmarks());
}

void MainFrame::openBookmark(int index) {
    const BookmarkList bookmarks = readBookmarks(session_.config());
    // The list is read again, so an index past the stored list is ignored instead of read out of
    // bounds.
    if (index < 0 || index >= int(bookmarks.size()))
        return;
    session_.startFreshRequest(bookmarkUrl(bookmarks[index].address, session_.programDir()));
}
