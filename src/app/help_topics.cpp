/*
 * Maps window ids, command ids and dialogs to help topic numbers, and topic numbers to help page
 * names with an optional anchor. helpTopicOf and helpTopicOfDialog produce a topic, and helpPageOf
 * turns a topic into a page. Unknown input falls back to kHelpStartTopic, index.html or 0
 * respectively. All three are linear scans of small constant tables that return the first matching
 * entry, so order matters only where a key repeats.
 */
#include "app/help_topics.h"

#include "app/command_ids.h"
#include "phone/zm_phone.h"
#include "views/view_commands.h"

#include <QObject>

#include <utility>

namespace {

using namespace command;

// The password question a server or proxy asks, which no command opens.
constexpr int kAuthenticationTopic = 137;

// Windows and commands with a topic of their own; 124 is the address box.
constexpr std::pair<int, int> kTopicOf[] = {
    {ZmPhone::kWindowId, 101},
    {view_window::kSource, 102},
    {view_window::kTraffic, 103},
    {view_window::kMessages, 104},
    {view_window::kWmlContext, 125},
    {124, 105},
    {1005, 108},
    {1048, 115},
    {1049, 118},
    {30106, 115},
    {ViewSource, 110},
    {ViewMessages, 110},
    {ViewWmlContext, 110},
    {ViewTraffic, 110},
    {Arrange, 110},
    {UnwrapMode, 111},
    {DecodeEntities, 112},
    {SelectAll, 113},
    {Copy, 113},
    {Search, 113},
    {Reload, 114},
    {Stop, 114},
    {Back, 114},
    {Forward, 114},
    {Open, 107},
    {Save, 107},
    {AddBookmark, 118},
    {EditBookmarks, 118},
    {Options, 106},
    {ClearLog, 119},
    {OpenInBrowser, 120},
    {RequestProperties, 109},
    {RestoreRequest, 123},
    {ClearWmlContext, 125},
    {ViewProfile, 129},
    {CopyText, 135},
    {CopyPage, 136},
    {ViewResources, 131},
    {IndentDocument, 134},
};

// Topics the pages cover; the others open the start page.
constexpr std::pair<int, const char*> kPageOf[] = {
    {101, "phone.html"},
    {102, "views.html#source"},
    {103, "views.html#traffic"},
    {104, "views.html#messages"},
    {105, "browsing.html#addresses"},
    {106, "options.html"},
    {107, "browsing.html#files"},
    {109, "browsing.html#request"},
    {110, "views.html"},
    {111, "views.html#source"},
    {112, "views.html#source"},
    {113, "views.html#edit"},
    {114, "browsing.html#history"},
    {118, "browsing.html#bookmarks"},
    {119, "views.html#traffic"},
    {120, "browsing.html#files"},
    {123, "browsing.html#history"},
    {125, "views.html#context"},
    {129, "devices.html"},
    {131, "views.html#resources"},
    {kImageResourceTopic, "views.html#image-viewer"},
    {kStyleSheetResourceTopic, "views.html#style-sheet"},
    {134, "views.html#indent"},
    {135, "views.html#edit"},
    {136, "views.html#edit"},
    {kAuthenticationTopic, "browsing.html#authentication"},
};

// Each dialog opens the topic of the command that opens it; the header and query variable
// editors belong to the request properties.
constexpr std::pair<const char*, int> kDialogTopics[] = {
    {"OptionsDialog", 106},       {"RequestPropertiesDialog", 109},
    {"NameValueDialog", 109},     {"EditBookmarkDialog", 118},
    {"EditBookmarksDialog", 118}, {"FindDialog", 113},
    {"EncodingFileDialog", 107},  {"AuthenticationDialog", kAuthenticationTopic},
};

}  // namespace

// E.g. Reload gives 114, which helpPageOf turns into "browsing.html#history".
int helpTopicOf(int windowOrCommand) {
    for (const auto& [number, topic] : kTopicOf) {
        if (number == windowOrCommand)
            return topic;
    }
    return kHelpStartTopic;
}

// Topics with no entry here, such as 108 and 115 from kTopicOf, open "index.html".
QString helpPageOf(int topic) {
    for (const auto& [number, page] : kPageOf) {
        if (number == topic)
            return QString::fromLatin1(page);
    }
    return QStringLiteral("index.html");
}

// Matches either the class name from the meta-object or the object name, so a plain dialog named
// "FindDialog" still gets topic 113. Returns 0 when no entry matches.
int helpTopicOfDialog(const QObject& dialog) {
    // Converted once before the loop so each entry is a byte comparison against the table's C
    // string.
    const QByteArray objectName = dialog.objectName().toLatin1();
    for (const auto& [name, topic] : kDialogTopics) {
        if (qstrcmp(dialog.metaObject()->className(), name) == 0 || objectName == name)
            return topic;
    }
    return 0;
}
