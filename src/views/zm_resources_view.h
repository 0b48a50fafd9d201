#pragma once

#include "views/resource_rows.h"

#include <QDialog>

class ConfigStore;
class QTreeWidget;

// "Resources": a small floating window beside the main window listing the pictures and style
// sheets the page loaded, with thumbnails, type, size and status. Activating a row (Enter or a
// double-click) asks for that resource's window. It stands where the reader last put it
// relative to the main window (resviewer.rect.x and .y).
class ZmResourcesView : public QDialog {
    Q_OBJECT

public:
    // owner: the main window, which the position is relative to; config: the main configuration.
    ZmResourcesView(QWidget& owner, ConfigStore& config);

    // Shows the dialog at its stored place, or brings it to the front when it is open.
    void open() override;
    void setRows(std::vector<ResourceRow> rows);
    const std::vector<ResourceRow>& rows() const { return rows_; }
    QTreeWidget& list() const { return *list_; }
    // resviewer.rect.x and .y, and resviewer.visible while the dialog is open.
    void storePosition() const;

signals:
    void resourceActivated(const QString& address, ResourceKind kind);

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    void activateRow(int row);

    QWidget& owner_;
    ConfigStore& config_;
    QTreeWidget* list_ = nullptr;
    std::vector<ResourceRow> rows_;
    QPoint offset_;
    bool placing_ = false;
};
