#pragma once

#include <optional>

class QMenu;

// View ▸ Zoom: Zoom in and Zoom out (Ctrl++ and Ctrl+-) by a step, then one checkable item
// per zoom of the phone picture (Ctrl+0 for 100 %) and Fit. Each item carries its command
// number as data.
void fillZoomMenu(QMenu& menu);
// The zoom an item's command chooses (a percentage or kZoomFit); none for any other command.
std::optional<int> zoomOfCommand(int command);
// Moves the check mark to the item of that zoom.
void checkZoomInMenu(QMenu& menu, int zoom);
