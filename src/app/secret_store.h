#pragma once

#include <QString>

#include <map>

class ConfigStore;

// The settings' secrets, by the key an older settings file kept them under.
inline constexpr char kProxyPasswordKey[] = "http.proxy.password";

// The passwords among the settings. They live in the desktop's secret store (the Secret Service,
// through QtKeychain), never in the settings file; where no secret store answers, they are kept
// for this run only. Read once, then answered from memory, so loads never wait for the store.
class SecretStore {
public:
    explicit SecretStore(QString service);

    // Asks the store the first time only; later answers come from memory.
    QString value(const QString& key) const;
    // An empty value removes the secret. False when it could be kept for this run only.
    bool setValue(const QString& key, const QString& value);
    // Whether secrets outlive the run; asks the store once.
    bool isPermanent() const;
    // A password an older settings file still holds moves into the store and out of the file
    // (it stays in the file while no store runs).
    void adoptFromSettings(ConfigStore& config, const char* key);

private:
    enum class Backend { Unknown, SecretService, RunOnly };

    QString service_;
    mutable Backend backend_ = Backend::Unknown;
    mutable std::map<QString, QString> known_;
};
