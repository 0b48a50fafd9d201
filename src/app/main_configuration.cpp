#include "app/main_configuration.h"

#include "config/config_store.h"

bool loadMainConfiguration(ConfigStore& config, const QString& programDir) {
    return config.loadUserStore(kUserStoreKeyPath) ||
           config.loadFile(programDir + '/' + kConfigFileName);
}

bool saveMainConfiguration(const ConfigStore& config, const QString& programDir) {
    return config.saveUserStore(kUserStoreKeyPath) ||
           config.saveFile(programDir + '/' + kConfigFileName);
}
