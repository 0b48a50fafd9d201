#include "xhtml_browser/xhtml_page_layout.h"

#include "browser/input_field.h"
#include "config/phone_config.h"
#include "net/resource_provider.h"
#include "xhtml_browser/xhtml_box_builder.h"
#include "xhtml_browser/xhtml_box_dump.h"
#include "xhtml_browser/xhtml_box_paint.h"
#include "xhtml_browser/xhtml_screen_text.h"

#include <QPainter>

#include <algorithm>
#include <unordered_map>

namespace {

// A field drawn from its state as it is: true when its runs in block keep their size. Any
// other control changes its runs and is laid out again.
bool keepsItsSize(const XBlock& block, int index) {
    bool found = false;
    for (const auto& child : block.children) {
        if (child->kind != XBox::Kind::Line) {
            continue;
        }
        for (const XRun& run : static_cast<const XLine&>(*child).runs) {
            if (run.link != index) {
                continue;
            }
            if (!run.field || run.field->boxSize() != QSize(run.width, run.height)) {
                return false;
            }
            found = true;
        }
    }
    return found;
}

}  // namespace

struct XhtmlPageLayout::Boxes {
    explicit Boxes(const XhtmlLayoutEnvironment& environment) : env(environment) {
        registry.settings = XhtmlLayoutSettings(env.phone);
    }

    // After any layout: page positions of links and anchors, and the page's size.
    void place();
    void placeBlock(const XBlock& block, QPoint origin);
    // The innermost block box holding element.
    XBlock* blockHolding(const xmlNode* element) const;
    void layOutAgain(XBlock& block);
    // Gives the links (null ones are passed over) the look of their present state.
    void restyle(std::initializer_list<const xmlNode*> links);

    XhtmlLayoutEnvironment env;
    XhtmlPageRegistry registry;
    std::unique_ptr<XBlock> root;
    std::vector<XhtmlAnchor> anchors;
    std::unordered_map<QString, std::size_t> anchorByName;
    QSize size;
    int focused = -1;
};

void XhtmlPageLayout::Boxes::place() {
    for (XhtmlLink& link : registry.links) {
        link.box = QRect();
    }
    anchors.clear();
    anchorByName.clear();
    size = QSize();
    if (root) {
        placeBlock(*root, QPoint(0, 0));
        size = size.expandedTo(QSize(root->width, root->height));
    }
}

void XhtmlPageLayout::Boxes::placeBlock(const XBlock& block, QPoint origin) {
    const QPoint at = origin + QPoint(block.x, block.y);
    const QPoint content = at + QPoint(block.contentX(), block.contentY());
    // Only a table can be wider than the page: the page then scrolls sideways.
    size = size.expandedTo(QSize(at.x() + block.width, at.y() + block.height));
    for (const auto& child : block.children) {
        if (child->kind != XBox::Kind::Line) {
            placeBlock(static_cast<const XBlock&>(*child), content);
            continue;
        }
        const auto& line = static_cast<const XLine&>(*child);
        const QPoint lineAt = content + QPoint(line.x, line.y);
        // A marquee's line moves within its box and makes the page no wider.
        const int width = block.marquee ? std::min(line.width, block.innerWidth()) : line.width;
        size = size.expandedTo(QSize(lineAt.x() + width, lineAt.y() + line.height));
        for (const XRun& run : line.runs) {
            if (run.kind == XRunKind::Anchor) {
                // A name given twice moves the place it names.
                const auto known = anchorByName.find(run.text);
                if (known != anchorByName.end()) {
                    anchors[known->second].y = lineAt.y();
                } else {
                    anchorByName.emplace(run.text, anchors.size());
                    anchors.push_back({run.text, lineAt.y()});
                }
            } else if (run.link >= 0) {
                QRect& box = registry.links[std::size_t(run.link)].box;
                box = box.united(
                    QRect(lineAt.x() + run.x, lineAt.y(), std::max(1, run.width), line.height));
            }
        }
    }
}

XBlock* XhtmlPageLayout::Boxes::blockHolding(const xmlNode* element) const {
    for (const xmlNode* node = element; node != nullptr; node = node->parent) {
        const auto found = registry.blocks.find(node);
        if (found != registry.blocks.end()) {
            return found->second;
        }
    }
    return root.get();
}

void XhtmlPageLayout::Boxes::layOutAgain(XBlock& block) {
    XhtmlBoxBuilder builder(env, registry);
    builder.layOutAgain(block, root);
}

