#include "xhtml_browser/xhtml_box_dump.h"

#include "browser/input_field.h"
#include "config/font_record.h"
#include "xhtml_browser/xhtml_boxes.h"
#include "xhtml_browser/xhtml_fonts.h"
#include "xhtml_browser/xhtml_table.h"

#include <QPoint>
#include <QStringList>

namespace {

QString colourText(int colour) {
    if (colour == -1) {
        return QStringLiteral("none");
    }
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = (colour >> 16) & 0xFF;
    return QStringLiteral("#%1").arg(red << 16 | green << 8 | blue, 6, 16, QLatin1Char('0'));
}

QString fontText(const XhtmlFont* font) {
    if (font == nullptr) {
        return QStringLiteral("none");
    }
    const FontRecord& record = font->record();
    QString bits;
    if (record.style() & kFontBold)
        bits += u'b';
    if (record.style() & kFontItalic)
        bits += u'i';
    if (record.style() & kFontUnderline)
        bits += u'u';
    return QStringLiteral("\"%1\",%2,%3")
        .arg(record.face())
        .arg(record.cellHeight())
        .arg(bits.isEmpty() ? QStringLiteral("-") : bits);
}

QString elementName(const xmlNode* element) {
    return element ? QString::fromUtf8(reinterpret_cast<const char*>(element->name))
                   : QStringLiteral("-");
}

QString place(const char* kind, const xmlNode* element, QPoint at, int width, int height) {
    return QStringLiteral("%1 %2 %3,%4 %5x%6")
        .arg(QString::fromLatin1(kind), elementName(element))
        .arg(at.x())
        .arg(at.y())
        .arg(width)
        .arg(height);
}

QString quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

void dumpRun(QString& out, const QString& indent, const XRun& run, QPoint line) {
    const QPoint at = line + QPoint(run.x, run.y);
    out += indent;
    switch (run.kind) {
        case XRunKind::Text:
            out += place("text", run.element, at, run.width, run.height) +
                   QStringLiteral(" color=%1 background=%2 font=%3")
                       .arg(colourText(run.colour), colourText(run.background), fontText(run.font));
            break;
        case XRunKind::Picture:
            out += place("picture", run.element, at, run.width, run.height);
            if (run.skinPicture) {
                out += QStringLiteral(" marker");
            }
            break;
        case XRunKind::AltBox:
            out += place("alt", run.element, at, run.width, run.height);
            break;
        case XRunKind::Rule:
            out += place("rule", run.element, at, run.width, run.height) +
                   " color=" + colourText(run.colour);
            break;
        case XRunKind::Anchor:
            out += place("anchor", run.element, at, run.width, run.height);
            break;
        case XRunKind::CheckBox:
        case XRunKind::RadioButton:
            out += place(run.kind == XRunKind::CheckBox ? "checkbox" : "radio", run.element, at,
                         run.width, run.height) +
                   (run.checked ? " checked" : "");
            break;
        case XRunKind::Button:
            out += place("button", run.element, at, run.width, run.height);
            break;
        case XRunKind::Field:
            out += place("field", run.element, at, run.width, run.height);
            break;
        case XRunKind::Select:
            out += place("select", run.element, at, run.width, run.height);
            break;
    }
    if (run.link >= 0) {
        out += QStringLiteral(" link=%1").arg(run.link);
    }
    if (run.field) {
        out += QLatin1Char(' ') + quoted(run.field->shownText());
    } else if (run.kind != XRunKind::Picture && run.kind != XRunKind::Rule) {
        out += QLatin1Char(' ') + quoted(run.text);
    }
    out += u'\n';
}

void dumpTable(QString& out, int depth, const XTable& table, QPoint content);

void dumpBlock(QString& out, int depth, const XBlock& block, QPoint origin,
               const char* kind = "block", const QString& more = {}) {
    const QString indent(2 * depth, u' ');
    const QPoint at = origin + QPoint(block.x, block.y);
    out += indent + place(kind, block.element, at, block.width, block.height) +
           QStringLiteral(" color=%1 background=%2 font=%3 display=%4")
               .arg(colourText(block.colour), colourText(block.background), fontText(block.font),
                    block.display) +
           more + u'\n';
    const QPoint content = at + QPoint(block.contentX(), block.contentY());
    if (block.kind == XBox::Kind::Table) {
        dumpTable(out, depth + 1, static_cast<const XTable&>(block), content);
        return;
    }
    const QString inner(2 * depth + 2, u' ');
    for (const auto& child : block.children) {
        if (child->kind == XBox::Kind::Table) {
            const auto& table = static_cast<const XTable&>(*child);
            QStringList widths;
            for (std::size_t i = 1; i < table.columnX.size(); ++i) {
                widths.append(
                    QString::number(table.columnX[i] - table.columnX[i - 1] - table.spacing));
            }
            dumpBlock(out, depth + 1, table, content, "table",
                      QStringLiteral(" spacing=%1 columns=%2")
                          .arg(table.spacing)
                          .arg(widths.isEmpty() ? QStringLiteral("-") : widths.join(u',')));
            continue;
        }
        if (child->kind == XBox::Kind::Block) {
            dumpBlock(out, depth + 1, static_cast<const XBlock&>(*child), content);
            continue;
        }
        const auto& line = static_cast<const XLine&>(*child);
        const QPoint lineAt = content + QPoint(line.x, line.y);
        out += inner + place("line", line.element, lineAt, line.width, line.height) + u'\n';
        for (const XRun& run : line.runs) {
            dumpRun(out, inner + QStringLiteral("  "), run, lineAt);
        }
    }
}

// The block a bare cell stands for, as the dump of one with a block shows it.
void fillBareBlock(XBlock& block, const XTable& table, const XTableCell& cell) {
    block.element = cell.bare.element;
    block.x = table.columnX[std::size_t(cell.column)];
    block.y = cell.y;
    block.width = cell.bare.width;
    block.height = cell.bare.height;
    block.font = cell.bare.font;
    block.colour = cell.bare.colour;
    block.background = cell.bare.background;
    block.display = cell.bare.display;
}

// The caption, then each row with the cells that start in it, then the notice of rows left
// out.
void dumpTable(QString& out, int depth, const XTable& table, QPoint content) {
    if (table.caption >= 0) {
        dumpBlock(out, depth,
                  static_cast<const XBlock&>(*table.children[std::size_t(table.caption)]), content,
                  "caption");
    }
    const int left = table.columnX.empty() ? 0 : table.columnX.front();
    const int right = table.columnX.empty() ? 0 : table.columnX.back() - table.spacing;
    for (const XTableRow& row : table.rows) {
        out += QString(2 * depth, u' ') +
               place("row", row.element, content + QPoint(left, row.y), right - left, row.height) +
               u'\n';
        for (int i = row.firstCell; i < row.endCell; ++i) {
            const XTableCell& cell = table.cells[std::size_t(i)];
            XBlock bare;
            if (cell.isBare()) {
                fillBareBlock(bare, table, cell);
            }
            dumpBlock(out, depth + 1, cell.isBare() ? bare : table.block(cell), content, "cell",
                      QStringLiteral(" grid=%1,%2 span=%3x%4")
                          .arg(cell.column)
                          .arg(cell.row)
                          .arg(cell.columnSpan)
                          .arg(cell.rowSpan));
        }
    }
    if (table.notice >= 0) {
        dumpBlock(out, depth,
                  static_cast<const XBlock&>(*table.children[std::size_t(table.notice)]), content,
                  "notice");
    }
}

}  // namespace

QString dumpXBlock(const XBlock& root) {
    QString out;
    dumpBlock(out, 0, root, QPoint(0, 0));
    return out;
}
