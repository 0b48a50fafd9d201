#include "net/curl_handles.h"

void initCurl() {
    // Thread-safe through the static's initialisation; libcurl must not be initialised twice.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialised;
}
