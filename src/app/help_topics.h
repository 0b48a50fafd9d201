#pragma once

#include <QString>

// The help pages' start page.
inline constexpr int kHelpStartTopic = 1;

// The topic a help request opens: made on a window (by its window id) or on a control or
// command (by its number); anything unknown opens the start page.
int helpTopicOf(int windowOrCommand);

// The help page showing a topic, relative to the help folder, with its anchor if any.
QString helpPageOf(int topic);
