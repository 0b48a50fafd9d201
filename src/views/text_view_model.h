#pragma once

#include "views/line_store.h"
#include "views/view_layout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringView>

#include <deque>
#include <map>
#include <optional>
#include <vector>

class ConfigStore;

// A place in the text: a line and a column (UTF-16 units) inside it.
struct TextPos {
    int line = 0;
    int column = 0;
    friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

// One visible row of the view: a piece of one line, with the selected part marked.
struct ViewRow {
    int line = -1;  // -1: a blank row below the last line
    int firstColumn = 0;
    QStringView text;        // valid until the model changes
    QByteArrayView codes;    // colour codes of text's characters; empty when uncoloured
    int selectionStart = 0;  // columns inside text; equal values select nothing
    int selectionEnd = 0;
    int tag = 0;
};

// A scroll bar's range (always from 0), page and position.
struct ScrollBarState {
    int maximum = 0;
    int page = 1;
    int value = 0;
};

enum class MatchCase { No, Yes };
enum class StoresLayout { No, Yes };

// Drawing geometry: every character cell is 8 x 16 pixels.
inline constexpr int kRowHeight = 16;
inline constexpr int kColumnWidth = 8;

// The content and the viewing state of one developer view, without any window: lines with
// colour tags, the wrapped-row map, the top of the view, the selection and the find position,
// plus the window layout remembered under the view's name. It lives from start-up to shut-down,
// so the lines survive the view's window being closed and opened again.
//
// Long texts stay cheap: the longest line is kept by a count of line lengths and the wrapped-row
// map (first row of every line) grows at the end on append, so painting only ever touches the
// visible rows.
class TextViewModel : public QObject {
    Q_OBJECT

public:
    TextViewModel(QByteArray name, int windowId, StoresLayout storesLayout,
                  QObject* parent = nullptr);

    const QByteArray& name() const { return name_; }
    int windowId() const { return windowId_; }
    bool storesLayout() const { return storesLayout_ == StoresLayout::Yes; }

    // <name>.wrap, view.tab and the placement keys.
    void loadLayout(const ConfigStore& config);
    void storeLayout(ConfigStore& config) const;
    ViewPlacement& placement() { return layout_.placement; }
    const ViewPlacement& placement() const { return layout_.placement; }
    int tabWidth() const { return layout_.tabWidth; }
    void setTabWidth(int width);

    int lineCount() const { return lines_.size(); }
    QString line(int index) const { return lines_.text(index).toString(); }
    int tag(int index) const { return lines_.tag(index); }
    int longest() const { return lengthCounts_.empty() ? 0 : lengthCounts_.rbegin()->first; }

    // Carriage returns are dropped and tabs become view.tab spaces. Inserting resets the
    // selection and the find position.
    void insertLine(const QString& text, int index, int tag);
    void deleteLine(int index);
    void appendLine(const QString& text, int tag) { insertLine(text, lineCount(), tag); }
    // Appends without touching the selection: the traffic log grows while being read.
    void appendLineKeepingSelection(const QString& text, int tag);
    void clearLines();
    // Tags 0 to 3 colour the line; 4 selects it.
    void setTag(int line, int tag);
    // One colour code per character of the line (cut or padded with 0 to its length); empty
    // codes leave the line in the plain text colour.
    void setCodes(int line, QByteArrayView codes);
    QByteArray codes(int index) const { return lines_.codes(index).toByteArray(); }
    // Bytes held for the lines, text and codes included.
    qsizetype bytesHeld() const { return lines_.bytesHeld(); }
    // Removes lines from the top until at most maxLines remain; every remembered position moves
    // up with its line, one that falls off becomes (0, 0).
    void trimToLineCount(int maxLines);
    // The owner's way of saying "a batch of changes is complete": windows repaint.
    void refresh() { emit changed(); }

    // The view's client area in pixels; rows and columns include the partly visible one
    // (columns only without wrap, since wrapped rows never run past the edge).
    void setClientSize(int width, int height);
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool wrap() const { return layout_.wrap; }
    void setWrap(bool wrap);

    ScrollBarState verticalBar();
    ScrollBarState horizontalBar() const;  // maximum 0 while wrap is on
    void setVerticalValue(int value);
    void setHorizontalValue(int value);
    // Moves the top by rows (walking across line ends with wrap), stopping at the first and the
    // last row; and without wrap the first visible column.
    void scrollRows(int delta);
    void scrollColumns(int delta);
    TextPos top() const { return {topLine_, topOffset_}; }
    int firstColumn() const { return layout_.wrap ? 0 : topOffset_; }
    void setFirstColumn(int column);
    // Makes that piece of text visible, leaving the view alone when it already is.
    void scrollTo(int line, int column, int length);
    // Whether the last row is in view, and the move that brings it there (to the bottom of the
    // view).
    bool showsEnd();
    void scrollToEnd();

    const std::vector<ViewRow>& visibleRows();
    // The text position under a row and column of the view; rows outside count as the nearest
    // row, a row past the last line as the last line.
    TextPos positionAt(int row, int column);

    TextPos anchor() const { return anchor_; }
    TextPos caret() const { return caret_; }
    void setSelection(TextPos anchor, TextPos caret);
    void setCaret(TextPos caret) { setSelection(anchor_, caret); }
    void selectAll();
    bool hasSelection() const { return anchor_ != caret_; }
    // The selected text with CR LF between lines.
    QString selectedText() const;

    // Looks for text from the find position to the end (no wrap-around); a match becomes the
    // selection and is scrolled into view.
    bool findNext(const QString& text, MatchCase matchCase);
    TextPos findPosition() const { return find_; }
    void resetFindPosition() { find_ = {}; }

signals:
    // Content, scrolling or selection changed.
    void changed();

private:
    // The text with carriage returns dropped and tabs expanded, or empty when it has neither.
    std::optional<QString> normalized(QStringView text) const;
    void storeLine(QStringView text, int index, int tag);
    void addLength(int length);
    void removeLength(int length);
    qint64 rowsOf(int length) const;
    void ensureRowMap();
    qint64 totalRows();
    qint64 topRow();
    void setTopRow(qint64 row);
    qint64 lastTopRow();
    TextPos clamped(TextPos pos) const;
    void resetPositions();
    void touch();

    QByteArray name_;
    int windowId_;
    StoresLayout storesLayout_;
    ViewLayout layout_;

    LineStore lines_;
    std::map<int, int> lengthCounts_;  // line length -> number of lines that long

    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int rows_ = 1;
    int columns_ = 1;
    int topLine_ = 0;
    int topOffset_ = 0;  // wrap: offset of the first visible row in its line; else first column

    // With wrap: rowStart_[i] is the first row of line i, counted from any origin (rows fall off
    // the front as lines are trimmed); one more entry ends the last line.
    std::deque<qint64> rowStart_;
    bool rowMapValid_ = false;

    std::vector<ViewRow> rowCache_;
    bool rowsDirty_ = true;

    TextPos anchor_;
    TextPos caret_;
    TextPos find_;
};
