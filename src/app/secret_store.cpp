#include "app/secret_store.h"

#include "config/config_store.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>
#include <QTimer>

namespace {

// A store that does not answer within this time is taken as absent.
constexpr int kStoreTimeoutMs = 5000;

// Runs a keychain job to its end; false when it failed or the store did not answer.
bool finish(QKeychain::Job& job) {
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kStoreTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec();
    return finished;
}

bool storeCanRun() {
    // Without a session bus QtKeychain would try to start one; a headless run has no keyring.
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

bool answered(const QKeychain::Job& job) {
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

}  // namespace

SecretStore::SecretStore(QString service) : service_(std::move(service)) {}

bool SecretStore::isPermanent() const {
    if (backend_ == Backend::Unknown) {
        // Reading a key nobody writes tells whether the store answers at all.
        value(QStringLiteral("zembra.store.probe"));
    }
    return backend_ == Backend::SecretService;
}

QString SecretStore::value(const QString& key) const {
    if (const auto found = known_.find(key); found != known_.end())
        return found->second;
    QString secret;
    if (backend_ != Backend::RunOnly && storeCanRun()) {
        QKeychain::ReadPasswordJob job(service_);
        job.setKey(key);
        const bool ended = finish(job);
        backend_ = ended && answered(job) ? Backend::SecretService : Backend::RunOnly;
        if (backend_ == Backend::SecretService && job.error() == QKeychain::NoError)
            secret = job.textData();
    } else {
        backend_ = Backend::RunOnly;
    }
    known_[key] = secret;
    return secret;
}

bool SecretStore::setValue(const QString& key, const QString& value) {
    known_[key] = value;
    if (!isPermanent())
        return false;
    bool stored = false;
    if (value.isEmpty()) {
        QKeychain::DeletePasswordJob job(service_);
        job.setKey(key);
        stored = finish(job) && answered(job);
    } else {
        QKeychain::WritePasswordJob job(service_);
        job.setKey(key);
        job.setTextData(value);
        stored = finish(job) && job.error() == QKeychain::NoError;
    }
    if (!stored)
        backend_ = Backend::RunOnly;
    return stored;
}

void SecretStore::adoptFromSettings(ConfigStore& config, const char* key) {
    const QString inFile = config.getString(key);
    if (inFile.isEmpty())
        return;
    // Without a store the file keeps it: dropping it would lose the password at the next start.
    if (setValue(QString::fromLatin1(key), inFile))
        config.setString(key, QString());
}
