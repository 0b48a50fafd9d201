/*
 * Checks that window and command numbers map to help pages, that every topic and every relative
 * link in the help folder leads to an existing page and id, and that the main frame and its
 * dialogs open the right page. The helpers read pages straight from the data folder and compare a
 * browser's source URL with a "page#anchor" string, the form helpPageOf returns. The frame tests
 * first need MainFrameTest's makeFrame and showFrame. Each modal dialog case is handled by a
 * ModalDialogAnswer, which has to exist before the command that opens the dialog runs.
 */
#include "app/authentication_dialog.h"
#include "app/command_ids.h"
#include "app/help_topics.h"
#include "app/help_window.h"
#include "app/tip_dialog.h"
#include "main_frame_fixture.h"
#include "modal_dialog_answer.h"
#include "phone/zm_phone.h"
#include "views/find_dialog.h"
#include "views/view_commands.h"
#include "views/zm_viewer.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBrowser>

#include <functional>
#include <memory>

namespace {

// The folder is fixed at build time by string-literal concatenation with the ZEMBRA_DATA_DIR
// macro.
const QString kHelpFolder = QStringLiteral(ZEMBRA_DATA_DIR "/help");

// Returns an empty string when the file cannot be opened, and callers take that to mean the page
// is missing. An existing but empty page therefore counts as missing too.
QString readHelpFile(const QString& name) {
    QFile file(QDir(kHelpFolder).filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every "page#anchor" must name a page that exists and an id on it.
void expectTargetExists(const QString& target, const QString& from) {
    // The page is everything before the first '#' and the anchor is everything after it; for
    // example "views.html#source" gives "views.html" and "source". With no '#' the anchor is empty
    // and only the page is checked.
    const QString page = target.section('#', 0, 0);
    const QString anchor = target.section('#', 1);
    const QString text = readHelpFile(page);
    EXPECT_FALSE(text.isEmpty()) << page.toStdString() << " named by " << from.toStdString();
    if (!anchor.isEmpty()) {
        // This is a plain substring search, so the id must be written exactly as id="anchor" with
        // double quotes.
        EXPECT_TRUE(text.contains(QStringLiteral("id=\"%1\"").arg(anchor)))
            << target.toStdString() << " named by " << from.toStdString();
    }
}

// 0 and 99999 are numbers with no topic of their own, and they must fall back to the start page.
TEST(HelpTopicsTest, WindowsAndCommandsOpenTheirPages) {
    const struct {
        int windowOrCommand;
        QString page;
    } cases[] = {
        {ZmPhone::kWindowId, "phone.html"},
        {view_window::kSource, "views.html#source"},
        {view_window::kTraffic, "views.html#traffic"},
        {view_window::kMessages, "views.html#messages"},
        {view_window::kWmlContext, "views.html#context"},
        {command::AddBookmark, "browsing.html#bookmarks"},
        {command::Back, "browsing.html#history"},
        {command::Copy, "views.html#edit"},
        {0, "index.html"},
        {99999, "index.html"},
    };
    // Number to topic, then topic to page; the number is printed when a case fails.
    for (const auto& [number, page] : cases)
        EXPECT_EQ(helpPageOf(helpTopicOf(number)), page) << number;
}

TEST(HelpTopicsTest, EveryTopicAndLinkLeadsToAnExistingPlace) {
    // Only topic numbers below 200 are checked, so any topic at or beyond that bound is not
    // covered.
    for (int topic = 0; topic < 200; ++topic)
        expectTargetExists(helpPageOf(topic), QStringLiteral("topic %1").arg(topic));
    // The capture excludes ':' so links with a scheme, such as http: or mailto:, are skipped, and
    // only local "page#anchor" targets are checked.
    const QRegularExpression link(QStringLiteral("href=\"([^\":]+)\""));
    // entryList returns bare file names, which readHelpFile joins to kHelpFolder again.
    for (const QString& page : QDir(kHelpFolder).entryList({"*.html"})) {
        auto links = link.globalMatch(readHelpFile(page));
        while (links.hasNext())
            expectTargetExists(links.next().captured(1), page);
    }
}

TEST_F(MainFrameTest, HelpOpensTheActiveWindowsTopicOrTheStartPage) {
    makeFrame();
    showFrame();
    // With no view active yet, the contents command is expected to show the start page.
    frame->runCommand(command::HelpContents);
    ASSERT_NE(frame->helpWindow(), nullptr);
    QTextBrowser& browser = frame->helpWindow()->browser();
    EXPECT_TRUE(frame->helpWindow()->isVisible());
    EXPECT_EQ(browser.source().fileName(), "index.html");
    EXPECT_TRUE(browser.toPlainText().contains("Getting started"));

    ZmViewer* source = frame->view(view_window::kSource);
    ASSERT_NE(source, nullptr);
    // A viewer's parent widget is its MDI subwindow. Activating the subwindow and focusing the
    // viewer makes F1 reach the viewer, so its own topic applies.
    frame->clientArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(source->parentWidget()));
    frame->activateWindow();
    source->setFocus();
    QTest::keyClick(source, Qt::Key_F1);
    EXPECT_EQ(browser.source().fileName(), "views.html");
    EXPECT_EQ(browser.source().fragment(), "source");

    // The Help item of a view's context menu asks for the same topic.
    ZmViewer* traffic = frame->view(view_window::kTraffic);
    ASSERT_NE(traffic, nullptr);
    // The caller owns the menu, and the unique_ptr destroys it at the end of the test.
    const std::unique_ptr<QMenu> menu = traffic->createContextMenu();
    for (QAction* item : menu->actions()) {
        // Items are matched by the view command stored in their data, not by their text.
        if (item->data().toInt() == view_command::kHelp)
            item->trigger();
    }
    EXPECT_EQ(browser.source().fragment(), "traffic");

    // The same help window and browser are reused, so only the shown page changes.
    frame->runCommand(command::OnlineSupport);
    EXPECT_EQ(browser.source().fileName(), "troubleshooting.html");
}

// The page and anchor a help window shows.
QString shownPage(const HelpWindow& help) {
    // The file name is joined to the fragment with '#', giving the form the cases use. With no
    // fragment, only the file name is returned; for example, "browsing.html#request" or
    // "options.html".
    const QUrl source = help.browser().source();
    return source.fragment().isEmpty() ? source.fileName()
                                       : source.fileName() + '#' + source.fragment();
}

// F1 pressed where the reader's keys go in the dialog opens a help window of the dialog's own,
// at the dialog's topic.
void expectF1OpensHelp(QDialog& dialog, const QString& page) {
    // The dialog may have no focused child, and then the key goes to the dialog itself.
    QWidget* focus = dialog.focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &dialog, Qt::Key_F1);
    // findChild searches only the dialog's descendants, so this fails if the help window belongs
    // to the main frame instead.
    auto* help = dialog.findChild<HelpWindow*>();
    // An ASSERT in a void helper returns only from the helper, not from the calling test.
    ASSERT_NE(help, nullptr) << qPrintable(dialog.windowTitle());
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(shownPage(*help), page) << qPrintable(dialog.windowTitle());
}

TEST_F(MainFrameTest, F1InADialogOpensItsTopicInAWindowOfTheDialog) {
    makeFrame();
    showFrame();
    const struct {
        const char* title;
        std::function<void()> open;
        QString page;
    } cases[] = {
        {"Options", [this] { frame->runCommand(command::Options); }, "options.html"},
        {"HTTP request properties", [this] { frame->runCommand(command::RequestProperties); },
         "browsing.html#request"},
        {"Edit bookmark", [this] { frame->runCommand(command::AddBookmark); },
         "browsing.html#bookmarks"},
        {"Edit bookmarks", [this] { frame->runCommand(command::EditBookmarks); },
         "browsing.html#bookmarks"},
        {"Open", [this] { frame->runCommand(command::Open); }, "browsing.html#files"},
        {"Authentication required",
         [this] {
             // Opens the authentication dialog directly, with a host, a realm and two flags.
             askCredentials(frame.get(), {"example.org:80", "Staff", false, true});
         },
         "browsing.html#authentication"},
    };
    for (const auto& c : cases) {
        // This is set up before c.open() because the dialog is modal and c.open() returns only
        // after the callback has rejected it. It is declared inside the loop, so each answer
        // covers one case.
        ModalDialogAnswer<QDialog> user([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), c.title);
            expectF1OpensHelp(dialog, c.page);
            dialog.reject();
        });
        c.open();
    }
    // The main help window was never needed.
    EXPECT_EQ(frame->helpWindow(), nullptr);

    // The find dialog stays open beside its view, which has something to search.
    typeAddressAndPressEnter("file://" + writeDeck());
    ZmViewer* source = frame->view(view_window::kSource);
    ASSERT_NE(source, nullptr);
    // The find dialog is modeless, so it is checked without a ModalDialogAnswer once the command
    // has opened it.
    ASSERT_TRUE(source->runCommand(view_command::kFind));
    ASSERT_NE(source->findDialog(), nullptr);
    expectF1OpensHelp(*source->findDialog(), "views.html#edit");
}

TEST_F(MainFrameTest, TipsShowAnotherTipOnNextAndKeepTheStartUpChoice) {
    // Starting from 0 means the value 1 afterwards can only have come from the dialog's checkbox.
    config.setInt("show_tips", 0);
    makeFrame();
    ModalDialogAnswer<TipDialog> answer([](TipDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Tip of the day");
        EXPECT_FALSE(dialog.showAtStartup().isChecked());
        const QString first = dialog.tipText();
        EXPECT_TRUE(tips().contains(first));
        // The dialog picks at random; a different pick must show a different tip.
        for (int i = 0; i < 50 && dialog.tipText() == first; ++i)
            dialog.showNextTip();
        EXPECT_NE(dialog.tipText(), first);
        dialog.showAtStartup().setChecked(true);
        dialog.reject();
    });
    frame->runCommand(command::Tips);
    // The start-up choice is saved even though the dialog was dismissed with reject.
    EXPECT_EQ(config.getInt("show_tips"), 1);
}

}  // namespace
