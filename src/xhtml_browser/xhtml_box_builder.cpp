/*
 * Builds the box tree of an XHTML page from a styled DOM tree: blocks hold child blocks, tables
 * and lines, and lines hold runs of text, pictures, alt frames, rules and anchors. Layout starts
 * at layOutBody, which styles html and body and calls makeBlock; from there layoutChildren,
 * layoutElement and layoutBox decide for each node whether it opens a nested block or table or
 * flows inline into the current Flow's line. Inline content reaches lines through ensureLine,
 * newLine and wrapLine, and every run lands through placeRun; closeLine aligns a finished line and
 * is called before any block child is pushed. The registry passed in collects blocks by element,
 * links, pending pictures and marquees, which is what lets layOutAgain rebuild a single block and
 * showArrivedPicture turn an alt frame into its picture later. XhtmlLayoutSettings reads the
 * device configuration into the values the builder consults.
 */
#include "xhtml_browser/xhtml_box_builder.h"

#include "browser/card_picture.h"
#include "config/config_store.h"
#include "config/phone_config.h"
#include "css/css_keywords.h"
#include "markup/tree_access.h"
#include "net/resource_provider.h"
#include "xhtml_browser/xhtml_elements.h"
#include "xhtml_browser/xhtml_inline_context.h"
#include "xhtml_browser/xhtml_list_markers.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Insets of a box are kept within this many pixels: a page's margin of a million pixels must
// not make a page of a million pixels.
constexpr int kMaxInset = 1000;
// Image scaling when the device's image mode asks for pictures no wider than the line.
constexpr int kImgScaleToView = 0x20;

QString nodeText(const xmlNode* node) {
    // Turns the UTF-8 bytes a text node holds into the string the line layout measures and places.
    return QString::fromUtf8(reinterpret_cast<const char*>(node->content));
}

QString displayOf(const CssDeclarationBlock& style) {
    // An empty result means no display was declared: startBlock then falls back to block, while
    // layoutBox falls back to what the element itself is.
    const CssDeclaration* display = style.find(CssProperty::Display);
    return display ? display->text.toLower() : QString();
}

int clampInset(int value) {
    // Negative insets become 0 and large ones are capped, so -5 gives 0 and 5000 gives 1000.
    return std::clamp(value, 0, kMaxInset);
}

void clampSides(CssBoxSides& sides) {
    sides.left = clampInset(sides.left);
    sides.top = clampInset(sides.top);
    sides.right = clampInset(sides.right);
    sides.bottom = clampInset(sides.bottom);
}

// Shrinks the horizontal insets in proportion when they leave less than room for content.
void fitInsets(XBlock& block, int available, int room) {
    // The six horizontal insets (left and right margins, borders, paddings) are all scaled by the
    // same factor. For example, with 100 pixels available and 20 needed for content, 80 are
    // allowed; insets that total 160 are each halved, so a 40-pixel margin becomes 20.
    int* insets[] = {&block.margins.left,  &block.borders[0].width, &block.paddings.left,
                     &block.margins.right, &block.borders[2].width, &block.paddings.right};
    // The total is kept in 64 bits because each inset is later multiplied by the allowed width,
    // which could overflow an int.
    long long total = 0;
    for (const int* inset : insets) {
        total += *inset;
    }
    // When the content alone needs more than the available width, nothing is allowed and every
    // inset drops to 0. The early return below also means total is above 0 whenever the division
    // runs.
    const long long allowed = std::max(0, available - room);
    if (total <= allowed) {
        return;
    }
    for (int* inset : insets) {
        *inset = int(*inset * allowed / total);
    }
}

bool endsWithBlank(const XLine& line) {
    // Anchors take no width, so they are skipped. The last text run decides, and any other kind of
    // run, such as a picture or rule, counts as not ending in a blank.
    for (auto run = line.runs.rbegin(); run != line.runs.rend(); ++run) {
        if (run->kind == XRunKind::Text) {
            return run->text.endsWith(u' ');
        }
        if (run->kind != XRunKind::Anchor) {
            return false;
        }
    }
    return true;  // nothing shown yet: a blank would only push the text right
}

int declaredListType(const CssDeclarationBlock* style) {
    const CssDeclaration* type = style ? style->find(CssProperty::ListStyleType) : nullptr;
    // Yields 0 when there is no style, no declaration, or a non-keyword value; listMarker reads 0
    // as "not set" and moves on to the next source.
    return type && type->kind == CssValueKind::Keyword ? type->number : 0;
}

// The style the text of a block flows in. The block paints its own background colour, so its
// text is transparent over that and over any picture the background tiles; only an inline
// element's own background colour is painted behind its text.
CssDeclarationBlock textFlowStyle(const CssDeclarationBlock& blockStyle) {
    // Every declaration except background-color is copied, so fonts picked for the flow carry no
    // background of the block's own.
    CssDeclarationBlock style;
    for (const CssDeclaration& declaration : blockStyle.declarations()) {
        if (declaration.property != CssProperty::BackgroundColor) {
            style.store(declaration);
        }
    }
    return style;
}

}  // namespace

int XhtmlBoxBuilder::lineWidth(const Flow& flow) {
    // Lines of this flow are as wide as the block's inner width, the room left once its insets are
    // taken off.
    return flow.block.innerWidth();
}

QSize xhtmlImageSize(QSize picture, int attributeWidth, int attributeHeight) {
    // Width and height attributes given together override the picture; given alone, the other side
    // follows the picture's aspect ratio. For example, a 200×100 picture with width 50 gives a
    // height of 100·50/200 = 25. The 64-bit product avoids overflow, and std::max(1, …) guards
    // against a picture with zero width or height.
    if (attributeWidth > 0 && attributeHeight > 0) {
        return QSize(attributeWidth, attributeHeight);
    }
    if (attributeWidth > 0) {
        return QSize(attributeWidth,
                     int(qint64(picture.height()) * attributeWidth / std::max(1, picture.width())));
    }
    if (attributeHeight > 0) {
        return QSize(int(qint64(picture.width()) * attributeHeight / std::max(1, picture.height())),
                     attributeHeight);
    }
    return picture;
}

