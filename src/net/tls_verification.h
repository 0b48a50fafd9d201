#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How a secure connection's certificate is checked beyond the system's authorities.
struct TlsPolicy {
    QStringList extraCaFiles;  // PEM files of further authorities to trust
    // The SHA-256 fingerprint (hex) of the one certificate the user accepted for this host and
    // port although it failed verification; only that certificate is accepted there then.
    QByteArray trustedFingerprint;
};

// What the worker saw of the server's certificate.
struct TlsOutcome {
    int verifyError = 0;     // the first verification error found (an X509_V_ERR code), or 0
    QByteArray fingerprint;  // SHA-256 of the server's certificate, hex, when one was seen
};

// Installs the policy on a libcurl handle for one transfer; the outcome is filled while the
// handshake runs and must outlive the transfer.
void applyTlsPolicy(void* easyHandle, const TlsPolicy& policy, TlsOutcome& outcome);

// Why a certificate was refused, in a few words: "the certificate has expired", "the
// certificate is for another host name", "the certificate is issued by an unknown authority".
// nameMismatch: the chain was fine but the name check failed.
QString certificateProblem(int verifyError, bool nameMismatch);

// A fingerprint grouped in pairs for people to compare: "AB:CD:...".
QString readableFingerprint(const QByteArray& hex);
