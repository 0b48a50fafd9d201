#pragma once

#include "app/page_display.h"
#include "browser/wml_browser.h"

#include <memory>

class Session;
class ZmPhone;
class ContextLinesMirror;

// The phone side of the program as the session sees it: WML decks go to the WML browser, which
// draws into the card window on the phone's screen. Lives as long as the session; the phone
// window it draws into is replaced on every device switch.
class PhoneDisplay : public PageDisplay {
public:
    explicit PhoneDisplay(Session& session);
    ~PhoneDisplay() override;

    // Gives the phone a new card window and lets the browser draw into it.
    void attach(ZmPhone& phone);

    void closeDeck() override;
    void showWml(xmlDocPtr tree, const QString& cardId) override;
    bool showXhtml(xmlDocPtr tree, const QString& fragment) override;
    void resourceLoaded() override;

    // The phone's 100 ms tick: animations, marquees and timers of the shown card.
    void tick();

    WmlBrowser& browser() { return browser_; }

private:
    Session& session_;
    WmlBrowser browser_;
    std::unique_ptr<ContextLinesMirror> contextMirror_;
};
