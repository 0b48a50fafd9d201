#pragma once

#include "browser/card_line.h"

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

enum class ItemKind {
    Link = 0,
    Input = 1,
    Select = 2,
    Option = 3,
    TableRow = 4,
    Marquee = 5,
    Image = 6,
    DoButton = 7,
    InlineDo = 8,
};

// The three action texts of an item style.
struct ItemActions {
    QString onSelect;
    QString onClick;
    QString onUnselect;
};
inline const ItemActions kNoItemActions;

// The style prefix an item takes when its maker gives none.
QByteArray defaultItemPrefix(ItemKind kind);

// One focusable item of the card.
struct CardItem {
    ItemKind kind = ItemKind::Link;
    const xmlNode* node = nullptr;
    // The row the item starts on as it was when the item was made; a partial redraw starts
    // from it.
    RowSnapshot startSnapshot;
    int firstLine = -1;
    int lastLine = -1;
    bool drawnFocused = false;
    QChar accessKey;
    // Kept by the layout's style cache, which is cleared only together with the card's items.
    const ItemActions* actions = &kNoItemActions;
    // A select or option group item (kind 2) and an option (kind 3): the group's id; an option
    // also its index in the group. An input item (kind 1): the field's index.
    int group = -1;
    int option = -1;
    int field = -1;

    // Copies, as an action run may replace the card with its items and styles.
    QString onSelect() const { return actions->onSelect; }
    QString onClick() const { return actions->onClick; }
    QString onUnselect() const { return actions->onUnselect; }
};
