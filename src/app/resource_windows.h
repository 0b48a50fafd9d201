#pragma once

#include "images/image_viewer_model.h"
#include "views/resource_rows.h"
#include "views/source_text.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
class Session;
class ZmImageViewer;
class ZmResourcesView;
struct LoadedDocument;

// The resources view and the windows it opens: the floating list of the page's pictures and
// style sheets, kept up to date with the session, and one child window of the frame per
// resource the reader activated (a picture in an image viewer, a style sheet in a source
// view). The windows are found again by address, and all go when a new document begins.
class ResourceWindows : public QObject {
    Q_OBJECT

public:
    ResourceWindows(Session& session, QMdiArea& area, QWidget& owner);
    ~ResourceWindows() override;

    // View ▸ Resources, and start-up when resviewer.visible is set.
    void openView();
    ZmResourcesView& view() const { return *view_; }
    // Rebuilds the list when it is open.
    void fillResources();

    // Opens the window of that resource, or brings it back and to the front.
    void openResource(const QString& address, ResourceKind kind);
    void closeResourceWindows();
    int windowCount() const { return int(windows_.size()); }

    // The resource whose window is the frame's active child, or nullptr; Save, Open in browser
    // and Indent work on it.
    LoadedDocument* activeDocument() const;
    bool activeIsStyleSheet() const;
    // The image viewer that is the active child, or nullptr.
    ZmImageViewer* activeImageViewer() const;
    // Indents the active style sheet and shows it again; false when no style sheet is active.
    bool indentActiveResource();

    // resviewer.rect.x, .y and .visible.
    void storePosition() const;

private:
    struct ResourceWindow {
        QString name;
        ResourceKind kind = ResourceKind::Picture;
        std::unique_ptr<ImageViewerModel> image;
        std::unique_ptr<SourceText> source;
        QPointer<QMdiSubWindow> window;
    };

    ResourceWindow* activeWindow() const;
    void showResource(ResourceWindow& resource, const LoadedDocument& document);
    void openWindow(ResourceWindow& resource);

    Session& session_;
    QMdiArea& area_;
    ZmResourcesView* view_ = nullptr;
    std::vector<std::unique_ptr<ResourceWindow>> windows_;
    bool fillPending_ = false;
};
