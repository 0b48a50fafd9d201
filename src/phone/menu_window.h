#pragma once

#include "browser/title_record.h"
#include "config/font_record.h"
#include "config/scroll_bar_record.h"
#include "config/style_values.h"
#include "phone/phone_child.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

class PhoneConfig;

struct MenuItem {
    QString text;
    QString action;
    QImage icon;          // null: none
    QImage selectedIcon;  // null: none
};

// A menu of the skin (menu.%d.*): rows of icon and text with a selection bar, a title, a
// scroll bar, and the action of the selected row as its click action.
class MenuWindow : public PhoneChild {
public:
    // .mode bits.
    static constexpr int kWrap = 1;
    static constexpr int kNoSelectionBar = 2;
    static constexpr int kCircular = 4;
    static constexpr int kFitWidth = 8;
    static constexpr int kFitHeight = 16;
    static constexpr int kPlaceAtPoint = 32;

    // Reads the menu under prefix (":menu/0") with its items.
    MenuWindow(const PhoneConfig& config, const QByteArray& prefix);

    const QString& name() const { return name_; }
    int itemCount() const { return int(items_.size()); }
    const MenuItem& item(int index) const { return items_[size_t(index)]; }
    int selected() const { return selected_; }
    int first() const { return first_; }
    int visible() const { return visible_; }
    int rowHeight() const { return rowHeight_; }
    const ScrollBarRecord& scrollBar() const { return scrollBar_; }

    // Inserted before the item at index when 0 <= index < itemCount() - 1, appended otherwise.
    void insertItem(int index, MenuItem item);
    // Out-of-range indexes are ignored.
    void deleteItem(int index);
    // Selects index unchecked (an index past the items selects nothing) and scrolls it into
    // view when it is an item.
    void selectItem(int index);
    // With mode bit 32, moves the menu to at inside area (both relative to the phone picture,
    // at relative to area), as far as it fits; otherwise nothing changes.
    void place(const QRect& area, QPoint at);
    // Where place put the menu inside its area.
    QPoint origin() const { return origin_; }

    void paint(QPainter& painter) const override;
    QString clickAction() const override;
    // UP and DOWN move the selection; other keys are ignored.
    void onKey(int code) override;

protected:
    enum class Items { FromConfiguration, None };
    MenuWindow(const PhoneConfig& config, const QByteArray& prefix, Items items);
    // Replaces the items, keeping the selection where it is when it still is an item.
    void setItems(std::vector<MenuItem> items);
    void setItemIcons(int index, const QImage& icon, const QImage& selectedIcon);
    // A title of the menu's own replaces the default one.
    void setTitleText(const QString& text);

private:
    void layout();
    // Text width and icon width of an item's row.
    int widthOf(const MenuItem& item) const;
    void moveUp();
    void moveDown();
    void updateScrollBar();
    const TitleRecord& drawnTitle() const { return ownTitle_ ? title_ : defaultTitle_; }
    // Paints the row of item index with its top at y.
    void paintRow(QPainter& painter, int index, int y) const;

    QString name_;
    PositionRecord frame_;
    LineRecord border_;
    int bgcolor_ = 0;
    int align_ = 0;
    TitleRecord title_;
    TitleRecord defaultTitle_;
    bool ownTitle_ = false;
    ScrollBarRecord scrollBar_;
    QPoint barPosition_;
    int mode_ = 0;
    int iconWidth_ = 0;
    int iconHeight_ = 0;
    FontRecord font_;
    FontRecord selectedFont_;
    QImage separator_;
    std::vector<MenuItem> items_;
    int contentWidth_ = 0;  // of the widest item
    int selected_ = 0;
    int first_ = 0;
    int visible_ = 0;
    int leftInset_ = 0;
    int topInset_ = 0;
    int innerWidth_ = 0;
    int innerHeight_ = 0;
    int rowHeight_ = 0;
    QPoint origin_;
};
