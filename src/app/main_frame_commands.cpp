// The frame's command routing: to the session, to the active view, to the address box, and
// the commands' enabled and checked states.
#include "app/address_bar.h"
#include "app/bookmarks.h"
#include "app/command_ids.h"
#include "app/file_dialogs.h"
#include "app/help_topics.h"
#include "app/main_frame.h"
#include "app/resource_windows.h"
#include "app/session.h"
#include "config/config_store.h"
#include "core/notice.h"
#include "net/encoding_choices.h"
#include "phone/zm_phone.h"
#include "views/zm_image_viewer.h"
#include "views/zm_viewer.h"

#include <QAction>
#include <QTimer>

namespace {

using namespace command;

// Commands whose state the session keeps: they need a document or a history.
constexpr int kSessionCommands[] = {Save,    Stop,          Reload,        Back,
                                    Forward, OpenInBrowser, RestoreRequest};
// Commands the active view carries out.
constexpr int kViewerCommands[] = {SelectAll, Copy, Search, UnwrapMode, DecodeEntities};

}  // namespace

// The command id is captured in each connection. actions_.commands() also lists the
// kEncodingSubmenu marker, which has no action, so the null check skips it.
void MainFrame::connectActions() {
    for (int command : actions_.commands()) {
        if (QAction* action = actions_.action(command)) {
            connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        }
    }
}

// Ranges are tried in order: encoding, device, bookmark, view slot, zoom. Each of these returns
// early, so only the commands that reach the switch end with scheduleCommandStates.
void MainFrame::runCommand(int command) {
    if (const int encoding = encodingIndexOfCommand(command); encoding >= 0) {
        session_.chooseEncoding(encoding);
        return;
    }
    // Device commands cover FirstDevice up to FirstDevice plus the catalogue size minus one. For
    // example, with 5 entries, FirstDevice+4 maps to index 4. switchDevice rejects indexes the
    // catalogue does not contain, and the current device.
    if (command >= FirstDevice && command < FirstDevice + session_.catalogue().size()) {
        switchDevice(command - FirstDevice);
        return;
    }
    if (isBookmarkCommand(command)) {
        openBookmark(command - FirstBookmark);
        return;
    }
    if (ViewSlot* slot = slotOfCommand(command)) {
        toggleView(*slot);
        return;
    }
    if (runZoomCommand(command)) {
        return;
    }
    // Read once before the switch. Only PreviousDevice and NextDevice use it.
    const int currentDevice = session_.config().getInt("device.cur");
    switch (command) {
        case Open:
            openDocument();
            break;
        case Save:
            saveDocument();
            break;
        case Exit:
            close();
            break;
        case Back:
            session_.back();
            break;
        case Forward:
            session_.forward();
            break;
        case Reload:
            session_.reload();
            break;
        case Stop:
            session_.stop();
            break;
        // Copy goes to the address box while it has focus, else to an active image resource
        // window, else to the active text view.
        case Copy:
            if (addressBar_->hasKeyboardFocus()) {
                addressBar_->copySelection();
            } else if (ZmImageViewer* image = resources_->activeImageViewer()) {
                image->runCommand(command);
            } else {
                runViewerCommand(command);
            }
            break;
        case Search:
            // Search while typing in the address box goes to the typed address instead of
            // searching a view.
            if (addressBar_->hasKeyboardFocus()) {
                goToTypedAddress();
            } else {
                runViewerCommand(command);
            }
            break;
        case SelectAll:
        case UnwrapMode:
            runViewerCommand(command);
            break;
        case ViewPhone:
            showPhoneWindow();
            break;
        case CopyText:
        case CopyPage:
            // phone_ is null until a phone window has been built.
            if (phone_ && phone_->isCommandEnabled(command)) {
                phone_->runCommand(command);
            }
            break;
        case DecodeEntities:
            session_.toggleDecodeEntities();
            break;
        case FollowFileChanges:
            session_.setFollowFiles(!session_.followsFiles());
            break;
        case WorkOffline:
            // Toggles between 0 and 1. Any nonzero stored value counts as on.
            session_.config().setInt("http.offline",
                                     session_.config().getInt("http.offline") != 0 ? 0 : 1);
            // The pending flag absorbs the second call at the end of runCommand, so only one
            // refresh happens.
            scheduleCommandStates();
            break;
        case OpenInBrowser:
            openInBrowser();
            break;
        case IndentDocument:
            indentDocument();
            break;
        case ViewResources:
            resources_->openView();
            break;
        case RestoreRequest:
            session_.restoreRequest();
            break;
        case ClearLog:
            session_.traffic().clearLog();
            break;
        case Options:
            showOptions();
            break;
        case ClearWmlContext:
            session_.clearWmlContext();
            break;
        case ViewProfile:
            session_.viewProfile(this);
            break;
        case RequestProperties:
            editRequestProperties();
            break;
        case PreviousDevice:
            if (const std::optional<int> target =
                    previousDevice(session_.catalogue(), currentDevice)) {
                switchDevice(*target);
            }
            break;
        case NextDevice:
            if (const std::optional<int> target = nextDevice(session_.catalogue(), currentDevice)) {
                switchDevice(*target);
            }
            break;
        case AddBookmark:
            addBookmark();
            break;
        case EditBookmarks:
            editBookmarks();
            break;
        case Arrange:
            childLayout_->arrange();
            break;
        case About:
            showAbout();
            break;
        case HelpContents:
            showHelp(kHelpStartTopic);
            break;
        case Tips:
            showTips();
            break;
        case OnlineSupport:
            showHelpPage(QStringLiteral("troubleshooting.html#support"));
            break;
        default:
            break;
    }
    // Runs even for commands that hit default.
    scheduleCommandStates();
}

