#include "phone/phone_display.h"

#include "browser/select_group.h"
#include "browser/zm_card_window.h"
#include "config/config_store.h"
#include "config/phone_config.h"
#include "phone/action_runner.h"
#include "phone/card_page_picture.h"
#include "phone/phone_host.h"
#include "phone/xhtml_page_child.h"
#include "phone/zm_phone.h"
#include "views/text_view_model.h"
#include "xhtml_browser/xhtml_page_layout.h"
#include "xhtml_browser/xhtml_view.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// One tick of the phone's timer.
constexpr int kArrivalGatheringMs = 100;

}  // namespace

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

PhoneDisplay::PhoneDisplay(PhoneHost& host)
    : host_(host),
      browser_(host.config(), host.phone(), host.resourceProvider()),
      contextMirror_(std::make_unique<ContextLinesMirror>(host.contextLines())) {
    browser_.context().setMirror(contextMirror_.get());
    // The phone window changes with the device; the hooks reach whichever is attached.
    WmlPhoneHooks hooks;
    hooks.runAction = [this](const QString& actions) {
        if (phone_)
            phone_->runActions(actions);
    };
    hooks.clearCardWidgets = [this] {
        if (phone_)
            phone_->resetPhone();
    };
    hooks.rebuildMenus = [this] { rebuildMenus(); };
    hooks.closeChildren = [this] {
        if (phone_)
            phone_->closeAll();
    };
    hooks.sameKey = [this](int a, int b) { return phone_ ? phone_->sameKey(a, b) : a == b; };
    hooks.addSelectList = [this](const std::shared_ptr<SelectGroups>& groups, int group) {
        if (phone_)
            phone_->addSelectList(groups, group);
    };
    hooks.openList = [this](int group, QPoint at) {
        if (phone_)
            phone_->openList(group, at);
    };
    hooks.openInput = [this](const std::shared_ptr<InputField>& field) {
        if (phone_)
            phone_->openInput(field);
    };
    hooks.openRow = [this](const xmlNode* row, const QString& title) {
        if (phone_)
            phone_->openRow(
                [this, row](int width, int focused) {
                    return browser_.layoutRowForWindow(row, width, focused);
                },
                title);
    };
    browser_.setPhoneHooks(std::move(hooks));
    browser_.setNavigator(&host_);
    arrivals_.setSingleShot(true);
    arrivals_.setInterval(kArrivalGatheringMs);
    arrivals_.callOnTimeout([this] { layOutArrivals(); });
}

PhoneDisplay::~PhoneDisplay() {
    closeXhtml();
    if (phone_) {
        phone_->setBrowser(nullptr);
        phone_->setActionRunner(nullptr);
    }
    browser_.context().setMirror(nullptr);
    QObject::disconnect(cardWindowGone_);
    browser_.setCardView(nullptr);
    browser_.setNavigator(nullptr);
}

void PhoneDisplay::attach(ZmPhone& phone) {
    if (phone_ && phone_ != &phone) {
        phone_->setBrowser(nullptr);
        phone_->setActionRunner(nullptr);
    }
    // The page leaves the old phone before its view goes; the session shows it again.
    closeXhtml();
    phone_ = &phone;
    makeXhtmlView();
    auto* window = new ZmCardWindow(host_.phone());
    phone.setScreenWidget(window);
    browser_.setCardView(&window->view());
    // The window goes with the phone on a device switch; the card waits for the next one.
    QObject::disconnect(cardWindowGone_);
    cardWindowGone_ =
        QObject::connect(window, &QObject::destroyed, [this] { browser_.forgetCardView(); });
    phone.setBrowser(this);
    actions_ = std::make_unique<ActionRunner>(phone, browser_);
    phone.setActionRunner([this](const QString& text) { actions_->runActions(text); });
    if (browser_.hasCard())
        browser_.redisplayCard();
}

void PhoneDisplay::makeXhtmlView() {
    xhtmlChild_.reset();
    xhtml_.reset();
    if (host_.phone().store().getInt("xhtml.capable") == 0)
        return;
    xhtml_ = std::make_unique<XhtmlView>(host_.config(), host_.phone(), host_.resourceProvider());
    xhtmlChild_ = std::make_unique<XhtmlPageChild>(*xhtml_);
    XhtmlViewHooks hooks;
    hooks.runAction = [this](const QString& actions) {
        if (phone_)
            phone_->runActions(actions);
    };
    hooks.sameKey = [this](int a, int b) { return phone_ ? phone_->sameKey(a, b) : a == b; };
    hooks.repaint = [this] { xhtmlChild_->update(); };
    hooks.openList = [this](const std::shared_ptr<SelectGroups>& groups, int group, QPoint at) {
        if (!phone_)
            return;
        // Made when first opened: a select of many options costs nothing until it is used.
        for (int id = group; groups->contains(id) && (*groups)[id].root == group; ++id) {
            if (phone_->findList(id) == nullptr)
                phone_->addSelectList(groups, id);
        }
        const PositionRecord& screen = phone_->settings().screen;
        phone_->openList(group, at + xhtml_->frame().topLeft() - QPoint(screen.x, screen.y));
    };
    hooks.openInput = [this](const std::shared_ptr<InputField>& field) {
        if (phone_)
            phone_->openInput(field);
    };
    // The skin's menus serve a page as they serve a card: its Options soft key opens them.
    hooks.rebuildMenus = [this] { rebuildMenus(); };
    hooks.forgetLists = [this] {
        if (phone_ && xhtmlShown_)
            phone_->forgetSelectLists();
    };
    xhtml_->setHooks(std::move(hooks));
    xhtml_->setNavigator(&host_);
}