void XhtmlPageLayout::Boxes::restyle(std::initializer_list<const xmlNode*> links) {
    // Most state looks change colours only: the runs take them in place and nothing moves.
    XhtmlBoxBuilder builder(env, registry);
    bool moved = false;
    for (const xmlNode* link : links) {
        if (link == nullptr) {
            continue;
        }
        // A link that is a block of its own shows its state on its box too: its background,
        // borders and margins.
        const auto own = registry.blocks.find(link);
        XBlock& block = own != registry.blocks.end() ? *own->second : *blockHolding(link);
        if (own != registry.blocks.end() || !builder.restyleLink(block, link)) {
            layOutAgain(block);
            moved = true;
        }
    }
    if (moved) {
        place();
    }
}

XhtmlPageLayout::XhtmlPageLayout(const XhtmlLayoutEnvironment& environment)
    : boxes_(std::make_unique<Boxes>(environment)) {}

XhtmlPageLayout::~XhtmlPageLayout() = default;

void XhtmlPageLayout::layOut(const xmlNode* body, int width) {
    boxes_ = std::make_unique<Boxes>(boxes_->env);
    if (body == nullptr) {
        return;
    }
    XhtmlBoxBuilder builder(boxes_->env, boxes_->registry);
    boxes_->root = builder.layOutBody(body, width);
    boxes_->place();
}

void XhtmlPageLayout::picturesArrived() {
    Boxes& boxes = *boxes_;
    XhtmlPageRegistry& registry = boxes.registry;
    if (!boxes.root) {
        return;
    }
    XhtmlBoxBuilder builder(boxes.env, registry);
    // A background picture does not change the size of its block.
    const std::vector<const xmlNode*> backgrounds(registry.pendingBackgrounds.begin(),
                                                  registry.pendingBackgrounds.end());
    for (const xmlNode* element : backgrounds) {
        const auto block = registry.blocks.find(element);
        if (block == registry.blocks.end()) {
            registry.pendingBackgrounds.erase(element);
            continue;
        }
        XBlock& box = *block->second;
        const PagePictures::Result result = builder.obtainPicture(box.backgroundAddress);
        if (result.outcome != PagePictures::Outcome::Pending) {
            box.backgroundPicture = result.picture;
            registry.pendingBackgrounds.erase(element);
        }
    }
    // Images without a given size change size: the block holding each one that arrived is
    // laid out again, which takes every picture in it that has arrived since.
    std::unordered_map<QString, bool> arrived;
    std::vector<const xmlNode*> changed;
    for (const auto& [element, address] : registry.pendingImages) {
        auto [known, fresh] = arrived.try_emplace(address, false);
        if (fresh) {
            // A failed fetch arrives too: its image shows its alt text for good.
            known->second = boxes.env.resources.getResource(address) != nullptr ||
                            !boxes.env.resources.isPending(address);
        }
        if (known->second) {
            changed.push_back(element);
        }
    }
    for (const xmlNode* element : changed) {
        if (registry.pendingImages.count(element) != 0) {
            XBlock& block = *boxes.blockHolding(element);
            if (!builder.showArrivedPicture(block, element)) {
                boxes.layOutAgain(block);
            }
        }
    }
    boxes.place();
}

void XhtmlPageLayout::setFocusedLink(int index) {
    Boxes& boxes = *boxes_;
    XhtmlPageRegistry& registry = boxes.registry;
    if (index < 0 || index >= int(registry.links.size())) {
        index = -1;
    }
    if (index == boxes.focused || !boxes.root) {
        boxes.focused = index;
        return;
    }
    const xmlNode* previous = registry.focused;
    boxes.focused = index;
    registry.focused = index >= 0 ? registry.links[std::size_t(index)].element : nullptr;
    registry.active = false;
    boxes.restyle({previous, registry.focused});
}

void XhtmlPageLayout::setFocusedLinkActive(bool active) {
    Boxes& boxes = *boxes_;
    XhtmlPageRegistry& registry = boxes.registry;
    if (registry.active == active || registry.focused == nullptr || !boxes.root) {
        return;
    }
    registry.active = active;
    boxes.restyle({registry.focused});
}

