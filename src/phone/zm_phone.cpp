#include "phone/zm_phone.h"

#include "browser/zm_card_window.h"
#include "config/config_store.h"
#include "config/phone_config.h"
#include "core/key_codes.h"
#include "core/notice.h"
#include "images/scaled_painting.h"
#include "phone/input_window.h"
#include "phone/list_menu.h"
#include "phone/menu_window.h"
#include "phone/phone_browser.h"
#include "phone/phone_child_widget.h"
#include "phone/phone_host.h"
#include "phone/phone_zoom.h"
#include "phone/row_window.h"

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
#include <QScrollArea>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>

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

ZmPhone::ZmPhone(PhoneHost& host, QWidget* parent)
    : QWidget(parent), host_(host), zoom_(zoomFromSetting(host.config().getString("phone.zoom"))) {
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
    rowWindow_ = std::make_unique<RowWindow>(host_.phone(), *this);
    picture_ = loadPhonePicture(settings_.imagePath).value_or(QImage());
    setWindowTitle(settings_.name);
    keypad_ = PhoneKeypad(settings_.keys, settings_.keyDelay);
    mouseKey_ = keyboardKey_ = -1;
    for (SoftKeySlot slot : {SoftKeySlot::Left, SoftKeySlot::Right, SoftKeySlot::Middle}) {
        softKeys_[size_t(slot)] = std::make_unique<SoftKey>(host_.phone(), slot);
    }
    applyScale();
    return !picture_.isNull();
}

QMdiSubWindow* ZmPhone::open(QMdiArea& area) {
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    // The phone fills the window and centres its picture; only a larger picture scrolls.
    scroller->setWidgetResizable(true);
    scroller->setWidget(this);
    scroller->setFocusProxy(this);
    subWindow_ =
        area.addSubWindow(scroller, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowCloseButtonHint);
    subWindow_->setWindowTitle(settings_.name);
    const ConfigStore& config = host_.config();
    QRect placement = config.readWindowRect("phone");
    if (placement.isEmpty())
        placement.setSize(preferredWindowSize());
    subWindow_->setGeometry(placement);
    subWindow_->show();
    return subWindow_;
}

QSize ZmPhone::preferredWindowSize() const {
    const QSize frame =
        subWindow_ ? subWindow_->size() - subWindow_->contentsRect().size() : QSize(0, 0);
    return sizeHint() + frame;
}

void ZmPhone::storePlacement() {
    const QWidget* window = subWindow_ ? static_cast<const QWidget*>(subWindow_) : this;
    host_.config().writeWindowRect("phone", window->geometry());
}

