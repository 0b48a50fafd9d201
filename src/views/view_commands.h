#pragma once

// Command numbers of the developer views, shared with the main frame's menus and toolbar.
namespace view_command {

inline constexpr int kFindOk = 1;      // find dialog: find next
inline constexpr int kFindCancel = 2;  // find dialog: close
inline constexpr int kUnwrapMode = 40013;
inline constexpr int kDecodeEntities = 40014;
inline constexpr int kHelp = 40016;
inline constexpr int kSelectAllFrame = 40038;
inline constexpr int kClearLog = 40052;
inline constexpr int kCopyText = 40066;
inline constexpr int kCopyPage = 40067;
inline constexpr int kIndentDocument = 40069;
inline constexpr int kSelectAll = 40079;
inline constexpr int kHelpContext = 40080;
inline constexpr int kCopy = 40081;
inline constexpr int kSave = 57603;
inline constexpr int kCopyFrame = 57634;
inline constexpr int kFind = 57636;

}  // namespace view_command

// Window ids of the developer views, used in main.active, notifications and help.
namespace view_window {

inline constexpr int kNone = 0;
inline constexpr int kSource = 30103;
inline constexpr int kTraffic = 30104;
inline constexpr int kMessages = 30105;
inline constexpr int kWmlContext = 30109;

}  // namespace view_window
