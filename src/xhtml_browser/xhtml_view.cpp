#include "xhtml_browser/xhtml_view.h"

#include "browser/input_field.h"
#include "browser/wml_navigator.h"
#include "config/config_store.h"
#include "config/phone_config.h"
#include "config/skin_paint.h"
#include "core/key_codes.h"
#include "markup/tree_access.h"
#include "net/loaded_document.h"

#include <QPainter>

#include <algorithm>

namespace {

// 100 ms ticks in a second: the refresh counts down in seconds.
constexpr int kTicksPerSecond = 10;
// The page picture of Copy page is cut off below this many pixels (a quarter of a gigabyte).
constexpr qint64 kMaxPagePicturePixels = qint64(8192) * 8192;

bool sameDocumentAddress(const Url& a, const Url& b) {
    return a.baseText() == b.baseText() && a.query.isEmpty() && b.query.isEmpty();
}

}  // namespace

XhtmlView::XhtmlView(const ConfigStore& mainConfig, const PhoneConfig& phone,
                     ResourceProvider& resources)
    : mainConfig_(mainConfig),
      phoneStore_(phone.store()),
      resources_(resources),
      environment_{phone,
                   [this](const xmlNode* element, QStringView state,
                          const CssDeclarationBlock* parentStyle) {
                       return sheets_.computedStyle(element, state, parentStyle);
                   },
                   resources, mainConfig.getInt("phone.view_images") != 0,
                   mainConfig.getInt("phone.play_animation") > 0},
      title_(phone, ":wnd"),
      defaultTitle_(phone, ":wnd/default"),
      vScroll_(ScrollBarRecord::Orientation::Vertical, phone.store(), ":wnd"),
      hScroll_(ScrollBarRecord::Orientation::Horizontal, phone.store(), ":wnd") {
    const ConfigStore& store = phone.store();
    frame_ = QRect(store.getInt("wnd.frame.x"), store.getInt("wnd.frame.y"),
                   std::max(1, store.getInt("wnd.frame.width")),
                   std::max(1, store.getInt("wnd.frame.height")));
    title_.setWidth(frame_.width());
    defaultTitle_.setWidth(frame_.width());
    background_ = store.getStyledInt(":wnd:bgcolor");
    vScroll_.setBackground(background_);
    hScroll_.setBackground(background_);
    vMaxStep_ = std::max(1, store.getStyledInt(":wnd:vscroll.maxstep"));
    hMaxStep_ = std::max(1, store.getStyledInt(":wnd:hscroll.maxstep"));
    vScroll_.setStep(vMaxStep_);
    hScroll_.setStep(hMaxStep_);
    barSides_ = configuredBarSides(vScroll_, hScroll_, frame_.size());
    openAction_ = store.getStyledString(":wnd.onopen");
    closeAction_ = store.getStyledString(":wnd.onclose");
    sheets_.loadDeviceSheets(phone);
    sheets_.setVisitedTest([this](const QString& href) {
        return navigator_ != nullptr && navigator_->wasVisited(resolve(address_, href));
    });
    updateGeometry();
}

XhtmlView::~XhtmlView() = default;

void XhtmlView::resetView() {
    if (hooks_.forgetLists)
        hooks_.forgetLists();
    editing_ = -1;
    typing_.stop();
    sheets_.clearDocumentSheet();
    layout_.reset();
    document_ = nullptr;
    body_ = nullptr;
    hasTitle_ = false;
    title_.setTitleText(QString());
    refresh_.reset();
    // The refresh counts whole seconds from when its page is shown.
    tickCount_ = 0;
    scroll_ = QPoint();
    focused_ = -1;
    cursor_ = -1;
    active_ = false;
    vScroll_.setRange(0, 0, 0);
    hScroll_.setRange(0, 0, 0);
    updateGeometry();
}

void XhtmlView::showDocument(xmlDocPtr document, const Url& address) {
    show(document, address, true);
}

