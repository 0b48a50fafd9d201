#include "phone/zm_phone.h"

#include "browser/zm_card_window.h"
#include "config/config_store.h"
#include "config/phone_config.h"
#include "core/key_codes.h"
#include "core/notice.h"
#include "phone/input_window.h"
#include "phone/list_menu.h"
#include "phone/menu_window.h"
#include "phone/phone_browser.h"
#include "phone/phone_child_widget.h"
#include "phone/phone_host.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QWheelEvent>

namespace {

constexpr int kCommandOk = 1;
constexpr int kCommandCopyText = 40066;
constexpr int kCommandCopyPage = 40067;

// A typed space is a character like any other, for fields and access keys.
bool isNamedKeyForBrowser(int code) {
    return (code >= keycode::kUp && code <= keycode::kBack) ||
           (code >= keycode::kCase && code < 32);
}

// Characters the keyboard sends for keys that stand for phone keys.
int codeOfTypedCharacter(int character) {
    switch (character) {
        case 8:
            return keycode::kBack;
        case 13:
            return keycode::kOk;
        case 27:
            return keycode::kCancel;
        default:
            return character;
    }
}

}  // namespace

ZmPhone::ZmPhone(PhoneHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::ArrowCursor);
    applyPhoneConfig();
}

ZmPhone::~ZmPhone() {
    // Going away with the device: the children's widgets go, their actions do not run.
    while (!children_.empty())
        hideTop();
}

bool ZmPhone::applyPhoneConfig() {
    while (!children_.empty())
        hideTop();
    menus_.clear();
    lists_.clear();
    ++menuGeneration_;
    settings_ = readPhoneSettings(host_.phone());
    inputWindow_ = std::make_unique<InputWindow>(host_.phone(), *this);
    picture_ = loadPhonePicture(settings_.imagePath).value_or(QImage());
    setWindowTitle(settings_.name);
    setMinimumSize(picture_.size());
    keypad_ = PhoneKeypad(settings_.keys, settings_.keyDelay);
    for (SoftKeySlot slot : {SoftKeySlot::Left, SoftKeySlot::Right, SoftKeySlot::Middle}) {
        softKeys_[size_t(slot)] = std::make_unique<SoftKey>(host_.phone(), slot);
    }
    placeScreen();
    update();
    return !picture_.isNull();
}

QMdiSubWindow* ZmPhone::open(QMdiArea& area) {
    QMdiSubWindow* window =
        area.addSubWindow(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowCloseButtonHint);
    window->setWindowTitle(settings_.name);
    const ConfigStore& config = host_.config();
    const QSize frame = window->size() - size();
    QRect placement(config.getInt("phone.rect.x"), config.getInt("phone.rect.y"),
                    config.getInt("phone.rect.width"), config.getInt("phone.rect.height"));
    // Never smaller than the picture: a phone cut in half helps nobody.
    placement.setSize(placement.size().expandedTo(picture_.size() + frame));
    window->setGeometry(placement);
    window->show();
    return window;
}

void ZmPhone::storePlacement() {
    const QWidget* window = parentWidget() ? parentWidget() : this;
    const QRect placement = window->geometry();
    ConfigStore& config = host_.config();
    config.setInt("phone.rect.x", placement.x());
    config.setInt("phone.rect.y", placement.y());
    config.setInt("phone.rect.width", placement.width());
    config.setInt("phone.rect.height", placement.height());
}

void ZmPhone::setScreenWidget(QWidget* screen) {
    if (screen_ == screen)
        return;
    delete screen_;
    screen_ = screen;
    if (screen_) {
        screen_->setParent(this);
        screen_->show();
        if (auto* card = qobject_cast<ZmCardWindow*>(screen_)) {
            connect(card, &ZmCardWindow::pressed, this, &ZmPhone::pressAt);
        }
    }
    placeScreen();
}

void ZmPhone::setActionRunner(std::function<void(const QString&)> runner) {
    actionRunner_ = std::move(runner);
}

QImage ZmPhone::renderPicture() {
    QImage image = picture_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    if (screen_)
        screen_->render(&painter, QPoint(settings_.screen.x, settings_.screen.y));
    for (const PhoneChild* child : children_) {
        painter.save();
        painter.translate(child->position());
        painter.setClipRect(QRect(QPoint(0, 0), child->size()));
        child->paint(painter);
        painter.restore();
    }
    paintSoftKeys(painter, QPoint(0, 0));
    return image;
}

