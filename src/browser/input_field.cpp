/*
 * Reads a field's look from the configuration in three states, edits its text one key or character
 * at a time, and checks a committed value against a WML format mask. startEditing copies value
 * into editBuffer; fieldKey and fieldChar change the buffer and cursor and then call
 * keepCursorShown, which re-wraps the shown text until the cursor lies inside it. accept writes
 * the buffer back into value, while cancel copies value back into the buffer. paint wraps once and
 * sizes the box from those same lines, so the drawn text and the box always agree.
 */
#include "browser/input_field.h"

#include "config/config_store.h"
#include "config/skin_paint.h"
#include "core/key_codes.h"

#include <QPainter>

#include <algorithm>

InputFieldStyle::InputFieldStyle(const ConfigStore& store, const QByteArray& prefix) {
    mode = store.getStyledInt(prefix + ".mode");
    minWidth = store.getStyledInt(prefix + ".minwidth");
    minHeight = store.getStyledInt(prefix + ".minheight");
    maxWidth = store.getStyledInt(prefix + ".maxwidth");
    maxHeight = store.getStyledInt(prefix + ".maxheight");
    align = store.getStyledInt(prefix + ".align");
    // The array index follows State: Normal 0, Selected 1, Active 2, so fonts[int(state())] picks
    // the right entry. fonts[0] is read first because the other two states are read with it passed
    // as their base.
    const QByteArray states[3] = {prefix, prefix + "/selected", prefix + "/active"};
    fonts[0] = FontRecord(store, states[0]);
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            fonts[i] = FontRecord(store, states[i], &fonts[0]);
        }
        borders[i] = store.readLine(states[i] + ":border");
        bgcolors[i] = store.getStyledInt(states[i] + ":bgcolor");
        margins[i] = store.readRect(states[i] + ":margin");
    }
}

void InputField::startEditing() {
    // The copy is cut to kMaxLength so that the bound fieldChar keeps on typing also holds for a
    // longer stored value.
    editBuffer = value.left(kMaxLength);
    cursor = int(editBuffer.size());
    firstShown_ = 0;
    pending_ = false;
    active = true;
    keepCursorShown();
}

void InputField::accept() {
    // With kRefuseEmpty, an empty buffer leaves the field active on OK; cancel below does the same
    // on Cancel.
    if (editBuffer.isEmpty() && (style.mode & InputFieldStyle::kRefuseEmpty)) {
        return;
    }
    value = editBuffer;
    active = false;
    pending_ = false;
    firstShown_ = 0;
}

void InputField::cancel() {
    if (editBuffer.isEmpty() && (style.mode & InputFieldStyle::kRefuseEmpty)) {
        return;
    }
    editBuffer = value;
    active = false;
    pending_ = false;
    firstShown_ = 0;
}

void InputField::fieldKey(int code) {
    switch (code) {
        case keycode::kLeft:
            cursor = std::max(0, cursor - 1);
            break;
        case keycode::kRight:
            cursor = std::min(int(editBuffer.size()), cursor + 1);
            break;
        case keycode::kOk:
            accept();
            break;
        case keycode::kCancel:
            cancel();
            break;
        case keycode::kBack:
            // Deleting also ends the pending character, so the next character is inserted rather
            // than replacing one.
            if (cursor > 0) {
                editBuffer.remove(cursor - 1, 1);
                --cursor;
            }
            pending_ = false;
            break;
        case keycode::kUp:
        case keycode::kDown:
            if (style.mode & InputFieldStyle::kUpDownAccept) {
                accept();
            }
            break;
        case keycode::kSpace:
            fieldChar(' ');
            // fieldChar calls keepCursorShown itself, so the shared call below is skipped.
            return;
        default:
            // The case and digit modes are the keypad's business; no control characters.
            return;
    }
    keepCursorShown();
}

void InputField::fieldChar(int code) {
    // Only codes that fit one UTF-16 unit are taken; 0 and negative codes are dropped.
    if (code <= 0 || code > 0xFFFF) {
        return;
    }
    const QChar character{char16_t(code)};
    if (pending_ && cursor > 0) {
        editBuffer[cursor - 1] = character;
    } else {
        // full only counts when maxLength is positive. Without kReplaceAtMaxLength, a full buffer
        // still takes insertions up to kMaxLength.
        const bool full = maxLength > 0 && editBuffer.size() >= maxLength;
        if (full && (style.mode & InputFieldStyle::kReplaceAtMaxLength)) {
            // Nothing before the cursor to replace: the character is dropped.
            if (cursor == 0) {
                return;
            }
            editBuffer[cursor - 1] = character;
        } else {
            if (editBuffer.size() >= kMaxLength) {
                return;
            }
            editBuffer.insert(cursor, character);
            ++cursor;
        }
        // Set after both an overwrite and an insert, so the next character replaces this one until
        // commitPending or a deletion.
        pending_ = true;
    }
    keepCursorShown();
}