XhtmlBoxBuilder::XhtmlBoxBuilder(const XhtmlLayoutEnvironment& environment,
                                 XhtmlPageRegistry& registry)
    : env_(environment), registry_(registry) {}

XhtmlLayoutSettings::XhtmlLayoutSettings(const PhoneConfig& phone) {
    // All device settings are read once here. The tab width is kept to 0..16, the list shift is
    // kept from going below 0, and the rule thickness is kept within kMaxInset.
    const ConfigStore& store = phone.store();
    pageColour = store.getInt("bgcolor");
    minimumWidth = store.getInt("block.min_width");
    preTab = std::clamp(store.getInt("pre.tab"), 0, 16);
    listShift = std::max(0, store.getInt("list.shift"));
    listStyle = store.getInt("css.list.style");
    ruleWidth = std::clamp(store.getInt("hr.width"), 0, kMaxInset);
    tableMode = store.getInt("xhtml.table.mode");
    animationTime = store.getInt("img.animation.time");
    imageTypes = store.getStyledString(":xhtml:img.accept");
    imagesFitLine = (store.getStyledInt(":xhtml:img.mode") & kImgScaleToView) != 0;
    expandAllowed = store.getInt("block.expand_allowed") != 0;
    // Only keys of the page's own alt look count: the styled fall-back would otherwise give
    // every device the generic font and override the page's style.
    const QByteArray altKey = "xhtml.img.alt.text.font.";
    const auto& values = store.values();
    // The store's keys are ordered, so the first key at or after the prefix starts with it exactly
    // when at least one key of the alt group exists.
    const auto after = values.lower_bound(altKey);
    if (after != values.end() && after->first.startsWith(altKey)) {
        const FontRecord alt(store, ":xhtml:img/alt:text");
        altText = FontFields{alt.face(),       alt.color(), alt.bgcolor(), alt.charWidth(),
                             alt.cellHeight(), alt.style(), alt.margin()};
    }
    // The order matters: listMarker maps list types 2, 3 and 4 to markers[0..2]. A missing or null
    // image leaves nullptr, and that marker type then draws nothing.
    const char* const keys[] = {"list.disc", "list.circle", "list.square"};
    for (int i = 0; i < 3; ++i) {
        const QImage* picture = phone.findImage(store.getString(keys[i]));
        markers[i] = picture != nullptr && !picture->isNull() ? picture : nullptr;
    }
}

CssDeclarationBlock XhtmlBoxBuilder::styleOf(const xmlNode* element,
                                             const CssDeclarationBlock* parent,
                                             const XhtmlFont* parentFont) {
    // Only the element the registry marks as focused gets a state: "active" while the registry's
    // active flag is set, otherwise "selected".
    const QStringView state =
        element != registry_.focused ? u"" : (registry_.active ? u"active" : u"selected");
    CssDeclarationBlock style = env_.computedStyle(element, state, parent);
    // Em lengths are resolved against the cell height of the font this very style selects, which
    // is why the font is looked up before the lengths are converted.
    cssResolveEmLengths(style, fontFor(style, parentFont).record().cellHeight());
    return style;
}

const XhtmlFont& XhtmlBoxBuilder::fontFor(const CssDeclarationBlock& style,
                                          const XhtmlFont* parent) {
    // Fonts come from the registry's font collection, keyed by the style, the parent font and the
    // device store.
    return registry_.fonts.fontFor(style, parent, env_.phone.store());
}

XhtmlBoxBuilder::Inline XhtmlBoxBuilder::inlineContext(const xmlNode* element,
                                                       const CssDeclarationBlock& style,
                                                       const Inline& outer) {
    // The context keeps a pointer to the style it is given, so that style must outlive every use
    // of the context.
    Inline context;
    context.element = element;
    context.style = &style;
    context.background = style.find(CssProperty::BackgroundColor);
    // An element without a background of its own inside one that has a background gets its font
    // chosen as if that outer colour were declared on it. Text runs take their background from the
    // font record, so the colour keeps showing behind nested text.
    if (context.background == nullptr && outer.background != nullptr) {
        // An inline element's background lies behind the text of the elements inside it too.
        CssDeclarationBlock onBackground = style;
        onBackground.store(*outer.background);
        context.background = outer.background;
        context.font = &fontFor(onBackground, outer.font);
    } else {
        context.font = &fontFor(style, outer.font);
    }
    // The link index is inherited unchanged here; only linkedContext sets a new one.
    context.link = outer.link;
    context.whiteSpace = cssWhiteSpace(style);
    context.verticalAlign = cssVerticalAlign(style);
    return context;
}

// ---- Blocks

std::unique_ptr<XBlock> XhtmlBoxBuilder::layOutBody(const xmlNode* body, int width) {
    // When body has an html element parent, that element's style and font are what body inherits
    // from; otherwise body is styled with no parent. A negative width is treated as 0, and the
    // root block has depth 0.
    const xmlNode* html = body->parent;
    CssDeclarationBlock htmlStyle;
    Inline outer;
    if (html != nullptr && html->type == XML_ELEMENT_NODE) {
        htmlStyle = styleOf(html, nullptr, nullptr);
        outer = inlineContext(html, htmlStyle, Inline{});
    }
    const CssDeclarationBlock style = styleOf(body, outer.style, outer.font);
    return makeBlock(body, nullptr, outer, style, std::max(0, width), 0);
}

