#include "browser/multi_tap_typing.h"

#include "browser/input_field.h"

void MultiTapTyping::typeChar(InputField& field, int code, bool fromKeyboard, int keyDelay,
                              const SameKey& sameKey) {
    // Multi-tap replaces only what the same phone key typed; another key starts a new
    // character at once, as on a handset.
    const int pending = field.pendingCharacter();
    const bool sameKeyAgain = sameKey ? sameKey(pending, code) : pending == code;
    if (field.hasPending() && (fromKeyboard || !sameKeyAgain))
        field.commitPending();
    field.fieldChar(code);
    if (fromKeyboard || keyDelay <= 0) {
        field.commitPending();
        countdown_ = -1;
    } else {
        countdown_ = keyDelay;
    }
}

void MultiTapTyping::pressKey(InputField& field, int code) {
    field.fieldKey(code);
    field.commitPending();
    countdown_ = -1;
}

bool MultiTapTyping::tick(InputField* field) {
    if (countdown_ < 0 || --countdown_ > 0)
        return false;
    countdown_ = -1;
    if (field == nullptr)
        return false;
    field->commitPending();
    return true;
}
