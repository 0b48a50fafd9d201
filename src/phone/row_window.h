#pragma once

#include "browser/title_record.h"
#include "browser/wml_table.h"
#include "config/scroll_bar_record.h"
#include "config/style_values.h"
#include "phone/phone_child.h"

#include <QImage>
#include <QString>

#include <functional>

class PhoneConfig;
class ZmPhone;

// The table row window (:table.row): one row of a WML table shown in full over the screen, its
// cells one under the other, with the row's links and pictures taking the focus in turn and
// the window scrolling where none is left. Lives as long as the phone window and is bound to
// a row on each opening.
class RowWindow : public PhoneChild {
public:
    // Lays the bound row out width pixels wide with the focused-th focusable focused.
    using RowLayout = std::function<RowWindowContent(int width, int focused)>;

    RowWindow(const PhoneConfig& config, ZmPhone& phone);

    void bind(RowLayout layout, const QString& title);
    // The select action of the focused focusable, when it is in view.
    QString selectAction() const;

    void paint(QPainter& painter) const override;
    void onKey(int code) override;
    QString clickAction() const override;
    void onClosed() override;

    int focused() const { return focused_; }
    int scroll() const { return scroll_; }
    int focusableCount() const { return int(content_.focusables.size()); }

private:
    void relayout();
    const TitleRecord& drawnTitle() const { return titled_ ? title_ : defaultTitle_; }
    // Pixels from the top of the content to the top of a cell.
    int cellTop(int cell) const;
    bool isVisible(int focusable) const;
    void moveFocus(int step);
    void scrollBy(int pixels);

    ZmPhone& phone_;
    LineRecord border_;
    int bgcolor_ = 0;
    QImage trailer_;
    TitleRecord title_;
    TitleRecord defaultTitle_;
    bool titled_ = false;
    ScrollBarRecord scrollBar_;
    QPoint barPosition_;
    int step_ = 0;
    int topInset_ = 0;
    int leftInset_ = 0;
    int innerWidth_ = 0;
    int innerHeight_ = 0;
    RowLayout layout_;
    RowWindowContent content_;
    int total_ = 0;
    int focused_ = 0;
    int scroll_ = 0;
};
