#pragma once

#include "phone_design.h"

#include <QImage>

// The phone picture: opaque (the skin decoder ignores alpha), at the picture's own
// resolution, since the phone window shows it 1:1.
QImage paintPhone(const PhoneDesign& design);