InputField::Problem InputField::valueProblem() const {
    // The committed value is checked, not editBuffer; an empty value skips the mask and is judged
    // only by emptyOk.
    if (!format.isEmpty() && !value.isEmpty() && !matchesFormat(format, value)) {
        return Problem::FormatMismatch;
    }
    return !emptyOk && value.isEmpty() ? Problem::EmptyRefused : Problem::None;
}

int InputField::pendingCharacter() const {
    return pending_ && cursor > 0 ? editBuffer[cursor - 1].unicode() : 0;
}

QString InputField::shownText() const {
    const QString& text = active ? editBuffer : value;
    QString shown = text.mid(firstShown_);
    if (password) {
        // The index of the pending character within the shown text. For example, with firstShown_
        // 2 and cursor 5 it is 2. If that index is negative, every character becomes a star.
        const int keep = active && pending_ ? cursor - 1 - firstShown_ : -1;
        for (int i = 0; i < shown.size(); ++i) {
            if (i != keep) {
                shown[i] = u'*';
            }
        }
    }
    return shown;
}

InputFieldStyle::State InputField::state() const {
    if (active) {
        return InputFieldStyle::State::Active;
    }
    return focused ? InputFieldStyle::State::Selected : InputFieldStyle::State::Normal;
}

int InputField::innerMaxWidth() const {
    const int s = int(state());
    const RectRecord& margin = style.margins[s];
    // Borders count twice, once on each side. For example, maxWidth 100 with a border of 1 and
    // margins of 4 and 4 leaves 90.
    const int decoration = 2 * std::max(0, style.borders[s].line) + margin.left + margin.right;
    const int font = style.fonts[s].textWidth(QStringLiteral("W"), 1);
    // At least one character per line, so that wrapping always moves on.
    return std::max(font, style.maxWidth - decoration);
}

int InputField::maxLines() const {
    const int s = int(state());
    const RectRecord& margin = style.margins[s];
    const int decoration = 2 * std::max(0, style.borders[s].line) + margin.top + margin.bottom;
    // The height is kept at least 1 so that a font of height 0 cannot divide by zero. For example,
    // maxHeight 40 with a border of 1 and margins of 2 and 2 gives 34 / 16 = 2 lines.
    const int lineHeight = std::max(1, style.fonts[s].height());
    return std::max(1, (style.maxHeight - decoration) / lineHeight);
}

InputField::Lines InputField::wrap() const {
    const FontRecord& font = style.fonts[int(state())];
    const QString shown = shownText();
    const int limit = innerMaxWidth();
    const int most = maxLines();
    const GlyphAdvances& advances = font.advances();
    Lines out;
    int start = 0;
    int width = 0;
    const int n = int(shown.size());
    for (int i = 0; i < n; ++i) {
        const int advance = font.hasFont() ? advances.of(shown[i]) : 0;
        // A line breaks before the character that would overflow, but never while it is empty (i >
        // start), so a character wider than the limit gets a line of its own. Without a font every
        // advance is 0 and all the text stays on one line.
        if (width + advance > limit && i > start) {
            out.lines << shown.mid(start, i - start);
            out.starts << start;
            out.textWidth = std::max(out.textWidth, width);
            // Once the box holds as many lines as it can, the rest of the text is left out of the
            // result. keepCursorShown relies on this to see how far the shown part reaches.
            if (out.lines.size() >= most) {
                return out;
            }
            start = i;
            width = 0;
        }
        width += advance;
    }
    out.lines << shown.mid(start);
    out.starts << start;
    out.textWidth = std::max(out.textWidth, width);
    return out;
}

void InputField::keepCursorShown() {
    // Moving the cursor left of the shown part scrolls back at once.
    firstShown_ = std::min(firstShown_, cursor);
    // Moves on a line at a time until the cursor lies within the characters that fit.
    for (;;) {
        const Lines lines = wrap();
        // This is the index, in the whole buffer, just past the last character that fits. For
        // example, with lines "abcd" and "efgh" from firstShown_ 0, it is 8. A cursor at 10 then
        // advances firstShown_ by 4, and the text is wrapped again.
        const int shownEnd = firstShown_ + lines.starts.back() + int(lines.lines.back().size());
        if (cursor <= shownEnd || firstShown_ >= cursor) {
            return;
        }
        // The shift is at least 1 so the loop always moves on. The firstShown_ >= cursor test
        // above ends it at the latest.
        firstShown_ += std::max(1, int(lines.lines.front().size()));
    }
}

QSize InputField::boxSize() const {
    return boxSizeFor(wrap());
}

QSize InputField::boxSizeFor(const Lines& lines) const {
    const int s = int(state());
    const FontRecord& font = style.fonts[s];
    const RectRecord& margin = style.margins[s];
    const int border = std::max(0, style.borders[s].line);
    const int textWidth =
        lines.textWidth + font.margin().left + font.margin().right + 1;  // room for the cursor
    int width = textWidth + 2 * border + margin.left + margin.right;
    // maxWidth caps the width only when it is positive. minWidth is applied afterwards, so it wins
    // over maxWidth.
    if (style.maxWidth > 0) {
        width = std::min(width, style.maxWidth);
    }
    width = std::max(width, style.minWidth);
    int height = int(lines.lines.size()) * font.height() + 2 * border + margin.top + margin.bottom;
    // The box is at least one font line high even when the text is empty.
    height = std::max({height, style.minHeight, font.height()});
    return QSize(std::max(1, width), std::max(1, height));
}

