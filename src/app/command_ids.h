#pragma once

#include "views/view_commands.h"

// Command numbers of the main frame's menus, toolbar and accelerators, shared with the session's
// enabling rules. The views' own commands (select all, copy, search, unwrap) keep the numbers of
// view_commands.h.
namespace frame_command {

inline constexpr int kSeparator = 0;
inline constexpr int kOpen = 57601;
inline constexpr int kSave = view_command::kSave;
inline constexpr int kExit = 40002;
inline constexpr int kBack = 40042;
inline constexpr int kForward = 40043;
inline constexpr int kReload = 40033;
inline constexpr int kStop = 40034;

inline constexpr int kSelectAll = view_command::kSelectAllFrame;
inline constexpr int kCopy = view_command::kCopyFrame;
inline constexpr int kCopyText = view_command::kCopyText;
inline constexpr int kCopyPage = view_command::kCopyPage;
inline constexpr int kSearch = view_command::kFind;

inline constexpr int kViewSource = 40009;
inline constexpr int kViewMessages = 40010;
inline constexpr int kViewContext = 40060;
inline constexpr int kViewTraffic = 40011;
inline constexpr int kViewResources = 40068;
inline constexpr int kDecodeEntities = view_command::kDecodeEntities;
inline constexpr int kUnwrapMode = view_command::kUnwrapMode;

inline constexpr int kOpenInBrowser = 40053;
inline constexpr int kIndentDocument = 40069;
inline constexpr int kRestoreRequest = 40058;
inline constexpr int kRequestProperties = 40055;
inline constexpr int kViewProfile = 40063;
inline constexpr int kClearLog = view_command::kClearLog;
inline constexpr int kClearWmlContext = 40062;
inline constexpr int kOptions = 40025;

inline constexpr int kAddBookmark = 40020;
inline constexpr int kEditBookmarks = 40021;
inline constexpr int kPreviousDevice = 40082;
inline constexpr int kNextDevice = 40083;
inline constexpr int kArrange = 57649;
inline constexpr int kHelpContents = view_command::kHelp;
inline constexpr int kTips = 40059;
inline constexpr int kOnlineSupport = 40072;
inline constexpr int kAbout = 40001;

inline constexpr int kOpenWebPage = 40075;
inline constexpr int kAddressBox = 40076;

// Numbered families: the Window menu's children, devices and bookmarks (encodings are
// kEncodingCommandBase in net/encoding_choices.h).
inline constexpr int kFirstChildWindow = 40100;
inline constexpr int kFirstDevice = 40300;
inline constexpr int kFirstBookmark = 40400;

}  // namespace frame_command
