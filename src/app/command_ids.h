#pragma once

// The main window's command numbers; the menus, the toolbar, the enabling rules and the
// session share them.
namespace command {
inline constexpr int Enter = 1;
inline constexpr int Escape = 2;
inline constexpr int About = 40001;
inline constexpr int Exit = 40002;
inline constexpr int ViewSource = 40009;
inline constexpr int ViewMessages = 40010;
inline constexpr int ViewTraffic = 40011;
inline constexpr int UnwrapMode = 40013;
inline constexpr int DecodeEntities = 40014;
inline constexpr int HelpContents = 40016;
inline constexpr int AddBookmark = 40020;
inline constexpr int EditBookmarks = 40021;
inline constexpr int Options = 40025;
inline constexpr int Reload = 40033;
inline constexpr int Stop = 40034;
inline constexpr int SelectAll = 40038;
inline constexpr int Back = 40042;
inline constexpr int Forward = 40043;
inline constexpr int ClearLog = 40052;
inline constexpr int OpenInBrowser = 40053;
inline constexpr int RequestProperties = 40055;
inline constexpr int RestoreRequest = 40058;
inline constexpr int Tips = 40059;
inline constexpr int ViewWmlContext = 40060;
inline constexpr int ClearWmlContext = 40062;
inline constexpr int ViewProfile = 40063;
inline constexpr int CopyText = 40066;
inline constexpr int CopyPage = 40067;
inline constexpr int ViewResources = 40068;
inline constexpr int IndentDocument = 40069;
inline constexpr int OnlineSupport = 40072;
inline constexpr int OpenWebPage = 40075;
inline constexpr int AddressBox = 40076;
// Shows the phone window again, made anew when it was closed.
inline constexpr int ViewPhone = 40090;
inline constexpr int WorkOffline = 40091;
inline constexpr int FollowFileChanges = 40095;
inline constexpr int PreviousDevice = 40082;
inline constexpr int NextDevice = 40083;
// View ▸ Zoom: larger and smaller by a step, and the phone picture at a zoom or fitted.
inline constexpr int ZoomIn = 40084;
inline constexpr int ZoomOut = 40085;
inline constexpr int Zoom50 = 40086;
inline constexpr int Zoom75 = 40087;
inline constexpr int Zoom100 = 40088;
inline constexpr int Zoom125 = 40089;
inline constexpr int Zoom150 = 40092;
inline constexpr int Zoom200 = 40093;
inline constexpr int ZoomFit = 40094;
inline constexpr int FirstWindow = 40100;
inline constexpr int FirstDevice = 40300;
inline constexpr int FirstBookmark = 40400;
inline constexpr int Open = 57601;
inline constexpr int Save = 57603;
inline constexpr int Copy = 57634;
inline constexpr int Search = 57636;
inline constexpr int Arrange = 57649;
}  // namespace command
