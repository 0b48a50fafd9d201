/*
 * Renders a card as plain text, hard-wrapped to a column width, with CRLF line ends.
 * PlainTextWriter walks the tree recursively: p and pre open blocks, and text nodes get their
 * variables substituted and, outside pre, their blanks collapsed. Inputs and selects show their
 * variables' values in brackets. A table lays each cell out with a nested writer of the column's
 * width, then merges the cell lines side by side.
 */
#include "browser/card_text.h"

#include "browser/wml_context.h"
#include "browser/wml_table.h"
#include "config/config_store.h"
#include "markup/tree_access.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

class PlainTextWriter {
public:
    PlainTextWriter(const WmlContext& context, bool columnsFromRows, int width)
        : context_(context), columnsFromRows_(columnsFromRows), width_(std::max(1, width)) {}

    void block(const xmlNode* element, bool preformatted) {
        startLine();
        children(element, preformatted);
        lineEnd();
    }

    QString take() { return std::move(out_); }

private:
    // Elements not named here produce nothing, and their children are skipped. The inCell_ test
    // comes before the block elements, so inside a cell p, pre, table and fields are dropped.
    void children(const xmlNode* element, bool preformatted) {
        for (const xmlNode* node = element->children; node != nullptr; node = node->next) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                QString text = context_.readWmlText(node, Substitution::Variables);
                append(preformatted ? text : collapse(text));
            } else if (inCell_ && !isElement(node, "br") && !isInlineFormatting(node) &&
                       !isElement(node, "a") && !isElement(node, "anchor")) {
                // Like the screen, a cell shows only text, formatting, links and breaks.
                continue;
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
            } else if (isElement(node, "input")) {
                append("[" + inputText(node) + "]");
            } else if (isElement(node, "select")) {
                append("[" + selectText(node) + "]");
            }
        }
    }

    // What the field holds, as its variable has it; stars for a password.
    QString inputText(const xmlNode* input) const {
        const QString name = context_.readWmlAttribute(input, "name", Substitution::None);
        const QString value = context_.getVariable(name);
        // A password shows one star per character: "abc" gives "***".
        return context_.readWmlAttribute(input, "type", Substitution::Variables) == "password"
                   ? QString(value.size(), u'*')
                   : value;
    }

    // The labels of the options the select's variable chooses.
    QString selectText(const xmlNode* select) const {
        const QString name = context_.readWmlAttribute(select, "name", Substitution::None);
        // Several values are separated by ';' and empty ones dropped: "a;;b" gives a and b.
        const QStringList values = context_.getVariable(name).split(u';', Qt::SkipEmptyParts);
        QStringList labels;
        collectLabels(select, values, &labels);
        // A single choice keeps the last option of its value, as the card does.
        if (context_.readWmlAttribute(select, "multiple", Substitution::Variables) != "true" &&
            labels.size() > 1) {
            return labels.last();
        }
        return labels.join(u',');
    }

    void collectLabels(const xmlNode* group, const QStringList& values, QStringList* out) const {
        for (const xmlNode* node = group->children; node != nullptr; node = node->next) {
            if (isElement(node, "optgroup")) {
                collectLabels(node, values, out);
            } else if (isElement(node, "option") && values.contains(context_.readWmlAttribute(
                                                        node, "value", Substitution::Variables))) {
                *out << optionLabel(node, context_);
            }
        }
    }

    // Turns every whitespace character into a blank and each run of blanks into one: "a\n\n b"
    // gives "a b". Leading and trailing blanks remain.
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

    // '\r' is dropped and '\n' ends the line. Wrapping is by character, not by word: at width 5,
    // "abcdefg" becomes "abcde" and "fg".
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
        // With nothing written yet, no line end is added.
        qsizetype end = out_.size();
        while (end > 0 && (out_[end - 1] == ' ' || out_[end - 1] == '\t')) {
            --end;
        }
        if (end > 0 && out_[end - 1] != '\n') {
            lineEnd();
        }
    }

    void table(const xmlNode* element) {
        const int columns = tableColumnCount(element, columnsFromRows_);
        startLine();
        // The blanks before the table would shift its first row.
        while (out_.endsWith(' ')) {
            out_.chop(1);
        }
        // A table with no columns writes nothing, though the line before it was already ended.
        if (columns == 0) {
            return;
        }
        // Each column is at least 10 characters wide, so many columns can exceed width_: width 30
        // with 4 columns gives 10 each, 40 in all.
        const int columnWidth = std::max(10, width_ / columns);
        const std::vector<const xmlNode*> rows = tableRows(element);
        const std::size_t shown = shownTableRows(rows.size(), columns);
        for (std::size_t r = 0; r < shown; ++r) {
            const std::vector<const xmlNode*> tds = tableCells(rows[r]);
            std::vector<QStringList> cells;
            for (size_t c = 0; c < size_t(columns) && c < tds.size(); ++c) {
                // The cell writer gets one character less than the column, which leaves a blank
                // between columns.
                PlainTextWriter writer(context_, columnsFromRows_, columnWidth - 1);
                writer.inCell_ = true;
                writer.children(tds[c], false);
                cells.push_back(writer.take().split(kLineEnd));
            }
            qsizetype lines = 0;
            for (const QStringList& cell : cells) {
                lines = std::max(lines, cell.size());
            }
            for (qsizetype line = 0; line < lines; ++line) {
                QString text;
                for (size_t c = 0; c < cells.size(); ++c) {
                    // Pads the line to the column's start; a cell line fits its column, so the
                    // padding is never negative.
                    const int offset = int(c) * columnWidth;
                    if (text.size() < offset) {
                        text += QString(offset - text.size(), ' ');
                    }
                    if (line < cells[c].size()) {
                        text += cells[c][line];
                    }
                }
                // A blank last line is dropped: it is the empty piece that follows a cell's final
                // line end.
                out_ += text.trimmed().isEmpty() && line + 1 == lines ? QString() : text + kLineEnd;
            }
        }
        if (shown < rows.size()) {
            out_ += tableRowsLeftOutText(int(rows.size() - shown), kMaxTableCells) + kLineEnd;
        }
        // The table wrote to out_ directly, so the column count is reset before the next line
        // starts.
        column_ = 0;
        startLine();
    }

    const WmlContext& context_;
    bool columnsFromRows_;
    bool inCell_ = false;
    int width_;
    QString out_;
    int column_ = 0;
};

}  // namespace

// Only the option's direct text children count; simplified trims the label and collapses its inner
// whitespace.
QString optionLabel(const xmlNode* option, const WmlContext& context) {
    QString label;
    for (const xmlNode* child = option->children; child != nullptr; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            label += context.readWmlText(child, Substitution::Variables);
        }
    }
    return label.simplified();
}

QString cardPlainText(const xmlNode* card, const WmlContext& context, bool columnsFromRows,
                      int width) {
    if (card == nullptr) {
        return QString();
    }
    PlainTextWriter writer(context, columnsFromRows, width);
    writer.block(card, false);
    return writer.take();
}