void XhtmlView::show(xmlDocPtr document, const Url& address, bool firstTime) {
    resetView();
    document_ = document;
    address_ = address;
    const xmlNode* root = document ? xmlDocGetRootElement(document) : nullptr;
    const xmlNode* head = findElement(root, "head");
    if (const xmlNode* title = findElement(head, "title")) {
        title_.setTitleText(textContent(title).simplified());
        hasTitle_ = true;
    }
    const XhtmlMetaHeaders headers = readMetaHeaders(head, address.text);
    refresh_ = headers.refresh;
    if (firstTime && hooks_.rebuildMenus)
        hooks_.rebuildMenus();
    if (firstTime && navigator_) {
        for (const QString& cookie : headers.cookies)
            navigator_->storePageCookie(cookie);
        if (!headers.cacheControl.isEmpty())
            navigator_->applyPageCacheControl(headers.cacheControl);
    }
    if (!headers.charset.isEmpty() && navigator_ && navigator_->rereadWithCharset(headers.charset))
        return;
    if (navigator_)
        sheets_.setPageText(navigator_->documentText());
    if (!sheets_.collect(document, address, resources_)) {
        repaint();
        return;
    }
    body_ = findElement(root, "body");
    if (body_ == nullptr) {
        repaint();
        return;
    }
    updateGeometry();
    layout_ = std::make_unique<XhtmlPageLayout>(environment_);
    layout_->layOut(body_, view_.width());
    updateBars();
    goToFragment(address);
}

void XhtmlView::resourceArrived() {
    if (document_ == nullptr)
        return;
    if (sheets_.hasPendingSheets()) {
        show(document_, address_, false);
        return;
    }
    if (!layout_ || !layout_->waitsForPictures())
        return;
    layout_->picturesArrived();
    updateBars();
    scrollTo(scroll_);
}

void XhtmlView::goToFragment(const Url& address) {
    address_ = address;
    // The soft keys said what the focused item does; they follow it losing the focus.
    if (focused_ >= 0 && layout_)
        unfocusLink();
    focused_ = -1;
    cursor_ = -1;
    int top = 0;
    if (!address.fragment.isEmpty() && layout_) {
        const auto& anchors = layout_->anchors();
        const auto anchor = std::find_if(anchors.begin(), anchors.end(),
                                         [&](const auto& a) { return a.name == address.fragment; });
        if (anchor != anchors.end())
            top = anchor->y;
        else
            address_.setFragment(QString());
    }
    scroll_ = QPoint();
    scrollTo(QPoint(0, top));
}

// Geometry: the title band on top when the active title is a header, the bars where the skin
// puts them, the page in what is left.
void XhtmlView::updateGeometry() {
    const TitleRecord& title = activeTitle();
    const int header = title.type() == TitleRecord::Type::Header ? title.height() : 0;
    view_ = placeScreenBars(frame_.size(), header, barSides_, vScroll_, hScroll_);
}

void XhtmlView::updateBars() {
    updateGeometry();
    vScroll_.setRange(0, maxScrollY(), scroll_.y());
    hScroll_.setRange(0, maxScrollX(), scroll_.x());
    updateGeometry();
}

int XhtmlView::maxScrollY() const {
    return layout_ ? std::max(0, layout_->pageSize().height() - view_.height()) : 0;
}

int XhtmlView::maxScrollX() const {
    return layout_ ? std::max(0, layout_->pageSize().width() - view_.width()) : 0;
}

void XhtmlView::scrollTo(QPoint offset) {
    scroll_ =
        QPoint(std::clamp(offset.x(), 0, maxScrollX()), std::clamp(offset.y(), 0, maxScrollY()));
    vScroll_.setPosition(scroll_.y());
    hScroll_.setPosition(scroll_.x());
    repaint();
}

void XhtmlView::onKey(int code) {
    if (!layout_)
        return;
    if (editing_ >= 0) {
        editKey(code);
        return;
    }
    std::vector<QRect> boxes;
    boxes.reserve(layout_->links().size());
    for (const XhtmlLink& link : layout_->links())
        boxes.push_back(link.box);
    const XhtmlFocusTerrain terrain{boxes, view_.height(), layout_->pageSize().height(), vMaxStep_};
    const XhtmlFocusState state{scroll_.y(), focused_, cursor_};
    switch (code) {
        case keycode::kDown:
            moveFocus(focusDown(state, terrain));
            break;
        case keycode::kUp:
            moveFocus(focusUp(state, terrain));
            break;
        case keycode::kLeft:
            if (hScroll_.isDrawn())
                scrollTo(scroll_ - QPoint(hMaxStep_, 0));
            break;
        case keycode::kRight:
            if (hScroll_.isDrawn())
                scrollTo(scroll_ + QPoint(hMaxStep_, 0));
            break;
        case keycode::kOk:
            // Shown active until the key is let go; the click may leave the page at once.
            if (focused_ >= 0 && !active_) {
                active_ = true;
                layout_->setFocusedLinkActive(true);
                updateBars();
                repaint();
            }
            runFocusedClick();
            break;
        case keycode::kBack:
            execute(ActionCommand{action::kPrev, {}});
            break;
        default:
            break;
    }
}