QSize ZmPhone::sizeHint() const {
    return picture_.isNull() ? QSize(200, 300) : picture_.size();
}

QPoint ZmPhone::pictureOffset() const {
    // Centred; a window lower than the picture keeps the top in view, a narrower one keeps the
    // picture centred.
    return QPoint((width() - picture_.width()) / 2,
                  std::max(0, (height() - picture_.height()) / 2));
}

void ZmPhone::placeScreen() {
    if (!screen_)
        return;
    const QPoint offset = pictureOffset();
    screen_->setGeometry(offset.x() + settings_.screen.x, offset.y() + settings_.screen.y,
                         settings_.screen.width, settings_.screen.height);
}

void ZmPhone::pressKey(int code, bool fromKeyboard) {
    if (code != keycode::kNone && browser_)
        browser_->onUserKey();
    switch (code) {
        case keycode::kNone:
            return;
        case keycode::kLeftWidget:
            runActions(softKeys_[size_t(SoftKeySlot::Left)]->action());
            return;
        case keycode::kMidWidget:
            runActions(softKeys_[size_t(SoftKeySlot::Middle)]->action());
            return;
        case keycode::kRightWidget:
            runActions(softKeys_[size_t(SoftKeySlot::Right)]->action());
            return;
        default:
            break;
    }
    if (PhoneChild* top = topChild()) {
        pressKeyOnChild(*top, code, fromKeyboard);
        return;
    }
    if (!browser_)
        return;
    if (isNamedKeyForBrowser(code)) {
        browser_->onKey(code);
    } else {
        browser_->onChar(code, fromKeyboard);
    }
}

void ZmPhone::pressAt(QPoint position, Qt::MouseButton button) {
    setFocus(Qt::MouseFocusReason);
    switch (button) {
        case Qt::LeftButton: {
            const QPoint onPicture = position - pictureOffset();
            const PositionRecord& screen = settings_.screen;
            // The screen's items take clicks as a desktop user expects: the first focuses,
            // the next activates.
            if (!topChild() && browser_ &&
                QRect(screen.x, screen.y, screen.width, screen.height).contains(onPicture)) {
                browser_->onUserKey();
                if (browser_->onScreenClick(onPicture - QPoint(screen.x, screen.y)))
                    break;
            }
            if (const auto code = keypad_.press(onPicture))
                pressKey(*code, false);
            break;
        }
        case Qt::MiddleButton:
            pressKey(keycode::kOk, true);
            break;
        case Qt::RightButton: {
            QMenu* menu = makeContextMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(mapToGlobal(position));
            break;
        }
        default:
            break;
    }
}

void ZmPhone::runActions(const QString& actions) {
    // Held apart: the actions may change the soft key or item they came from.
    const QString held = actions;
    if (!held.isEmpty() && actionRunner_)
        actionRunner_(held);
}

void ZmPhone::pressKeyOnChild(PhoneChild& top, int code, bool fromKeyboard) {
    if (top.isPageView() && (code == keycode::kCancel || code == keycode::kOk)) {
        top.onKey(code);
    } else if (code == keycode::kCancel) {
        closeTop();
    } else if (code == keycode::kOk) {
        top.onKey(code);
        // The key may have closed the child; the click is the one of whatever is on top now.
        if (PhoneChild* now = topChild())
            runActions(now->clickAction());
    } else if (isNamedKeyForBrowser(code)) {
        top.onKey(code);
    } else {
        top.onChar(code, fromKeyboard);
    }
}

void ZmPhone::tick() {
    keypad_.tick();
    if (PhoneChild* top = topChild()) {
        top->onTick();
    } else if (browser_) {
        browser_->onTick();
    }
}

MenuWindow* ZmPhone::findMenu(const QString& name) const {
    for (const auto& menu : menus_) {
        if (menu->name() == name)
            return menu.get();
    }
    return nullptr;
}

void ZmPhone::openMenu(const QString& name) {
    if (MenuWindow* menu = findMenu(name))
        openChild(*menu);
}

