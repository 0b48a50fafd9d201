#pragma once

#include <QString>

class ConfigStore;

// Where the main configuration lives: the per-user store under this name, and the shipped
// defaults in zembra.cfg beside the executable.
inline const QString kUserStoreKeyPath = QStringLiteral("Zembra");
inline const QString kConfigFileName = QStringLiteral("zembra.cfg");
// Appended to the name of a damaged settings file that is kept aside.
inline const QString kDamagedSuffix = QStringLiteral(".damaged");

// The folder with zembra.cfg, the devices and the DTDs: beside the executable in the build tree,
// or share/zembra beside its bin folder once installed.
QString dataFolder(const QString& programDir);

// Reads the user's stored settings, or the defaults file in programDir when there are none.
// Stored settings the program cannot run on (no devices, essential keys missing, as left by a
// truncated or overwritten file) are renamed aside with kDamagedSuffix, the defaults are used
// and a notice names the file.
bool loadMainConfiguration(ConfigStore& config, const QString& programDir);
// Stores the settings in the user's own store, and nowhere else; a failure is shown naming the
// file.
bool saveMainConfiguration(const ConfigStore& config);
