#pragma once

#include <QString>

class ConfigStore;

// Where the main configuration lives: the per-user store under this name, and the shipped
// defaults in zembra.cfg beside the executable.
inline const QString kUserStoreKeyPath = QStringLiteral("Zembra");
inline const QString kConfigFileName = QStringLiteral("zembra.cfg");

// Reads the user's stored settings, or the defaults file in programDir when there are none.
bool loadMainConfiguration(ConfigStore& config, const QString& programDir);
// Stores the settings for the user, falling back to the defaults file when that fails.
bool saveMainConfiguration(const ConfigStore& config, const QString& programDir);
