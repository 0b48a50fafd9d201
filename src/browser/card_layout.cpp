/*
 * Lays a WML card out into the card view, either in a full pass that creates the focusable items
 * or in a later pass that redraws part of the card. The walk goes from card children (paragraphs,
 * pre, do) down through a sorted handler table, where flags decide which elements a context may
 * hold. A full pass records each item's rows and a snapshot of its starting row. Later passes find
 * items by node; while seeking they skip content until the redraw's from or to item, then restore
 * that item's row and draw. track turns the view's stop result into cell cutting, seeking or
 * finishing. CardState carries items, fields, groups, images and tasks between passes.
 */
#include "browser/card_layout.h"

#include "browser/card_picture.h"
#include "browser/wml_context.h"
#include "config/config_store.h"
#include "config/phone_config.h"
#include "config/skin_paint.h"
#include "markup/tree_access.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// Bits of the phone's img.mode, img:alt.mode, a.mode and pre.mode settings, tested with &.
constexpr int kImgFocusable = 0x4;
constexpr int kImgSpacing = 0x8;
constexpr int kImgUseAttributes = 0x10;
constexpr int kImgScaleToView = 0x20;
constexpr int kAltShowEmpty = 0x2;
constexpr int kAltHideText = 0x4;
constexpr int kAltBoxTakesPictureSize = 0x1;
constexpr int kLinkSplitAtImages = 0x2;
constexpr int kLinkSplitAtBreaks = 0x4;
constexpr int kPreAsParagraph = 0x1;

// Tabs and line ends become blanks and runs of blanks one blank, in place.
QString collapseWhiteSpace(QString text) {
    // The write index never passes the read index, so the text is compacted in place. "a \t\nb"
    // becomes "a b", and one leading blank may remain.
    QChar* chars = text.data();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = chars[i];
        if (c == '\t' || c == '\r' || c == '\n') {
            c = ' ';
        }
        if (c == ' ' && kept > 0 && chars[kept - 1] == ' ') {
            continue;
        }
        chars[kept++] = c;
    }
    text.truncate(kept);
    return text;
}

// Gives the element's name as bytes for building style keys such as ":b".
QByteArray elementName(const xmlNode* node) {
    return QByteArray(reinterpret_cast<const char*>(node->name));
}

}  // namespace

// The scope is empty for the card, ":table" or ":table:row", giving keys such as
// ":table:a.standalone".
ObjectKeys::ObjectKeys(const ConfigStore& phone, const QByteArray& scope) : scope(scope) {
    aStandalone = phone.getStyledInt(scope + ":a.standalone");
    aMode = phone.getStyledInt(scope + ":a.mode");
    imgMode = phone.getStyledInt(scope + ":img.mode");
    imgStandalone = phone.getStyledInt(scope + ":img.standalone");
    imgAltMode = phone.getStyledInt(scope + ":img:alt.mode");
}

LayoutSettings::LayoutSettings(const ConfigStore& mainConfig, const ConfigStore& phone)
    : card(phone, QByteArray()), table(phone, ":table"), rowWindow(phone, ":table:row") {
    noWrapType = noWrapTypeFromText(phone.getString("p.nowrap.type"));
    pVSpace = phone.getInt("p.vspace");
    preMode = phone.getInt("pre.mode");
    preTab = phone.getInt("pre.tab");
    preSpace = phone.getInt("pre.space");
    spaceAfterBreak = phone.getInt("p.space.after_break") != 0;
    spaceAfterItem = phone.getInt("p.space.after_item") != 0;
    spaceAfterInvisible = phone.getInt("p.space.after_invisible") != 0;
    imgDefHAlign = phone.getInt("img.def_halign");
    imgAccept = phone.getString("img.accept");
    imgWhite = phone.getInt("img.white_color");
    // A white colour of 0 counts as unset and becomes 0xFFFFFF.
    if (imgWhite == 0) {
        imgWhite = 0xFFFFFF;
    }
    imgBlack = phone.getInt("img.black_color");
    viewImages = mainConfig.getInt("phone.view_images") != 0;
    doType = phone.getString("do.type");
    // templateDoFirst holds unless template.do.placement is "end". templateDoLast reads a
    // different key and holds only when it is "end".
    templateDoFirst = phone.getString("template.do.placement") != QLatin1String("end");
    templateDoLast = phone.getString("do.template.placement") == QLatin1String("end");
    noWrapTrailer = phone.getInt("p.nowrap.trailer");
    noWrapTrailerColour = phone.getStyledInt(":p:nowrap/selected:font.bgcolor");
    inputInline = phone.getString("input.type") == QLatin1String("inline");
    inputStandalone = phone.getInt("input.standalone");
    selectType = phone.getString("select.type");
    selectStandalone = phone.getInt("select.standalone");
    optgroupType = phone.getStyledString(":select:optgroup.type");
}

