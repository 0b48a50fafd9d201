#include "net/curl_library.h"

#include <dlfcn.h>

#include <memory>

namespace {

struct LibraryCloser {
    void operator()(void* library) const { dlclose(library); }
};
using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

// Opens libraries and looks symbols up in them, keeping the first failure in the words of the
// dynamic loader; after a failure it does nothing more.
class Resolver {
public:
    explicit Resolver(QByteArray& problem) : problem_(problem) {}

    LibraryHandle open(const char* soname) {
        if (!problem_.isEmpty())
            return {};
        // Local: the program reaches these symbols through the table only, and nothing loaded
        // later binds to them by accident.
        LibraryHandle library(dlopen(soname, RTLD_NOW | RTLD_LOCAL));
        if (!library)
            fail(soname);
        return library;
    }

    template <typename Function>
    void resolve(const LibraryHandle& library, const char* soname, const char* symbol,
                 Function& slot) {
        if (!problem_.isEmpty())
            return;
        slot = reinterpret_cast<Function>(dlsym(library.get(), symbol));
        if (!slot)
            fail(soname);
    }

private:
    void fail(const char* soname) {
        const char* reason = dlerror();
        problem_ = "Cannot load " + QByteArray(soname) + ": " +
                   (reason ? QByteArray(reason) : QByteArrayLiteral("unknown reason"));
    }

    QByteArray& problem_;
};

}  // namespace

CurlSonames builtCurlSonames() {
    return {ZEMBRA_CURL_SONAME, ZEMBRA_SSL_SONAME, ZEMBRA_CRYPTO_SONAME};
}

CurlLibrary loadCurlLibrary(const CurlSonames& names) {
    CurlLibrary lib;
    Resolver resolver(lib.problem);
    LibraryHandle curl = resolver.open(names.curl);
    LibraryHandle ssl = resolver.open(names.ssl);
    LibraryHandle crypto = resolver.open(names.crypto);
    decltype(&::curl_global_init) globalInit = nullptr;
    // Looks symbols up in one of the libraries.
    const auto from = [&resolver](const LibraryHandle& library, const char* soname) {
        return [&resolver, &library, soname](const char* symbol, auto& slot) {
            resolver.resolve(library, soname, symbol, slot);
        };
    };
    const auto fromCurl = from(curl, names.curl);
    fromCurl("curl_global_init", globalInit);
    fromCurl("curl_easy_init", lib.easyInit);
    fromCurl("curl_easy_cleanup", lib.easyCleanup);
    fromCurl("curl_easy_reset", lib.easyReset);
    fromCurl("curl_easy_setopt", lib.easySetopt);
    fromCurl("curl_easy_getinfo", lib.easyGetinfo);
    fromCurl("curl_easy_perform", lib.easyPerform);
    fromCurl("curl_easy_strerror", lib.easyStrerror);
    fromCurl("curl_slist_append", lib.slistAppend);
    fromCurl("curl_slist_free_all", lib.slistFreeAll);
    fromCurl("curl_share_init", lib.shareInit);
    fromCurl("curl_share_setopt", lib.shareSetopt);
    fromCurl("curl_share_cleanup", lib.shareCleanup);
    const auto fromSsl = from(ssl, names.ssl);
    fromSsl("SSL_CTX_get_cert_store", lib.sslCtxGetCertStore);
    fromSsl("SSL_CTX_get_ex_data", lib.sslCtxGetExData);
    fromSsl("SSL_CTX_set_ex_data", lib.sslCtxSetExData);
    fromSsl("SSL_CTX_set_verify", lib.sslCtxSetVerify);
    fromSsl("SSL_get_SSL_CTX", lib.sslGetSslCtx);
    fromSsl("SSL_get_ex_data_X509_STORE_CTX_idx", lib.sslGetExDataX509StoreCtxIdx);
    const auto fromCrypto = from(crypto, names.crypto);
    fromCrypto("CRYPTO_get_ex_new_index", lib.cryptoGetExNewIndex);
    fromCrypto("EVP_sha256", lib.evpSha256);
    fromCrypto("X509_digest", lib.x509Digest);
    fromCrypto("X509_STORE_CTX_get0_cert", lib.x509StoreCtxGet0Cert);
    fromCrypto("X509_STORE_CTX_get_error", lib.x509StoreCtxGetError);
    fromCrypto("X509_STORE_CTX_get_ex_data", lib.x509StoreCtxGetExData);
    fromCrypto("X509_STORE_CTX_set_error", lib.x509StoreCtxSetError);
    fromCrypto("X509_STORE_load_file", lib.x509StoreLoadFile);
    fromCrypto("X509_verify_cert_error_string", lib.x509VerifyCertErrorString);
    if (!lib.isLoaded())
        return lib;
    // From here on the libraries stay for the run: libcurl keeps global state, and OpenSSL
    // registers handlers for the program's exit.
    (void)curl.release();
    (void)ssl.release();
    (void)crypto.release();
    const CURLcode initialised = globalInit(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) {
        lib.problem = "Cannot initialise " + QByteArray(names.curl) + ": " +
                      QByteArray(lib.easyStrerror(initialised));
    }
    return lib;
}

const CurlLibrary& curlLibrary() {
    static const CurlLibrary library = loadCurlLibrary(builtCurlSonames());
    return library;
}