void XhtmlBoxBuilder::layOutAgain(XBlock& block, std::unique_ptr<XBlock>& root) {
    // The styles of the ancestors, from the top down, as the full layout made them.
    std::vector<const xmlNode*> ancestors;
    // The ancestors are collected bottom-up and then reversed, because each style is computed from
    // its parent's style and font.
    for (const xmlNode* node = block.element->parent;
         node != nullptr && node->type == XML_ELEMENT_NODE; node = node->parent) {
        ancestors.push_back(node);
    }
    std::reverse(ancestors.begin(), ancestors.end());
    std::vector<CssDeclarationBlock> styles;
    styles.reserve(ancestors.size());
    Inline outer;
    for (const xmlNode* ancestor : ancestors) {
        styles.push_back(styleOf(ancestor, outer.style, outer.font));
        // The ancestors' links are applied again, so content under a link keeps the same link
        // index: linkIndex returns the index already stored for that element.
        outer =
            linkedContext(ancestor, styles.back(), inlineContext(ancestor, styles.back(), outer));
    }
    // The old boxes go; so do their entries.
    std::vector<const XBlock*> old{&block};
    // Registry entries of the old subtree are removed before the new one is built, because
    // makeBlock registers the same elements again. Erasing afterwards would remove the fresh
    // entries, since they share the same keys.
    while (!old.empty()) {
        const XBlock* box = old.back();
        old.pop_back();
        registry_.blocks.erase(box->element);
        for (const auto& child : box->children) {
            if (child->kind != XBox::Kind::Line) {
                old.push_back(static_cast<const XBlock*>(child.get()));
            }
        }
    }
    const CssDeclarationBlock style = styleOf(block.element, outer.style, outer.font);
    outer = linkedContext(block.element, style, outer);
    std::unique_ptr<XBlock> fresh = block.kind == XBox::Kind::Table
                                        ? makeTable(block.element, block.parent, outer, style,
                                                    block.availableWidth, block.depth)
                                        : makeBlock(block.element, block.parent, outer, style,
                                                    block.availableWidth, block.depth);
    // The parent is read before the replacement, because assigning fresh into the parent's slot
    // destroys block and leaves the reference dangling.
    XBlock* parent = block.parent;
    if (parent == nullptr) {
        root = std::move(fresh);
        return;
    }
    for (std::unique_ptr<XBox>& child : parent->children) {
        if (child.get() == &block) {
            child = std::move(fresh);
            break;
        }
    }
    // The new block may differ in height, so every ancestor up to the root restacks its children.
    for (XBlock* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
        ancestor->stack();
    }
}

std::unique_ptr<XBlock> XhtmlBoxBuilder::makeBlock(const xmlNode* element, XBlock* parent,
                                                   const Inline& outer,
                                                   const CssDeclarationBlock& style, int available,
                                                   int depth) {
    // Steps run in this order: the block is set up with its metrics and background, its children
    // flow into lines, the last open line is closed, and only then does stack position the
    // children.
    auto block = std::make_unique<XBlock>();
    startBlock(*block, element, parent, outer, style, available, depth);

    const std::optional<XhtmlMarqueeStyle> marquee = readXhtmlMarquee(style);
    CssDeclarationBlock flowStyle = textFlowStyle(style);
    // A marquee's content stays on one line that moves through the box.
    if (marquee) {
        // Forcing nowrap makes appendText place each text whole on one line instead of wrapping
        // it, so the content can move across the box.
        flowStyle.store(CssDeclaration{.property = CssProperty::WhiteSpace,
                                       .kind = CssValueKind::Keyword,
                                       .number = css_keyword::kWhiteSpaceNowrap,
                                       .text = QStringLiteral("nowrap"),
                                       .where = {}});
    }
    // The block starts afresh: no inline background around it reaches its text.
    Inline blockOuter = outer;
    // Only an inline element's background reaches the text around it; a block starts without one,
    // so its text is not painted with the surrounding inline colour.
    blockOuter.background = nullptr;
    Inline context = inlineContext(element, flowStyle, blockOuter);
    Flow flow{*block, flowStyle};
    layoutChildren(flow, element, context, depth);
    closeLine(flow);
    block->stack();
    if (marquee) {
        // The marquee's content width is the furthest right edge of any child: its x plus, for a
        // line, the right end of the line's content, or, for a block, its width. It is measured
        // after stack so that child positions are in place.
        int contentWidth = 0;
        for (const auto& child : block->children) {
            const int right = child->kind == XBox::Kind::Line
                                  ? static_cast<const XLine&>(*child).contentRight()
                                  : child->width;
            contentWidth = std::max(contentWidth, child->x + right);
        }
        block->marquee =
            std::make_unique<XhtmlMarquee>(*marquee, contentWidth, block->innerWidth());
        // The element is recorded among the registry's marquees.
        registry_.marquees.insert(element);
    }
    return block;
}

void XhtmlBoxBuilder::startBlock(XBlock& block, const xmlNode* element, XBlock* parent,
                                 const Inline& outer, const CssDeclarationBlock& style,
                                 int available, int depth) {
    block.element = element;
    block.parent = parent;
    block.depth = depth;
    block.availableWidth = available;
    // The block starts as wide as the room it was given. Declared widths shrink only its content,
    // through the extra margins readBlockMetrics adds.
    block.width = available;
    block.font = &fontFor(style, outer.font);
    block.colour = cssColour(style);
    block.background = cssBackgroundColour(style);
    block.display = displayOf(style);
    if (block.display.isEmpty()) {
        block.display = QStringLiteral("block");
    }
    // The colour behind the block is the nearest ancestor background that is not -1, or the page
    // colour if no ancestor has one.
    block.outerColour = registry_.settings.pageColour;
    for (const XBlock* up = parent; up != nullptr; up = up->parent) {
        if (up->background != -1) {
            block.outerColour = up->background;
            break;
        }
    }
    readBlockMetrics(block, style, available);
    readBackground(block, style);
    // A block registered again for the same element replaces the older entry.
    registry_.blocks[element] = &block;
}