void InputField::paint(QPainter& painter, int x, int y) const {
    const int s = int(state());
    const FontRecord& font = style.fonts[s];
    const RectRecord& margin = style.margins[s];
    const LineRecord& border = style.borders[s];
    // Wrapped once: the box's size and the lines drawn come from the same lines.
    const Lines lines = wrap();
    const QSize box = boxSizeFor(lines);
    paintBox(painter, x, y, box.width(), box.height(), border.line, border.color, border.bcolor,
             style.bgcolors[s]);
    const int line = std::max(0, border.line);
    const int left = x + line + margin.left;
    const int right = x + box.width() - line - margin.right;
    const int top = y + line + margin.top;
    const int bottom = y + box.height() - line - margin.bottom;
    const int blockTop = alignV(top, bottom, int(lines.lines.size()) * font.height(), style.align);
    painter.save();
    // The clip keeps text or a cursor wider than the box from spilling outside it.
    painter.setClipRect(QRect(x, y, box.width(), box.height()));
    for (int i = 0; i < lines.lines.size(); ++i) {
        const QString& text = lines.lines[i];
        const int count = int(text.size());
        const int lineX = alignH(left, right, font.textWidth(text, count), style.align);
        const int lineY = blockTop + i * font.height();
        font.drawText(painter, lineX, lineY, text, count);
        const int cursorInShown = cursor - firstShown_;
        // A cursor at a line's end is drawn on the next line's start. Only on the last line is it
        // drawn after the final character.
        const bool cursorHere =
            cursorInShown >= lines.starts[i] &&
            (cursorInShown < lines.starts[i] + count ||
             (i == lines.lines.size() - 1 && cursorInShown == lines.starts[i] + count));
        if (active && cursorHere) {
            const int before = cursorInShown - lines.starts[i];
            const int cursorX =
                lineX + font.textWidth(text, before) - (before == 0 ? font.margin().right : 0);
            // The cursor is clamped to right - 1 so that it stays inside the margins.
            painter.fillRect(QRect(std::min(cursorX, right - 1), lineY, 1, font.height()),
                             skinColor(font.color()));
        }
    }
    painter.restore();
}

namespace {

bool fitsFormatCharacter(QChar code, QChar c) {
    const bool letter = c.isLetter();
    const bool digit = c.isDigit();
    // A symbol is anything that is neither a letter nor a digit. Spaces fit only the codes n, X,
    // x, M and m.
    const bool symbol = !letter && !digit;
    switch (code.unicode()) {
        case 'A':
            return (letter && !c.isLower()) || (symbol && !c.isSpace());
        case 'a':
            return (letter && !c.isUpper()) || (symbol && !c.isSpace());
        case 'N':
            return digit;
        case 'n':
            return digit || symbol;
        case 'X':
            return !c.isLower();
        case 'x':
            return !c.isUpper();
        // Only format codes reach this point, because matchesFormat checks isFormatCode before
        // every call.
        default:  // M, m: anything
            return true;
    }
}

bool isFormatCode(QChar c) {
    return QStringLiteral("AaNnXxMm").contains(c);
}

}  // namespace

bool matchesFormat(const QString& format, const QString& value) {
    int v = 0;
    // f walks the mask and v walks the value in step; each code consumes exactly one character of
    // the value.
    for (int f = 0; f < format.size(); ++f) {
        const QChar c = format[f];
        if (c == u'\\') {
            if (f + 1 >= format.size()) {
                // A trailing backslash ends the check early and accepts the value.
                return true;
            }
            if (v >= value.size() || value[v] != format[f + 1]) {
                return false;
            }
            ++f;
            ++v;
            continue;
        }
        // A 0 is not a repeat count, so it falls through to the unreadable-mask rule below.
        if (c == u'*' || (c.isDigit() && c != u'0')) {
            // Only as the last entry, followed by the code it repeats.
            if (f + 2 != format.size() || !isFormatCode(format[f + 1])) {
                return true;
            }
            // For example, mask "3N" with value "12" leaves 2 ≤ 3 characters, all digits, and
            // matches. Value "1234" leaves 4 and fails.
            const int most = c == u'*' ? int(value.size()) : c.digitValue();
            const int left = int(value.size()) - v;
            if (left > most) {
                return false;
            }
            for (; v < value.size(); ++v) {
                if (!fitsFormatCharacter(format[f + 1], value[v])) {
                    return false;
                }
            }
            return true;
        }
        if (!isFormatCode(c)) {
            return true;
        }
        if (v >= value.size() || !fitsFormatCharacter(c, value[v])) {
            return false;
        }
        ++v;
    }
    // Characters left over after the mask ends make the value fail.
    return v == value.size();
}