// Returns false when no text view is active, when the view has the command disabled, or when the
// view's runCommand reports failure.
bool MainFrame::runViewerCommand(int command) {
    ZmViewer* viewer = activeViewer();
    return viewer != nullptr && viewer->isCommandEnabled(command) && viewer->runCommand(command);
}

void MainFrame::openDocument() {
    session_.stop();
    if (const std::optional<OpenChoice> choice = openDialog(
            this, session_.config(), session_.encodings(), session_.mainDocument().address)) {
        // An absent content type is passed as an empty QByteArray.
        session_.openFile(choice->path, choice->contentType.value_or(QByteArray()),
                          choice->charset);
    }
}

// Save, Open in browser and Indent work on the resource whose window is active, else on the
// page.
void MainFrame::openInBrowser() {
    // activeDocument is null unless the active child is a resource window.
    if (const LoadedDocument* resource = resources_->activeDocument()) {
        session_.openInShell(*resource, this);
    } else {
        session_.openInShell(this);
    }
}

void MainFrame::indentDocument() {
    // A false return means no resource was indented, so the page is indented instead.
    if (!resources_->indentActiveResource()) {
        session_.indentDocument();
    }
}

void MainFrame::saveDocument() {
    const LoadedDocument* resource = resources_->activeDocument();
    const LoadedDocument& document = resource != nullptr ? *resource : session_.mainDocument();
    saveDialog(this, document, session_.config(), session_.encodings());
}

void MainFrame::goToTypedAddress() {
    const QString typed = addressBar_->typedAddress();
    // Whitespace-only input is ignored, but the text is passed on untrimmed.
    if (!typed.trimmed().isEmpty()) {
        session_.openAddress(typed);
    }
}

void MainFrame::switchDevice(int index) {
    // Choosing the device already in device.cur does nothing, so the phone window is not rebuilt
    // for it.
    if (!session_.catalogue().contains(index) || index == session_.config().getInt("device.cur")) {
        return;
    }
    if (phone_) {
        // The placement is stored before the switch, because the switch rebuilds the phone window.
        phone_->storePlacement();
    }
    // The phone window is rebuilt on the session's deviceChanged.
    session_.switchDevice(index);
    // device.cur is read again instead of using index, so the check mark follows what the session
    // actually set.
    checkDeviceInMenu(*deviceMenu_, session_.config().getInt("device.cur"));
}

void MainFrame::showAbout() {
    showNotice(tr("About Zembra"), NoticeIcon::Information,
               tr("Zembra %1\nShows mobile web pages as a chosen handset does.")
                   .arg(QStringLiteral(ZEMBRA_VERSION)),
               this);
}

// Coalesces refreshes. Any number of calls before control returns to the event loop produce one
// refreshCommandStates, run by the zero-delay timer.
void MainFrame::scheduleCommandStates() {
    if (commandStatesPending_) {
        return;
    }
    commandStatesPending_ = true;
    QTimer::singleShot(0, this, &MainFrame::refreshCommandStates);
}

void MainFrame::refreshCommandStates() {
    // The flag is cleared first, so a call made during the refresh schedules another one.
    commandStatesPending_ = false;
    for (int command : kSessionCommands) {
        actions_.action(command)->setEnabled(session_.isCommandEnabled(command));
    }
    // An active resource window overrides the session's state for Save and Open in browser. They
    // are enabled only when the resource has data.
    if (const LoadedDocument* resource = resources_->activeDocument()) {
        for (int command : {Save, OpenInBrowser}) {
            actions_.action(command)->setEnabled(!resource->data.isEmpty());
        }
    }
    // Indent is enabled for an active style-sheet resource, or for the page when no resource
    // window is active. Any other resource window disables it.
    actions_.action(IndentDocument)
        ->setEnabled(
            resources_->activeIsStyleSheet() ||
            (resources_->activeDocument() == nullptr && session_.isCommandEnabled(IndentDocument)));
    const ZmViewer* viewer = activeViewer();
    const bool inAddressBox = addressBar_->hasKeyboardFocus();
    for (int command : kViewerCommands) {
        // Copy and Search are enabled whenever the address box has focus, because runCommand
        // handles them there.
        const bool byAddressBox = inAddressBox && (command == Copy || command == Search);
        actions_.action(command)->setEnabled(
            byAddressBox || (viewer != nullptr && viewer->isCommandEnabled(command)));
    }
    // Both boxes are unchecked when no text view is active.
    for (int command : {UnwrapMode, DecodeEntities}) {
        actions_.action(command)->setChecked(viewer != nullptr &&
                                             viewer->isCommandChecked(command));
    }
    actions_.action(FollowFileChanges)->setChecked(session_.followsFiles());
    // This comes after the viewer loop, so an active image resource has the last word on Copy.
    if (const ZmImageViewer* image = resources_->activeImageViewer()) {
        actions_.action(Copy)->setEnabled(image->isCommandEnabled(Copy));
    }
    for (int command : {CopyText, CopyPage}) {
        actions_.action(command)->setEnabled(phone_ && phone_->isCommandEnabled(command));
    }
    // Clear log is enabled only while the traffic log has lines.
    actions_.action(ClearLog)->setEnabled(session_.traffic().lineCount() > 0);
    actions_.action(WorkOffline)->setChecked(session_.config().getInt("http.offline") != 0);
}
