#include "app/bookmark_dialogs.h"

#include "core/notice.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

EditBookmarkDialog::EditBookmarkDialog(const Bookmark& proposed, QWidget* parent)
    : QDialog(parent),
      title_(new QLineEdit(proposed.title, this)),
      address_(new QLineEdit(proposed.address, this)) {
    setWindowTitle(tr("Edit bookmark"));
    auto* fields = new QFormLayout;
    fields->addRow(tr("&Title:"), title_);
    fields->addRow(tr("&URL:"), address_);
    title_->setMinimumWidth(320);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditBookmarkDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditBookmarkDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

Bookmark EditBookmarkDialog::bookmark() const {
    return {title_->text().trimmed(), address_->text().trimmed()};
}

void EditBookmarkDialog::accept() {
    if (!bookmark().isComplete()) {
        showNotice(tr("Attention"), NoticeIcon::Warning,
                   tr("You must enter a non-empty name and URL!"), parentWidget());
        (title_->text().trimmed().isEmpty() ? title_ : address_)->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<Bookmark> askBookmark(const Bookmark& proposed, QWidget* owner) {
    EditBookmarkDialog dialog(proposed, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.bookmark();
}

EditBookmarksDialog::EditBookmarksDialog(BookmarkList bookmarks, QWidget* parent)
    : QDialog(parent),
      bookmarks_(std::move(bookmarks)),
      list_(new QListWidget(this)),
      add_(new QPushButton(tr("&Add..."), this)),
      edit_(new QPushButton(tr("&Edit..."), this)),
      delete_(new QPushButton(tr("&Delete"), this)) {
    setWindowTitle(tr("Edit bookmarks"));
    connect(add_, &QPushButton::clicked, this, &EditBookmarksDialog::addBookmark);
    connect(edit_, &QPushButton::clicked, this, &EditBookmarksDialog::editSelected);
    connect(delete_, &QPushButton::clicked, this, &EditBookmarksDialog::deleteSelected);
    connect(list_, &QListWidget::itemDoubleClicked, this, &EditBookmarksDialog::editSelected);
    connect(list_, &QListWidget::currentRowChanged, this, &EditBookmarksDialog::updateButtons);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditBookmarksDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditBookmarksDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(add_);
    side->addWidget(delete_);
    side->addWidget(edit_);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(list_, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    list_->setMinimumWidth(360);
    showList(0);
}

void EditBookmarksDialog::showList(int selected) {
    list_->clear();
    for (const Bookmark& bookmark : bookmarks_)
        list_->addItem(QStringLiteral("%1 (%2)").arg(bookmark.title, bookmark.address));
    if (!bookmarks_.empty())
        list_->setCurrentRow(std::clamp(selected, 0, int(bookmarks_.size()) - 1));
    updateButtons();
}

void EditBookmarksDialog::updateButtons() {
    const bool selected = list_->currentRow() >= 0;
    edit_->setEnabled(selected);
    delete_->setEnabled(selected);
    add_->setEnabled(int(bookmarks_.size()) < kMaxBookmarks);
}

void EditBookmarksDialog::addBookmark() {
    if (int(bookmarks_.size()) >= kMaxBookmarks)
        return;
    if (const std::optional<Bookmark> added = askBookmark({}, this)) {
        bookmarks_.push_back(*added);
        showList(int(bookmarks_.size()) - 1);
    }
}

void EditBookmarksDialog::editSelected() {
    const int row = list_->currentRow();
    if (row < 0)
        return;
    if (const std::optional<Bookmark> edited = askBookmark(bookmarks_[row], this)) {
        bookmarks_[row] = *edited;
        showList(row);
    }
}

void EditBookmarksDialog::deleteSelected() {
    const int row = list_->currentRow();
    if (row < 0)
        return;
    Question question;
    question.notice = {
        tr("Delete bookmark"), NoticeIcon::Warning,
        tr("You are deleting bookmark '%1'. Are you sure?").arg(bookmarks_[row].title)};
    question.answers = {tr("Yes"), tr("No")};
    question.defaultAnswer = 1;
    if (askQuestion(question, this).index != 0)
        return;
    bookmarks_.erase(bookmarks_.begin() + row);
    showList(row);
}
