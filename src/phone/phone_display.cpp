#include "phone/phone_display.h"

#include "app/session.h"
#include "browser/zm_card_window.h"
#include "phone/zm_phone.h"

// Keeps the WML context view's lines in step with the browser's variables.
class ContextLinesMirror : public WmlContextMirror {
public:
    explicit ContextLinesMirror(TextViewModel& lines) : lines_(lines) {}
    void clearLines() override { lines_.clearLines(); }
    void appendLine(const QString& line) override { lines_.appendLine(line, 0); }
    void removeLine(int index) override { lines_.deleteLine(index); }
    void insertLine(int index, const QString& line) override { lines_.insertLine(line, index, 0); }
    void refreshLines() override { lines_.refresh(); }

private:
    TextViewModel& lines_;
};

PhoneDisplay::PhoneDisplay(Session& session)
    : session_(session),
      browser_(session.config(), session.phone(), session),
      contextMirror_(std::make_unique<ContextLinesMirror>(session.contextLines())) {
    browser_.context().setMirror(contextMirror_.get());
}

PhoneDisplay::~PhoneDisplay() {
    browser_.context().setMirror(nullptr);
    browser_.setCardWindow(nullptr);
}

void PhoneDisplay::attach(ZmPhone& phone) {
    auto* window = new ZmCardWindow(session_.phone());
    phone.setScreenWidget(window);
    browser_.setCardWindow(window);
    phone.setTickHandler([this] { tick(); });
    if (browser_.hasCard())
        browser_.redisplayCard();
}

void PhoneDisplay::closeDeck() {
    browser_.closeDeck();
}

void PhoneDisplay::showWml(xmlDocPtr tree, const QString& cardId) {
    browser_.showCard(tree, cardId);
}

bool PhoneDisplay::showXhtml(xmlDocPtr, const QString&) {
    // The phone's XHTML view is not part of this program yet.
    return false;
}

void PhoneDisplay::resourceLoaded() {
    browser_.resourceLoaded();
}

void PhoneDisplay::tick() {
    browser_.onTick();
}
