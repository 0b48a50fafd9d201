#pragma once

#include <QString>

#include <functional>
#include <vector>

class ConfigStore;

// Encoding menu commands are this plus the encoding's index in encodingTable().
constexpr int kEncodingCommandBase = 40200;

// The encoding command's index in encodingTable(), or -1 when the command is no encoding.
int encodingIndexOfCommand(int command);

struct EncodingMenuItem {
    QString text;
    int command = 0;
};

// What the Encoding menu shows: the default encoding, the recent ones other than the default
// and, under "More", all.
struct EncodingMenuModel {
    EncodingMenuItem defaultItem;
    std::vector<EncodingMenuItem> recent;
    std::vector<EncodingMenuItem> more;
};

// The default encoding and the recently used ones, as indexes in encodingTable(). Lives on the
// interface thread with the main configuration.
class EncodingChoices {
public:
    static constexpr std::size_t kMaxRecent = 4;

    EncodingChoices();

    // Reads encoding.default and encoding.recent.%d; code pages this machine cannot convert are
    // left out.
    void load(const ConfigStore& config);
    void save(ConfigStore& config) const;

    int defaultIndex() const { return default_; }
    // Most recent first.
    const std::vector<int>& recent() const { return recent_; }

    // Moves the encoding to the front of the recent list; tells the listener when the list
    // changed.
    void useEncoding(int index);
    // Called after every change of the recent list (one listener: the menu).
    void setRecentChanged(std::function<void()> listener) { recentChanged_ = std::move(listener); }

    EncodingMenuModel menuModel() const;

private:
    int default_;
    std::vector<int> recent_;
    std::function<void()> recentChanged_;
};
