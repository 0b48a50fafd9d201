#include "markup/tree_access.h"
#include "xhtml_browser/xhtml_box_builder.h"
#include "xhtml_browser/xhtml_elements.h"
#include "xhtml_browser/xhtml_page_layout.h"

#include <QStringList>

namespace {

// Lines end as on the WML side's copied text.
const QString kLineEnd = QStringLiteral("\r\n");

class PlainTextWriter {
public:
    void children(const xmlNode* element, int depth, bool pre) {
        int item = 0;
        for (const xmlNode* node = element->children; node != nullptr; node = node->next) {
            if (isTextXhtmlNode(node)) {
                text(node, pre);
            } else if (node->type == XML_ELEMENT_NODE) {
                this->element(node, depth + 1, pre, isElement(node, "li") ? ++item : 0);
            }
        }
    }

    QString take() {
        startLine();
        return std::move(out_);
    }

private:
    void element(const xmlNode* node, int depth, bool pre, int item) {
        if (isHiddenXhtmlElement(node)) {
            return;
        }
        if (depth > kMaxXhtmlNesting) {
            walkXhtmlTextFlat(node, [this](const xmlNode* inner) {
                if (isTextXhtmlNode(inner)) {
                    text(inner, false);
                } else if (isElement(inner, "br")) {
                    lineEnd();
                }
            });
        } else if (isElement(node, "br")) {
            lineEnd();
        } else if (isElement(node, "hr")) {
            startLine();
        } else if (isElement(node, "li")) {
            startLine();
            if (isElement(node->parent, "ol")) {
                append(QStringLiteral("%1. ").arg(item));
            } else if (isElement(node->parent, "ul")) {
                append(QStringLiteral("* "));
            }
            children(node, depth, pre);
            startLine();
        } else if (isElement(node, "table")) {
            startLine();
            table(node, depth);
        } else if (isBlockXhtmlElement(node)) {
            startLine();
            children(node, depth, pre || isElement(node, "pre"));
            startLine();
        } else {
            children(node, depth, pre);
        }
    }

    // Rows on lines of their own, cells separated by a tab, each cell's lines joined.
    void table(const xmlNode* element, int depth) {
        for (const xmlNode* node = element->children; node != nullptr; node = node->next) {
            if (isElement(node, "thead") || isElement(node, "tbody") || isElement(node, "tfoot")) {
                table(node, depth + 1);
            } else if (isElement(node, "caption")) {
                children(node, depth + 1, false);
                startLine();
            } else if (isElement(node, "tr")) {
                QStringList cells;
                for (const xmlNode* cell = node->children; cell != nullptr; cell = cell->next) {
                    if (isElement(cell, "td") || isElement(cell, "th")) {
                        PlainTextWriter writer;
                        writer.children(cell, depth + 2, false);
                        cells.append(writer.take().split(kLineEnd, Qt::SkipEmptyParts).join(u' '));
                    }
                }
                append(cells.join(u'\t'));
                lineEnd();
            }
        }
    }

    void text(const xmlNode* node, bool pre) {
        const QString content = QString::fromUtf8(reinterpret_cast<const char*>(node->content));
        if (pre) {
            for (const QChar c : content) {
                if (c == u'\n') {
                    lineEnd();
                } else if (c != u'\r') {
                    out_ += c;
                    lineHasText_ = true;
                }
            }
            return;
        }
        for (QChar c : content) {
            if (c.isSpace()) {
                // Collapsed, and never at the start of a line.
                if (!lineHasText_ || out_.endsWith(u' ')) {
                    continue;
                }
                c = u' ';
            }
            out_ += c;
            lineHasText_ = true;
        }
    }

    void append(const QString& text) {
        out_ += text;
        lineHasText_ = true;
    }

    void lineEnd() {
        while (out_.endsWith(u' ')) {
            out_.chop(1);
        }
        out_ += kLineEnd;
        lineHasText_ = false;
    }

    void startLine() {
        if (lineHasText_) {
            lineEnd();
        }
    }

    QString out_;
    bool lineHasText_ = false;
};

}  // namespace

QString xhtmlPlainText(const xmlNode* body) {
    if (body == nullptr) {
        return {};
    }
    PlainTextWriter writer;
    writer.children(body, 0, false);
    return writer.take();
}
