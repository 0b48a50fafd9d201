#include "net/http_cookies.h"

#include "net/curl_handles.h"

#include <array>
#include <mutex>

struct HttpCookieJar::Shared {
    // Before the handle, which may still lock while it goes.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
    std::once_flag made;
    CurlShare handle;

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Shared*>(user)->locks[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<Shared*>(user)->locks[data].unlock();
    }

    void make() {
        const CurlLibrary& lib = curlLibrary();
        handle.reset(lib.shareInit());
        if (!handle)
            return;
        lib.shareSetopt(handle.get(), CURLSHOPT_LOCKFUNC, &Shared::lock);
        lib.shareSetopt(handle.get(), CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
        lib.shareSetopt(handle.get(), CURLSHOPT_USERDATA, this);
        lib.shareSetopt(handle.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }
};

HttpCookieJar::HttpCookieJar() : shared_(std::make_unique<Shared>()) {}

HttpCookieJar::~HttpCookieJar() = default;

void HttpCookieJar::attach(void* easyHandle) const {
    // The library's share is made by the first transfer, so that a run that stays offline
    // never loads the library; several workers may get here at once. An easy handle exists,
    // so the library is loaded.
    std::call_once(shared_->made, [this] { shared_->make(); });
    if (!shared_->handle)
        return;
    const CurlLibrary& lib = curlLibrary();
    // An empty file name switches the cookie engine on without reading any file.
    lib.easySetopt(static_cast<CURL*>(easyHandle), CURLOPT_COOKIEFILE, "");
    lib.easySetopt(static_cast<CURL*>(easyHandle), CURLOPT_SHARE, shared_->handle.get());
}
