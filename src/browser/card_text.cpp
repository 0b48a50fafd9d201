#include "browser/card_text.h"

#include "browser/wml_context.h"
#include "config/config_store.h"
#include "markup/tree_access.h"

#include <algorithm>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

class PlainTextWriter {
public:
    PlainTextWriter(const WmlContext& context, int width)
        : context_(context), width_(std::max(1, width)) {}

    void block(const xmlNode* element, bool preformatted) {
        startLine();
        children(element, preformatted);
        lineEnd();
    }

    QString take() { return std::move(out_); }

private:
    void children(const xmlNode* element, bool preformatted) {
        for (const xmlNode* node = element->children; node != nullptr; node = node->next) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                QString text = context_.readWmlText(node, Substitution::Variables);
                append(preformatted ? text : collapse(text));
            } else if (isElement(node, "p")) {
                block(node, false);
            } else if (isElement(node, "pre")) {
                block(node, true);
            } else if (isElement(node, "br")) {
                lineEnd();
            } else if (isInlineFormatting(node) || isElement(node, "a") ||
                       isElement(node, "anchor")) {
                children(node, preformatted);
            } else if (isElement(node, "table")) {
                table(node);
            }
        }
    }

    static QString collapse(const QString& text) {
        QString out;
        out.reserve(text.size());
        for (QChar c : text) {
            if (c.isSpace()) {
                c = ' ';
            }
            if (c == ' ' && out.endsWith(' ')) {
                continue;
            }
            out += c;
        }
        return out;
    }

    void append(const QString& text) {
        for (const QChar c : text) {
            if (c == '\r') {
                continue;
            }
            if (c == '\n') {
                lineEnd();
                continue;
            }
            if (column_ >= width_) {
                lineEnd();
            }
            out_ += c;
            ++column_;
        }
    }

    void lineEnd() {
        out_ += kLineEnd;
        column_ = 0;
    }

    // A new line unless the text so far, trailing blanks aside, already ends one.
    void startLine() {
        qsizetype end = out_.size();
        while (end > 0 && (out_[end - 1] == ' ' || out_[end - 1] == '\t')) {
            --end;
        }
        if (end > 0 && out_[end - 1] != '\n') {
            lineEnd();
        }
    }

    void table(const xmlNode* element) {
        int columns = ConfigStore::parseInt(
            context_.readWmlAttribute(element, "columns", Substitution::None));
        if (columns <= 0) {
            columns = 2;
        }
        const int columnWidth = std::max(10, width_ / columns);
        startLine();
        for (const xmlNode* row = element->children; row != nullptr; row = row->next) {
            if (!isElement(row, "tr")) {
                continue;
            }
            std::vector<QStringList> cells;
            for (const xmlNode* cell = row->children; cell != nullptr; cell = cell->next) {
                if (!isElement(cell, "td")) {
                    continue;
                }
                PlainTextWriter writer(context_, columnWidth - 1);
                writer.children(cell, false);
                cells.push_back(writer.take().split(kLineEnd));
            }
            qsizetype lines = 0;
            for (const QStringList& cell : cells) {
                lines = std::max(lines, cell.size());
            }
            for (qsizetype line = 0; line < lines; ++line) {
                QString text;
                for (size_t c = 0; c < cells.size(); ++c) {
                    const int offset = int(c) * columnWidth;
                    if (text.size() < offset) {
                        text += QString(offset - text.size(), ' ');
                    }
                    if (line < cells[c].size()) {
                        text += cells[c][line];
                    }
                }
                out_ += text.trimmed().isEmpty() && line + 1 == lines ? QString() : text + kLineEnd;
            }
        }
        column_ = 0;
        startLine();
    }

    const WmlContext& context_;
    int width_;
    QString out_;
    int column_ = 0;
};

}  // namespace

QString cardPlainText(const xmlNode* card, const WmlContext& context, int width) {
    if (card == nullptr) {
        return QString();
    }
    PlainTextWriter writer(context, width);
    writer.block(card, false);
    return writer.take();
}
