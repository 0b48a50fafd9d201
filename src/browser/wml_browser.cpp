#include "browser/wml_browser.h"

#include "browser/background_release.h"
#include "browser/card_layout.h"
#include "browser/card_picture.h"
#include "browser/card_text.h"
#include "browser/deck_leniency.h"
#include "config/config_store.h"
#include "config/phone_config.h"
#include "config/phone_settings.h"
#include "core/key_codes.h"
#include "core/log_sink.h"
#include "core/problem_report.h"
#include "markup/tree_access.h"

#include <QPainter>

#include <algorithm>
#include <unordered_set>

namespace {

// Automatic navigations in a row without a key press, as many as redirections a browser
// follows for one request.
constexpr int kMaxAutomaticSteps = 16;

// Where the missing-card warning says it comes from.
const char* const kBrowserSource = "./src/browser";
constexpr int kBrowserSourceLine = 286;

QSize screenSizeOf(const PhoneConfig& phone) {
    const PositionRecord screen = readPhoneSettings(phone).screen;
    return QSize(std::max(1, screen.width), std::max(1, screen.height));
}

}  // namespace

WmlBrowser::WmlBrowser(const ConfigStore& mainConfig, PhoneConfig& phone,
                       ResourceProvider& resources)
    : mainConfig_(mainConfig), phone_(phone), resources_(resources), styles_(phone) {
    ownView_ = std::make_unique<CardView>(phone_, screenSizeOf(phone_));
}

WmlBrowser::~WmlBrowser() = default;

CardView& WmlBrowser::cardView() {
    return view_ ? *view_ : *ownView_;
}

const CardView& WmlBrowser::cardView() const {
    return view_ ? *view_ : *ownView_;
}

void WmlBrowser::setCardView(CardView* view) {
    // The rows of the previous screen go with it; the card is entered again on the new one
    // (redisplayCard), which gives the focus back to the item it had.
    focusToRestore_ = state_.items.empty() ? -1 : state_.focusedItem;
    releaseInBackground(std::exchange(state_, CardState()));
    view_ = view;
    if (view == nullptr) {
        ownView_ = std::make_unique<CardView>(phone_, screenSizeOf(phone_));
    }
    styles_.clear();
}

void WmlBrowser::setPhoneHooks(WmlPhoneHooks hooks) {
    hooks_ = std::move(hooks);
}

void WmlBrowser::setXhtmlHandOff(std::function<bool(xmlDocPtr, const QString&)> handOff) {
    xhtmlHandOff_ = std::move(handOff);
}

void WmlBrowser::runAction(const QString& action) const {
    if (!action.isEmpty() && hooks_.runAction) {
        hooks_.runAction(action);
    }
}

void WmlBrowser::handOverTask(const WmlTask& task) {
    if (!hooks_.runTask) {
        runTask(task);
        return;
    }
    state_.pendingTask = task;
    if (task.kind != TaskKind::None) {
        hooks_.runTask(task);
    }
}

bool WmlBrowser::runAutomaticTask(const WmlTask& task) {
    if (task.kind == TaskKind::None) {
        return false;
    }
    if (automaticSteps_ >= kMaxAutomaticSteps) {
        logSink().logTraffic(2, QStringLiteral("Stopped after %1 automatic navigations in a row "
                                               "(events and timers); press a key to go on")
                                    .arg(kMaxAutomaticSteps));
        return false;
    }
    ++automaticSteps_;
    automaticStepPending_ = task.kind == TaskKind::Go || task.kind == TaskKind::Prev;
    handOverTask(task);
    return true;
}

void WmlBrowser::userActed() {
    automaticSteps_ = 0;
    automaticStepPending_ = false;
}

bool WmlBrowser::showLoadedCard(xmlDocPtr deck, const QString& cardId) {
    if (!std::exchange(automaticStepPending_, false)) {
        automaticSteps_ = 0;
    }
    return showCard(deck, cardId);
}

bool WmlBrowser::followEvents() const {
    return mainConfig_.getInt("phone.follow_events") != 0;
}

const xmlNode* WmlBrowser::findCard(const xmlNode* wml, const QString& cardId) {
    for (const xmlNode* child = wml->children; child != nullptr; child = child->next) {
        if (!isElement(child, "card")) {
            continue;
        }
        if (cardId.isEmpty() || getAttribute(child, "id") == cardId) {
            return child;
        }
    }
    return nullptr;
}

