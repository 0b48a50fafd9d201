#pragma once

#include "config/font_record.h"
#include "config/style_values.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <libxml/tree.h>

class ConfigStore;
class QPainter;

// The look of an editable field, read under ":input:field" in three states.
struct InputFieldStyle {
    // :mode flags.
    static constexpr int kRefuseEmpty = 0x1;
    static constexpr int kReplaceAtMaxLength = 0x4;
    static constexpr int kActivateOnCharacter = 0x100;
    static constexpr int kUpDownAccept = 0x200;

    enum class State { Normal = 0, Selected = 1, Active = 2 };

    InputFieldStyle() = default;
    InputFieldStyle(const ConfigStore& store, const QByteArray& prefix);

    int mode = 0;
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    int align = 0;
    FontRecord fonts[3];
    LineRecord borders[3];
    int bgcolors[3] = {0, 0, 0};
    RectRecord margins[3];
};

// The state of one input element: its committed value, and the text being typed while it is
// edited, in place on the card or in the phone's input window.
class InputField {
public:
    // A field never holds more than a variable may: typing is bounded like the values.
    static constexpr int kMaxLength = 64 * 1024;

    const xmlNode* node = nullptr;
    QString name;
    bool password = false;
    QString value;
    QString format;
    bool emptyOk = true;
    int maxLength = 0;
    // The element's title attribute, which heads the phone's input window; empty when none.
    QString title;
    InputFieldStyle style;
    QString editBuffer;
    int cursor = 0;
    bool active = false;
    bool focused = false;

    // Starts editing the value with the cursor after its last character, where a handset puts
    // it.
    void startEditing();
    // A named key while editing (LEFT, RIGHT, OK, CANCEL, BACK, UP, DOWN, SPACE).
    void fieldKey(int code);
    // A character: replaces the pending one, or is inserted at the cursor and becomes pending.
    void fieldChar(int code);
    // The pending character becomes final; the next one is inserted.
    void commitPending() { pending_ = false; }
    bool hasPending() const { return pending_; }
    // The character that multi-tap may still replace, or 0.
    int pendingCharacter() const;

    enum class Problem { None, FormatMismatch, EmptyRefused };
    // What a handset would refuse about the value: a value that does not match format, or
    // none although emptyOk is false.
    Problem valueProblem() const;

    // What is shown from firstShown on: stars for a password, but the pending character.
    QString shownText() const;
    InputFieldStyle::State state() const;
    // The box's size for the shown text in the current state.
    QSize boxSize() const;
    // Paints the box with its top-left corner at (x, y), the cursor while editing.
    void paint(QPainter& painter, int x, int y) const;

private:
    struct Lines {
        QStringList lines;
        QList<int> starts;  // index in the shown text of each line's first character
        int textWidth = 0;
    };
    // The shown text broken into the lines that fit the box, at most as many as its height
    // allows.
    Lines wrap() const;
    QSize boxSizeFor(const Lines& lines) const;
    int innerMaxWidth() const;
    int maxLines() const;
    void accept();
    void cancel();
    // Scrolls the shown part so that the cursor stays in it.
    void keepCursorShown();

    int firstShown_ = 0;
    bool pending_ = false;
};

// Whether value fits a WML format mask (A a N n X x M m, \c literals, a trailing *f or nf).
// A mask that cannot be read accepts everything.
bool matchesFormat(const QString& format, const QString& value);
