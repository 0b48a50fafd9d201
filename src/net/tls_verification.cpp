#include "net/tls_verification.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace {

struct Hook {
    const TlsPolicy* policy = nullptr;
    TlsOutcome* outcome = nullptr;
};

int hookIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

QByteArray fingerprintOf(X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!certificate || X509_digest(certificate, EVP_sha256(), digest, &length) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

// Called by OpenSSL for every certificate of the chain; ok tells whether it passed so far.
int verify(int ok, X509_STORE_CTX* store) {
    auto* ssl =
        static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    const auto* hook =
        ssl ? static_cast<const Hook*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), hookIndex()))
            : nullptr;
    if (!hook)
        return ok;
    const QByteArray leaf = fingerprintOf(X509_STORE_CTX_get0_cert(store));
    hook->outcome->fingerprint = leaf;
    if (!ok && hook->outcome->verifyError == 0)
        hook->outcome->verifyError = X509_STORE_CTX_get_error(store);
    const QByteArray& trusted = hook->policy->trustedFingerprint;
    if (trusted.isEmpty())
        return ok;
    // Where the user made an exception, exactly that certificate passes, and nothing else.
    if (leaf != trusted)
        return 0;
    X509_STORE_CTX_set_error(store, X509_V_OK);
    return 1;
}

CURLcode prepareContext(CURL*, void* context, void* user) {
    auto* ctx = static_cast<SSL_CTX*>(context);
    auto* hook = static_cast<Hook*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(ctx);
    for (const QString& file : hook->policy->extraCaFiles)
        X509_STORE_load_file(store, file.toLocal8Bit().constData());
    SSL_CTX_set_ex_data(ctx, hookIndex(), hook);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, &verify);
    return CURLE_OK;
}

}  // namespace

void applyTlsPolicy(void* easyHandle, const TlsPolicy& policy, TlsOutcome& outcome) {
    CURL* curl = static_cast<CURL*>(easyHandle);
    // One hook per worker thread is enough: a thread runs one transfer at a time.
    thread_local Hook hook;
    hook = Hook{&policy, &outcome};
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &prepareContext);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &hook);
    // A resumed session skips the checks, and an exception must be checked on every connection.
    curl_easy_setopt(curl, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The exception covers the certificate as it is, its name included; the fingerprint check
    // above stands in for the name check there.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, policy.trustedFingerprint.isEmpty() ? 2L : 0L);
}

QString certificateProblem(int verifyError, bool nameMismatch) {
    switch (verifyError) {
        case X509_V_ERR_CERT_HAS_EXPIRED:
            return QStringLiteral("the certificate has expired");
        case X509_V_ERR_CERT_NOT_YET_VALID:
            return QStringLiteral("the certificate is not valid yet");
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
            return QStringLiteral("the certificate is issued by an unknown authority");
        case X509_V_ERR_HOSTNAME_MISMATCH:
            return QStringLiteral("the certificate is for another host name");
        case 0:
            return nameMismatch ? QStringLiteral("the certificate is for another host name")
                                : QStringLiteral("the secure connection failed");
        default:
            return QStringLiteral("the certificate is not acceptable (%1)")
                .arg(QString::fromLatin1(X509_verify_cert_error_string(verifyError)));
    }
}

QString readableFingerprint(const QByteArray& hex) {
    QStringList pairs;
    for (qsizetype i = 0; i < hex.size(); i += 2)
        pairs << QString::fromLatin1(hex.mid(i, 2)).toUpper();
    return pairs.join(':');
}