bool WmlBrowser::showCard(xmlDocPtr deck, const QString& cardId) {
    if (deck == nullptr) {
        return false;
    }
    if (deck != deck_) {
        // Every reader of the deck (layout, copied text, tables, tasks) then sees one recovered
        // tree, and the hot paths keep comparing names byte by byte.
        readDeckLeniently(deck);
    }
    const xmlNode* wml = nullptr;
    for (const xmlNode* node = deck->children; node != nullptr; node = node->next) {
        if (isElement(node, "wml")) {
            wml = node;
            break;
        }
    }
    if (wml == nullptr) {
        return false;
    }
    const xmlNode* card = findCard(wml, cardId);
    if (card == nullptr) {
        if (deck != deck_) {
            // The previous card's nodes may belong to a tree that is gone.
            resetCard();
            currentCard_ = nullptr;
            deck_ = deck;
            cardView().finishLayout();
        }
        reportProblem(QString(kBrowserSource), kBrowserSourceLine, kProblemWarning, nullptr,
                      "No card with id '%s' in the document", {cardId});
        return false;
    }
    deck_ = deck;
    enterCard(wml, card);
    return true;
}

void WmlBrowser::enterCard(const xmlNode* wml, const xmlNode* card) {
    currentCardId_ = getAttribute(card, "id");
    currentCard_ = card;
    if (cardShown_) {
        runAction(phone_.store().getString("card.onclose"));
    }
    cardShown_ = true;
    resetCard();
    if (hooks_.rebuildMenus) {
        hooks_.rebuildMenus();
    }
    if (entryDirection_ == EntryDirection::Refresh) {
        // A refresh shows what its assignments changed, even on a card with a new context.
        context_.rebuildMirror();
    } else if (context_.readWmlAttribute(card, "newcontext", Substitution::None) == "true") {
        context_.clearContext();
        contextWasReset_ = true;
    } else {
        contextWasReset_ = false;
        context_.rebuildMirror();
    }
    for (const xmlNode* child = wml->children; child != nullptr; child = child->next) {
        if (isElement(child, "template")) {
            templateNode_ = child;
            readCardEvents(child);
        }
    }
    readCardEvents(card);
    // A refused event shows the card instead, as if events were not followed.
    if (entryDirection_ == EntryDirection::Forward && followEvents() &&
        runAutomaticTask(state_.onEnterForwardTask)) {
        return;
    }
    if (entryDirection_ == EntryDirection::Backward && followEvents() &&
        runAutomaticTask(state_.onEnterBackwardTask)) {
        return;
    }
    runAction(phone_.store().getString("card.onopen"));
    layout();
    state_.focusedItem = 0;
    focusPrevious();
    entryDirection_ = EntryDirection::Forward;
}

void WmlBrowser::readCardEvents(const xmlNode* element) {
    const struct {
        const char* attribute;
        WmlTask* task;
    } bindings[] = {{"onenterforward", &state_.onEnterForwardTask},
                    {"onenterbackward", &state_.onEnterBackwardTask},
                    {"ontimer", &state_.onTimerTask}};
    for (const auto& binding : bindings) {
        const QString address =
            context_.readWmlAttribute(element, binding.attribute, Substitution::Variables);
        if (!address.isEmpty()) {
            *binding.task = WmlTask::goTo(address);
        }
    }
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (isElement(child, "onevent")) {
            const QString type = context_.readWmlAttribute(child, "type", Substitution::None);
            for (const auto& binding : bindings) {
                if (type != QLatin1String(binding.attribute)) {
                    continue;
                }
                for (const xmlNode* task = child->children; task != nullptr; task = task->next) {
                    if (task->type == XML_ELEMENT_NODE) {
                        parseTask(task, context_, binding.task);
                    }
                }
            }
        } else if (isElement(child, "do")) {
            registerDo(child, context_, &state_.doTasks);
        } else if (isElement(child, "timer")) {
            state_.timerRemaining = std::max(0, ConfigStore::parseInt(context_.readWmlAttribute(
                                                    child, "value", Substitution::Variables)));
        }
    }
}

void WmlBrowser::resetCard() {
    if (hooks_.clearCardWidgets) {
        // Children closed here leave nothing to the card: it is going.
        resetting_ = true;
        hooks_.clearCardWidgets();
        resetting_ = false;
    }
    cardView().resetRows();
    cardView().setLiveRanges(RowRange{}, RowRange{});
    styles_.clear();
    templateNode_ = nullptr;
    releaseInBackground(std::exchange(state_, CardState()));
    const int divisor = phone_.store().getInt("phone.timer");
    state_.timerDivisor = divisor == 0 ? 1 : divisor;
}