void ZmPhone::openChild(PhoneChild& child) {
    // A child is stacked once; opening it again while shown would restore the wrong keys.
    if (std::find(children_.begin(), children_.end(), &child) != children_.end())
        return;
    PhoneChild::SoftKeyStates states;
    for (size_t slot = 0; slot < states.size(); ++slot)
        states[slot] = softKeys_[slot]->state();
    child.saveSoftKeys(states);
    const int generation = menuGeneration_;
    runActions(child.openAction());
    // An open action that left the card has destroyed the menus, the child among them.
    if (generation != menuGeneration_)
        return;
    auto* widget = new PhoneChildWidget(child, this);
    connect(widget, &PhoneChildWidget::pressed, this, &ZmPhone::pressAt);
    widget->setGeometry(QRect(pictureOffset() + child.position(), child.size()));
    widget->show();
    children_.push_back(&child);
    update();
}

void ZmPhone::hideTop() {
    PhoneChild* top = children_.back();
    delete top->surface();
    top->setSurface(nullptr);
    children_.pop_back();
}

void ZmPhone::closeTop() {
    if (!children_.empty() && !children_.back()->isPageView())
        popTop();
}

void ZmPhone::popTop() {
    PhoneChild* top = children_.back();
    delete top->surface();
    top->setSurface(nullptr);
    children_.pop_back();
    // Copied first: a close action that leaves the card destroys the menus, this one included.
    const PhoneChild::SoftKeyStates saved = top->savedSoftKeys();
    const QString closeAction = top->closeAction();
    const int generation = menuGeneration_;
    top->onClosed();
    if (generation == menuGeneration_)
        runActions(closeAction);
    for (size_t slot = 0; slot < saved.size(); ++slot)
        softKeys_[slot]->set(saved[slot]);
    update();
}

void ZmPhone::closeAll() {
    // Bounded: a close action that opens another child must not keep this going for ever.
    for (size_t left = children_.size();
         left > 0 && !children_.empty() && !children_.back()->isPageView(); --left) {
        closeTop();
    }
}

void ZmPhone::showPage(PhoneChild& page) {
    closePage();
    openChild(page);
}

void ZmPhone::closePage() {
    closeAll();
    if (!children_.empty() && children_.back()->isPageView())
        popTop();
}

void ZmPhone::buildMenus() {
    const ConfigStore& store = host_.phone().store();
    for (int index = 0;; ++index) {
        const QByteArray number = QByteArray::number(index);
        if (store.getString(QByteArray("menu.") + number + ".name").isEmpty())
            break;
        menus_.push_back(std::make_unique<MenuWindow>(host_.phone(), ":menu/" + number));
    }
}

void ZmPhone::addSelectList(std::shared_ptr<SelectGroups> groups, int group) {
    lists_.push_back(std::make_unique<ListMenu>(host_.phone(), *this, std::move(groups), group));
}

ListMenu* ZmPhone::findList(int group) const {
    for (const auto& list : lists_) {
        if (list->group() == group)
            return list.get();
    }
    return nullptr;
}

void ZmPhone::forgetSelectLists() {
    closeAll();
    lists_.clear();
    ++menuGeneration_;
}

void ZmPhone::openList(int group, QPoint at) {
    ListMenu* list = findList(group);
    if (!list || std::find(children_.begin(), children_.end(), list) != children_.end())
        return;
    list->prepare();
    const PositionRecord& screen = settings_.screen;
    list->place(QRect(screen.x, screen.y, screen.width, screen.height), at);
    const int generation = menuGeneration_;
    openChild(*list);
    if (generation == menuGeneration_ && topChild() == list)
        runActions(list->selectAction());
}

void ZmPhone::openInput(std::shared_ptr<InputField> field) {
    if (!field || !inputWindow_)
        return;
    inputWindow_->bind(std::move(field));
    openChild(*inputWindow_);
}

void ZmPhone::selectListClosed(int group, bool confirmed) {
    if (browser_)
        browser_->selectListClosed(group, confirmed);
}

void ZmPhone::inputWindowClosed(const InputField& field) {
    if (browser_)
        browser_->inputWindowClosed(field);
}

void ZmPhone::resetPhone() {
    clearSoftKeys();
    closeAll();
    menus_.clear();
    lists_.clear();
    ++menuGeneration_;
}

