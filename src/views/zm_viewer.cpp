#include "views/zm_viewer.h"

#include "config/config_store.h"
#include "core/notice.h"
#include "views/find_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

QPointer<ZmViewer> active;

int floorDiv(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

QString commandText(int id) {
    switch (id) {
        case view_command::kSelectAll:
            return QObject::tr("Select all");
        case view_command::kCopy:
            return QObject::tr("Copy");
        case view_command::kClearLog:
            return QObject::tr("Clear log");
        case view_command::kHelp:
            return QObject::tr("Help");
        default:
            return QString::number(id);
    }
}

}  // namespace

ZmViewer::ZmViewer(TextViewModel& model, ConfigStore& config, const QString& title, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model), config_(config) {
    setWindowTitle(title);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    dragTimer_.setInterval(50);
    connect(&dragTimer_, &QTimer::timeout, this, &ZmViewer::dragStep);
    connect(&model_, &TextViewModel::changed, this, &ZmViewer::onModelChanged);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &ZmViewer::onVerticalAction);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            &ZmViewer::onHorizontalAction);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncing_) {
            model_.setVerticalValue(value);
        }
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncing_) {
            model_.setHorizontalValue(value);
        }
    });
    model_.setClientSize(viewport()->width(), viewport()->height());
    hadLines_ = model_.lineCount() > 0;
    hadSelection_ = model_.hasSelection();
    syncScrollBars();
}

ZmViewer::~ZmViewer() = default;

ZmViewer* ZmViewer::activeViewer() {
    return active;
}

QMdiSubWindow* ZmViewer::open(QMdiArea& area) {
    auto* window = new QMdiSubWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWidget(this);
    window->setWindowTitle(windowTitle());
    area.addSubWindow(window);
    const ViewPlacement& placement = model_.placement();
    if (placement.width > 0 && placement.height > 0) {
        window->setGeometry(placement.x, placement.y, placement.width, placement.height);
    }
    connect(&area, &QMdiArea::subWindowActivated, this, [this, window](QMdiSubWindow* current) {
        if (current == window) {
            activate();
        }
    });
    if (placement.showState == kShowMaximised) {
        window->showMaximized();
    } else if (placement.showState == kShowMinimised) {
        window->showMinimized();
        window->move(placement.minX, placement.minY);
    } else {
        window->show();
    }
    window->installEventFilter(this);
    if (model_.storesLayout()) {
        config_.setInt(model_.name() + ".visible", 1);
    }
    return window;
}

bool ZmViewer::runCommand(int id) {
    using namespace view_command;
    switch (id) {
        case kFindOk:
            if (findDialog_) {
                onFindNext(findDialog_->text(), findDialog_->matchCase());
            }
            return true;
        case kFindCancel:
            if (findDialog_) {
                findDialog_->reject();
            }
            return true;
        case kUnwrapMode:
            model_.setWrap(!model_.wrap());
            emit commandStatesChanged();
            return true;
        case kHelp:
        case kHelpContext:
            emit helpRequested(model_.windowId());
            return true;
        case kSelectAll:
        case kSelectAllFrame:
            model_.selectAll();
            return true;
        case kCopy:
        case kCopyFrame:
            copy();
            return true;
        case kFind:
            openFindDialog();
            return true;
        default:
            return false;
    }
}

bool ZmViewer::isCommandEnabled(int id) const {
    using namespace view_command;
    const bool hasLines = model_.lineCount() > 0;
    switch (id) {
        case kSelectAll:
        case kSelectAllFrame:
        case kCopyFrame:
        case kSave:
        case kFind:
            return hasLines;
        case kCopy:
            return model_.hasSelection();
        case kUnwrapMode:
        case kHelp:
        case kHelpContext:
            return true;
        case kFindOk:
        case kFindCancel:
            return findDialog_ != nullptr;
        default:
            return false;
    }
}

bool ZmViewer::isCommandChecked(int id) const {
    return id == view_command::kUnwrapMode && !model_.wrap();
}

