#pragma once

#include <QIcon>
#include <QPixmap>

// The 16 x 16 toolbar pictures, drawn here so the program needs no image files; a command
// without a picture gets an empty icon.
QIcon commandIcon(int command);

// The status bar's error mark: a white cross on a red disc, 16 x 16.
QPixmap errorIcon();