void WmlBrowser::closeDeck() {
    if (hooks_.closeChildren) {
        // The deck may already be gone: children closed here leave nothing to the card.
        resetting_ = true;
        hooks_.closeChildren();
        resetting_ = false;
    }
    resetCard();
    cardShown_ = false;
    currentCard_ = nullptr;
    deck_ = nullptr;
    cardView().finishLayout();
}

bool WmlBrowser::handOffToXhtml(xmlDocPtr tree, const QString& fragment) {
    if (tree == nullptr || !hasHtmlRoot(tree) || !xhtmlHandOff_) {
        return false;
    }
    return xhtmlHandOff_(tree, fragment);
}

void WmlBrowser::layout() {
    if (currentCard_ == nullptr) {
        return;
    }
    const bool full = state_.redrawMode == RedrawMode::Full;
    LayoutEnvironment environment{mainConfig_,
                                  phone_,
                                  context_,
                                  resources_,
                                  styles_,
                                  relayingOut_ ? nullptr : hooks_.runAction,
                                  relayingOut_ ? nullptr : hooks_.addSelectList,
                                  currentCard_,
                                  templateNode_};
    CardView& view = cardView();
    CardLayout(environment, state_, view).layoutCard();
    if (full) {
        view.finishLayout();
    } else {
        view.invalidateRows(itemRows(state_.redrawFrom));
        view.invalidateRows(itemRows(state_.redrawTo));
        if (view.marqueeRow() >= 0) {
            view.invalidateRows(RowRange{view.marqueeRow(), view.marqueeRow()});
        }
    }
    view.setLiveRanges(RowRange{}, RowRange{});
    state_.redrawMode = RedrawMode::Full;
}

RowWindowContent WmlBrowser::layoutRowForWindow(const xmlNode* row, int width, int focused) {
    if (currentCard_ == nullptr || row == nullptr) {
        return {};
    }
    LayoutEnvironment environment{mainConfig_, phone_,  context_,     resources_,   styles_,
                                  nullptr,     nullptr, currentCard_, templateNode_};
    return CardLayout(environment, state_, cardView()).layoutRowForWindow(row, width, focused);
}

RowRange WmlBrowser::itemRows(int index) const {
    if (index < 0 || index >= int(state_.items.size())) {
        return RowRange{};
    }
    const CardItem& item = state_.items[index];
    return RowRange{item.firstLine, std::max(item.firstLine, item.lastLine)};
}

void WmlBrowser::redrawItems(int from, int to) {
    state_.redrawFrom = from;
    state_.redrawTo = to;
    cardView().setLiveRanges(itemRows(from), to >= 0 ? itemRows(to) : RowRange{});
    state_.redrawMode = RedrawMode::Seeking;
    layout();
}

void WmlBrowser::focusNext() {
    CardView& view = cardView();
    auto& items = state_.items;
    if (items.empty()) {
        view.scrollDown();
        return;
    }
    const int focused = state_.focusedItem;
    if (focused + 1 < int(items.size()) && view.isLineVisible(items[focused + 1].firstLine)) {
        if (view.isLineVisible(items[focused].lastLine)) {
            runAction(items[focused].onUnselect());
        }
        state_.focusedItem = focused + 1;
        runAction(items[focused + 1].onSelect());
        redrawItems(focused, focused + 1);
        return;
    }
    const bool wasFocused = items[focused].drawnFocused;
    view.scrollDown();
    if (!view.isLineVisible(items[focused].lastLine) && wasFocused) {
        runAction(items[focused].onUnselect());
    }
    if (view.isLineVisible(items[focused].firstLine) && !wasFocused) {
        runAction(items[focused].onSelect());
    }
    redrawItems(focused, -1);
}

