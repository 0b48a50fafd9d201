#pragma once

#include "config/action_command.h"
#include "phone/soft_key.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>

class QPainter;

// A window the phone stacks over its screen (a menu, a select's list, the input window). The phone
// window opens and closes it, hands it keys, characters, ticks and commands while it is on
// top, and runs its open, close and click actions. Painting is the child's own; a widget only
// hosts it while it is shown.
class PhoneChild {
public:
    PhoneChild() = default;
    virtual ~PhoneChild();
    PhoneChild(const PhoneChild&) = delete;
    PhoneChild& operator=(const PhoneChild&) = delete;

    // Draws the child with its top-left corner at the painter's origin.
    virtual void paint(QPainter&) const {}
    virtual QString openAction() const { return openAction_; }
    virtual QString closeAction() const { return closeAction_; }
    virtual QString clickAction() const { return clickAction_; }
    virtual void onChar(int, bool) {}
    virtual void onKey(int) {}
    // The key held down (a phone key, a PC key or a mouse button on the picture) was let go.
    virtual void onKeyReleased() {}
    // The skin's commands that reach the child while it is on top; unknown ones are ignored.
    virtual void execute(const ActionCommand&) {}
    virtual void onTick() {}
    // The page view (an XHTML page) lies at the bottom of the stack: CANCEL and closing the
    // top leave it, OK is its key only, and only closing the page removes it.
    virtual bool isPageView() const { return false; }
    // The phone took the child off the stack (CANCEL, close, closeall), before its close
    // action runs: lists and editors settle what was chosen or typed.
    virtual void onClosed() {}

    // Top-left corner relative to the phone picture.
    QPoint position() const { return position_; }
    QSize size() const { return size_; }

    // The soft keys as they were when the child opened, in SoftKeySlot order.
    using SoftKeyStates = std::array<SoftKeyState, 3>;
    void saveSoftKeys(const SoftKeyStates& states) { savedSoftKeys_ = states; }
    const SoftKeyStates& savedSoftKeys() const { return savedSoftKeys_; }

    // The widget hosting the child while it is shown (none while hidden).
    void setSurface(QWidget* surface) { surface_ = surface; }
    QWidget* surface() const { return surface_; }

protected:
    // Asks the hosting widget, if any, for a repaint.
    void invalidate() const;

    QPoint position_;
    QSize size_;
    QString openAction_;
    QString closeAction_;
    QString clickAction_;

private:
    SoftKeyStates savedSoftKeys_;
    QPointer<QWidget> surface_;
};