void PhoneDisplay::rebuildMenus() {
    if (phone_)
        phone_->buildMenus();
}

void PhoneDisplay::closeXhtml() {
    if (!xhtmlShown_)
        return;
    xhtmlShown_ = false;
    if (phone_)
        phone_->closePage();
    xhtml_->resetView();
}

void PhoneDisplay::clearWmlContext() {
    browser_.context().clearContext();
}

void PhoneDisplay::closeDeck() {
    arrivals_.stop();
    arrivals_.setInterval(kArrivalGatheringMs);
    closeXhtml();
    browser_.closeDeck();
}

void PhoneDisplay::showWml(xmlDocPtr tree, const QString& cardId) {
    browser_.showLoadedCard(tree, cardId);
}

bool PhoneDisplay::showXhtml(xmlDocPtr tree, const QString&) {
    if (!xhtml_ || !phone_)
        return false;
    phone_->showPage(*xhtmlChild_);
    xhtmlShown_ = true;
    // The address carries the fragment the page scrolls to.
    xhtml_->showDocument(tree, host_.documentAddress());
    return true;
}

QPoint PhoneDisplay::viewPosition() const {
    if (xhtmlShown_ && xhtml_)
        return xhtml_->scrollOffset();
    const CardView& view = browser_.cardView();
    return {view.hScrollPos(), view.vScrollPos()};
}

void PhoneDisplay::restoreViewPosition(QPoint position) {
    if (xhtmlShown_ && xhtml_) {
        xhtml_->scrollTo(position);
    } else {
        browser_.cardView().scrollTo(position.x(), position.y());
    }
}

void PhoneDisplay::resourceLoaded() {
    if (!arrivals_.isActive())
        arrivals_.start();
}

bool PhoneDisplay::applyArrivedResources() {
    if (!arrivals_.isActive())
        return false;
    arrivals_.stop();
    layOutArrivals();
    return true;
}

void PhoneDisplay::layOutArrivals() {
    QElapsedTimer clock;
    clock.start();
    if (xhtmlShown_)
        xhtml_->resourceArrived();
    else
        browser_.resourceLoaded();
    // The next layout waits longer when this one was slow (a page of thousands of pictures),
    // so that laying out takes at most a fifth of the time while pictures keep arriving.
    arrivals_.setInterval(int(std::max<qint64>(kArrivalGatheringMs, 4 * clock.elapsed())));
}

void PhoneDisplay::onKey(int code) {
    browser_.onKey(code);
}

void PhoneDisplay::onChar(int code, bool fromKeyboard) {
    browser_.onChar(code, fromKeyboard);
}

bool PhoneDisplay::onScreenClick(QPoint point) {
    return browser_.clickAt(point);
}

void PhoneDisplay::selectListClosed(int group, bool confirmed) {
    if (xhtmlShown_)
        xhtml_->selectListClosed(group);
    else
        browser_.selectListClosed(group, confirmed);
}

void PhoneDisplay::inputWindowClosed(const InputField& field) {
    if (xhtmlShown_)
        xhtml_->inputWindowClosed(field);
    else
        browser_.inputWindowClosed(field);
}

void PhoneDisplay::onTick() {
    browser_.onTick();
}

void PhoneDisplay::onUserKey() {
    browser_.userActed();
}

bool PhoneDisplay::hasContent() const {
    return xhtmlShown_ ? xhtml_->hasContent() : browser_.hasCard();
}

QString PhoneDisplay::pageTitle() const {
    if (xhtmlShown_)
        return xhtml_->pageTitle();
    const CardView& view = browser_.cardView();
    return browser_.hasCard() && view.titled() ? view.activeTitle().titleText() : QString();
}

QString PhoneDisplay::contentText() const {
    return xhtmlShown_ ? xhtml_->contentText() : browser_.cardAsText();
}

QImage PhoneDisplay::contentPicture() const {
    return xhtmlShown_ ? xhtml_->contentPicture() : cardPagePicture(browser_.cardView());
}

QString PhoneDisplay::screenText() const {
    const XhtmlPageLayout* layout = xhtmlShown_ ? xhtml_->layout() : nullptr;
    const QStringList rows =
        xhtmlShown_ ? (layout ? layout->screenRows() : QStringList()) : browser_.screenRows();
    qsizetype first = 0;
    qsizetype end = rows.size();
    while (first < end && rows[first].isEmpty())
        ++first;
    while (end > first && rows[end - 1].isEmpty())
        --end;
    return rows.mid(first, end - first).join(u'\n');
}

QString PhoneDisplay::layoutDump() const {
    return xhtmlShown_ ? xhtml_->layoutDump() : browser_.layoutDump();
}
