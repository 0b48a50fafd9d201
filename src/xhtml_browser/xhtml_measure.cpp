// The measuring part of the box builder: how wide content is at least (its widest word,
// picture or nested block) and how wide it is without wrapping, for table columns.
#include "config/config_store.h"
#include "config/phone_config.h"
#include "css/css_keywords.h"
#include "css/css_values.h"
#include "markup/tree_access.h"
#include "xhtml_browser/xhtml_box_builder.h"
#include "xhtml_browser/xhtml_elements.h"
#include "xhtml_browser/xhtml_inline_context.h"

#include <algorithm>

namespace {

constexpr long long kMaxMeasure = 1 << 20;

QString nodeText(const xmlNode* node) {
    return QString::fromUtf8(reinterpret_cast<const char*>(node->content));
}

int clampInset(int value) {
    return std::clamp(value, 0, 1000);
}

}  // namespace

// The widths found so far: the widest single piece, and the longest run of pieces between
// line breaks, each run starting at the device's least block width.
struct XhtmlBoxBuilder::Measure {
    explicit Measure(int start) : floor(start), minimum(start), line(start), preferred(start) {}

    void add(long long least, long long whole) {
        minimum = std::max(minimum, least);
        line = std::min(line + whole, kMaxMeasure);
        preferred = std::max(preferred, line);
    }
    void lineBreak() { line = floor; }
    void block(XWidths widths) {
        lineBreak();
        minimum = std::max<long long>(minimum, widths.minimum);
        preferred = std::max<long long>(preferred, widths.preferred);
    }
    XWidths result() const {
        const int least = int(std::min(minimum, kMaxMeasure));
        return {least, std::max(least, int(std::min(preferred, kMaxMeasure)))};
    }

    long long floor;
    long long minimum;
    long long line;
    long long preferred;
};

int XhtmlBoxBuilder::horizontalInsets(const CssDeclarationBlock& style) const {
    const CssBoxSides margins = cssMargins(style, QSize(0, 0));
    const CssBoxSides paddings = cssPaddings(style, QSize(0, 0));
    const auto borders = cssBorders(style, env_.phone.store());
    const auto border = [](const CssBorderSide& side) {
        return side.style > 2 ? clampInset(side.width) : 0;
    };
    return clampInset(margins.left) + clampInset(margins.right) + clampInset(paddings.left) +
           clampInset(paddings.right) + border(borders[0]) + border(borders[2]);
}

XWidths XhtmlBoxBuilder::measureBlock(const xmlNode* element, const CssDeclarationBlock& style,
                                      const Inline& outer, int depth) {
    Measure measure(registry_.settings.minimumWidth);
    measureChildren(measure, element, inlineContext(element, style, outer), depth);
    XWidths widths = measure.result();
    widths.preferred = std::max(widths.preferred, cssWidth(style, 0));
    const int insets = horizontalInsets(style);
    return {widths.minimum + insets, widths.preferred + insets};
}

void XhtmlBoxBuilder::measureChildren(Measure& measure, const xmlNode* element,
                                      const Inline& context, int depth) {
    for (const xmlNode* node = element->children; node != nullptr; node = node->next) {
        if (isTextXhtmlNode(node)) {
            measureText(measure, nodeText(node), context);
        } else if (node->type == XML_ELEMENT_NODE) {
            measureElement(measure, node, context, depth + 1);
        }
    }
}

void XhtmlBoxBuilder::measureElement(Measure& measure, const xmlNode* element,
                                     const Inline& context, int depth) {
    if (isHiddenXhtmlElement(element)) {
        return;
    }
    if (depth > kMaxXhtmlNesting) {
        walkXhtmlTextFlat(element, [&](const xmlNode* node) {
            if (isTextXhtmlNode(node)) {
                measureText(measure, nodeText(node), context);
            } else if (isElement(node, "br")) {
                measure.lineBreak();
            }
        });
        return;
    }
    const CssDeclarationBlock style = styleOf(element, context.style, context.font);
    const QString display = [&] {
        const CssDeclaration* declared = style.find(CssProperty::Display);
        return declared ? declared->text.toLower() : QString();
    }();
    if (display == u"none") {
        return;
    }
    if (isElement(element, "br")) {
        measure.lineBreak();
    } else if (isElement(element, "hr")) {
        measure.block({});
    } else if (isElement(element, "img")) {
        const int width = std::max(0, ConfigStore::parseInt(getAttribute(element, "width")));
        const int height = std::max(0, ConfigStore::parseInt(getAttribute(element, "height")));
        const QString address = getAttribute(element, "src");
        QSize size(width, height);
        if (env_.showImages && !address.isEmpty() && (width == 0 || height == 0)) {
            const PagePictures::Result result =
                registry_.pictures.obtain(env_.resources, address, registry_.settings.imageTypes);
            if (result.outcome == PagePictures::Outcome::Shown &&
                !result.picture->picture.isNull()) {
                size = xhtmlImageSize(result.picture->picture.size(), width, height);
            }
        }
        if (size.width() > 0 && size.height() > 0) {
            measure.add(size.width(), size.width());
        } else {
            measureText(measure, getAttribute(element, "alt"),
                        inlineContext(element, style, context));
        }
    } else if (isElement(element, "table")) {
        measure.block(measureTable(element, style, context, depth));
    } else if (isElement(element, "li") || (isBlockXhtmlElement(element) && display != u"inline") ||
               display == u"block" || display == u"list-item") {
        measure.block(measureBlock(element, style, context, depth));
    } else {
        measureChildren(measure, element, inlineContext(element, style, context), depth);
    }
}

void XhtmlBoxBuilder::measureText(Measure& measure, const QString& text, const Inline& context) {
    const XhtmlFont& font = *context.font;
    if (context.whiteSpace == css_keyword::kWhiteSpacePre) {
        QString expanded = text;
        expanded.remove(u'\r');
        expanded.replace(u'\t', QString(registry_.settings.preTab, u' '));
        const QList<QStringView> lines = QStringView(expanded).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                measure.lineBreak();
            }
            const int width = font.textWidth(lines[i]);
            measure.add(width, width);
        }
        return;
    }
    const QString collapsed = collapseXhtmlWhiteSpace(text);
    int widest = 0;
    if (context.whiteSpace == css_keyword::kWhiteSpaceNowrap) {
        widest = font.textWidth(collapsed);
    } else {
        for (const QStringView word : QStringView(collapsed).split(u' ')) {
            widest = std::max(widest, font.textWidth(word));
        }
    }
    measure.add(widest, font.textWidth(collapsed));
}
