#pragma once

#include "config/font_record.h"
#include "config/style_values.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class PhoneConfig;
class QPainter;

// The three soft keys; the numbers are the slots the skin's commands and the phone use.
enum class SoftKeySlot { Left = 0, Right = 1, Middle = 2 };

// What a soft key shows and does, as a phone child window saves it while it is open.
struct SoftKeyState {
    QString text;
    QImage background;  // null: none
    QString action;
};

// One soft key: a label over the phone picture whose text and action change with the screen.
// Its look comes from the skin under :widget/left, :widget/right or :widget/mid.
class SoftKey {
public:
    SoftKey(const PhoneConfig& config, SoftKeySlot slot);

    // Takes the named setting (widget.%d.name, up to the first empty name). False, with text
    // and action emptied and the background kept, when no setting has that name.
    bool setFromName(const QString& name);
    // The configured background, no text, no action.
    void clear();
    // A null background stands for the configured one.
    void set(const QString& text, const QImage& background, const QString& action);
    void set(const SoftKeyState& state) { set(state.text, state.background, state.action); }
    // Draws the key over the phone picture, whose top-left corner is at (x, y).
    void paint(QPainter& painter, int x, int y) const;
    // How many leading characters of the label fit in the frame.
    int shownCharacters() const;

    SoftKeyState state() const { return {text_, background_, action_}; }
    SoftKeySlot slot() const { return slot_; }
    const QString& text() const { return text_; }
    const QString& action() const { return action_; }
    const QImage& background() const { return background_; }
    const PositionRecord& frame() const { return frame_; }

private:
    const PhoneConfig& config_;
    SoftKeySlot slot_;
    PositionRecord frame_;
    FontRecord font_;
    int align_ = 0;
    int bgcolor_ = -1;
    int mode_ = 0;
    QImage defaultBackground_;
    QImage background_;
    QString text_;
    QString action_;
};

// The skin prefix of a slot: ":widget/left", ":widget/right" or ":widget/mid".
QByteArray softKeyPrefix(SoftKeySlot slot);
