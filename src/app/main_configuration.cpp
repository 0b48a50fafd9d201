#include "app/main_configuration.h"

#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "core/local_file.h"
#include "core/notice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Keys every store the program writes holds, because the shipped defaults hold them; without
// them views, the address history and the encodings fall to zero.
const char* const kEssentialKeys[] = {"device.cur",    "encoding.default", "logviewer.size",
                                      "max_page_size", "url.size",         "view.tab"};

// Earlier damaged copies are kept too: each may be the only record of the user's settings.
constexpr int kMaxDamagedCopies = 100;

bool holdsUsableSettings(const ConfigStore& stored) {
    DeviceCatalogue devices;
    if (!devices.loadCatalogue(stored))
        return false;
    for (int i = 0; i < devices.size(); ++i) {
        if (!devices.isSeparator(i) && devices.configFile(i).isEmpty())
            return false;
    }
    for (const char* key : kEssentialKeys) {
        if (stored.getString(key).isEmpty())
            return false;
    }
    return true;
}

// Renames the file to the first free name with the damaged suffix; empty when that fails.
QString setAside(const QString& path) {
    for (int copy = 0; copy < kMaxDamagedCopies; ++copy) {
        const QString aside =
            path + kDamagedSuffix + (copy == 0 ? QString() : QStringLiteral(".%1").arg(copy));
        if (QFile::exists(aside))
            continue;
        return QFile::rename(path, aside) ? aside : QString();
    }
    return {};
}

void reportDamagedSettings(const QString& path, const QString& aside) {
    const QString text = aside.isEmpty()
                             ? QStringLiteral(
                                   "The settings file %1 is damaged and could not be set aside.\n"
                                   "The default settings are used.")
                                   .arg(path)
                             : QStringLiteral(
                                   "The settings file %1 is damaged. It was kept as %2.\n"
                                   "The default settings are used.")
                                   .arg(path, aside);
    showNotice(QStringLiteral("Attention"), NoticeIcon::Warning, text);
}

}  // namespace

QString dataFolder(const QString& programDir) {
    if (QFile::exists(programDir + '/' + kConfigFileName))
        return programDir;
    const QString installed = QDir(programDir + QStringLiteral("/../share/zembra")).absolutePath();
    return QFile::exists(installed + '/' + kConfigFileName) ? installed : programDir;
}

bool loadMainConfiguration(ConfigStore& config, const QString& programDir) {
    const QString storePath = ConfigStore::userStorePath(kUserStoreKeyPath);
    const QFileInfo store(storePath);
    ConfigStore stored;
    if (store.exists()) {
        const bool readable = store.isFile() && store.size() <= kMaxSettingsFileBytes;
        const bool enoughEntries = readable && stored.loadUserStore(kUserStoreKeyPath);
        if (enoughEntries && holdsUsableSettings(stored)) {
            config = std::move(stored);
            return true;
        }
        // Fewer than two entries is no stored settings rather than damaged ones; the one value
        // such a store may hold is kept over the defaults instead of being lost at exit.
        if (readable && !enoughEntries) {
            if (!config.loadFile(programDir + '/' + kConfigFileName))
                return false;
            for (const auto& [key, value] : stored.values())
                config.setString(key, value);
            return true;
        }
        reportDamagedSettings(storePath, setAside(storePath));
    }
    return config.loadFile(programDir + '/' + kConfigFileName);
}

bool saveMainConfiguration(const ConfigStore& config) {
    if (config.saveUserStore(kUserStoreKeyPath))
        return true;
    showNotice(QStringLiteral("Error"), NoticeIcon::Error,
               QStringLiteral("The settings could not be saved to %1.")
                   .arg(ConfigStore::userStorePath(kUserStoreKeyPath)));
    return false;
}
