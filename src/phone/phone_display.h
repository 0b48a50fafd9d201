#pragma once

#include "browser/wml_browser.h"
#include "core/page_display.h"
#include "phone/phone_browser.h"

#include <QPointer>
#include <QTimer>

#include <memory>

class ActionRunner;
class PhoneHost;
class XhtmlPageChild;
class XhtmlView;
class ZmPhone;
class ContextLinesMirror;

// The phone side of the program as the session sees it: WML decks go to the WML browser, which
// draws into the card window on the phone's screen and takes the phone's keys; XHTML pages go
// to the XHTML view, which the phone stacks over its screen on a device that shows them. Lives
// as long as the session; the phone window it draws into is replaced on every device switch.
// The skin's action texts run through it, and the browsers' links and tasks navigate through
// the host.
class PhoneDisplay : public PageDisplay, public PhoneBrowser {
public:
    explicit PhoneDisplay(PhoneHost& host);
    ~PhoneDisplay() override;

    // Gives the phone a new card window, lets the browser draw into it and take its keys, and
    // makes the XHTML view of the phone's device (when it shows XHTML).
    void attach(ZmPhone& phone);

    void closeDeck() override;
    void showWml(xmlDocPtr tree, const QString& cardId) override;
    bool showXhtml(xmlDocPtr tree, const QString& fragment) override;
    // Gathered: the card is laid out again once per phone tick, not once per arrival.
    void resourceLoaded() override;
    void clearWmlContext() override;
    QPoint viewPosition() const override;
    void restoreViewPosition(QPoint position) override;
    // Lays the card out now for the resources that arrived since the last time, if any; true
    // when some had arrived.
    bool applyArrivedResources();

    void onKey(int code) override;
    void onChar(int code, bool fromKeyboard) override;
    // The phone's 100 ms tick: animations, marquees and timers of the shown card.
    void onTick() override;
    void onUserKey() override;
    bool onScreenClick(QPoint point) override;
    void selectListClosed(int group, bool confirmed) override;
    void inputWindowClosed(const InputField& field) override;
    bool hasContent() const override;
    QString contentText() const override;
    // The title of the page or card shown; empty when it has none.
    QString pageTitle() const;
    QImage contentPicture() const override;

    WmlBrowser& browser() { return browser_; }
    // The device's XHTML view; null on a device that does not show XHTML.
    XhtmlView* xhtmlView() { return xhtml_.get(); }
    // Whether the screen shows an XHTML page rather than a WML card.
    bool showsXhtml() const { return xhtmlShown_; }
    // The layout of what the screen shows, as text.
    QString layoutDump() const;
    // What the screen shows to read, a line per row of the whole card or page as the layout
    // wrapped it (rows out of view included), without the blank rows before and after.
    QString screenText() const;

private:
    void layOutArrivals();
    // Replaces the XHTML view by one for the current device, or none.
    void makeXhtmlView();
    void closeXhtml();
    // The card's or page's menus, made afresh from the skin before it shows.
    void rebuildMenus();

    PhoneHost& host_;
    WmlBrowser browser_;
    std::unique_ptr<ContextLinesMirror> contextMirror_;
    QPointer<ZmPhone> phone_;
    std::unique_ptr<ActionRunner> actions_;
    QMetaObject::Connection cardWindowGone_;
    std::unique_ptr<XhtmlView> xhtml_;
    std::unique_ptr<XhtmlPageChild> xhtmlChild_;
    bool xhtmlShown_ = false;
    // Runs while arrivals wait for their layout. A page of thousands of pictures would
    // otherwise be laid out thousands of times, each time with all its pictures.
    QTimer arrivals_;
};
