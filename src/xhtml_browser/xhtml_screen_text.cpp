#include "xhtml_browser/xhtml_screen_text.h"

#include "browser/input_field.h"
#include "xhtml_browser/xhtml_boxes.h"

#include <QPoint>

#include <algorithm>
#include <vector>

namespace {

// Copied lines end as on the WML side.
const QString kLineEnd = QStringLiteral("\r\n");

// A line box where it stands on the page, with its text.
struct PlacedLine {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    QString text;
};

QString runText(const XRun& run) {
    switch (run.kind) {
        case XRunKind::Text:
        case XRunKind::AltBox:
            return run.text;
        case XRunKind::Button:
        case XRunKind::Select:
            return QLatin1Char('[') + run.text + QLatin1Char(']');
        case XRunKind::Field:
            return QLatin1Char('[') + (run.field ? run.field->shownText() : QString()) +
                   QLatin1Char(']');
        case XRunKind::CheckBox:
            return run.checked ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        case XRunKind::RadioButton:
            return run.checked ? QStringLiteral("(*)") : QStringLiteral("( )");
        case XRunKind::Picture:
            // A list item's bullet picture; other pictures show nothing to read.
            return run.skinPicture ? QStringLiteral("* ") : QString();
        case XRunKind::Rule:
        case XRunKind::Anchor:
            break;
    }
    return {};
}

QString lineText(const XLine& line) {
    QString out;
    int end = 0;
    for (const XRun& run : line.runs) {
        const QString text = runText(run);
        if (text.isEmpty()) {
            continue;
        }
        if (run.x > end && !out.isEmpty() && !out.endsWith(u' ') && !text.startsWith(u' ')) {
            out += u' ';
        }
        out += text;
        end = run.x + run.width;
    }
    while (out.endsWith(u' ')) {
        out.chop(1);
    }
    return out;
}

// The line below joins the line above that it carries on.
void join(PlacedLine& above, const PlacedLine& below, XLineStart start) {
    if (start == XLineStart::AfterBlank && !above.text.isEmpty() && !below.text.isEmpty()) {
        above.text += u' ';
    }
    above.text += below.text;
    above.left = std::min(above.left, below.left);
    above.right = std::max(above.right, below.right);
    above.bottom = below.bottom;
}

enum class Wrapped { AsShown, Joined };

// The lines under block in the order of the boxes; a table's caption and cells are its
// children like a block's.
void collectLines(const XBlock& block, QPoint origin, Wrapped wrapped,
                  std::vector<PlacedLine>& lines) {
    const QPoint content =
        origin + QPoint(block.x, block.y) + QPoint(block.contentX(), block.contentY());
    // Whether the last line collected is this block's, which a wrapped line carries on.
    bool lineAbove = false;
    for (const auto& child : block.children) {
        if (child->kind != XBox::Kind::Line) {
            collectLines(static_cast<const XBlock&>(*child), content, wrapped, lines);
            lineAbove = false;
            continue;
        }
        const auto& line = static_cast<const XLine&>(*child);
        // The empty lines between blocks take no room on the screen.
        if (line.height <= 0) {
            continue;
        }
        const QPoint at = content + QPoint(line.x, line.y);
        const PlacedLine placed{at.x(), at.x() + line.width, at.y(), at.y() + line.height,
                                lineText(line)};
        if (wrapped == Wrapped::Joined && line.start != XLineStart::Own && lineAbove) {
            join(lines.back(), placed, line.start);
            continue;
        }
        lines.push_back(placed);
        lineAbove = true;
    }
}

// The page's lines gathered into rows: the lines of a row each start above the first one's
// bottom and stand beside all the others, and are joined left to right by tabs.
QStringList rowsOf(const XBlock& root, Wrapped wrapped) {
    std::vector<PlacedLine> lines;
    collectLines(root, QPoint(), wrapped, lines);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const PlacedLine& a, const PlacedLine& b) { return a.top < b.top; });
    QStringList rows;
    std::vector<const PlacedLine*> row;
    const auto finishRow = [&] {
        std::stable_sort(row.begin(), row.end(), [](const PlacedLine* a, const PlacedLine* b) {
            return a->left < b->left;
        });
        QStringList texts;
        for (const PlacedLine* line : row) {
            if (!line->text.isEmpty()) {
                texts << line->text;
            }
        }
        rows << texts.join(u'\t');
        row.clear();
    };
    for (const PlacedLine& line : lines) {
        const bool beside = !row.empty() && line.top < row.front()->bottom &&
                            std::all_of(row.begin(), row.end(), [&line](const PlacedLine* other) {
                                return line.right <= other->left || line.left >= other->right;
                            });
        if (!row.empty() && !beside) {
            finishRow();
        }
        row.push_back(&line);
    }
    if (!row.empty()) {
        finishRow();
    }
    return rows;
}

}  // namespace

QStringList xhtmlScreenRows(const XBlock& root) {
    return rowsOf(root, Wrapped::AsShown);
}

QString xhtmlCopyText(const XBlock& root) {
    QStringList rows = rowsOf(root, Wrapped::Joined);
    while (!rows.isEmpty() && rows.front().isEmpty()) {
        rows.removeFirst();
    }
    while (!rows.isEmpty() && rows.back().isEmpty()) {
        rows.removeLast();
    }
    QString text;
    for (const QString& row : rows) {
        text += row + kLineEnd;
    }
    return text;
}