void ZmPhone::setScreenWidget(QWidget* screen) {
    if (screen_ == screen)
        return;
    delete screen_;
    screen_ = screen;
    if (screen_) {
        screen_->setParent(this);
        screen_->installEventFilter(this);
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
    const QPoint screenCorner(settings_.screen.x, settings_.screen.y);
    if (auto* card = qobject_cast<ZmCardWindow*>(screen_)) {
        // As laid out, whatever the zoom the window shows it at.
        const QRect whole(QPoint(0, 0), card->view().screenSize());
        painter.save();
        painter.translate(screenCorner);
        painter.setClipRect(whole);
        card->view().paint(painter, whole);
        painter.restore();
    } else if (screen_) {
        screen_->render(&painter, screenCorner);
    }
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
    if (picture_.isNull())
        return QSize(200, 300);
    // Fit asks for the picture's own size and shrinks or grows it to what it gets.
    return zoom_ == kZoomFit ? picture_.size() : scaledPictureSize();
}

QSize ZmPhone::scaledPictureSize() const {
    return scaledRect(QRect(QPoint(0, 0), picture_.size()), scale_).size();
}

QPoint ZmPhone::pictureOffset() const {
    // Centred; a window lower than the picture keeps the top in view, a narrower one keeps the
    // picture centred.
    const QSize shown = scaledPictureSize();
    return QPoint((width() - shown.width()) / 2, std::max(0, (height() - shown.height()) / 2));
}

QPoint ZmPhone::toPicture(QPoint position) const {
    const QPointF onPicture = QPointF(position - pictureOffset()) / scale_;
    return QPoint(qFloor(onPicture.x()), qFloor(onPicture.y()));
}

QRect ZmPhone::toWindow(const QRect& onPicture) const {
    return scaledRect(onPicture, scale_).translated(pictureOffset());
}

void ZmPhone::setZoom(int zoom) {
    zoom_ = zoom;
    applyScale();
    updateGeometry();
}

void ZmPhone::applyScale() {
    scale_ = zoom_ == kZoomFit ? fitScale(picture_.size(), size()) : zoom_ / 100.0;
    // Fit follows the window down to the smallest step; smaller windows, and every window at
    // a fixed zoom, scroll over what does not fit.
    const qreal smallest = zoom_ == kZoomFit ? kZoomSteps.front() / 100.0 : scale_;
    setMinimumSize(scaledRect(QRect(QPoint(0, 0), picture_.size()), smallest).size());
    placeScreen();
    placeChildren();
    update();
}

void ZmPhone::placeScreen() {
    if (!screen_)
        return;
    if (auto* card = qobject_cast<ZmCardWindow*>(screen_))
        card->setScale(scale_);
    const PositionRecord& screen = settings_.screen;
    screen_->setGeometry(toWindow(QRect(screen.x, screen.y, screen.width, screen.height)));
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
            const QPoint onPicture = toPicture(position);
            const PositionRecord& screen = settings_.screen;
            // The screen's items take clicks as a desktop user expects: the first focuses,
            // the next activates.
            if (!topChild() && browser_ &&
                QRect(screen.x, screen.y, screen.width, screen.height).contains(onPicture)) {
                browser_->onUserKey();
                if (browser_->onScreenClick(onPicture - QPoint(screen.x, screen.y)))
                    break;
            }
            const int key = keypad_.keyAt(onPicture);
            if (const auto code = keypad_.press(onPicture)) {
                setPressedKey(mouseKey_, key);
                pressKey(*code, false);
            }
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

void ZmPhone::releaseKey() {
    // A copy: a child may close on hearing it.
    const std::vector<PhoneChild*> children = children_;
    for (PhoneChild* child : children)
        child->onKeyReleased();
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
    widget->installEventFilter(this);
    widget->setScale(scale_);
    widget->setGeometry(toWindow(QRect(child.position(), child.size())));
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
    // The menus of the document shown before go, with the items it added to them.
    if (!menus_.empty()) {
        closeAll();
        menus_.clear();
        ++menuGeneration_;
    }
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

void ZmPhone::openRow(std::function<RowWindowContent(int, int)> layout, const QString& title) {
    if (!rowWindow_ ||
        std::find(children_.begin(), children_.end(), rowWindow_.get()) != children_.end())
        return;
    rowWindow_->bind(std::move(layout), title);
    const int generation = menuGeneration_;
    openChild(*rowWindow_);
    if (generation == menuGeneration_ && topChild() == rowWindow_.get())
        runActions(rowWindow_->selectAction());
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
    for (PhoneChild* child : children_) {
        if (auto* surface = qobject_cast<PhoneChildWidget*>(child->surface())) {
            surface->setScale(scale_);
            surface->setGeometry(toWindow(QRect(child->position(), child->size())));
            surface->update();
        }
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
            // A command is a whole stroke of the key.
            pressKey(keycode::kOk, true);
            releaseKey();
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

std::vector<int> ZmPhone::pressedKeys() const {
    std::vector<int> keys;
    for (int key : {mouseKey_, keyboardKey_}) {
        if (key >= 0 && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

void ZmPhone::setPressedKey(int& held, int key) {
    if (held != key) {
        held = key;
        update();
    }
}

void ZmPhone::paintPressedKeys(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Darkened and outlined, as a key pushed into the case looks.
    painter.setPen(QPen(QColor(0, 0, 0, 150), 2));
    painter.setBrush(QColor(0, 0, 0, 80));
    for (int index : pressedKeys()) {
        const std::array<QPoint, 4>& corners = keypad_.keys()[size_t(index)].corners;
        painter.drawPolygon(corners.data(), int(corners.size()));
    }
    painter.restore();
}

void ZmPhone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !qFuzzyCompare(scale_, 1.0));
    painter.drawImage(QRect(pictureOffset(), scaledPictureSize()), picture_);
    painter.translate(pictureOffset());
    painter.scale(scale_, scale_);
    paintPressedKeys(painter);
    paintSoftKeys(painter, QPoint(0, 0));
}

void ZmPhone::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyScale();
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

void ZmPhone::mouseReleaseEvent(QMouseEvent* event) {
    setPressedKey(mouseKey_, -1);
    releaseKey();
    QWidget::mouseReleaseEvent(event);
}

bool ZmPhone::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        setPressedKey(mouseKey_, -1);
        releaseKey();
    }
    return QWidget::eventFilter(watched, event);
}

void ZmPhone::focusOutEvent(QFocusEvent* event) {
    // A release that goes elsewhere must not leave a key held down.
    setPressedKey(mouseKey_, -1);
    setPressedKey(keyboardKey_, -1);
    releaseKey();
    QWidget::focusOutEvent(event);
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
    std::vector<int> codes;
    switch (event->key()) {
        case Qt::Key_Left:
            codes = {keycode::kLeft};
            break;
        case Qt::Key_Up:
            codes = {keycode::kUp};
            break;
        case Qt::Key_Right:
            codes = {keycode::kRight};
            break;
        case Qt::Key_Down:
            codes = {keycode::kDown};
            break;
        default:
            for (const QChar unit : event->text())
                codes.push_back(codeOfTypedCharacter(unit.unicode()));
            break;
    }
    if (codes.empty()) {
        // Function keys and the like stay with the frame's shortcuts.
        QWidget::keyPressEvent(event);
        return;
    }
    setPressedKey(keyboardKey_, keypad_.keyOf(codes.back()));
    for (int code : codes)
        pressKey(code, true);
}

void ZmPhone::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        setPressedKey(keyboardKey_, -1);
        releaseKey();
    }
    QWidget::keyReleaseEvent(event);
}

bool ZmPhone::focusNextPrevChild(bool) {
    return false;
}