void ZmPhone::placeChildren() {
    const QPoint offset = pictureOffset();
    for (PhoneChild* child : children_) {
        if (QWidget* surface = child->surface())
            surface->setGeometry(QRect(offset + child->position(), child->size()));
    }
}

SoftKey* ZmPhone::softKey(SoftKeySlot slot) {
    return softKeys_[size_t(slot)].get();
}

void ZmPhone::setSoftKey(SoftKeySlot slot, const QString& name) {
    SoftKey& key = *softKeys_[size_t(slot)];
    if (name.isEmpty()) {
        key.clear();
    } else if (!key.setFromName(name)) {
        showNotice(QStringLiteral("Attention"), NoticeIcon::Warning,
                   QStringLiteral("No widget with name '%1'").arg(name), window());
    }
    update();
}

void ZmPhone::createSoftKey(SoftKeySlot slot, const QString& text, const QString& action) {
    softKeys_[size_t(slot)]->set(text, QImage(), action);
    update();
}

void ZmPhone::clearSoftKeys() {
    for (auto& key : softKeys_)
        key->clear();
    update();
}

void ZmPhone::paintSoftKeys(QPainter& painter, QPoint offset) const {
    for (const auto& key : softKeys_)
        key->paint(painter, offset.x(), offset.y());
}

bool ZmPhone::nothingToCopy() const {
    return !screen_ || !browser_ || !browser_->hasContent();
}

void ZmPhone::copyText() {
    if (!nothingToCopy())
        QGuiApplication::clipboard()->setText(browser_->contentText());
}

void ZmPhone::copyPage() {
    if (nothingToCopy())
        return;
    const QImage page = browser_->contentPicture();
    if (!page.isNull())
        QGuiApplication::clipboard()->setImage(page);
}

bool ZmPhone::runCommand(int command) {
    switch (command) {
        case kCommandOk:
            pressKey(keycode::kOk, true);
            return true;
        case kCommandCopyText:
            copyText();
            return true;
        case kCommandCopyPage:
            copyPage();
            return true;
        default:
            return false;
    }
}

bool ZmPhone::isCommandEnabled(int command) const {
    switch (command) {
        case kCommandOk:
            return true;
        case kCommandCopyText:
        case kCommandCopyPage:
            return !nothingToCopy();
        default:
            return false;
    }
}

QMenu* ZmPhone::makeContextMenu() {
    auto* menu = new QMenu(this);
    const struct {
        int command;
        const char* text;
    } items[] = {{kCommandCopyText, "Copy text"}, {kCommandCopyPage, "Copy page"}};
    for (const auto& item : items) {
        QAction* action = menu->addAction(QString::fromLatin1(item.text), this,
                                          [this, command = item.command] { runCommand(command); });
        action->setData(item.command);
        action->setEnabled(isCommandEnabled(item.command));
    }
    return menu;
}

void ZmPhone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QPoint offset = pictureOffset();
    painter.drawImage(offset, picture_);
    paintSoftKeys(painter, offset);
}

void ZmPhone::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeScreen();
    placeChildren();
}

void ZmPhone::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start(100, this);
}

void ZmPhone::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void ZmPhone::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId())
        return QWidget::timerEvent(event);
    tick();
}

void ZmPhone::mousePressEvent(QMouseEvent* event) {
    pressAt(event->position().toPoint(), event->button());
}

void ZmPhone::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta > 0) {
        pressKey(keycode::kUp, true);
    } else if (delta < 0) {
        pressKey(keycode::kDown, true);
    }
}

void ZmPhone::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            pressKey(keycode::kLeft, true);
            return;
        case Qt::Key_Up:
            pressKey(keycode::kUp, true);
            return;
        case Qt::Key_Right:
            pressKey(keycode::kRight, true);
            return;
        case Qt::Key_Down:
            pressKey(keycode::kDown, true);
            return;
        default:
            break;
    }
    const QString typed = event->text();
    if (typed.isEmpty()) {
        // Function keys and the like stay with the frame's shortcuts.
        QWidget::keyPressEvent(event);
        return;
    }
    for (const QChar unit : typed) {
        pressKey(codeOfTypedCharacter(unit.unicode()), true);
    }
}

bool ZmPhone::focusNextPrevChild(bool) {
    return false;
}
