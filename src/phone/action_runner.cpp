#include "phone/action_runner.h"

#include "app/notice.h"
#include "browser/wml_browser.h"
#include "phone/key_codes.h"
#include "phone/zm_phone.h"
#include "views/log_sink.h"

namespace {

// Deeper than any skin needs; beyond it a text is refused instead of overflowing the stack.
constexpr int kMaxDepth = 16;

SoftKeySlot slotOf(int id, int leftId) {
    switch (id - leftId) {
        case 0:
            return SoftKeySlot::Left;
        case 1:
            return SoftKeySlot::Middle;
        default:
            return SoftKeySlot::Right;
    }
}

bool isPhoneCommand(int id) {
    return (id >= action::kSetLeftWidget && id <= action::kSelectMenu) ||
           (id >= action::kClose && id <= action::kKey);
}

}  // namespace

ActionRunner::ActionRunner(ZmPhone& phone, WmlBrowser& browser)
    : phone_(phone), browser_(browser) {}

void ActionRunner::runActions(const QString& text) {
    if (depth_ >= kMaxDepth) {
        logSink().logTraffic(
            2, QStringLiteral("Actions calling each other too deeply; not run: ") + text);
        return;
    }
    QStringList warnings;
    const std::vector<ActionCommand> commands = parseActions(text, &warnings);
    for (const QString& warning : warnings) {
        showNotice(QStringLiteral("Attention"), NoticeIcon::Warning, warning, phone_.window());
    }
    ++depth_;
    for (const ActionCommand& command : commands) {
        route(command);
    }
    --depth_;
}

void ActionRunner::route(const ActionCommand& command) {
    if (isPhoneCommand(command.id)) {
        runPhoneCommand(command);
    } else {
        browser_.runCommand(command);
    }
}

void ActionRunner::runPhoneCommand(const ActionCommand& command) {
    switch (command.id) {
        case action::kSetLeftWidget:
        case action::kSetMiddleWidget:
        case action::kSetRightWidget:
            phone_.setSoftKey(slotOf(command.id, action::kSetLeftWidget), command.argument(0));
            break;
        case action::kCreateLeftWidget:
        case action::kCreateMiddleWidget:
        case action::kCreateRightWidget:
            phone_.createSoftKey(slotOf(command.id, action::kCreateLeftWidget), command.argument(0),
                                 command.argument(1));
            break;
        case action::kOpenMenu:
        case action::kDeleteMenu:
        case action::kAddMenu:
        case action::kSelectMenu:
            logSink().logTraffic(2, QStringLiteral("The command '%1' is not available on this "
                                                   "phone yet: it needs the phone's menus")
                                        .arg(actionName(command.id)));
            break;
        case action::kClose:
        case action::kCloseAll:
            // No phone child window is ever open yet, so there is nothing to close.
            break;
        case action::kKey:
            phone_.pressKey(keyCodeFromName(command.argument(0)), true);
            break;
        default:
            break;
    }
}
