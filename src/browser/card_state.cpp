/*
 * Keeps itemByNode as an index from each node to its item position; emplace keeps the first item
 * of a node.
 */
#include "browser/card_state.h"

void CardState::addItem(CardItem item) {
    itemByNode.emplace(item.node, int(items.size()));
    items.push_back(std::move(item));
}

void CardState::reindexItems() {
    itemByNode.clear();
    for (int i = 0; i < int(items.size()); ++i) {
        itemByNode.emplace(items[i].node, i);
    }
}
