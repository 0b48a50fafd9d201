#pragma once

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <QByteArray>

// libcurl and the OpenSSL it runs on, opened when the first transfer needs them instead of at
// start-up: binding their symbols and initialising them costs a local page about a third of
// its time, and a local page never goes online. Every call into either library goes through
// this table; the names follow the libraries' own (curl_easy_setopt is easySetopt).
struct CurlLibrary {
    // Why the libraries cannot be used, naming the one that failed; empty once they are ready.
    QByteArray problem;
    bool isLoaded() const { return problem.isEmpty(); }

    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_reset) easyReset = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_perform) easyPerform = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&::curl_share_init) shareInit = nullptr;
    decltype(&::curl_share_setopt) shareSetopt = nullptr;
    decltype(&::curl_share_cleanup) shareCleanup = nullptr;

    // libssl
    decltype(&::SSL_CTX_get_cert_store) sslCtxGetCertStore = nullptr;
    decltype(&::SSL_CTX_get_ex_data) sslCtxGetExData = nullptr;
    decltype(&::SSL_CTX_set_ex_data) sslCtxSetExData = nullptr;
    decltype(&::SSL_CTX_set_verify) sslCtxSetVerify = nullptr;
    decltype(&::SSL_get_SSL_CTX) sslGetSslCtx = nullptr;
    decltype(&::SSL_get_ex_data_X509_STORE_CTX_idx) sslGetExDataX509StoreCtxIdx = nullptr;

    // libcrypto; SSL_CTX_get_ex_new_index is a macro over cryptoGetExNewIndex.
    decltype(&::CRYPTO_get_ex_new_index) cryptoGetExNewIndex = nullptr;
    decltype(&::EVP_sha256) evpSha256 = nullptr;
    decltype(&::X509_digest) x509Digest = nullptr;
    decltype(&::X509_STORE_CTX_get0_cert) x509StoreCtxGet0Cert = nullptr;
    decltype(&::X509_STORE_CTX_get_error) x509StoreCtxGetError = nullptr;
    decltype(&::X509_STORE_CTX_get_ex_data) x509StoreCtxGetExData = nullptr;
    decltype(&::X509_STORE_CTX_set_error) x509StoreCtxSetError = nullptr;
    decltype(&::X509_STORE_load_file) x509StoreLoadFile = nullptr;
    decltype(&::X509_verify_cert_error_string) x509VerifyCertErrorString = nullptr;
};

// The shared-object names of the libraries, as "libcurl.so.4".
struct CurlSonames {
    const char* curl;
    const char* ssl;
    const char* crypto;
};

// The names of the libraries the program was built against.
CurlSonames builtCurlSonames();

// Opens the libraries by these names and initialises libcurl. A successful load stays for the
// rest of the run.
CurlLibrary loadCurlLibrary(const CurlSonames& names);

// The program's libraries, loaded by the first caller on whichever thread; later callers wait
// for that load and share its outcome.
const CurlLibrary& curlLibrary();
