#pragma once

#include <QImage>

class CardView;

// Every row of the laid-out card, one below the other in card order, in one picture as wide
// as the widest row or the card's view; null for a card without rows.
QImage cardPagePicture(const CardView& view);
