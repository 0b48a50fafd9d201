#include "app/bookmarks.h"
#include "app/bookmark_dialogs.h"
#include "app/command_ids.h"
#include "main_frame_fixture.h"
#include "modal_dialog_answer.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace {

QStringList bookmarkItems(QMenu& menu) {
    QStringList items;
    for (QAction* action : menu.actions()) {
        if (action->data().toInt() >= command::FirstBookmark)
            items << action->text();
    }
    return items;
}

TEST(BookmarkStoreTest, ShortenedListStaysShortAfterARestart) {
    ConfigStore config;
    writeBookmarks(config, {{"a", "http://a/"}, {"b", "http://b/"}, {"c", "http://c/"}});
    writeBookmarks(config, {{"a", "http://a/"}, {"b", "http://b/"}});
    EXPECT_EQ(config.getString("bookmark.2.title"), "");
    EXPECT_EQ(config.getString("bookmark.2.url"), "");
    const BookmarkList expected = {{"a", "http://a/"}, {"b", "http://b/"}};
    EXPECT_EQ(readBookmarks(config), expected);
}

TEST(BookmarkStoreTest, StoredAddressesLeadWhereTheReaderExpects) {
    QTemporaryDir program;
    QDir(program.path()).mkpath("examples");
    QFile deck(program.filePath("examples/index.wml"));
    ASSERT_TRUE(deck.open(QIODevice::WriteOnly));
    const struct {
        QString stored;
        QString address;
    } cases[] = {
        {"examples/index.wml", "file://" + program.filePath("examples/index.wml")},
        {"http://wap.example.org/a.wml", "http://wap.example.org/a.wml"},
        {"  http://wap.example.org/  ", "http://wap.example.org/"},
        // Neither beside the program nor here: as typed, which means a web address.
        {"missing/deck.wml", "http://missing/deck.wml"},
    };
    for (const auto& [stored, address] : cases)
        EXPECT_EQ(bookmarkUrl(stored, program.path()).text, address) << stored.toStdString();
}

TEST_F(MainFrameTest, AddBookmarkProposesTheAddressAndRefusesAnEmptyTitle) {
    makeFrame();
    frame->addressBar().box()->setEditText("http://wap.example.org/news.wml");
    QMenu* menu = frame->menu("&Bookmarks");
    ASSERT_NE(menu, nullptr);
    const QStringList before = bookmarkItems(*menu);

    {
        ModalDialogAnswer<EditBookmarkDialog> answer([&](EditBookmarkDialog& dialog) {
            EXPECT_EQ(dialog.addressEdit().text(), "http://wap.example.org/news.wml");
            dialog.accept();
            EXPECT_TRUE(dialog.isVisible()) << "an empty title must not close the dialog";
            dialog.reject();
        });
        frame->runCommand(command::AddBookmark);
    }
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].caption, "Attention");
    EXPECT_EQ(notices.notices[0].text, "You must enter a non-empty name and URL!");
    EXPECT_EQ(bookmarkItems(*menu), before);

    {
        ModalDialogAnswer<EditBookmarkDialog> answer([](EditBookmarkDialog& dialog) {
            dialog.titleEdit().setText("News & weather");
            dialog.accept();
        });
        frame->runCommand(command::AddBookmark);
    }
    EXPECT_EQ(bookmarkItems(*menu), before + QStringList{"News && weather"});
    const BookmarkList stored = readBookmarks(config);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back(), (Bookmark{"News & weather", "http://wap.example.org/news.wml"}));
}

TEST_F(MainFrameTest, EditBookmarksChangesOnlyOnOk) {
    writeBookmarks(config, {{"a", "http://a/"}, {"b", "http://b/"}, {"c", "http://c/"}});
    makeFrame();
    QMenu& menu = *frame->menu("&Bookmarks");

    // Delete asks first; No keeps the bookmark, Yes removes it; Cancel throws both away.
    notices.answers = {{1}, {0}};
    {
        ModalDialogAnswer<EditBookmarksDialog> answer([](EditBookmarksDialog& dialog) {
            EXPECT_EQ(dialog.list().item(0)->text(), "a (http://a/)");
            dialog.list().setCurrentRow(2);
            dialog.deleteSelected();
            EXPECT_EQ(dialog.list().count(), 3);
            dialog.deleteSelected();
            EXPECT_EQ(dialog.list().count(), 2);
            dialog.reject();
        });
        frame->runCommand(command::EditBookmarks);
    }
    ASSERT_EQ(notices.questions.size(), 2u);
    EXPECT_EQ(notices.questions[0].notice.caption, "Delete bookmark");
    EXPECT_EQ(notices.questions[0].notice.text, "You are deleting bookmark 'c'. Are you sure?");
    EXPECT_EQ(bookmarkItems(menu), (QStringList{"a", "b", "c"}));

    notices.answers.push_back({0});
    {
        ModalDialogAnswer<EditBookmarksDialog> answer([](EditBookmarksDialog& dialog) {
            dialog.list().setCurrentRow(2);
            dialog.deleteSelected();
            dialog.list().setCurrentRow(0);
            ModalDialogAnswer<EditBookmarkDialog> edit([](EditBookmarkDialog& one) {
                one.titleEdit().setText("first");
                one.accept();
            });
            dialog.editSelected();
            dialog.accept();
        });
        frame->runCommand(command::EditBookmarks);
    }
    EXPECT_EQ(bookmarkItems(menu), (QStringList{"first", "b"}));
    EXPECT_EQ(config.getString("bookmark.2.title"), "");
}

TEST_F(MainFrameTest, BookmarkItemShowsItsAddressAndOpensIt) {
    const QString deck = writeDeck();
    writeBookmarks(config, {{"Deck", deck}});
    makeFrame();
    showFrame();
    QMenu& menu = *frame->menu("&Bookmarks");
    QAction* item = menu.actions().last();
    ASSERT_EQ(item->data().toInt(), command::FirstBookmark);

    emit menu.hovered(item);
    EXPECT_EQ(frame->statusText(), deck);
    emit menu.hovered(menu.actions().first());
    EXPECT_EQ(frame->statusText(), "");

    item->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.history().size() == 1; }));
    EXPECT_EQ(session.mainDocument().address.text, "file://" + deck);
}

}  // namespace
