#include "net/tls_verification.h"

#include "net/curl_library.h"

namespace {

struct Hook {
    const TlsPolicy* policy = nullptr;
    TlsOutcome* outcome = nullptr;
};

int hookIndex() {
    static const int index = curlLibrary().cryptoGetExNewIndex(CRYPTO_EX_INDEX_SSL_CTX, 0, nullptr,
                                                               nullptr, nullptr, nullptr);
    return index;
}

QByteArray fingerprintOf(const CurlLibrary& lib, X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!certificate || lib.x509Digest(certificate, lib.evpSha256(), digest, &length) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

// Called by OpenSSL for every certificate of the chain; ok tells whether it passed so far.
int verify(int ok, X509_STORE_CTX* store) {
    const CurlLibrary& lib = curlLibrary();
    auto* ssl =
        static_cast<SSL*>(lib.x509StoreCtxGetExData(store, lib.sslGetExDataX509StoreCtxIdx()));
    const auto* hook =
        ssl ? static_cast<const Hook*>(lib.sslCtxGetExData(lib.sslGetSslCtx(ssl), hookIndex()))
            : nullptr;
    if (!hook)
        return ok;
    const QByteArray leaf = fingerprintOf(lib, lib.x509StoreCtxGet0Cert(store));
    hook->outcome->fingerprint = leaf;
    if (!ok && hook->outcome->verifyError == 0)
        hook->outcome->verifyError = lib.x509StoreCtxGetError(store);
    const QByteArray& trusted = hook->policy->trustedFingerprint;
    if (trusted.isEmpty())
        return ok;
    // Where the user made an exception, exactly that certificate passes, and nothing else.
    if (leaf != trusted)
        return 0;
    lib.x509StoreCtxSetError(store, X509_V_OK);
    return 1;
}

CURLcode prepareContext(CURL*, void* context, void* user) {
    const CurlLibrary& lib = curlLibrary();
    auto* ctx = static_cast<SSL_CTX*>(context);
    auto* hook = static_cast<Hook*>(user);
    X509_STORE* store = lib.sslCtxGetCertStore(ctx);
    for (const QString& file : hook->policy->extraCaFiles)
        lib.x509StoreLoadFile(store, file.toLocal8Bit().constData());
    lib.sslCtxSetExData(ctx, hookIndex(), hook);
    lib.sslCtxSetVerify(ctx, SSL_VERIFY_PEER, &verify);
    return CURLE_OK;
}

}  // namespace

void applyTlsPolicy(void* easyHandle, const TlsPolicy& policy, TlsOutcome& outcome) {
    const CurlLibrary& lib = curlLibrary();
    CURL* curl = static_cast<CURL*>(easyHandle);
    // One hook per worker thread is enough: a thread runs one transfer at a time.
    thread_local Hook hook;
    hook = Hook{&policy, &outcome};
    lib.easySetopt(curl, CURLOPT_SSL_CTX_FUNCTION, &prepareContext);
    lib.easySetopt(curl, CURLOPT_SSL_CTX_DATA, &hook);
    // A resumed session skips the checks, and an exception must be checked on every connection.
    lib.easySetopt(curl, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    lib.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The exception covers the certificate as it is, its name included; the fingerprint check
    // above stands in for the name check there.
    lib.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, policy.trustedFingerprint.isEmpty() ? 2L : 0L);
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
        default: {
            // Only a transfer, which loaded the library, finds a certificate to refuse.
            const CurlLibrary& lib = curlLibrary();
            const QString reason =
                lib.isLoaded() ? QString::fromLatin1(lib.x509VerifyCertErrorString(verifyError))
                               : QString::number(verifyError);
            return QStringLiteral("the certificate is not acceptable (%1)").arg(reason);
        }
    }
}

QString readableFingerprint(const QByteArray& hex) {
    QStringList pairs;
    for (qsizetype i = 0; i < hex.size(); i += 2)
        pairs << QString::fromLatin1(hex.mid(i, 2)).toUpper();
    return pairs.join(':');
}
