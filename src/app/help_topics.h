#pragma once

#include <QString>

class QObject;

// The help pages' start page.
inline constexpr int kHelpStartTopic = 1;
// A resource window showing a picture, and one showing a style sheet.
inline constexpr int kImageResourceTopic = 132;
inline constexpr int kStyleSheetResourceTopic = 133;

// The topic a help request opens: made on a window (by its window id) or on a control or
// command (by its number); anything unknown opens the start page.
int helpTopicOf(int windowOrCommand);

// The help page showing a topic, relative to the help folder, with its anchor if any.
QString helpPageOf(int topic);

// The topic of a dialog, by its class or, for one built from a plain QDialog, by its object
// name; 0 when it has none.
int helpTopicOfDialog(const QObject& dialog);