void XhtmlBoxBuilder::readBlockMetrics(XBlock& block, const CssDeclarationBlock& style,
                                       int available) {
    // Margins and paddings are read with a zero reference size and then clamped, so negative
    // margins never pull a block outward.
    block.margins = cssMargins(style, QSize(0, 0));
    block.paddings = cssPaddings(style, QSize(0, 0));
    clampSides(block.margins);
    clampSides(block.paddings);
    block.borders = cssBorders(style, env_.phone.store());
    for (CssBorderSide& side : block.borders) {
        // none and hidden take no room
        side.width = side.style > 2 ? clampInset(side.width) : 0;
    }
    block.textAlign = cssTextAlign(style);
    // A cell is as wide as its columns; its width only asks for room when they are measured.
    const int wanted = isXTableCell(block.element) ? 0 : cssWidth(style, available);
    const int outside = block.margins.left + block.margins.right;
    if (wanted > 0 && wanted + outside < available) {
        const int rest = available - wanted - outside;
        if (block.textAlign == 2) {
            block.margins.left += rest / 2;
            block.margins.right += rest - rest / 2;
        } else if (block.textAlign == 3) {
            block.margins.left += rest;
        } else {
            block.margins.right += rest;
        }
    }
    // A minimum content width of at least 1 pixel is always kept, even when the setting is 0 or
    // negative.
    fitInsets(block, available, std::max(1, registry_.settings.minimumWidth));
}

void XhtmlBoxBuilder::readBackground(XBlock& block, const CssDeclarationBlock& style) {
    // The address is stored even when images are off; the repeat, the position and the picture
    // itself are read only when images are shown.
    block.backgroundAddress = cssBackgroundImage(style);
    if (block.backgroundAddress.isEmpty() || !env_.showImages) {
        return;
    }
    block.backgroundRepeat = cssBackgroundRepeat(style);
    for (const CssProperty axis :
         {CssProperty::BackgroundPositionX, CssProperty::BackgroundPositionY}) {
        if (const CssDeclaration* declaration = style.find(axis)) {
            block.backgroundPosition.store(*declaration);
        }
    }
    const PagePictures::Result result = obtainPicture(block.backgroundAddress);
    // A background still loading is listed so its arrival can be acted on. Any other outcome
    // removes the element from that list and stores whatever picture the result carries.
    if (result.outcome == PagePictures::Outcome::Pending) {
        registry_.pendingBackgrounds.insert(block.element);
    } else {
        registry_.pendingBackgrounds.erase(block.element);
        block.backgroundPicture = result.picture;
    }
}

// ---- Children

void XhtmlBoxBuilder::layoutChildren(Flow& flow, const xmlNode* element, const Inline& context,
                                     int depth) {
    // List numbers count only li children, starting at 0; other elements receive 0. Nodes that are
    // neither text nor elements are ignored, and each level of nesting adds 1 to the depth.
    int listNumber = 0;
    for (const xmlNode* node = element->children; node != nullptr; node = node->next) {
        if (isTextXhtmlNode(node)) {
            layoutText(flow, nodeText(node), context);
        } else if (node->type == XML_ELEMENT_NODE) {
            const bool item = isElement(node, "li");
            layoutElement(flow, node, context, depth + 1, item ? listNumber++ : 0);
        }
    }
}

void XhtmlBoxBuilder::layoutElement(Flow& flow, const xmlNode* element, const Inline& context,
                                    int depth, int listNumber) {
    const bool control = isElement(element, "input") || isElement(element, "textarea") ||
                         isElement(element, "select");
    // Form controls are laid out even when marked hidden.
    if (isHiddenXhtmlElement(element) && !control) {
        return;
    }
    // Beyond the nesting limit, the whole subtree is laid out as plain text in the current
    // context, so the recursion goes no deeper.
    if (depth > kMaxXhtmlNesting) {
        layoutFlatText(flow, element, context);
        return;
    }
    const CssDeclarationBlock style = styleOf(element, context.style, context.font);
    const QString display = displayOf(style);
    // Style is computed before display is checked, and display none drops the element together
    // with all its content.
    if (display == u"none") {
        return;
    }
    // A link is one whatever box its display gives it: its content, inline or in blocks of its
    // own, belongs to it; a named place is registered whatever box follows it.
    if (isElement(element, "a") && getAttribute(element, "href").isEmpty()) {
        anchor(flow, element, inlineContext(element, style, context));
    }
    layoutBox(flow, element, style, display, linkedContext(element, style, context), depth,
              listNumber);
}

