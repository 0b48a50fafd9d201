#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A user name and password the user gave for a server, kept in memory only. They are offered
// again only to the same scheme, host and port, and answer only the same realm: a password
// confirmed for a test server is never sent to another port or over another scheme.
struct HttpCredential {
    qint64 created = 0;  // seconds since the epoch
    int scheme = 0;      // Url::Scheme
    QString host;
    int port = 0;
    QString realm;
    QString directory;  // the request path up to and including its last '/'
    QString user;
    QString password;
};

// Where credentials are asked for: a server's 401 or a proxy's 407.
struct CredentialQuestion {
    QString server;  // host:port of the server or of the proxy
    QString realm;
    bool proxy = false;
    // The password would travel unencrypted (plain http, or any proxy).
    bool plainText = false;
};

// The credentials confirmed in this run.
class CredentialCache {
public:
    void add(HttpCredential credential) { entries_.push_back(std::move(credential)); }
    // The newest entry for the scheme, host and port whose directory holds the path, made less
    // than lifetime seconds before now; an empty realm matches any.
    const HttpCredential* find(int scheme, const QString& host, int port, const QString& path,
                               const QString& realm, qint64 now, qint64 lifetime) const;

private:
    std::vector<HttpCredential> entries_;
};

QString pathDirectory(const QString& path);
// "Basic " and the Base64 form of user, ':' and password.
QByteArray basicAuthorization(const QString& user, const QString& password);
