/*
 * Opens and tracks one child window of the area per activated page resource, and keeps the
 * floating resources list filled from the session. openResource reuses a window found by address,
 * or builds a model (an image model for pictures, source text for any other kind), fills it from
 * the session's loaded document in showResource and shows it through openWindow. Each entry owns
 * its model while its child window holds the viewer widget, so closeResourceWindows deletes the
 * windows before the models. The active methods map the area's current child back to its entry.
 */
#include "app/resource_windows.h"

#include "app/session.h"
#include "config/config_store.h"
#include "net/encodings.h"
#include "views/document_indenter.h"
#include "views/zm_image_viewer.h"
#include "views/zm_resources_view.h"
#include "views/zm_src_viewer.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

ResourceWindows::ResourceWindows(Session& session, QMdiArea& area, QWidget& owner)
    : QObject(&owner),
      session_(session),
      area_(area),
      view_(new ZmResourcesView(owner, session.config())) {
    connect(view_, &ZmResourcesView::resourceActivated, this, &ResourceWindows::openResource);
    // Many resources arrive in a burst; the list is rebuilt once they have.
    connect(&session_, &Session::resourcesChanged, this, [this] {
        // The flag lets a burst of resourcesChanged signals queue a single zero-delay fill; while
        // the list is hidden nothing is queued, and openView fills it when shown.
        if (!fillPending_ && view_->isVisible()) {
            fillPending_ = true;
            QTimer::singleShot(0, this, &ResourceWindows::fillResources);
        }
    });
    // A new document or a reload empties the session's resources, so every window and model built
    // from them goes.
    connect(&session_, &Session::resourcesCleared, this, &ResourceWindows::closeResourceWindows);
}

ResourceWindows::~ResourceWindows() {
    closeResourceWindows();
}

void ResourceWindows::openView() {
    view_->open();
    fillResources();
}

void ResourceWindows::fillResources() {
    // The flag is cleared first so that a change arriving after this fill queues another one.
    fillPending_ = false;
    if (view_->isVisible())
        view_->setRows(resourceRows(session_.resources()));
}

void ResourceWindows::openResource(const QString& address, ResourceKind kind) {
    // Windows are matched by the address they were opened with, so activating a resource again
    // reuses its entry and model.
    for (const std::unique_ptr<ResourceWindow>& resource : windows_) {
        if (resource->name == address) {
            openWindow(*resource);
            return;
        }
    }
    // A resource that has not arrived, or is no longer kept, opens nothing.
    const LoadedDocument* document = session_.loadedResource(address);
    if (document == nullptr)
        return;
    auto resource = std::make_unique<ResourceWindow>();
    resource->name = address;
    resource->kind = kind;
    if (kind == ResourceKind::Picture) {
        resource->image = std::make_unique<ImageViewerModel>();
    } else {
        resource->source = std::make_unique<SourceText>(SourceText::Secondary::View);
        // The tab width is read once, when the model is built.
        resource->source->setTabWidth(session_.config().getInt("view.tab"));
    }
    showResource(*resource, *document);
    // The entry is moved into windows_ first, and the window is opened from the stored element.
    openWindow(*windows_.emplace_back(std::move(resource)));
}

void ResourceWindows::showResource(ResourceWindow& resource, const LoadedDocument& document) {
    if (resource.image) {
        resource.image->load(document.data, document.contentType);
        return;
    }
    // A charset name with no known code page falls back to the default encoding's row in the
    // encoding table.
    int codePage = codePageOfName(document.charset);
    if (indexOfCodePage(codePage) < 0)
        codePage = encodingTable()[std::size_t(session_.encodings().defaultIndex())].codePage;
    // Bytes that fail to decode show as an empty text.
    resource.source->showSource(toUnicode(document.data, codePage).value_or(QString()),
                                document.contentType, session_.config());
    resource.source->refresh();
}

void ResourceWindows::openWindow(ResourceWindow& resource) {
    // A closed window lingers hidden until it is deleted.
    if (!resource.window || resource.window->isHidden()) {
        if (resource.image) {
            resource.window = (new ZmImageViewer(*resource.image))->open(area_, resource.name);
        } else {
            auto* viewer = new ZmSrcViewer(*resource.source, session_.config());
            viewer->setWindowTitle(resource.name);
            resource.window = viewer->open(area_);
        }
    }
    // showNormal restores a minimized or maximized window before it is made the active child and
    // given focus.
    resource.window->showNormal();
    area_.setActiveSubWindow(resource.window);
    resource.window->widget()->setFocus(Qt::OtherFocusReason);
}

void ResourceWindows::closeResourceWindows() {
    for (const std::unique_ptr<ResourceWindow>& resource : windows_) {
        if (resource->window) {
            // The window owns the view widget, which refers to the model dropped below.
            delete resource->window.data();
        }
    }
    // Clearing destroys the models only after their view widgets are gone.
    windows_.clear();
}

ResourceWindows::ResourceWindow* ResourceWindows::activeWindow() const {
    const QMdiSubWindow* current = area_.currentSubWindow();
    if (current == nullptr)
        return nullptr;
    for (const std::unique_ptr<ResourceWindow>& resource : windows_) {
        if (resource->window == current)
            return resource.get();
    }
    return nullptr;
}

LoadedDocument* ResourceWindows::activeDocument() const {
    const ResourceWindow* resource = activeWindow();
    // The document is looked up again by name, so nullptr comes back when the session no longer
    // holds it.
    return resource != nullptr ? session_.loadedResource(resource->name) : nullptr;
}

bool ResourceWindows::activeIsStyleSheet() const {
    const ResourceWindow* resource = activeWindow();
    // True for every kind but Picture, since only those entries carry source text.
    return resource != nullptr && resource->source != nullptr;
}

ZmImageViewer* ResourceWindows::activeImageViewer() const {
    const ResourceWindow* resource = activeWindow();
    return resource != nullptr && resource->image != nullptr
               ? qobject_cast<ZmImageViewer*>(resource->window->widget())
               : nullptr;
}

bool ResourceWindows::indentActiveResource() {
    ResourceWindow* resource = activeWindow();
    LoadedDocument* document = activeDocument();
    if (resource == nullptr || !resource->source || document == nullptr)
        return false;
    // True even when the indenter changed nothing; the text is shown again only when it reports
    // Indented.
    if (indentDocument(*document) == IndentOutcome::Indented)
        showResource(*resource, *document);
    return true;
}

void ResourceWindows::storePosition() const {
    view_->storePosition();
}
