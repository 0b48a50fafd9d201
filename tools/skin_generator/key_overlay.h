#pragma once

#include "phone_design.h"

#include <QImage>

// The skin with the screen, the label strip and every key quadrilateral outlined and
// labelled with its value, for checking that the clickable areas sit on the drawn keys.
QImage paintKeyOverlay(const QImage& skin, const PhoneDesign& design);
