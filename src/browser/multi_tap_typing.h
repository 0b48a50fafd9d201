#pragma once

#include <functional>

class InputField;

// Typing into a field being edited, as a handset's keypad does it: presses of one phone key
// within the device's key delay replace the character just typed; another key, a named key or
// the end of the delay fixes it. Characters from the PC keyboard go in at once. The card, the
// XHTML page and the phone's input window all type this way.
class MultiTapTyping {
public:
    // Whether two characters come from the same phone key; null compares the characters.
    using SameKey = std::function<bool(int, int)>;

    // A character for field; keyDelay is the device's phone.key.delay in ticks.
    void typeChar(InputField& field, int code, bool fromKeyboard, int keyDelay,
                  const SameKey& sameKey);
    // A named key for field (cursor, accept, cancel, delete): the pending character is fixed.
    void pressKey(InputField& field, int code);
    // One tick of the phone's timer: true when the delay ran out and field's pending
    // character was fixed just now.
    bool tick(InputField* field);
    // Forgets the countdown (editing ended or moved to another field).
    void stop() { countdown_ = -1; }

private:
    int countdown_ = -1;
};