WmlTask linkTask(const xmlNode* link, const WmlContext& context) {
    WmlTask task;
    // An a element gives a go to its href. An anchor parses each go, prev or refresh child into
    // the same task in order, and with none the task stays as default-made.
    if (isElement(link, "a")) {
        return WmlTask::goTo(context.readWmlAttribute(link, "href", Substitution::Variables));
    }
    for (const xmlNode* child = link->children; child != nullptr; child = child->next) {
        if (isElement(child, "go") || isElement(child, "prev") || isElement(child, "refresh")) {
            parseTask(child, context, &task);
        }
    }
    return task;
}

CardLayout::CardLayout(const LayoutEnvironment& environment, CardState& state, CardView& view)
    : env_(environment),
      state_(state),
      view_(view),
      settings_(environment.mainConfig, environment.phone.store()) {
    view_.setNoWrapType(settings_.noWrapType);
    // In a partial redraw, a missing from item counts as already reached, and so does a to item
    // that is missing or equal to the from item.
    if (state_.redrawMode != RedrawMode::Full) {
        fromDone_ = state_.redrawFrom < 0;
        toDone_ = state_.redrawTo < 0 || state_.redrawTo == state_.redrawFrom;
    }
}

void CardLayout::track(int result) {
    if (result != CardView::kStop) {
        return;
    }
    // Inside a table cell a stop only cuts the cell, so the rest of the card is still laid out.
    if (inCell()) {
        // The cell is full: what it drew stays, the rest is cut.
        cellStopped_ = true;
        return;
    }
    // Outside a cell a stop starts seeking. Layout ends only once both ends of the redraw range
    // have been reached.
    state_.redrawMode = RedrawMode::Seeking;
    if (fromDone_ && toDone_) {
        finished_ = true;
    }
}

void CardLayout::lineBreak(BreakSpacing spacing) {
    if (drawing()) {
        track(view().lineBreak(spacing));
    }
}

bool CardLayout::standaloneApplies(int setting, int flags) {
    // Setting 2 always applies and setting 1 only in nowrap context, so 1 without kNoWrap gives
    // false.
    return setting == 2 || (setting == 1 && (flags & kNoWrap) != 0);
}

void CardLayout::standaloneBreak(int setting, int flags) {
    if (standaloneApplies(setting, flags)) {
        lineBreak(BreakSpacing::None);
    }
}

void CardLayout::layoutCard() {
    view().clearMarquee();
    // The card title is set only on a full pass.
    if (full()) {
        const QString title =
            env_.context.readWmlAttribute(env_.card, "title", Substitution::Variables);
        if (!title.isEmpty()) {
            track(view().setTitle(title));
        }
    }
    if (settings_.templateDoFirst) {
        layoutTemplateDos();
    }
    // Every loop over children stops once finished_ is set, so a stopped redraw does no more work.
    for (const xmlNode* child = env_.card->children; child != nullptr && !finished_;
         child = child->next) {
        if (isElement(child, "p") ||
            (isElement(child, "pre") && (settings_.preMode & kPreAsParagraph) != 0)) {
            layoutParagraph(child);
        } else if (isElement(child, "pre")) {
            layoutPre(child);
        } else if (isElement(child, "do")) {
            layoutDo(child, 0);
        }
    }
    if (settings_.templateDoLast && !finished_) {
        layoutTemplateDos();
    }
    cleanUpMarquees();
}

void CardLayout::layoutTemplateDos() {
    if (env_.templateNode == nullptr) {
        return;
    }
    for (const xmlNode* child = env_.templateNode->children; child != nullptr && !finished_;
         child = child->next) {
        if (isElement(child, "do")) {
            layoutDo(child, 0);
        }
    }
}

void CardLayout::layoutParagraph(const xmlNode* paragraph) {
    // A nowrap paragraph is laid out as marquees only when the phone has a nowrap type at all.
    const bool noWrap =
        env_.context.readWmlAttribute(paragraph, "mode", Substitution::None) == "nowrap" &&
        settings_.noWrapType != NoWrapType::None;
    const FontRecord* font = env_.styles.font(noWrap ? ":p:nowrap" : ":p", &view().defaultFont());
    const QString align = env_.context.readWmlAttribute(paragraph, "align", Substitution::None);
    // An unknown or missing align leaves 0.
    paragraphAlign_ = 0;
    if (align == "left") {
        paragraphAlign_ = kAlignLeft;
    } else if (align == "center") {
        paragraphAlign_ = kAlignCenter;
    } else if (align == "right") {
        paragraphAlign_ = kAlignRight;
    }
    if (drawing()) {
        view().setHAlign(paragraphAlign_);
        view().setFont(font);
    }
    if (noWrap) {
        layoutMarqueeChildren(paragraph->children, font, kNoWrapParagraphFlags);
    } else {
        layoutChildren(paragraph->children, font, kParagraphFlags);
    }
    // The paragraph's spacing and closing break are skipped once layout has finished.
    if (drawing() && !finished_) {
        track(view().addLineSpace(settings_.pVSpace));
        lineBreak(BreakSpacing::None);
    }
}