void XhtmlView::moveFocus(const XhtmlFocusState& next) {
    if (focused_ >= 0 && next.focused != focused_)
        unfocusLink();
    cursor_ = next.cursor;
    if (next.scrollY != scroll_.y())
        scrollTo(QPoint(scroll_.x(), next.scrollY));
    if (next.focused >= 0 && next.focused != focused_)
        focusLink(next.focused);
}

void XhtmlView::focusLink(int index) {
    focused_ = cursor_ = index;
    const XhtmlLink& item = layout_->links()[std::size_t(index)];
    // The field draws its focused look itself; it must know before the focus restyles it.
    if (item.field)
        item.field->focused = true;
    layout_->setFocusedLink(index);
    updateBars();
    repaint();
    runAction(actionsOf(item).onSelect);
}

void XhtmlView::unfocusLink() {
    const XhtmlLink& item = layout_->links()[std::size_t(focused_)];
    if (item.field)
        item.field->focused = false;
    const QString onUnselect = actionsOf(item).onUnselect;
    focused_ = -1;
    layout_->setFocusedLink(-1);
    updateBars();
    repaint();
    runAction(onUnselect);
}

void XhtmlView::runFocusedClick() {
    const XhtmlLink* item = focusedItem();
    if (!item)
        return;
    const QString onClick = actionsOf(*item).onClick;
    if (!onClick.isEmpty()) {
        runAction(onClick);
        return;
    }
    // A device that names no action for a control still lets OK do what the control is for.
    switch (item->kind) {
        case XhtmlItemKind::CheckBox:
        case XhtmlItemKind::Radio:
            execute(ActionCommand{action::kInputPick, {}});
            break;
        case XhtmlItemKind::Submit:
            execute(ActionCommand{action::kSubmit, {}});
            break;
        case XhtmlItemKind::Reset:
            execute(ActionCommand{action::kReset, {}});
            break;
        case XhtmlItemKind::TextInput:
        case XhtmlItemKind::TextArea:
            execute(ActionCommand{
                configuredString(*item, ".type") == u"inline" ? action::kEdit : action::kOpenEdit,
                {}});
            break;
        case XhtmlItemKind::Select:
            execute(ActionCommand{action::kOpenList, {}});
            break;
        case XhtmlItemKind::Option:
            execute(ActionCommand{action::kListPick, {}});
            break;
        case XhtmlItemKind::Link:
        case XhtmlItemKind::Button:
            break;
    }
}

const XhtmlView::ItemActions& XhtmlView::actionsOf(const XhtmlLink& item) const {
    const auto [known, fresh] = actions_.try_emplace(item.stylePrefix);
    if (fresh) {
        known->second.onSelect = configuredString(item, ".onselect");
        known->second.onUnselect = configuredString(item, ".onunselect");
        known->second.onClick = configuredString(item, ".onclick");
    }
    return known->second;
}

QString XhtmlView::configuredString(const XhtmlLink& item, const char* key) const {
    return phoneStore_.getStyledString(item.stylePrefix + key);
}

void XhtmlView::onChar(int code, bool fromKeyboard) {
    if (!layout_)
        return;
    if (editing_ >= 0) {
        typeIntoField(code, fromKeyboard);
        return;
    }
    const auto& links = layout_->links();
    for (int i = 0; i < int(links.size()); ++i) {
        const QString& accessKey = links[std::size_t(i)].accessKey;
        if (accessKey.isEmpty())
            continue;
        const int keyCode = accessKey.front().unicode();
        if (hooks_.sameKey ? !hooks_.sameKey(keyCode, code) : keyCode != code)
            continue;
        if (focused_ != i) {
            if (focused_ >= 0)
                unfocusLink();
            focusLink(i);
        }
        scrollTo(QPoint(scroll_.x(), links[std::size_t(i)].box.top() - view_.height() / 2));
        runFocusedClick();
        return;
    }
    // A focused field whose mode says so starts editing when typed on, and takes the
    // character.
    const XhtmlLink* item = focusedItem();
    if (item && item->field && (item->field->style.mode & InputFieldStyle::kActivateOnCharacter)) {
        runFocusedClick();
        if (editing_ >= 0)
            typeIntoField(code, fromKeyboard);
    }
}

void XhtmlView::onKeyReleased() {
    if (!active_)
        return;
    active_ = false;
    if (layout_) {
        layout_->setFocusedLinkActive(false);
        updateBars();
        repaint();
    }
}

