#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

class InputField;

// What the phone window hands keys and ticks to when no phone child window is open, and asks
// for what the screen shows: the browser of the document shown.
class PhoneBrowser {
public:
    virtual ~PhoneBrowser() = default;
    // Named keys: codes 1 to 7 and 11 to 32.
    virtual void onKey(int code) = 0;
    // Characters; fromKeyboard is false for a phone keypad character that multi-tap may
    // still replace.
    virtual void onChar(int code, bool fromKeyboard) = 0;
    virtual void onTick() = 0;
    // The user pressed a key (before it is routed, so also soft keys and keys for a child
    // window): what the page does on its own may start again.
    virtual void onUserKey() {}
    // A click on the screen at point (screen coordinates); false when nothing was there.
    virtual bool onScreenClick(QPoint) { return false; }
    // A select's list menu closed; confirmed when its choice stays.
    virtual void selectListClosed(int, bool) {}
    // The input window closed on a field of the page.
    virtual void inputWindowClosed(const InputField&) {}
    // Whether the screen shows something to copy.
    virtual bool hasContent() const = 0;
    // The shown page as plain text.
    virtual QString contentText() const = 0;
    // The whole shown page as one picture.
    virtual QImage contentPicture() const = 0;
};
