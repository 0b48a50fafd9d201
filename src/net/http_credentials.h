#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A user name and password the user gave for a server, kept in memory only.
struct HttpCredential {
    qint64 created = 0;  // seconds since the epoch
    QString host;
    QString directory;  // the request path up to and including its last '/'
    QByteArray challenge;
    QString user;
    QString password;
};

// The credentials confirmed in this run, offered again to the same server's directories.
class CredentialCache {
public:
    void add(HttpCredential credential) { entries_.push_back(std::move(credential)); }
    // The newest entry for the host whose directory holds the path, made less than lifetime
    // seconds before now; an empty challenge matches any.
    const HttpCredential* find(const QString& host, const QString& path,
                               const QByteArray& challenge, qint64 now, qint64 lifetime) const;

private:
    std::vector<HttpCredential> entries_;
};

QString pathDirectory(const QString& path);
// "Basic " and the Base64 form of user, ':' and password.
QByteArray basicAuthorization(const QString& user, const QString& password);