void XhtmlView::onTick() {
    ++tickCount_;
    if (editing_ >= 0 && typing_.tick(editedField()))
        itemsChanged({editing_});
    if (layout_ && layout_->advance(tickCount_))
        repaint();
    if (tickCount_ % kTicksPerSecond != 0 || !refresh_ || refresh_->seconds <= 0)
        return;
    // A delay of 0 seconds is never followed: a page that refreshes itself at once would
    // leave the user no way to read or leave it.
    if (--refresh_->seconds == 0 && mainConfig_.getInt("phone.follow_redirects") != 0)
        followRefresh();
}

void XhtmlView::followRefresh() {
    if (!navigator_)
        return;
    const Url target = resolve(address_, refresh_->address.trimmed());
    if (target.text == address_.text ||
        (sameDocumentAddress(target, address_) && target.fragment == address_.fragment)) {
        navigator_->reload();
        return;
    }
    NavigationRequest request;
    request.address = target;
    navigator_->navigate(request);
}

void XhtmlView::execute(const ActionCommand& command) {
    switch (command.id) {
        case action::kReload:
            if (navigator_)
                navigator_->reload();
            break;
        case action::kOpenUrl:
            openFocusedLink();
            break;
        case action::kPrev:
            if (navigator_ && navigator_->canGoBack())
                navigator_->back();
            break;
        case action::kSubmit:
            submitFocusedForm();
            break;
        case action::kReset:
            resetFocusedForm();
            break;
        case action::kInputPick:
            pickFocusedInput();
            break;
        case action::kUpdate:
            if (const XhtmlLink* item = focusedItem(); item && !item->name.isEmpty())
                itemsChanged({focused_});
            break;
        case action::kOpenList:
            openFocusedList();
            break;
        case action::kListPick:
            pickFocusedOption();
            break;
        case action::kEdit:
            if (const XhtmlLink* item = focusedItem();
                item && item->field && editing_ < 0 &&
                configuredString(*item, ".type") == u"inline")
                startEditing(focused_);
            break;
        case action::kOpenEdit:
            if (const XhtmlLink* item = focusedItem(); item && item->field && hooks_.openInput)
                hooks_.openInput(item->field);
            break;
        default:
            break;
    }
}

void XhtmlView::openFocusedLink() {
    const XhtmlLink* item = focusedItem();
    if (!item || item->kind != XhtmlItemKind::Link || !navigator_)
        return;
    NavigationRequest request;
    request.address = resolve(address_, item->href);
    if (sameDocumentAddress(request.address, address_)) {
        navigator_->fragmentShown(request);
        goToFragment(request.address);
        return;
    }
    navigator_->navigate(request);
}

const XhtmlLink* XhtmlView::focusedItem() const {
    if (!layout_ || focused_ < 0 || focused_ >= int(layout_->links().size()))
        return nullptr;
    return &layout_->links()[std::size_t(focused_)];
}

void XhtmlView::paint(QPainter& painter) const {
    const TitleRecord& title = activeTitle();
    if (title.type() == TitleRecord::Type::Header)
        title.drawTitle(painter);
    vScroll_.paint(painter);
    hScroll_.paint(painter);
    painter.fillRect(view_, skinColor(background_));
    if (!layout_)
        return;
    painter.save();
    painter.setClipRect(view_);
    painter.translate(view_.topLeft());
    layout_->paint(painter, QRect(scroll_, view_.size()));
    painter.restore();
}

bool XhtmlView::hasContent() const {
    return layout_ && !layout_->isEmpty();
}

QString XhtmlView::contentText() const {
    return layout_ ? layout_->copyText() : QString();
}

QImage XhtmlView::contentPicture() const {
    if (!hasContent())
        return {};
    const QSize page = layout_->pageSize().expandedTo(QSize(1, 1));
    const int height = int(std::min<qint64>(page.height(), kMaxPagePicturePixels / page.width()));
    QImage picture(page.width(), std::max(1, height), QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.fill(skinColor(background_));
    QPainter painter(&picture);
    layout_->paint(painter, picture.rect());
    return picture;
}

QString XhtmlView::layoutDump() const {
    return layout_ ? layout_->dump() : QString();
}

void XhtmlView::repaint() const {
    if (hooks_.repaint)
        hooks_.repaint();
}

void XhtmlView::runAction(const QString& action) const {
    if (!action.isEmpty() && hooks_.runAction)
        hooks_.runAction(action);
}
