#include "config/device_catalogue.h"

#include "config/config_store.h"

bool DeviceCatalogue::loadCatalogue(const ConfigStore& mainConfig) {
    names_.clear();
    files_.clear();
    for (int index = 0;; ++index) {
        QString name = mainConfig.getStringAt("device.%d.name", index);
        if (name.isEmpty()) {
            break;
        }
        names_.push_back(std::move(name));
        files_.push_back(mainConfig.getStringAt("device.%d.cfg", index));
    }
    return !names_.empty();
}