void CardLayout::layoutPre(const xmlNode* pre) {
    const FontRecord* font = env_.styles.font(":pre", &view().defaultFont());
    paragraphAlign_ = kAlignLeft;
    if (drawing()) {
        view().setHAlign(kAlignLeft);
        view().setFont(font);
    }
    layoutChildren(pre->children, font, kPreFlags);
    if (drawing() && !finished_) {
        track(view().addLineSpace(settings_.preSpace));
        lineBreak(BreakSpacing::None);
    }
}

void CardLayout::layoutChildren(const xmlNode* first, const FontRecord* font, int flags) {
    // lastWasItem is updated after each node and read by layoutText to decide whether a leading
    // blank is kept.
    for (const xmlNode* node = first; node != nullptr && !stopped(); node = node->next) {
        state_.lastWasItem = layoutNode(node, font, flags);
    }
}

void CardLayout::layoutMarqueeChildren(const xmlNode* first, const FontRecord* font, int flags) {
    const bool marquees =
        settings_.noWrapType == NoWrapType::Running || settings_.noWrapType == NoWrapType::Framed;
    marqueeFocused_ = false;
    for (const xmlNode* node = first; node != nullptr && !finished_; node = node->next) {
        if (marquees) {
            int index = -1;
            // A full pass makes a marquee item only when a node starts on an empty row, giving at
            // most one per row start. Later passes find it by node.
            if (full()) {
                if (view().current().isEmpty()) {
                    index = makeItem(ItemKind::Marquee, node);
                }
            } else {
                index = findItem(node);
            }
            if (index >= 0) {
                marqueeFocused_ = decideDrawnFocused(index);
                // The focused marquee's row is remembered so the view can run it and
                // cleanUpMarquees can add its trailer.
                if (marqueeFocused_) {
                    view().setMarqueeRow(view().currentRow());
                }
            }
        }
        const FontRecord* nodeFont =
            marqueeFocused_ ? env_.styles.font(":p:nowrap/selected", &view().defaultFont()) : font;
        const int nodeFlags = marqueeFocused_ ? flags | kFocused : flags;
        state_.lastWasItem = layoutNode(node, nodeFont, nodeFlags);
        if (isElement(node, "br")) {
            // Only the first row of a focused marquee looks focused.
            marqueeFocused_ = false;
        }
    }
}

// What the walk does with an element: the flag the element needs and its handler.
struct CardLayout::ElementHandler {
    std::string_view name;
    int requiredFlag = 0;
    void (*layout)(CardLayout&, const xmlNode*, const FontRecord*, int);
};

