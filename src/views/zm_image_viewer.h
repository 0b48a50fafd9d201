#pragma once

#include "images/image_viewer_model.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolButton;

// The window of one picture resource: the picture centred, enlarged or reduced in powers of two
// by the two buttons below it (or the context menu), animated on a 100 ms timer of its own,
// copied to the clipboard as a bitmap. The model holds the picture and the zoom and outlives
// the window.
class ZmImageViewer : public QWidget {
    Q_OBJECT

public:
    static constexpr int kIncrease = 125;
    static constexpr int kDecrease = 126;
    static constexpr int kCopy = 57634;

    explicit ZmImageViewer(ImageViewerModel& model, QWidget* parent = nullptr);

    // A child window of the frame's client area, titled with the resource's address, sized to
    // show the whole picture. The window owns this widget and deletes it when closed.
    QMdiSubWindow* open(QMdiArea& area, const QString& title);

    bool runCommand(int id);
    bool isCommandEnabled(int id) const;
    std::unique_ptr<QMenu> createContextMenu();
    bool isAnimating() const { return timer_.isActive(); }
    const ImageViewerModel& model() const { return model_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void zoomChanged();
    void placeButtons();
    QWidget* frameWindow() const;
    QSize borderSize() const;

    ImageViewerModel& model_;
    QToolButton* increase_ = nullptr;
    QToolButton* decrease_ = nullptr;
    QTimer timer_;
};
