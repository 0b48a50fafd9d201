#pragma once

#include <QByteArray>
#include <QRect>

class ConfigStore;
class QPainter;

// A scroll bar drawn by the skin, read from P:vscroll or P:hscroll (Q): Q.type "line" makes
// a bar with a rule (the track, Q.width thick, Q.length long, solid or dotted per
// Q.rule_style) and a box (the thumb, Q.box_width thick and at least Q.box_length long); any
// other type means no bar. Q.style bit 0 paints only the background when nothing scrolls,
// bit 1 keeps the box at its configured length.
class ScrollBarRecord {
public:
    enum class Orientation { Vertical, Horizontal };

    ScrollBarRecord() = default;
    ScrollBarRecord(Orientation orientation, const ConfigStore& store, const QByteArray& prefix);

    bool isDrawn() const { return drawn_; }
    Orientation orientation() const { return orientation_; }

    // position -1 keeps the current position (clamped to the new range).
    void setRange(int minimum, int maximum, int position = -1);
    void setPosition(int position);
    void setPage(int page) { page_ = page; }
    void setLength(int length) { length_ = length; }
    void setBackground(int colour) { background_ = colour; }
    void setStep(int step) { step_ = step; }
    void place(int x, int y);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    int page() const { return page_; }
    int step() const { return step_; }
    int length() const { return drawn_ ? length_ : 0; }
    // The larger of rule and box width; 0 for no bar.
    int thickness() const;
    // Where the bar paints, in the owner's coordinates.
    QRect area() const;
    // Offset and length of the box along the bar.
    int boxOffset() const;
    int boxLength() const;

    void paint(QPainter& painter) const;

private:
    Orientation orientation_ = Orientation::Vertical;
    bool drawn_ = false;
    int style_ = 0;
    int x_ = 0;
    int y_ = 0;
    int length_ = 0;
    int width_ = 0;
    int boxLength_ = 0;
    int boxWidth_ = 0;
    int ruleColor_ = 0;
    int boxColor_ = 0;
    int ruleStyle_ = 0;
    int background_ = 0;
    int minimum_ = 0;
    int maximum_ = 0;
    int position_ = 0;
    int page_ = 1;
    int step_ = 1;
};
