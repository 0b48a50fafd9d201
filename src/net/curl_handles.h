#pragma once

#include "net/curl_library.h"

#include <memory>

// Owners of libcurl's objects. Such an object exists only once the library is loaded.
struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curlLibrary().easyCleanup(handle); }
};
struct CurlListDeleter {
    void operator()(curl_slist* list) const { curlLibrary().slistFreeAll(list); }
};
struct CurlShareDeleter {
    void operator()(CURLSH* share) const { curlLibrary().shareCleanup(share); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;
using CurlShare = std::unique_ptr<CURLSH, CurlShareDeleter>;