void XhtmlBoxBuilder::layoutBox(Flow& flow, const xmlNode* element,
                                const CssDeclarationBlock& style, const QString& display,
                                const Inline& context, int depth, int listNumber) {
    // The element's kind is tested before its display, so controls, line breaks, rules and images
    // ignore their display value. An li is laid out as a list item unless its display is block.
    if (isElement(element, "input")) {
        input(flow, element, style, context);
    } else if (isElement(element, "textarea")) {
        textControl(flow, element, style, context, XhtmlItemKind::TextArea);
    } else if (isElement(element, "select")) {
        select(flow, element, style, context);
    } else if (isElement(element, "br")) {
        lineBreak(flow, context);
    } else if (isElement(element, "hr")) {
        rule(flow, element, style, context);
    } else if (isElement(element, "img")) {
        image(flow, element, inlineContext(element, style, context));
    } else if (isElement(element, "li") && display != u"block") {
        listItem(flow, element, context, depth, listNumber);
    } else if (isElement(element, "table")) {
        // A table or block closes the open line first, is given the current block's inner width,
        // and sets newLine so inline content after it starts on a fresh line.
        closeLine(flow);
        flow.block.children.push_back(
            makeTable(element, &flow.block, context, style, flow.block.innerWidth(), depth));
        flow.newLine = true;
    } else if ((isBlockXhtmlElement(element) && display != u"inline") || display == u"block" ||
               display == u"list-item" || display == u"-wap-marquee") {
        closeLine(flow);
        flow.block.children.push_back(
            makeBlock(element, &flow.block, context, style, flow.block.innerWidth(), depth));
        flow.newLine = true;
    } else {
        // Inline elements flow into the same line with a context of their own, so their style and
        // font apply only to their descendants.
        layoutChildren(flow, element, inlineContext(element, style, context), depth);
    }
}

// Text of the whole subtree in one style, walked without recursion.
void XhtmlBoxBuilder::layoutFlatText(Flow& flow, const xmlNode* element, const Inline& context) {
    // Only text nodes and br elements produce output, all in the context given, so styles and
    // pictures inside the subtree are not applied.
    walkXhtmlTextFlat(element, [&](const xmlNode* node) {
        if (isTextXhtmlNode(node)) {
            layoutText(flow, nodeText(node), context);
        } else if (isElement(node, "br")) {
            lineBreak(flow, context);
        }
    });
}

XhtmlBoxBuilder::Inline XhtmlBoxBuilder::linkedContext(const xmlNode* element,
                                                       const CssDeclarationBlock& style,
                                                       const Inline& outer) {
    Inline context = outer;
    // Only an a element with a non-empty href starts a link; every other element passes the outer
    // link index down, so nested text stays inside the link.
    if (isElement(element, "a") && !getAttribute(element, "href").isEmpty()) {
        context.link = linkIndex(element, style);
    }
    return context;
}

int XhtmlBoxBuilder::linkIndex(const xmlNode* element, const CssDeclarationBlock& style) {
    // The index is kept per element, so laying out the same link again reuses its entry instead of
    // appending a duplicate.
    const auto known = registry_.linkByElement.find(element);
    if (known != registry_.linkByElement.end()) {
        return known->second;
    }
    XhtmlLink link;
    link.element = element;
    link.href = getAttribute(element, "href");
    link.accessKey = getAttribute(element, "accesskey");
    // The accesskey attribute takes precedence; the style's access key is used only when the
    // attribute is empty.
    if (link.accessKey.isEmpty()) {
        if (const CssDeclaration* key = style.find(CssProperty::WapAccessKey)) {
            link.accessKey = key->text;
        }
    }
    registry_.links.push_back(link);
    const int index = int(registry_.links.size()) - 1;
    registry_.linkByElement.emplace(element, index);
    return index;
}

// ---- Lines

XLine& XhtmlBoxBuilder::newLine(Flow& flow, const Inline& context) {
    // The line before is closed first. A line following another line takes that line's
    // continuation indent as both its indents, so wrapped lines of a list item stay indented. The
    // first child of a block takes text-indent, clamped to the line: 300 on a 200-pixel line gives
    // 200.
    closeLine(flow);
    auto line = std::make_unique<XLine>();
    line->element = context.element;
    line->font = context.font;
    line->colour = context.font->record().color();
    line->background = context.font->record().bgcolor();
    line->width = flow.block.innerWidth();
    line->textAlign = flow.block.textAlign;
    if (!flow.block.children.empty() && flow.block.children.back()->kind == XBox::Kind::Line) {
        const auto& previous = static_cast<const XLine&>(*flow.block.children.back());
        line->firstIndent = previous.continuationIndent;
        line->continuationIndent = previous.continuationIndent;
    } else if (flow.block.children.empty()) {
        line->firstIndent = std::clamp(cssTextIndent(flow.style, line->width), 0, line->width);
    }
    line->cursor = line->firstIndent;
    flow.line = line.get();
    flow.block.children.push_back(std::move(line));
    flow.newLine = false;
    return *flow.line;
}

XLine& XhtmlBoxBuilder::wrapLine(Flow& flow, const Inline& context, bool atBlank) {
    // The new line records whether the break fell at a blank, either the one that comes next or
    // one the old line ends with, or inside a word that had to be split.
    const bool blank = atBlank || endsWithBlank(*flow.line);
    XLine& line = newLine(flow, context);
    line.start = blank ? XLineStart::AfterBlank : XLineStart::InWord;
    return line;
}

XLine& XhtmlBoxBuilder::ensureLine(Flow& flow, const Inline& context) {
    // A line is opened when none is open or when a break, block, table or rule asked for a fresh
    // one through newLine.
    return flow.line == nullptr || flow.newLine ? newLine(flow, context) : *flow.line;
}

// A finished line takes its place within the block's width as its text alignment says.
void XhtmlBoxBuilder::closeLine(Flow& flow) {
    // Clearing flow.line means the next inline content opens a new line rather than appending to
    // this one.
    XLine* line = std::exchange(flow.line, nullptr);
    if (line == nullptr) {
        return;
    }
    const int right = line->contentRight();
    const int slack = line->width - right;
    // Align 2 centres the content and 3 moves it to the right. For example, a width of 200 with
    // content ending at 150 gives a slack of 50 and a centred shift of 25. An overfull line has
    // negative slack and is not shifted.
    const int shift = line->textAlign == 2 ? slack / 2 : line->textAlign == 3 ? slack : 0;
    if (shift > 0) {
        for (XRun& run : line->runs) {
            run.x += shift;
        }
    }
    // A line whose content runs past its width grows to fit that content.
    line->width = std::max(line->width, right);
}

