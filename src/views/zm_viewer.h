#pragma once

#include "views/find_dialog.h"
#include "views/text_painter.h"
#include "views/text_view_model.h"
#include "views/view_commands.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

class ConfigStore;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// The read-only text window of the developer views. It converts events and coordinates and
// paints; the lines and the viewing state belong to its TextViewModel, which outlives the window:
// closing the view's window deletes this widget, and opening the view again makes a new one on
// the same model, so the lines are still there.
class ZmViewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The model must outlive the widget; config is the main configuration.
    ZmViewer(TextViewModel& model, ConfigStore& config, const QString& title,
             QWidget* parent = nullptr);
    ~ZmViewer() override;

    TextViewModel& model() const { return model_; }

    // Shows the view as a child window of the frame's client area at its stored placement,
    // maximised or minimised as stored, and writes <name>.visible = 1. The child window takes
    // ownership of this widget and deletes it when closed.
    QMdiSubWindow* open(QMdiArea& area);

    // The frame and the context menu route commands here; false when the view has no such
    // command.
    virtual bool runCommand(int id);
    virtual bool isCommandEnabled(int id) const;
    virtual bool isCommandChecked(int id) const;

    // The view became the frame's active child (open() wires this for its own child window).
    void activate();
    static ZmViewer* activeViewer();

    // The right-button menu, its items enabled as the commands are.
    std::unique_ptr<QMenu> createContextMenu();
    void scrollTo(int line, int column, int length) { model_.scrollTo(line, column, length); }
    FindDialog* findDialog() const { return findDialog_; }

signals:
    // Left double-click: this view's window id, the window that should show the place
    // (view_window::kNone when there is none), and the line and column.
    void doubleClicked(int windowId, int targetWindowId, int line, int column);
    // The window was moved or resized; its placement is stored in the model.
    void moved(int windowId);
    void closed(int windowId);
    void helpRequested(int windowId);
    // Enabled or checked states of the commands may have changed.
    void commandStatesChanged();

protected:
    struct Target {
        int windowId = view_window::kNone;
        int line = 0;
        int column = 0;
    };
    // Where a double-click on that position takes the reader; the plain view names no target.
    virtual Target doubleClickTarget(TextPos pos) const;
    // The context menu's commands in order; 0 stands for a separator.
    virtual std::vector<int> contextMenuCommands() const;
    TextPainter& textPainter() { return painter_; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onModelChanged();
    void syncScrollBars();
    void onVerticalAction(int action);
    void onHorizontalAction(int action);
    TextPos positionAt(QPoint point);
    void dragStep();
    void copy();
    void openFindDialog();
    void onFindNext(const QString& text, bool matchCase);
    void storePlacement(QWidget* window);

    TextViewModel& model_;
    ConfigStore& config_;
    TextPainter painter_;
    QPointer<FindDialog> findDialog_;
    QTimer dragTimer_;  // keeps a drag selection scrolling while the mouse stands outside
    QPoint lastMouse_;
    bool dragging_ = false;
    bool syncing_ = false;
    int wheelDelta_ = 0;
    bool hadLines_ = false;
    bool hadSelection_ = false;
};