const CardLayout::ElementHandler* CardLayout::handlerFor(const xmlNode* element) {
    using Layout = CardLayout;
    constexpr auto formatting = [](Layout& self, const xmlNode* node, const FontRecord* font,
                                   int flags) { self.layoutFormatting(node, font, flags); };
    constexpr auto link = [](Layout& self, const xmlNode* node, const FontRecord* font, int flags) {
        self.layoutLink(node, font, flags);
    };
    constexpr auto content = [](Layout& self, const xmlNode* node, const FontRecord* font,
                                int flags) { self.layoutChildren(node->children, font, flags); };
    // Sorted by name for the binary search. setvar, onevent, timer, postfield, go, noop and
    // the elements the deck reader left (scripts, styles) show nothing.
    static constexpr ElementHandler kHandlers[] = {
        {"a", kAllowLinks, link},
        {"anchor", kAllowLinks, link},
        {"b", kAllowFormatting, formatting},
        {"big", kAllowFormatting, formatting},
        {"br", 0,
         [](Layout& self, const xmlNode*, const FontRecord*, int) {
             self.lineBreak(BreakSpacing::BetweenStrings);
         }},
        {"do", kAllowDo,
         [](Layout& self, const xmlNode* node, const FontRecord*, int flags) {
             self.layoutInlineDo(node, flags);
         }},
        {"em", kAllowFormatting, formatting},
        {"fieldset", 0, content},
        {"i", kAllowFormatting, formatting},
        {"img", kAllowImages,
         [](Layout& self, const xmlNode* node, const FontRecord*, int flags) {
             self.layoutPicture(node, flags);
         }},
        {"input", kAllowInputs,
         [](Layout& self, const xmlNode* node, const FontRecord*, int flags) {
             self.layoutInput(node, flags);
         }},
        {"nobr", 0, content},
        {"p", 0, content},
        {"select", kAllowSelects,
         [](Layout& self, const xmlNode* node, const FontRecord*, int flags) {
             self.layoutSelect(node, flags);
         }},
        {"small", kAllowFormatting, formatting},
        {"strong", kAllowFormatting, formatting},
        {"table", kAllowTables,
         [](Layout& self, const xmlNode* node, const FontRecord*, int) { self.layoutTable(node); }},
        {"u", kAllowFormatting, formatting},
    };
    // Checked when compiling: an entry added out of name order fails the build instead of breaking
    // the search.
    static_assert(std::is_sorted(
        std::begin(kHandlers), std::end(kHandlers),
        [](const ElementHandler& a, const ElementHandler& b) { return a.name < b.name; }));
    const std::string_view name(reinterpret_cast<const char*>(element->name));
    const auto* found = std::lower_bound(
        std::begin(kHandlers), std::end(kHandlers), name,
        [](const ElementHandler& handler, std::string_view key) { return handler.name < key; });
    // An unlisted name such as "span" gives nullptr, and layoutNode drops that element with all
    // its children.
    return found != std::end(kHandlers) && found->name == name ? found : nullptr;
}

bool CardLayout::layoutNode(const xmlNode* node, const FontRecord* font, int flags) {
    // Text always counts as content, so lastWasItem becomes true after it.
    if (node->type == XML_TEXT_NODE) {
        layoutText(node, font, flags);
        return true;
    }
    // Comments and other node kinds are skipped, and so are elements a table cell does not allow.
    if (node->type != XML_ELEMENT_NODE || (inCell() && !allowedInCell(node))) {
        return false;
    }
    const ElementHandler* handler = handlerFor(node);
    // Every required bit must be set: an img reached without kAllowImages is dropped with its
    // children.
    if (handler == nullptr || (flags & handler->requiredFlag) != handler->requiredFlag) {
        return false;
    }
    handler->layout(*this, node, font, flags);
    return true;
}

void CardLayout::layoutFormatting(const xmlNode* element, const FontRecord* font, int flags) {
    // The style key joins the formatting scope and the name, and falls back to the enclosing font.
    // That font is restored after the children.
    const FontRecord* styled =
        env_.styles.font(formattingScope() + ":" + elementName(element), font);
    layoutChildren(element->children, styled, flags);
    if (drawing()) {
        view().setFont(font);
    }
}

void CardLayout::layoutPicture(const xmlNode* image, int flags) {
    // In a table with a row window the picture joins the row's focusables. Otherwise it becomes an
    // item of its own, except in a cell whose rows take the focus.
    if (rowWindow_ != nullptr) {
        const bool focused =
            (keys_->imgMode & kImgFocusable) && addRowFocusable(image, ":table:row:img");
        layoutImage(image, focused ? flags | kFocused : flags);
    } else if ((keys_->imgMode & kImgFocusable) && !(inCell() && rowsFocusable_)) {
        layoutFocusableImage(image, flags);
    } else {
        layoutImage(image, flags);
    }
}

void CardLayout::layoutInlineDo(const xmlNode* element, int flags) {
    if (full()) {
        // An inline do's task is registered only once, on the full pass.
        registerDo(element, env_.context, &state_.doTasks);
    }
    layoutDo(element, flags | kInlineDo);
}

void CardLayout::layoutText(const xmlNode* node, const FontRecord* font, int flags) {
    // Text lays out nothing unless drawing, because it creates no items.
    if (!drawing()) {
        return;
    }
    QString text = env_.context.readWmlText(node, Substitution::Variables);
    view().setFont(font);
    if (flags & kPreformatted) {
        // Tabs become preTab blanks (a negative setting gives none), carriage returns go, and each
        // line end becomes a break. With preTab 2, "a\tb" becomes "a  b".
        text.replace('\t', QString(std::max(0, settings_.preTab), ' '));
        text.remove('\r');
        const QStringList lines = text.split('\n');
        for (qsizetype i = 0; i < lines.size() && drawing(); ++i) {
            if (i > 0) {
                lineBreak(BreakSpacing::BetweenStrings);
            }
            if (!lines[i].isEmpty() && drawing()) {
                track(view().addText(lines[i], flags));
            }
        }
        return;
    }
    text = collapseWhiteSpace(std::move(text));
    const bool rowHasContent = view().currentRowHasContent();
    const bool lastWasItem = state_.lastWasItem;
    bool keepLeading = false;
    // The leading blank survives only after content or with spaceAfterBreak, and after an item
    // only with spaceAfterItem. After invisible content it also needs spaceAfterInvisible. Row
    // with content, last not an item, spaceAfterInvisible off: the blank is dropped. Empty row,
    // spaceAfterBreak on, last not an item: it is kept.
    if ((rowHasContent || settings_.spaceAfterBreak) &&
        (!lastWasItem || settings_.spaceAfterItem)) {
        keepLeading = !(rowHasContent && !lastWasItem && !settings_.spaceAfterInvisible);
    }
    if (!keepLeading && text.startsWith(' ')) {
        text.remove(0, 1);
    }
    if (!text.isEmpty()) {
        track(view().addText(text, flags));
    }
}