void XhtmlBoxBuilder::placeRun(XLine& line, XRun run, const Inline& context) {
    run.x = line.cursor;
    // A run with a negative link index takes the context's link, and a run with no element takes
    // the context's element.
    if (run.link < 0) {
        run.link = context.link;
    }
    if (run.element == nullptr) {
        run.element = context.element;
    }
    // Anchors take no room: they neither move the cursor nor change the line's height.
    if (run.kind == XRunKind::Anchor) {
        line.runs.push_back(std::move(run));
        return;
    }
    int top = 0;
    // Value 16 aligns the run's bottom with the bottom of the previous run, 32 centres it on that
    // run, and 48 aligns their tops; any other value places it at the top of the line.
    switch (context.verticalAlign) {
        case 16:
            top = line.referenceTop + line.referenceHeight - run.height;
            break;
        case 32:
            top = (line.referenceHeight - run.height) / 2 + line.referenceTop;
            break;
        case 48:
            top = line.referenceTop;
            break;
        default:
            break;
    }
    // A run that would start above the line pushes everything placed so far down instead. For
    // example, after a run of height 10 at top 0, a centred run of height 20 gets top = (10 −
    // 20)/2 = −5, so the earlier runs move down 5, the line grows by 5, and the new run sits at 0.
    if (top < 0) {
        for (XRun& placed : line.runs) {
            placed.y -= top;
        }
        line.height -= top;
        line.referenceTop -= top;
        top = 0;
    }
    run.y = top;
    line.height = std::max(line.height, top + run.height);
    // The run just placed becomes the reference the next run aligns against.
    line.referenceTop = top;
    line.referenceHeight = run.height;
    line.cursor += run.width;
    line.runs.push_back(std::move(run));
}

// ---- Text

void XhtmlBoxBuilder::layoutText(Flow& flow, const QString& text, const Inline& context) {
    // Outside pre, white space collapses and an all-blank text places nothing.
    if (context.whiteSpace != css_keyword::kWhiteSpacePre) {
        const QString collapsed = collapseXhtmlWhiteSpace(text);
        if (!collapsed.isEmpty()) {
            placeText(flow, collapsed, context);
        }
        return;
    }
    const int tab = registry_.settings.preTab;
    QString expanded = text;
    expanded.remove(u'\r');
    // In pre, carriage returns are dropped and each tab becomes preTab blanks; with a setting of
    // 0, tabs disappear.
    expanded.replace(u'\t', QString(tab, u' '));
    const QList<QStringView> lines = QStringView(expanded).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // Each newline after the first piece opens a line. For "a\n\nb", the pieces are "a",
            // "" and "b", and the middle piece is placed as a single blank so the empty line keeps
            // a height. An empty first piece only continues the current line.
            newLine(flow, context);
        }
        // An empty line of a pre text still takes a line's height.
        placeText(flow, lines[i].isEmpty() && i > 0 ? QStringView(u" ") : lines[i], context);
    }
}

void XhtmlBoxBuilder::placeText(Flow& flow, QStringView text, const Inline& context) {
    const bool pre = context.whiteSpace == css_keyword::kWhiteSpacePre;
    if (text.isEmpty()) {
        return;
    }
    // The loop keeps going until all text is placed. Each pass places as much as appendText
    // accepts on the current line, then wraps if text remains.
    XLine* line = &ensureLine(flow, context);
    int failures = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        // Collapsed blanks neither start a line nor follow another blank.
        if (!pre && text[at] == u' ' && (!line->holdsContent() || endsWithBlank(*line))) {
            ++at;
            continue;
        }
        const qsizetype placed = appendText(*line, text.mid(at), context);
        // Zero placed means the text did not fit on a line that already had content; after
        // wrapping, the next try is on an empty line, which always accepts something. Two failures
        // in a row stop the loop rather than let it run forever.
        if (placed == 0) {
            if (++failures == 2) {
                return;
            }
        } else {
            failures = 0;
            at += placed;
        }
        if (at < text.size()) {
            // When the remainder starts with a blank, the new line is marked as starting after a
            // blank, and that blank is skipped at the top of the loop because the line holds
            // nothing yet.
            line = &wrapLine(flow, context, text[at] == u' ');
        }
    }
}

qsizetype XhtmlBoxBuilder::appendText(XLine& line, QStringView text, const Inline& context) {
    const XhtmlFont& font = *context.font;
    qsizetype count = text.size();
    int width = 0;
    // Nowrap text is placed whole and may run past the line; closeLine then widens the line.
    if (context.whiteSpace == css_keyword::kWhiteSpaceNowrap) {
        width = font.textWidth(text);
    } else {
        // The fitting prefix is the number of characters that fit in the room left, with its width
        // returned alongside. For example, "hello world" where 8 characters fit gives fitting 8;
        // text[8] is 'r', so the search backs up to the blank at 5 and "hello" is placed, leaving
        // the blank for the next line.
        const qsizetype fitting = font.fittingPrefix(text, line.width - line.cursor, &width);
        if (fitting < text.size()) {
            qsizetype blank = fitting;
            while (blank >= 1 && text[blank] != u' ') {
                --blank;
            }
            // A blank at index 0 does not count as a break point, since breaking there would place
            // nothing.
            if (blank >= 1) {
                count = blank;
            } else if (line.holdsContent()) {
                return 0;
            } else {
                // A word wider than an empty line is cut where it stops fitting, but never
                // before its first character, so that every line makes progress.
                count = std::max<qsizetype>(fitting, text[0].isHighSurrogate() ? 2 : 1);
                count = std::min(count, text.size());
            }
            // The width is measured again for the shorter text that is actually placed.
            width = font.textWidth(text.left(count));
        }
    }
    XRun run;
    run.kind = XRunKind::Text;
    run.text = text.left(count).toString();
    run.font = &font;
    run.colour = font.record().color();
    run.background = font.record().bgcolor();
    run.width = width;
    run.height = font.height();
    placeRun(line, std::move(run), context);
    return count;
}

