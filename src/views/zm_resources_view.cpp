#include "views/zm_resources_view.h"

#include "config/config_store.h"
#include "views/view_layout.h"

#include <QHeaderView>
#include <QPixmap>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { Address, Type, Size, Status, ColumnCount };

}  // namespace

ZmResourcesView::ZmResourcesView(QWidget& owner, ConfigStore& config)
    : QDialog(&owner, Qt::Tool), owner_(owner), config_(config), list_(new QTreeWidget(this)) {
    setWindowTitle(tr("Resources"));
    setObjectName(QStringLiteral("resources"));
    list_->setColumnCount(ColumnCount);
    list_->setHeaderLabels({tr("Address"), tr("Type"), tr("Size"), tr("Status")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setIconSize(kThumbnailSize);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(Address, QHeaderView::Stretch);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(list_);
    resize(560, 300);
    offset_ = {config.getInt("resviewer.rect.x"), config.getInt("resviewer.rect.y")};
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { activateRow(list_->indexOfTopLevelItem(item)); });
}

void ZmResourcesView::open() {
    if (!isVisible()) {
        placing_ = true;
        move(owner_.pos() + offset_);
        show();
        // Whole on the screen, frame included (known once shown): the offset may come from a
        // larger screen or a wider main window.
        move(keptInside(frameGeometry(), owner_.screen()->availableGeometry()).topLeft());
        placing_ = false;
    }
    raise();
    activateWindow();
}

void ZmResourcesView::setRows(std::vector<ResourceRow> rows) {
    rows_ = std::move(rows);
    list_->clear();
    for (const ResourceRow& row : rows_) {
        auto* item = new QTreeWidgetItem(list_);
        item->setIcon(Address, QPixmap::fromImage(row.thumbnail));
        item->setText(Address, row.address);
        item->setToolTip(Address, row.address);
        item->setText(Type, QString::fromLatin1(row.contentType));
        item->setText(Size, QString::number(row.size));
        item->setTextAlignment(Size, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(Status, row.status);
    }
    for (int column : {Type, Size, Status})
        list_->resizeColumnToContents(column);
}

void ZmResourcesView::storePosition() const {
    config_.setInt("resviewer.rect.x", offset_.x());
    config_.setInt("resviewer.rect.y", offset_.y());
    config_.setInt("resviewer.visible", isVisible() ? 1 : 0);
}

void ZmResourcesView::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (!placing_ && isVisible())
        offset_ = pos() - owner_.pos();
}

void ZmResourcesView::activateRow(int row) {
    if (row < 0 || row >= int(rows_.size()) || !rows_[std::size_t(row)].kind)
        return;
    emit resourceActivated(rows_[std::size_t(row)].address, *rows_[std::size_t(row)].kind);
}