// ---- Items

int CardLayout::makeItem(ItemKind kind, const xmlNode* node, const QByteArray& prefix) {
    // The start row and its snapshot let a later partial redraw resume exactly where this item
    // began.
    const QByteArray stylePrefix = prefix.isEmpty() ? defaultItemPrefix(kind) : prefix;
    const ItemActions& actions = env_.styles.actions(stylePrefix);
    CardItem item;
    item.kind = kind;
    item.node = node;
    item.actions = &actions;
    item.firstLine = view_.currentRow();
    item.lastLine = view_.currentRow();
    item.startSnapshot = view_.currentSnapshot();
    state_.addItem(std::move(item));
    const int index = int(state_.items.size()) - 1;
    // Items made inside a cell are also listed for their row.
    if (inCell()) {
        rowItems_.push_back(index);
    }
    return index;
}

int CardLayout::findItem(const xmlNode* node) {
    const auto it = state_.itemByNode.find(node);
    if (it == state_.itemByNode.end()) {
        return -1;
    }
    const int index = it->second;
    const bool isFrom = index == state_.redrawFrom;
    const bool isTo = index == state_.redrawTo;
    // While seeking, only the from and to items resume drawing. Earlier items give -1, so their
    // content is laid out without being drawn.
    if (state_.redrawMode == RedrawMode::Seeking) {
        if (!isFrom && !isTo) {
            return -1;
        }
        const CardItem& item = state_.items[index];
        // The view is rewound to the item's first row and the state it had there, and drawing
        // restarts.
        view_.restoreLine(item.firstLine, &item.startSnapshot);
        state_.redrawMode = RedrawMode::Redrawing;
    }
    fromDone_ = fromDone_ || isFrom;
    toDone_ = toDone_ || isTo;
    if (inCell()) {
        rowItems_.push_back(index);
    }
    return index;
}

int CardLayout::itemFor(ItemKind kind, const xmlNode* node, const QByteArray& prefix) {
    return full() ? makeItem(kind, node, prefix) : findItem(node);
}

bool CardLayout::decideDrawnFocused(int index) {
    CardItem& item = state_.items[index];
    // Never focused in a full pass. Otherwise the focused item is drawn focused only if its first
    // or last row is visible.
    item.drawnFocused = !full() && index == state_.focusedItem &&
                        (view_.isLineVisible(item.firstLine) || view_.isLineVisible(item.lastLine));
    return item.drawnFocused;
}

void CardLayout::setLastLine(int index) {
    // Only a full pass records rows, and index -1 is ignored.
    if (full() && index >= 0) {
        state_.items[index].lastLine = view_.currentRow();
    }
}

// ---- Links

struct CardLayout::LinkSegment {
    const xmlNode* link = nullptr;
    // In a table whose rows take the focus, a link is part of its row, not an item.
    bool partOfRow = false;
    // Set only for links inside a focused row, or for links the row window takes as focusables.
    bool partFocused = false;
    bool open = false;
    // A link split at images or breaks becomes several segments, each its own item.
    int item = -1;  // -1 while seeking past a segment that is not redrawn
    bool focused = false;
    bool shown = false;
    bool previousWasImage = false;
};

void CardLayout::layoutLink(const xmlNode* link, const FontRecord* font, int flags) {
    standaloneBreak(keys_->aStandalone, flags);
    LinkSegment segment;
    segment.link = link;
    segment.partOfRow = inCell() && (rowsFocusable_ || rowWindow_ != nullptr);
    segment.partFocused =
        rowWindow_ != nullptr ? addRowFocusable(link, ":table:row:a") : rowFocused_;
    if (segment.partOfRow && segment.partFocused && drawing()) {
        // The focused row's openurl follows its last link.
        state_.pendingTask = linkTask(link, env_.context);
    }
    layoutLinkContent(link->children, font, flags, segment);
    // Taken before closing, as the last segment's item receives the final lastLine after the
    // standalone break.
    const int last = segment.item;
    if (segment.open) {
        closeLinkSegment(segment);
    }
    if (!stopped()) {
        standaloneBreak(keys_->aStandalone, flags);
        setLastLine(last);
    }
}