void WmlBrowser::focusPrevious() {
    CardView& view = cardView();
    auto& items = state_.items;
    if (items.empty()) {
        view.scrollUp();
        return;
    }
    const int focused = state_.focusedItem;
    if (focused > 0 && view.isLineVisible(items[focused - 1].lastLine)) {
        if (view.isLineVisible(items[focused].firstLine)) {
            runAction(items[focused].onUnselect());
        }
        state_.focusedItem = focused - 1;
        runAction(items[focused - 1].onSelect());
        redrawItems(focused - 1, focused);
        return;
    }
    const bool wasFocused = items[focused].drawnFocused;
    view.scrollUp();
    if (!view.isLineVisible(items[focused].firstLine) && wasFocused) {
        runAction(items[focused].onUnselect());
    }
    if (view.isLineVisible(items[focused].firstLine) && !wasFocused) {
        runAction(items[focused].onSelect());
    }
    redrawItems(focused, -1);
}

void WmlBrowser::activateFocused() {
    const auto& items = state_.items;
    const int focused = state_.focusedItem;
    if (focused < int(items.size()) && items[focused].drawnFocused) {
        runAction(items[focused].onClick());
    }
}

void WmlBrowser::onKey(int code) {
    if (state_.editingItem >= 0) {
        editKey(code);
        return;
    }
    switch (code) {
        case keycode::kUp:
            focusPrevious();
            break;
        case keycode::kDown:
            focusNext();
            break;
        case keycode::kLeft:
            cardView().scrollLeft();
            break;
        case keycode::kRight:
            cardView().scrollRight();
            break;
        case keycode::kOk:
            activateFocused();
            break;
        case keycode::kBack:
            runAction(QStringLiteral("prev"));
            break;
        default:
            break;
    }
}

void WmlBrowser::onChar(int code, bool fromKeyboard) {
    if (state_.editingItem >= 0) {
        typeIntoField(code, fromKeyboard);
        return;
    }
    if (accessKey(code)) {
        return;
    }
    // A field whose mode asks for it starts editing with the first character typed on it.
    const int focused = state_.focusedItem;
    if (focused >= int(state_.items.size()) || !state_.items[focused].drawnFocused ||
        state_.items[focused].kind != ItemKind::Input) {
        return;
    }
    const int field = state_.items[focused].field;
    if (field < 0 ||
        !(state_.fields[size_t(field)]->style.mode & InputFieldStyle::kActivateOnCharacter)) {
        return;
    }
    runAction(state_.items[focused].onClick());
    if (state_.editingItem >= 0) {
        typeIntoField(code, fromKeyboard);
    }
}

void WmlBrowser::redisplayCard() {
    if (deck_ == nullptr || currentCard_ == nullptr) {
        return;
    }
    CardView& before = cardView();
    const bool hadItems = !state_.items.empty() || focusToRestore_ >= 0;
    const int focused = state_.items.empty() ? std::max(0, focusToRestore_) : state_.focusedItem;
    focusToRestore_ = -1;
    const int hPos = before.hScrollPos();
    const int vPos = before.vScrollPos();
    const int anchorRow = before.rowAtOrBelow(vPos);
    const int anchorDistance = anchorRow >= 0 ? before.row(anchorRow).top - vPos : 0;
    if (!view_) {
        ownView_ = std::make_unique<CardView>(phone_, screenSizeOf(phone_));
    }
    if (!showCard(deck_, currentCardId_)) {
        return;
    }
    CardView& view = cardView();
    auto& items = state_.items;
    if (hadItems && !items.empty() && items[0].drawnFocused) {
        runAction(items[0].onUnselect());
    }
    if (anchorRow >= 0 && anchorRow < view.rowCount()) {
        view.scrollTo(hPos, view.row(anchorRow).top - anchorDistance);
    } else {
        view.scrollTo(hPos, vPos);
    }
    if (hadItems && !items.empty()) {
        state_.focusedItem = std::min(focused, int(items.size()) - 1);
        const CardItem& item = items[state_.focusedItem];
        if (view.isLineVisible(item.firstLine) || view.isLineVisible(item.lastLine)) {
            runAction(item.onSelect());
        }
        redrawItems(0, state_.focusedItem);
    }
    view.finishLayout();
}

void WmlBrowser::resourceLoaded() {
    for (const auto& [node, image] : state_.images) {
        if (image.state == CardImage::State::Pending) {
            redisplayCard();
            return;
        }
    }
}

