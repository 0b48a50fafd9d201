#include "net/http_cookies.h"

#include "net/curl_handles.h"

#include <array>
#include <mutex>

struct HttpCookieJar::Shared {
    CURLSH* handle = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Shared*>(user)->locks[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<Shared*>(user)->locks[data].unlock();
    }
};

HttpCookieJar::HttpCookieJar() : shared_(std::make_unique<Shared>()) {
    initCurl();
    shared_->handle = curl_share_init();
    if (!shared_->handle)
        return;
    curl_share_setopt(shared_->handle, CURLSHOPT_LOCKFUNC, &Shared::lock);
    curl_share_setopt(shared_->handle, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
    curl_share_setopt(shared_->handle, CURLSHOPT_USERDATA, shared_.get());
    curl_share_setopt(shared_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

HttpCookieJar::~HttpCookieJar() {
    if (shared_->handle)
        curl_share_cleanup(shared_->handle);
}

void HttpCookieJar::attach(void* easyHandle) const {
    if (!shared_->handle)
        return;
    // An empty file name switches the cookie engine on without reading any file.
    curl_easy_setopt(static_cast<CURL*>(easyHandle), CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(static_cast<CURL*>(easyHandle), CURLOPT_SHARE, shared_->handle);
}