void CardLayout::openLinkSegment(const xmlNode* node, LinkSegment& segment) {
    segment.open = true;
    segment.shown = false;
    if (segment.partOfRow) {
        segment.item = -1;
        segment.focused = segment.partFocused;
        return;
    }
    segment.item = itemFor(ItemKind::Link, node, keys_->scope + ":a");
    segment.focused = false;
    if (segment.item < 0) {
        return;
    }
    if (full()) {
        const QString key =
            env_.context.readWmlAttribute(segment.link, "accesskey", Substitution::Variables);
        if (!key.isEmpty()) {
            state_.items[segment.item].accessKey = key[0];
        }
    }
    segment.focused = decideDrawnFocused(segment.item);
    if (segment.focused) {
        state_.pendingTask = linkTask(segment.link, env_.context);
    }
}

void CardLayout::closeLinkSegment(LinkSegment& segment) {
    setLastLine(segment.item);
    segment.open = false;
}

void CardLayout::layoutLinkContent(const xmlNode* first, const FontRecord* font, int flags,
                                   LinkSegment& segment) {
    for (const xmlNode* node = first; node != nullptr && !stopped(); node = node->next) {
        // Formatting inside a link is walked through with its font, with no segment boundary.
        // Without kAllowFormatting it is dropped.
        if (isInlineFormatting(node)) {
            if (flags & kAllowFormatting) {
                layoutLinkContent(node->children, env_.styles.font(":" + elementName(node), font),
                                  flags, segment);
            }
            continue;
        }
        const bool isImage = isElement(node, "img");
        const bool isBreak = isElement(node, "br");
        const bool isText = node->type == XML_TEXT_NODE;
        // Only text, pictures and breaks make up a link's content. Other children are ignored.
        if (!isImage && !isBreak && !isText) {
            continue;
        }
        const bool splitAtImage =
            (keys_->aMode & kLinkSplitAtImages) && (segment.previousWasImage || isImage);
        const bool splitAtBreak = (keys_->aMode & kLinkSplitAtBreaks) && isBreak;
        // A segment is closed only once it has shown something, so blank text never yields an
        // empty item. With image splitting, text, img, text gives three segments.
        if (segment.open && segment.shown && (splitAtImage || splitAtBreak)) {
            closeLinkSegment(segment);
        }
        if (!segment.open) {
            openLinkSegment(node, segment);
        }
        // While a redraw seeks past a segment (item -1, not drawing) nothing is laid out.
        if (segment.item >= 0 || drawing()) {
            const FontRecord* linkFont =
                env_.styles.font(keys_->scope + (segment.focused ? ":a/selected" : ":a"), font);
            if (isText) {
                layoutText(node, linkFont, flags | kInLink);
            } else if (isBreak) {
                lineBreak(BreakSpacing::BetweenStrings);
            } else if (flags & kAllowImages) {
                layoutImage(node, flags | kInLink | (segment.focused ? kFocused : 0));
            }
        }
        segment.shown = segment.shown || isImage || isNonBlankText(node);
        segment.previousWasImage = isImage;
        state_.lastWasItem = true;
    }
}

// ---- do elements

void CardLayout::layoutDo(const xmlNode* element, int flags) {
    const WmlContext& context = env_.context;
    QString name = context.readWmlAttribute(element, "name", Substitution::Variables);
    const QString type = context.readWmlAttribute(element, "type", Substitution::Variables);
    // The name falls back to the type and the label to the type or a single blank. A do named ok
    // gets the action "do ok".
    if (name.isEmpty()) {
        name = type;
    }
    QString label = context.readWmlAttribute(element, "label", Substitution::Variables);
    if (label.isEmpty()) {
        label = type.isEmpty() ? QStringLiteral(" ") : type;
    }
    const QString action = "do " + name;
    const bool inlineDo = (flags & kInlineDo) != 0;
    const QByteArray prefix = inlineDo ? ":do/p" : ":do";
    // In script mode a full pass runs the phone's action script with LABEL and ACTION filled in.
    // No item is made.
    if (settings_.doType == QLatin1String("script")) {
        if (full() && env_.runAction) {
            QString script = env_.phone.store().getStyledString(prefix + ".action");
            script.replace("LABEL", label);
            script.replace("ACTION", action);
            env_.runAction(script);
        }
        return;
    }
    // Do types other than script and button show nothing.
    if (settings_.doType != QLatin1String("button")) {
        return;
    }
    const int standalone = env_.phone.store().getStyledInt(prefix + ".standalone");
    standaloneBreak(standalone, flags);
    const int index = itemFor(inlineDo ? ItemKind::InlineDo : ItemKind::DoButton, element, prefix);
    if (index < 0) {
        return;
    }
    if (full()) {
        CardItem& item = state_.items[index];
        // The do's action is added as the click on top of its style's actions.
        item.actions = &env_.styles.withClick(*item.actions, action);
    }
    const bool focused = decideDrawnFocused(index);
    if (drawing()) {
        FrameRecord frame = env_.styles.frame(prefix);
        frame.text().setContents(label);
        frame.setSelected(focused);
        frame.layout();
        track(view().placeFrame(frame, flags));
    }
    standaloneBreak(standalone, flags);
    setLastLine(index);
}

