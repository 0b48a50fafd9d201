#include "phone/action_runner.h"

#include "browser/wml_browser.h"
#include "config/config_store.h"
#include "core/key_codes.h"
#include "core/log_sink.h"
#include "core/notice.h"
#include "phone/menu_window.h"
#include "phone/zm_phone.h"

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
    } else if (PhoneChild* top = phone_.topChild()) {
        top->execute(command);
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
            phone_.openMenu(command.argument(0));
            break;
        case action::kDeleteMenu:
        case action::kAddMenu:
        case action::kSelectMenu:
            changeMenu(command);
            break;
        case action::kClose:
            phone_.closeTop();
            break;
        case action::kCloseAll:
            phone_.closeAll();
            break;
        case action::kKey:
            phone_.pressKey(keyCodeFromName(command.argument(0)), true);
            break;
        default:
            break;
    }
}

void ActionRunner::changeMenu(const ActionCommand& command) {
    MenuWindow* menu = phone_.findMenu(command.argument(0));
    if (!menu)
        return;
    int index = ConfigStore::parseInt(command.argument(1));
    switch (command.id) {
        case action::kDeleteMenu:
            menu->deleteItem(index);
            break;
        case action::kAddMenu:
            if (index < 0)
                index += menu->itemCount();
            menu->insertItem(index, {command.argument(2), command.argument(3), {}, {}});
            break;
        default:
            menu->selectItem(index);
            break;
    }
    phone_.placeChildren();
}
