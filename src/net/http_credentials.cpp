#include "net/http_credentials.h"

const HttpCredential* CredentialCache::find(int scheme, const QString& host, int port,
                                            const QString& path, const QString& realm, qint64 now,
                                            qint64 lifetime) const {
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (now < entry->created + lifetime && entry->scheme == scheme && entry->host == host &&
            entry->port == port && (realm.isEmpty() || entry->realm == realm) &&
            path.startsWith(entry->directory)) {
            return &*entry;
        }
    }
    return nullptr;
}

QString pathDirectory(const QString& path) {
    return path.left(path.lastIndexOf('/') + 1);
}

QByteArray basicAuthorization(const QString& user, const QString& password) {
    return "Basic " + (user + ':' + password).toUtf8().toBase64();
}