// ---- Marquees

void CardLayout::cleanUpMarquees() {
    if (full()) {
        // Compacted in place: a copy of a long card's items would double their memory.
        std::vector<CardItem>& items = state_.items;
        size_t kept = 0;
        int previousRow = -1;
        for (size_t i = 0; i < items.size(); ++i) {
            CardItem& item = items[i];
            if (item.kind == ItemKind::Marquee) {
                const CardLine& row = view_.row(item.firstLine);
                // A marquee whose row fits the view width needs no running, and a second marquee
                // on a row already kept is dropped.
                if (row.usedWidth <= view_.viewWidth() || item.firstLine == previousRow) {
                    continue;
                }
                previousRow = item.firstLine;
            }
            if (kept != i) {
                items[kept] = std::move(item);
            }
            ++kept;
        }
        if (kept != items.size()) {
            // Erasing shifts indexes, so the node-to-index map is rebuilt.
            items.erase(items.begin() + std::ptrdiff_t(kept), items.end());
            state_.reindexItems();
        }
    }
    if (settings_.noWrapType == NoWrapType::Running && view_.marqueeRow() >= 0) {
        view_.addTrailer(view_.marqueeRow(), settings_.noWrapTrailer,
                         settings_.noWrapTrailerColour);
    }
}

// ---- Images

void CardLayout::layoutFocusableImage(const xmlNode* image, int flags) {
    const int index = itemFor(ItemKind::Image, image, keys_->scope + ":img");
    if (index < 0) {
        return;
    }
    const bool focused = decideDrawnFocused(index);
    layoutImage(image, focused ? flags | kFocused : flags);
    setLastLine(index);
}

CardImage* CardLayout::obtainImage(const xmlNode* element, const QString& address) {
    if (address.isEmpty() || !settings_.viewImages) {
        return nullptr;
    }
    // The entry is created on first use. A result neither shown nor refused leaves it pending, so
    // it is asked for again on the next pass.
    CardImage& image = state_.images[element];
    if (image.state != CardImage::State::Pending) {
        return &image;
    }
    const PagePictures::Result result =
        state_.pictures.obtain(env_.resources, address, settings_.imgAccept);
    if (result.outcome == PagePictures::Outcome::Shown) {
        image.decoded = result.picture;
        image.state = CardImage::State::Shown;
    } else if (result.outcome == PagePictures::Outcome::Refused) {
        image.state = CardImage::State::Alt;
    }
    return &image;
}

const QImage& CardLayout::convertedPicture(SharedPicture& image, int background) {
    // The conversion is cached per background: a picture seen on another background is converted
    // again.
    if (!image.converted.isNull() && image.convertedBackground == background) {
        return image.converted;
    }
    image.converted = convertImageForCard(image.picture, background, keys_->imgMode,
                                          settings_.imgWhite, settings_.imgBlack);
    image.convertedBackground = background;
    return image.converted;
}

void CardLayout::placeAltBox(const QString& text, const QByteArray& suffix,
                             const RectRecord& margins, QSize pictureSize, int flags) {
    FrameRecord frame = env_.styles.frame(keys_->scope + ":img/alt" + suffix);
    frame.text().setContents(text);
    frame.setSelected((flags & kFocused) != 0);
    frame.setCurrentMargin(margins);
    // With that bit set the alt box is at least as large as the picture it replaces.
    if (env_.phone.store().getInt(":img/alt.mode") & kAltBoxTakesPictureSize) {
        frame.setMinimumBoxSize(pictureSize);
    }
    frame.layout();
    track(view().placeFrame(frame, flags));
}