void ZmViewer::activate() {
    active = this;
    if (model_.storesLayout()) {
        config_.setInt("main.active", model_.windowId());
    }
    emit commandStatesChanged();
}

std::unique_ptr<QMenu> ZmViewer::createContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    for (int id : contextMenuCommands()) {
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(commandText(id));
        action->setData(id);
        action->setEnabled(isCommandEnabled(id));
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    }
    return menu;
}

ZmViewer::Target ZmViewer::doubleClickTarget(TextPos pos) const {
    return {view_window::kNone, pos.line, pos.column};
}

std::vector<int> ZmViewer::contextMenuCommands() const {
    using namespace view_command;
    return {kSelectAll, kCopy, 0, kHelp};
}

void ZmViewer::onModelChanged() {
    syncScrollBars();
    viewport()->update();
    const bool hasLines = model_.lineCount() > 0;
    const bool hasSelection = model_.hasSelection();
    if (hasLines != hadLines_ || hasSelection != hadSelection_) {
        hadLines_ = hasLines;
        hadSelection_ = hasSelection;
        emit commandStatesChanged();
    }
}

void ZmViewer::syncScrollBars() {
    syncing_ = true;
    for (auto [bar, state] : {std::pair{verticalScrollBar(), model_.verticalBar()},
                              std::pair{horizontalScrollBar(), model_.horizontalBar()}}) {
        bar->setRange(0, state.maximum);
        bar->setPageStep(state.page);
        bar->setSingleStep(1);
        bar->setValue(state.value);
    }
    syncing_ = false;
}

void ZmViewer::onVerticalAction(int action) {
    QScrollBar* bar = verticalScrollBar();
    const int page = std::max(1, model_.rows() - 1);
    if (action == QAbstractSlider::SliderPageStepAdd) {
        bar->setSliderPosition(bar->value() + page);
    } else if (action == QAbstractSlider::SliderPageStepSub) {
        bar->setSliderPosition(bar->value() - page);
    }
}

void ZmViewer::onHorizontalAction(int action) {
    QScrollBar* bar = horizontalScrollBar();
    const int page = model_.columns() / 5 + 1;
    if (action == QAbstractSlider::SliderPageStepAdd) {
        bar->setSliderPosition(bar->value() + page);
    } else if (action == QAbstractSlider::SliderPageStepSub) {
        bar->setSliderPosition(bar->value() - page);
    }
}

void ZmViewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter_.paint(painter, model_.visibleRows(), viewport()->width());
}

void ZmViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    model_.setClientSize(viewport()->width(), viewport()->height());
    syncScrollBars();
    viewport()->update();
}

void ZmViewer::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        copy();
        return;
    }
    const int page = std::max(1, model_.rows() - 1);
    switch (event->key()) {
        case Qt::Key_PageUp:
            model_.scrollRows(-page);
            break;
        case Qt::Key_PageDown:
            model_.scrollRows(page);
            break;
        case Qt::Key_Up:
            model_.scrollRows(-1);
            break;
        case Qt::Key_Down:
            model_.scrollRows(1);
            break;
        case Qt::Key_Left:
            model_.scrollColumns(-1);
            break;
        case Qt::Key_Right:
            model_.scrollColumns(1);
            break;
        default:
            event->ignore();
            return;
    }
}

void ZmViewer::wheelEvent(QWheelEvent* event) {
    wheelDelta_ += event->angleDelta().y();
    const int notches = wheelDelta_ / 120;
    wheelDelta_ -= notches * 120;
    if (notches != 0) {
        model_.scrollRows(-notches);
    }
}

TextPos ZmViewer::positionAt(QPoint point) {
    const int lastRow = std::max(0, (viewport()->height() - 1) / kRowHeight);
    const int row = std::clamp(floorDiv(point.y(), kRowHeight), 0, lastRow);
    return model_.positionAt(row, floorDiv(point.x(), kColumnWidth));
}

void ZmViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    TextPos pos = positionAt(event->position().toPoint());
    if (!model_.wrap() && model_.lineCount() > 0) {
        const int length = static_cast<int>(model_.line(pos.line).size());
        if (length < model_.firstColumn()) {
            // Clicking right of a short line brings its end back into view.
            model_.setFirstColumn(std::max(0, length - model_.columns() / 5 - 1));
            pos = positionAt(event->position().toPoint());
        }
    }
    model_.setSelection(pos, pos);
    dragging_ = true;
    lastMouse_ = event->position().toPoint();
}

void ZmViewer::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    lastMouse_ = event->position().toPoint();
    dragStep();
    if (viewport()->rect().contains(lastMouse_)) {
        dragTimer_.stop();
    } else if (!dragTimer_.isActive()) {
        dragTimer_.start();
    }
}

void ZmViewer::dragStep() {
    const QPoint point = lastMouse_;
    if (point.y() < 0) {
        model_.scrollRows(-1);
    } else if (point.y() >= viewport()->height()) {
        model_.scrollRows(1);
    }
    if (!model_.wrap() && model_.lineCount() > 0) {
        const int step = model_.columns() / 5 + 1;
        if (point.x() < 0) {
            model_.scrollColumns(-step);
        } else if (point.x() >= viewport()->width()) {
            const int length = static_cast<int>(model_.line(positionAt(point).line).size());
            const int first = model_.firstColumn();
            model_.setFirstColumn(
                std::min(first + step, std::max(first, length - model_.columns() + 1)));
        }
    }
    model_.setCaret(positionAt(point));
}

void ZmViewer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        dragTimer_.stop();
    }
}

void ZmViewer::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const TextPos pos = positionAt(event->position().toPoint());
    model_.setSelection(pos, pos);
    const Target target = doubleClickTarget(model_.anchor());
    emit doubleClicked(model_.windowId(), target.windowId, target.line, target.column);
}

void ZmViewer::contextMenuEvent(QContextMenuEvent* event) {
    createContextMenu()->exec(event->globalPos());
}

void ZmViewer::closeEvent(QCloseEvent* event) {
    dragTimer_.stop();
    emit closed(model_.windowId());
    if (active == this) {
        active = nullptr;
        if (model_.storesLayout()) {
            config_.setInt("main.active", 0);
        }
    }
    if (model_.storesLayout()) {
        config_.setInt(model_.name() + ".visible", 0);
    }
    event->accept();
}

bool ZmViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                storePlacement(parentWidget());
                break;
            default:
                break;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void ZmViewer::storePlacement(QWidget* window) {
    ViewPlacement& placement = model_.placement();
    if (window->isMinimized()) {
        placement.showState = kShowMinimised;
        placement.minX = window->x();
        placement.minY = window->y();
    } else if (window->isMaximized()) {
        placement.showState = kShowMaximised;
    } else {
        placement.showState = kShowNormal;
        placement.x = window->x();
        placement.y = window->y();
        placement.width = window->width();
        placement.height = window->height();
    }
    emit moved(model_.windowId());
}

void ZmViewer::copy() {
    if (model_.hasSelection()) {
        QGuiApplication::clipboard()->setText(model_.selectedText());
    }
}

void ZmViewer::openFindDialog() {
    if (findDialog_) {
        findDialog_->raise();
        findDialog_->activateWindow();
        return;
    }
    findDialog_ = new FindDialog(this);
    findDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(findDialog_, &FindDialog::findNextRequested, this, &ZmViewer::onFindNext);
    connect(findDialog_, &QDialog::finished, this, [this] { model_.resetFindPosition(); });
    findDialog_->show();
}

void ZmViewer::onFindNext(const QString& text, bool matchCase) {
    if (!model_.findNext(text, matchCase ? MatchCase::Yes : MatchCase::No)) {
        showNotice(tr("Find"), NoticeIcon::Warning, tr("The string is not found!"), findDialog_);
    }
}
