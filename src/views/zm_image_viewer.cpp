#include "views/zm_image_viewer.h"

#include "images/picture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kTickMs = 100;
// The window's frame before it exists: what the first size is computed with.
constexpr QSize kDefaultBorder{10, 40};

}  // namespace

ZmImageViewer::ZmImageViewer(ImageViewerModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      increase_(new QToolButton(this)),
      decrease_(new QToolButton(this)) {
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    increase_->setText(QStringLiteral("+"));
    increase_->setToolTip(tr("Increase image"));
    decrease_->setText(QStringLiteral("\u2212"));
    decrease_->setToolTip(tr("Decrease image"));
    connect(increase_, &QToolButton::clicked, this, [this] { runCommand(kIncrease); });
    connect(decrease_, &QToolButton::clicked, this, [this] { runCommand(kDecrease); });
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (model_.tick())
            update(model_.pictureRect(size()));
    });
    placeButtons();
}

QMdiSubWindow* ZmImageViewer::open(QMdiArea& area, const QString& title) {
    auto* window = new QMdiSubWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWidget(this);
    window->setWindowTitle(title);
    area.addSubWindow(window);
    window->resize(model_.minimumWindowSize(kDefaultBorder));
    window->show();
    // Now the frame is known: the first size shows the whole picture.
    window->setMinimumSize(model_.minimumWindowSize(borderSize()));
    window->resize(model_.minimumWindowSize(borderSize()));
    if (model_.isAnimated())
        timer_.start();
    return window;
}

QWidget* ZmImageViewer::frameWindow() const {
    return parentWidget() != nullptr ? parentWidget() : const_cast<ZmImageViewer*>(this);
}

QSize ZmImageViewer::borderSize() const {
    const QWidget* window = frameWindow();
    return window == this ? QSize() : window->size() - size();
}

bool ZmImageViewer::isCommandEnabled(int id) const {
    switch (id) {
        case kIncrease:
            return model_.hasPicture() && model_.canZoomIn();
        case kDecrease:
            return model_.hasPicture() && model_.canZoomOut();
        case kCopy:
            return model_.hasPicture();
        default:
            return false;
    }
}

bool ZmImageViewer::runCommand(int id) {
    if (!isCommandEnabled(id))
        return false;
    switch (id) {
        case kIncrease:
            model_.zoomIn();
            zoomChanged();
            return true;
        case kDecrease:
            model_.zoomOut();
            zoomChanged();
            return true;
        case kCopy:
            QGuiApplication::clipboard()->setImage(model_.shownPicture());
            return true;
        default:
            return false;
    }
}

void ZmImageViewer::zoomChanged() {
    QWidget* window = frameWindow();
    const QSize minimum = model_.minimumWindowSize(borderSize());
    window->setMinimumSize(minimum);
    // Enlarging grows a window that is now too small to exactly the size that shows it all;
    // reducing leaves the window as it is.
    if (window->width() < minimum.width() || window->height() < minimum.height())
        window->resize(minimum);
    increase_->setEnabled(model_.canZoomIn());
    decrease_->setEnabled(model_.canZoomOut());
    update();
}

void ZmImageViewer::placeButtons() {
    increase_->setGeometry(model_.increaseButtonRect(size()));
    decrease_->setGeometry(model_.decreaseButtonRect(size()));
    increase_->setEnabled(isCommandEnabled(kIncrease));
    decrease_->setEnabled(isCommandEnabled(kDecrease));
}

void ZmImageViewer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!model_.hasPicture()) {
        painter.drawText(rect(), Qt::AlignCenter, tr("The picture cannot be decoded"));
        return;
    }
    const QRect target = model_.pictureRect(size());
    drawPicture(painter, model_.shownPicture(), target.x(), target.y(), target.width(),
                target.height());
}

void ZmImageViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

std::unique_ptr<QMenu> ZmImageViewer::createContextMenu() {
    auto menu = std::make_unique<QMenu>();
    const std::pair<int, QString> items[] = {
        {kIncrease, tr("Increase")}, {kDecrease, tr("Decrease")}, {kCopy, tr("Copy")}};
    for (const auto& [id, text] : items) {
        QAction* action = menu->addAction(text);
        action->setEnabled(isCommandEnabled(id));
        connect(action, &QAction::triggered, this, [this, command = id] { runCommand(command); });
    }
    return menu;
}

void ZmImageViewer::contextMenuEvent(QContextMenuEvent* event) {
    setFocus(Qt::MouseFocusReason);
    createContextMenu()->exec(event->globalPos());
}
