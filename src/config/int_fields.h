#pragma once

#include <QString>

#include <vector>

// Reads count blank-separated integers the way "%d %d ..." scanning does: reading stops at the
// first field that is missing or not a number, and every field from there on is 0.
std::vector<int> scanIntFields(const QString& text, int count);
