#pragma once

#include <QString>

#include <vector>

class ConfigStore;

// The devices the main configuration lists under device.%d.name and device.%d.cfg, in index
// order up to the first empty name.
class DeviceCatalogue {
public:
    // Replaces the lists; true when at least one device is listed.
    bool loadCatalogue(const ConfigStore& mainConfig);

    int size() const { return int(names_.size()); }
    bool isEmpty() const { return names_.empty(); }
    bool contains(int index) const { return index >= 0 && index < size(); }
    // The display name of a device for the Device menu.
    const QString& name(int index) const { return names_.at(index); }
    // A "-" entry draws a line in the Device menu and is no device.
    bool isSeparator(int index) const { return names_.at(index) == QLatin1String("-"); }
    // Its phone configuration file, relative to the program directory.
    const QString& configFile(int index) const { return files_.at(index); }

private:
    std::vector<QString> names_;
    std::vector<QString> files_;
};