void XhtmlBoxBuilder::lineBreak(Flow& flow, const Inline& context) {
    XLine& line = ensureLine(flow, context);
    // For "a<br><br>b", the first br only sets newLine; the second opens an empty line and gives
    // it a blank so that line has a height; "b" then starts a third line.
    if (line.runs.empty() || line.height == 0) {
        // An empty line still takes the height of a blank.
        XRun blank;
        blank.text = QStringLiteral(" ");
        blank.font = context.font;
        blank.colour = context.font->record().color();
        blank.background = context.font->record().bgcolor();
        blank.width = context.font->textWidth(blank.text);
        blank.height = context.font->height();
        placeRun(line, std::move(blank), context);
    }
    // The current line stays open; it is closed when the next content opens a new one.
    flow.newLine = true;
}

// ---- Pictures

void XhtmlBoxBuilder::appendPicture(Flow& flow, XRun run, const Inline& context) {
    XLine* line = &ensureLine(flow, context);
    // A picture that does not fit moves to a new line only when the current line already holds
    // content; on an empty line it stays where it is.
    if (line->cursor + run.width > line->width && line->holdsContent()) {
        line = &wrapLine(flow, context, false);
    }
    const int room = line->width - line->cursor;
    // When the block may expand, a picture that is too wide is kept at full size, and closeLine
    // later widens the line to hold it. Otherwise it is shrunk to the room, which is at least 1
    // pixel.
    if (run.width > room && !registry_.settings.expandAllowed) {
        // The block may not grow: the picture shrinks to the line, keeping its proportions.
        const QSize size = fitImageSize(QSize(run.width, run.height), std::max(1, room));
        run.width = size.width();
        run.height = size.height();
    }
    placeRun(*line, std::move(run), context);
}

void XhtmlBoxBuilder::image(Flow& flow, const xmlNode* element, const Inline& context) {
    const QString address = getAttribute(element, "src");
    // Missing, invalid or negative size attributes count as 0, which means not given.
    const int attributeWidth = std::max(0, ConfigStore::parseInt(getAttribute(element, "width")));
    const int attributeHeight = std::max(0, ConfigStore::parseInt(getAttribute(element, "height")));
    PagePictures::Result result{PagePictures::Outcome::Refused, nullptr};
    // Without images shown or without a src, the result stays Refused and the picture is never
    // requested.
    if (env_.showImages && !address.isEmpty()) {
        result = obtainPicture(address);
    }
    // A picture still loading is remembered with its address; any other outcome removes an older
    // entry for this element.
    if (result.outcome == PagePictures::Outcome::Pending) {
        registry_.pendingImages[element] = address;
    } else {
        registry_.pendingImages.erase(element);
    }
    // The width passed to fitImageSize is the block's inner width only when the device wants
    // pictures to fit the line, and 0 otherwise.
    const int lineWidth = registry_.settings.imagesFitLine ? flow.block.innerWidth() : 0;
    XRun run;
    run.element = element;
    if (result.outcome == PagePictures::Outcome::Shown && !result.picture->picture.isNull()) {
        const QSize size = fitImageSize(
            xhtmlImageSize(result.picture->picture.size(), attributeWidth, attributeHeight),
            lineWidth);
        run.kind = XRunKind::Picture;
        run.picture = result.picture;
        run.width = size.width();
        run.height = size.height();
        appendPicture(flow, std::move(run), context);
        return;
    }
    const QString alt = getAttribute(element, "alt");
    Inline altContext = context;
    // The alt font configured for the device replaces the page's font when one was read.
    if (registry_.settings.altText) {
        altContext.font = &registry_.fonts.font(*registry_.settings.altText);
    }
    // With both dimensions known, a frame of that size holding the alt text takes the picture's
    // place, so showArrivedPicture can later swap in the picture without moving anything.
    // Otherwise only the alt text flows, and nothing appears when there is none.
    if (attributeWidth > 0 && attributeHeight > 0) {
        // The frame stands in for the picture the attributes announce.
        const QSize size = fitImageSize(QSize(attributeWidth, attributeHeight), lineWidth);
        run.kind = XRunKind::AltBox;
        run.text = alt;
        run.font = altContext.font;
        run.colour = altContext.font->record().color();
        run.width = size.width();
        run.height = size.height();
        appendPicture(flow, std::move(run), context);
    } else if (!alt.isEmpty()) {
        layoutText(flow, alt, altContext);
    }
}

PagePictures::Result XhtmlBoxBuilder::obtainPicture(const QString& address) {
    PagePictures::Result result =
        registry_.pictures.obtain(env_.resources, address, registry_.settings.imageTypes);
    // A pending result is kept only while the resource provider still lists the address as
    // pending; otherwise it counts as refused, so nothing waits for a load that will not arrive.
    if (result.outcome == PagePictures::Outcome::Pending && !env_.resources.isPending(address)) {
        result.outcome = PagePictures::Outcome::Refused;
    }
    return result;
}