void WmlBrowser::onTick() {
    ++tickCount_;
    if (state_.timerRemaining > 0 && state_.timerDivisor > 0 &&
        tickCount_ % state_.timerDivisor == 0) {
        --state_.timerRemaining;
        if (state_.timerRemaining == 0 && followEvents()) {
            runAutomaticTask(state_.onTimerTask);
        }
    }
    if (currentCard_ == nullptr) {
        return;
    }
    if (InputField* field = editedField()) {
        const QSize before = field->boxSize();
        if (state_.typing.tick(field)) {
            redrawEditedField(before);
        }
    }
    CardView& view = cardView();
    const ConfigStore& store = phone_.store();
    bool changed = false;
    const NoWrapType noWrap = noWrapTypeFromText(store.getString("p.nowrap.type"));
    const int delay = store.getInt("p.nowrap.delay");
    if ((noWrap == NoWrapType::Running || noWrap == NoWrapType::Framed) && delay > 0 &&
        tickCount_ % delay == 0 && view.marqueeRow() >= 0) {
        const int step =
            noWrap == NoWrapType::Running ? store.getInt("p.nowrap.shift") : view.viewWidth();
        view.setMarqueeOffset(view.marqueeOffset() + step);
        changed = true;
    }
    const int animationTime = store.getInt("img.animation.time");
    if (mainConfig_.getInt("phone.play_animation") > 0 && animationTime > 0 &&
        tickCount_ % animationTime == 0) {
        const int imgMode = store.getInt("img.mode");
        const int white = store.getInt("img.white_color");
        const auto placed = [&view](const CardImage& image) {
            return image.decoded != nullptr && image.decoded->animation != nullptr &&
                   image.row >= 0 && image.row < view.rowCount();
        };
        // Elements sharing a resource share its animation: it advances once per tick.
        std::unordered_set<const SharedPicture*> ticked;
        std::unordered_set<const SharedPicture*> advanced;
        for (auto& [node, image] : state_.images) {
            if (placed(image) && ticked.insert(image.decoded.get()).second &&
                image.decoded->animation->tick()) {
                advanced.insert(image.decoded.get());
            }
        }
        for (auto& [node, image] : state_.images) {
            if (!placed(image) || !advanced.contains(image.decoded.get())) {
                continue;
            }
            const CardLine& row = view.row(image.row);
            QImage frame = convertImageForCard(
                image.decoded->animation->currentFrame(), row.background, imgMode,
                white == 0 ? 0xFFFFFF : white, store.getInt("img.black_color"));
            if (frame.size() != image.place.size()) {
                frame = frame.scaled(image.place.size());
            }
            view.redrawPicture(image.row,
                               image.place.translated(row.shiftedX - image.rowShiftX,
                                                      row.shiftedY - image.rowShiftY),
                               frame);
        }
    }
    if (changed) {
        view.invalidateView();
    }
}

QString WmlBrowser::cardAsText() const {
    if (currentCard_ == nullptr) {
        return QString();
    }
    return cardPlainText(currentCard_, context_,
                         (phone_.store().getInt("table.mode") & kTableColumnsFromRows) != 0);
}

QStringList WmlBrowser::screenRows() const {
    QStringList rows;
    if (currentCard_ == nullptr) {
        return rows;
    }
    const CardView& view = cardView();
    for (int i = 0; i < view.rowCount(); ++i) {
        const CardLine& row = view.row(i);
        QStringList lines = row.shownLines();
        // Rows lower than a line of text (rules, grid lines, spacing) are no blank line.
        if (lines == QStringList{QString()} && row.font != nullptr &&
            row.height < row.font->height()) {
            continue;
        }
        rows << lines;
    }
    return rows;
}

void WmlBrowser::paintScreen(QPainter& painter) const {
    const CardView& view = cardView();
    view.paint(painter, QRect(QPoint(0, 0), view.screenSize()));
}

QImage WmlBrowser::renderScreen() const {
    QImage image(cardView().screenSize(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    paintScreen(painter);
    return image;
}

QString WmlBrowser::layoutDump() const {
    const CardView& view = cardView();
    QString out;
    for (int i = 0; i < view.rowCount(); ++i) {
        const CardLine& row = view.row(i);
        out += QString("row %1 top=%2 h=%3 w=%4 '%5'\n")
                   .arg(i)
                   .arg(row.top)
                   .arg(row.height)
                   .arg(row.usedWidth)
                   .arg(row.trace());
    }
    for (int i = 0; i < int(state_.items.size()); ++i) {
        const CardItem& item = state_.items[i];
        out += QString("item %1 kind=%2 rows=%3..%4%5\n")
                   .arg(i)
                   .arg(int(item.kind))
                   .arg(item.firstLine)
                   .arg(item.lastLine)
                   .arg(item.drawnFocused ? " focused" : "");
    }
    return out;
}
