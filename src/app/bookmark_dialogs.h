#pragma once

#include "app/bookmarks.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

// "Edit bookmark": a title and an address. OK with either empty warns and keeps the dialog
// open, so nothing incomplete is ever stored.
class EditBookmarkDialog : public QDialog {
    Q_OBJECT

public:
    EditBookmarkDialog(const Bookmark& proposed, QWidget* parent);
    Bookmark bookmark() const;
    QLineEdit& titleEdit() const { return *title_; }
    QLineEdit& addressEdit() const { return *address_; }

    void accept() override;

private:
    QLineEdit* title_;
    QLineEdit* address_;
};

// Runs the "Edit bookmark" dialog; nothing when the reader cancels.
std::optional<Bookmark> askBookmark(const Bookmark& proposed, QWidget* owner);

// "Edit bookmarks": the whole list, changed as a copy that only OK hands back.
class EditBookmarksDialog : public QDialog {
    Q_OBJECT

public:
    EditBookmarksDialog(BookmarkList bookmarks, QWidget* parent);
    const BookmarkList& bookmarks() const { return bookmarks_; }
    QListWidget& list() const { return *list_; }

    void addBookmark();
    void editSelected();
    void deleteSelected();

private:
    void showList(int selected);
    void updateButtons();

    BookmarkList bookmarks_;
    QListWidget* list_;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* delete_;
};
