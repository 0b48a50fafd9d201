#pragma once

#include "phone_design.h"
#include "sprite_sheet.h"

#include <QString>
#include <QStringList>

// Brings a device file in step with its drawing: the screen rectangle, the corners of every
// key and the positions of the sprites cut from the sheet. Keys are matched by their value
// words, the n-th key of a value in the file taking the n-th drawn key of that value, so the
// file decides the order and every other line stays as written. Returns false when the file
// cannot be read or written; mismatches between file and drawing go to problems.
bool updateDeviceFile(const QString& path, const PhoneDesign& design, const SpriteSheet& sheet,
                      const QString& sheetFile, QStringList* problems);
