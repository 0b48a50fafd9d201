#pragma once

#include "config/config_store.h"
#include "config/font_record.h"

#include <QImage>
#include <QString>

#include <map>

class DeviceCatalogue;

// The skin's named pictures; names compare code unit by code unit, case-sensitively.
using ImageList = std::map<QString, QImage>;

// The current device's skin: every key of its configuration file, its named pictures and the
// font used where a caller has none of its own.
class PhoneConfig {
public:
    explicit PhoneConfig(QString programDir);

    // The program directory joined with a name from the catalogue or the configuration.
    QString programPath(const QString& name) const;

    // Loads device index of the catalogue: its configuration file, pictures and default font.
    // False (and nothing loaded) when the file cannot be read.
    bool loadDevice(const DeviceCatalogue& catalogue, int index);

    // Replaces the current device by device index and stores the index as device.cur in the
    // main configuration. The new file is read before anything is dropped, so when it cannot
    // be read the user is told and the current device stays as it was, device.cur included.
    // Empties the font cache; the phone window must be rebuilt afterwards.
    bool switchDevice(ConfigStore& mainConfig, const DeviceCatalogue& catalogue, int index);

    // Fills the picture list from image.%d.name, .file and .pos; pictures that cannot be
    // loaded are reported and left out.
    void loadImages();
    void clearImages();
    // None for an empty or unknown name.
    const QImage* findImage(const QString& name) const;

    ConfigStore& store() { return store_; }
    const ConfigStore& store() const { return store_; }
    const ImageList& images() const { return images_; }
    const FontRecord& defaultFont() const { return defaultFont_; }

private:
    bool readDeviceFile(const DeviceCatalogue& catalogue, int index, ConfigStore* store) const;
    void addImage(int index, const QString& name);

    QString programDir_;
    ConfigStore store_;
    ImageList images_;
    FontRecord defaultFont_;
};