bool XhtmlPageLayout::advance(int tickCount) {
    Boxes& boxes = *boxes_;
    XhtmlPageRegistry& registry = boxes.registry;
    if (!boxes.root) {
        return false;
    }
    bool changed = false;
    for (const xmlNode* element : registry.marquees) {
        const auto block = registry.blocks.find(element);
        if (block != registry.blocks.end() && block->second->marquee &&
            block->second->marquee->advance()) {
            changed = true;
        }
    }
    const int every = registry.settings.animationTime;
    if (boxes.env.playAnimation && every > 0 && tickCount % every == 0 &&
        registry.pictures.advanceAnimations()) {
        changed = true;
    }
    return changed;
}

bool XhtmlPageLayout::isEmpty() const {
    return !boxes_->root;
}

QSize XhtmlPageLayout::pageSize() const {
    return boxes_->size;
}

const std::vector<XhtmlLink>& XhtmlPageLayout::links() const {
    return boxes_->registry.links;
}

const std::vector<XhtmlAnchor>& XhtmlPageLayout::anchors() const {
    return boxes_->anchors;
}

const std::vector<XhtmlFormRecord>& XhtmlPageLayout::forms() const {
    return boxes_->registry.forms;
}

const std::shared_ptr<SelectGroups>& XhtmlPageLayout::selects() const {
    return boxes_->registry.selects;
}

QString XhtmlPageLayout::itemValue(int index) const {
    const XhtmlPageRegistry& registry = boxes_->registry;
    if (index < 0 || index >= int(registry.links.size())) {
        return {};
    }
    const XhtmlLink& item = registry.links[std::size_t(index)];
    if (item.field) {
        return item.field->value;
    }
    if (registry.selects->contains(item.select)) {
        return registry.selects->selectValue(item.select, u',');
    }
    return item.value;
}

void XhtmlPageLayout::refreshItems(const std::vector<int>& indexes) {
    Boxes& boxes = *boxes_;
    if (!boxes.root) {
        return;
    }
    // Each block is laid out again once, however many of its items changed.
    std::vector<XBlock*> changed;
    for (const int index : indexes) {
        if (index < 0 || index >= int(boxes.registry.links.size())) {
            continue;
        }
        const XhtmlLink& item = boxes.registry.links[std::size_t(index)];
        XBlock* block = boxes.blockHolding(item.element);
        if (std::find(changed.begin(), changed.end(), block) == changed.end() &&
            !keepsItsSize(*block, index)) {
            changed.push_back(block);
        }
    }
    // A block laid out again replaces its children: the inner ones go first, so that no block
    // is used after an outer one took its place.
    std::sort(changed.begin(), changed.end(),
              [](const XBlock* a, const XBlock* b) { return a->depth > b->depth; });
    std::vector<const xmlNode*> elements;
    for (const XBlock* block : changed) {
        elements.push_back(block->element);
    }
    for (const xmlNode* element : elements) {
        boxes.layOutAgain(*boxes.blockHolding(element));
    }
    if (!changed.empty()) {
        boxes.place();
    }
}

void XhtmlPageLayout::setItemChecked(int index, bool checked) {
    Boxes& boxes = *boxes_;
    if (index < 0 || index >= int(boxes.registry.links.size()) || !boxes.root) {
        return;
    }
    XhtmlLink& item = boxes.registry.links[std::size_t(index)];
    item.checked = checked;
    // An input is inline: its run is on a line of the innermost block holding it.
    for (const auto& child : boxes.blockHolding(item.element)->children) {
        if (child->kind != XBox::Kind::Line) {
            continue;
        }
        for (XRun& run : static_cast<XLine&>(*child).runs) {
            if (run.link == index) {
                run.checked = checked;
            }
        }
    }
}

bool XhtmlPageLayout::waitsForPictures() const {
    return !boxes_->registry.pendingImages.empty() || !boxes_->registry.pendingBackgrounds.empty();
}

void XhtmlPageLayout::paint(QPainter& painter, const QRect& pageRect) const {
    if (!boxes_->root) {
        return;
    }
    painter.save();
    painter.translate(-pageRect.topLeft());
    painter.setClipRect(pageRect, Qt::IntersectClip);
    paintXBlock(painter, *boxes_->root, QPoint(0, 0), pageRect);
    painter.restore();
}

QString XhtmlPageLayout::dump() const {
    return boxes_->root ? dumpXBlock(*boxes_->root) : QString();
}

QStringList XhtmlPageLayout::screenRows() const {
    return boxes_->root ? xhtmlScreenRows(*boxes_->root) : QStringList();
}

QString XhtmlPageLayout::copyText() const {
    return boxes_->root ? xhtmlCopyText(*boxes_->root) : QString();
}