void CardLayout::layoutImage(const xmlNode* element, int flags) {
    // Pictures make no items here, so nothing is done unless drawing.
    if (!drawing()) {
        return;
    }
    const WmlContext& context = env_.context;
    const QString address = context.readWmlAttribute(element, "src", Substitution::Variables);
    CardImage* image = obtainImage(element, address);
    const bool shown = image != nullptr && image->state == CardImage::State::Shown;
    const int attributeWidth = ConfigStore::parseInt(getAttribute(element, "width"));
    const int attributeHeight = ConfigStore::parseInt(getAttribute(element, "height"));
    QSize size;
    if (shown) {
        size = image->decoded->picture.size();
        if (keys_->imgMode & kImgUseAttributes) {
            // Each positive dimension attribute replaces its own side: width="40" alone on a
            // 100×50 picture gives 40×50.
            size = QSize(attributeWidth > 0 ? attributeWidth : size.width(),
                         attributeHeight > 0 ? attributeHeight : size.height());
        }
        // A zero or negative size is not placed at all.
        if (size.width() < 1 || size.height() < 1) {
            return;
        }
        size = fitImageSize(size, (keys_->imgMode & kImgScaleToView) ? view().viewWidth() : 0);
    }
    QByteArray suffix;
    // The suffixes pick the style: a focused picture in a link on the card uses
    // ":img/href/selected", its alt box ":img/alt/href/selected".
    if (flags & kInLink) {
        suffix += "/href";
    }
    if (flags & kFocused) {
        suffix += "/selected";
    }
    const ConfigStore& store = env_.phone.store();
    const QByteArray prefix = keys_->scope + (shown ? ":img" + suffix : ":img/alt" + suffix);
    LineRecord border = store.readLine(prefix + ".border");
    RectRecord margins = store.readRect(prefix + ".margin");
    // hspace and vspace are added to both opposite margins.
    if (keys_->imgMode & kImgSpacing) {
        const int hspace = ConfigStore::parseInt(getAttribute(element, "hspace"));
        const int vspace = ConfigStore::parseInt(getAttribute(element, "vspace"));
        margins.left += hspace;
        margins.right += hspace;
        margins.top += vspace;
        margins.bottom += vspace;
    }
    // Pictures and alt boxes use the default font. The previous one is restored at the end.
    const FontRecord* previousFont = view().setFont(&view().defaultFont());
    const bool standalone = standaloneApplies(keys_->imgStandalone, flags);
    if (standalone) {
        lineBreak(BreakSpacing::None);
    }
    const QString align = getAttribute(element, "align");
    // drawing() is checked again after each step that may stop it, such as the break just before.
    const int previousVAlign = drawing() ? view().current().vAlign : 0;
    if (drawing()) {
        view().setVAlign(align == "top"      ? kAlignTop
                         : align == "middle" ? kAlignMiddle
                         : align == "bottom" ? kAlignBottom
                                             : previousVAlign);
    }
    if (shown && drawing()) {
        const int background = view().current().background;
        QRect place;
        track(view().placeImage(convertedPicture(*image->decoded, background), size, margins,
                                border, flags, &place));
        // The row window's copy of a picture does not move: the card's stays the animated one.
        if (drawing() && image->decoded->animation && rowWindow_ == nullptr) {
            if (inCell()) {
                cellImages_.emplace_back(image, view().currentRow());
            }
            image->row = view().currentRow();
            image->place = place;
            image->rowShiftX = view().current().shiftedX;
            image->rowShiftY = view().current().shiftedY;
        }
    } else if (!shown && drawing()) {
        QString alt = context.readWmlAttribute(element, "alt", Substitution::Variables);
        if (keys_->imgAltMode & kAltHideText) {
            alt.clear();
        }
        if (!alt.isEmpty() || (keys_->imgAltMode & kAltShowEmpty)) {
            // The box stands in for the picture the attributes announce, within the same bounds.
            const QSize announced =
                attributeWidth > 0 && attributeHeight > 0
                    ? fitImageSize(QSize(attributeWidth, attributeHeight),
                                   (keys_->imgMode & kImgScaleToView) ? view().viewWidth() : 0)
                    : QSize();
            placeAltBox(alt, suffix, margins, announced, flags);
        }
    }
    if (drawing()) {
        view().setVAlign(previousVAlign);
        if (standalone) {
            const int previousHAlign = view().current().hAlign;
            // A row with no alignment of its own takes img.def_halign for the standalone break,
            // then gets its own back.
            if (previousHAlign == 0) {
                view().setHAlign(settings_.imgDefHAlign);
            }
            lineBreak(BreakSpacing::None);
            if (drawing()) {
                view().setHAlign(previousHAlign);
            }
        }
        if (drawing()) {
            view().setFont(previousFont);
        }
    }
}