bool XhtmlBoxBuilder::showArrivedPicture(XBlock& block, const xmlNode* image) {
    // False means no fixed-size frame was laid out for this image, so the picture cannot simply be
    // dropped into place.
    if (ConfigStore::parseInt(getAttribute(image, "width")) <= 0 ||
        ConfigStore::parseInt(getAttribute(image, "height")) <= 0) {
        return false;
    }
    const PagePictures::Result result = obtainPicture(getAttribute(image, "src"));
    // A picture still loading keeps its pending entry, and the result stays true.
    if (result.outcome == PagePictures::Outcome::Pending) {
        return true;
    }
    registry_.pendingImages.erase(image);
    if (result.outcome != PagePictures::Outcome::Shown || result.picture->picture.isNull()) {
        return true;  // the alt frame stays
    }
    // Only lines that are direct children of the given block are searched. Each alt frame of this
    // image becomes a picture run of the same size, so the layout does not change.
    for (const std::unique_ptr<XBox>& child : block.children) {
        if (child->kind != XBox::Kind::Line) {
            continue;
        }
        for (XRun& run : static_cast<XLine&>(*child).runs) {
            if (run.element == image && run.kind == XRunKind::AltBox) {
                run.kind = XRunKind::Picture;
                run.picture = result.picture;
                run.text.clear();
            }
        }
    }
    return true;
}

// ---- Lists, rules, anchors

void XhtmlBoxBuilder::listItem(Flow& flow, const xmlNode* element, const Inline& context, int depth,
                               int number) {
    const CssDeclarationBlock style = styleOf(element, context.style, context.font);
    const Inline inner = inlineContext(element, style, context);
    // The item opens its own line unless an open line is still empty and no break is waiting, so
    // the marker always starts the item's first line.
    if (flow.line == nullptr || flow.newLine || flow.line->holdsContent()) {
        newLine(flow, inner);
    }
    listMarker(flow, element, inner, number);
    // The shift, capped to the line width, becomes the continuation indent of the item's line, and
    // each line wrapped from it inherits that indent through newLine.
    flow.line->continuationIndent = std::min(registry_.settings.listShift, flow.line->width);
    layoutChildren(flow, element, inner, depth);
    flow.newLine = true;
    // Resetting the last line's continuation indent keeps lines after the item from inheriting the
    // list indent.
    if (!flow.block.children.empty() && flow.block.children.back()->kind == XBox::Kind::Line) {
        static_cast<XLine&>(*flow.block.children.back()).continuationIndent = 0;
    }
}

void XhtmlBoxBuilder::listMarker(Flow& flow, const xmlNode* element, const Inline& context,
                                 int number) {
    // The item's own type, else its list's, else the device's; lists without any number
    // their items in an ol and bullet them elsewhere.
    int type = declaredListType(context.style);
    if (type == 0) {
        type = declaredListType(&flow.style);
    }
    if (type == 0) {
        type = registry_.settings.listStyle;
    }
    if (type == 0) {
        type = isElement(element->parent, "ol") ? 5 : 2;
    }
    // Types 2 to 4 use the device's picture markers; when that picture is missing, the item gets
    // no marker at all.
    if (type >= 2 && type <= 4) {
        const QImage* picture = registry_.settings.markers[type - 2];
        if (picture == nullptr) {
            return;
        }
        XRun run;
        run.kind = XRunKind::Picture;
        run.skinPicture = picture;
        run.width = picture->width();
        run.height = picture->height();
        run.link = -2;  // a marker is no part of a link inside the item
        placeRun(*flow.line, std::move(run), context);
        return;
    }
    // Other types get text built from the type and the item's number; an empty text means no
    // marker. The text goes straight onto the current line without any wrap check.
    const QString text = listMarkerText(type, number);
    if (text.isEmpty()) {
        return;
    }
    appendText(*flow.line, text, context);
}

void XhtmlBoxBuilder::rule(Flow& flow, const xmlNode* element, const CssDeclarationBlock& style,
                           const Inline& context) {
    const Inline inner = inlineContext(element, style, context);
    flow.newLine = true;
    // The rule gets a line of its own with zero indents. Its textAlign of 1 makes closeLine leave
    // it unshifted, because the rule positions itself below.
    XLine& line = newLine(flow, inner);
    line.firstIndent = line.continuationIndent = line.cursor = 0;
    line.textAlign = 1;
    CssBoxSides margins = cssMargins(style, QSize(0, 0));
    CssBoxSides paddings = cssPaddings(style, QSize(0, 0));
    clampSides(margins);
    clampSides(paddings);
    // The length is the declared width clamped to the line, and the run's x follows the rule's own
    // text-align: on a 200-pixel line, a 100-pixel rule centred (2) starts at 50.
    const int length = std::clamp(cssWidth(style, line.width), 0, line.width);
    const int thickness = registry_.settings.ruleWidth;
    const int align = cssTextAlign(style);
    XRun run;
    run.kind = XRunKind::Rule;
    run.element = element;
    run.colour = cssColour(style);
    run.width = length;
    run.height = thickness;
    run.x = align == 2 ? (line.width - length) / 2 : align == 3 ? line.width - length : 0;
    run.y = margins.top + paddings.top;
    run.link = context.link;
    // The run is added directly, bypassing placeRun, so the cursor and vertical alignment are
    // untouched. The line's height is the vertical margins and paddings plus the thickness, while
    // horizontal margins are not used.
    line.runs.push_back(std::move(run));
    line.height = margins.top + paddings.top + thickness + paddings.bottom + margins.bottom;
    // The line is closed at once and newLine is set, so content after the rule starts below it.
    closeLine(flow);
    flow.newLine = true;
}

void XhtmlBoxBuilder::anchor(Flow& flow, const xmlNode* element, const Inline& context) {
    // The id attribute is preferred over name; an element with neither places no anchor.
    QString name = getAttribute(element, "id");
    if (name.isEmpty()) {
        name = getAttribute(element, "name");
    }
    if (name.isEmpty()) {
        return;
    }
    XRun run;
    run.kind = XRunKind::Anchor;
    run.element = element;
    run.text = name;
    // The anchor is placed on the current line, or on a new one if a break is waiting, and takes
    // no width there.
    placeRun(ensureLine(flow, context), std::move(run), context);
}
