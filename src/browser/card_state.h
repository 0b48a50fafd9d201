#pragma once

#include "browser/card_item.h"
#include "browser/input_field.h"
#include "browser/multi_tap_typing.h"
#include "browser/page_pictures.h"
#include "browser/select_group.h"
#include "browser/wml_task.h"
#include "images/page_image.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

// Which walk the layout makes: the full one on entry, or a partial redraw after a focus move
// that first seeks the first item concerned and then redraws from it.
enum class RedrawMode { Full = 0, Seeking = 1, Redrawing = 2 };

// A picture element of the card.
struct CardImage {
    enum class State { Pending, Shown, Alt };
    State state = State::Pending;
    std::shared_ptr<SharedPicture> decoded;  // when shown
    // Where the picture was drawn last, for animation frames.
    int row = -1;
    QRect place;
    int rowShiftX = 0;
    int rowShiftY = 0;
};

// Everything that belongs to the card shown and goes with it on the next card entry.
struct CardState {
    std::vector<CardItem> items;
    std::unordered_map<const xmlNode*, int> itemByNode;
    int focusedItem = 0;
    int redrawFrom = -1;
    int redrawTo = -1;
    RedrawMode redrawMode = RedrawMode::Full;
    bool lastWasItem = false;
    WmlTask pendingTask;
    WmlTask onEnterForwardTask;
    WmlTask onEnterBackwardTask;
    WmlTask onTimerTask;
    int timerRemaining = 0;
    int timerDivisor = 1;
    std::vector<WmlTask> doTasks;
    std::map<const xmlNode*, CardImage> images;
    PagePictures pictures;
    // Form controls, made once per element and kept across partial and full redraws; shared
    // with the phone's list menus and input window, which may outlive a card for a moment.
    std::shared_ptr<SelectGroups> selects = std::make_shared<SelectGroups>();
    std::unordered_map<const xmlNode*, int> groupByNode;
    std::vector<std::shared_ptr<InputField>> fields;
    std::unordered_map<const xmlNode*, int> fieldByNode;
    // The input item being edited in place, or -1.
    int editingItem = -1;
    // The keypad's multi-tap into the edited field.
    MultiTapTyping typing;

    // Indexes the item for finding it again by its node; the first item of a node wins.
    void addItem(CardItem item);
    // After items were removed.
    void reindexItems();
};
