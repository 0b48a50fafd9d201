// A focus move changes the look of two links; their runs take the new look in place as long
// as every one keeps its size, which spares laying out the block around them again.
#include "xhtml_browser/xhtml_box_builder.h"

#include "browser/input_field.h"
#include "markup/tree_access.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

// The computed style and font of the elements of one link, from the root down.
struct LinkLook {
    CssDeclarationBlock style;
    const XhtmlFont* font = nullptr;
};

// False when the block holds boxes other than blocks and lines, whose runs it cannot reach.
template <typename Visit>
bool visitLines(XBlock& block, const Visit& visit) {
    for (const std::unique_ptr<XBox>& child : block.children) {
        if (child->kind == XBox::Kind::Block) {
            if (!visitLines(static_cast<XBlock&>(*child), visit)) {
                return false;
            }
        } else if (child->kind == XBox::Kind::Line) {
            visit(static_cast<XLine&>(*child));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

bool XhtmlBoxBuilder::restyleLink(XBlock& block, const xmlNode* link) {
    const auto known = registry_.linkByElement.find(link);
    if (known == registry_.linkByElement.end()) {
        return false;
    }
    const int index = known->second;
    std::unordered_map<const xmlNode*, LinkLook> looks;
    // The look of element, computed down from the nearest ancestor already known.
    const auto lookOf = [&](const xmlNode* element) -> const LinkLook& {
        std::vector<const xmlNode*> path;
        const xmlNode* node = element;
        for (; node != nullptr && node->type == XML_ELEMENT_NODE && !looks.contains(node);
             node = node->parent) {
            path.push_back(node);
        }
        const LinkLook* parent = node != nullptr && looks.contains(node) ? &looks[node] : nullptr;
        for (auto step = path.rbegin(); step != path.rend(); ++step) {
            LinkLook& look = looks[*step];
            look.style =
                styleOf(*step, parent ? &parent->style : nullptr, parent ? parent->font : nullptr);
            look.font = &fontFor(look.style, parent ? parent->font : nullptr);
            parent = &look;
        }
        return looks[element];
    };
    const XhtmlFont* alt =
        registry_.settings.altText ? &registry_.fonts.font(*registry_.settings.altText) : nullptr;
    std::vector<std::pair<XRun*, const XhtmlFont*>> changes;
    bool keepsSize = true;
    const bool reached = visitLines(block, [&](XLine& line) {
        for (XRun& run : line.runs) {
            if (run.link != index || !keepsSize || run.kind == XRunKind::Picture ||
                run.kind == XRunKind::Anchor) {
                continue;
            }
            if (run.kind == XRunKind::Rule) {
                keepsSize = false;  // its colour is its own element's, read with its box
                continue;
            }
            // A field draws itself in its focused look, which may be of another size.
            if (run.field && run.field->boxSize() != QSize(run.width, run.height)) {
                keepsSize = false;
                continue;
            }
            const bool altText = alt != nullptr && isElement(run.element, "img");
            const XhtmlFont* font = altText ? alt : lookOf(run.element).font;
            if (font == run.font) {
                continue;
            }
            if (run.kind == XRunKind::Text &&
                (font->height() != run.height || font->textWidth(run.text) != run.width)) {
                keepsSize = false;
                continue;
            }
            changes.emplace_back(&run, font);
        }
    });
    if (!reached || !keepsSize) {
        return false;
    }
    for (const auto& [run, font] : changes) {
        run->font = font;
        run->colour = font->record().color();
        if (run->kind == XRunKind::Text) {
            run->background = font->record().bgcolor();
        }
    }
    return true;
}
