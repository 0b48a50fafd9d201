#include "net/http_credentials.h"

const HttpCredential* CredentialCache::find(const QString& host, const QString& path,
                                            const QByteArray& challenge, qint64 now,
                                            qint64 lifetime) const {
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (now < entry->created + lifetime && entry->host == host &&
            (challenge.isEmpty() || entry->challenge == challenge) &&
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
