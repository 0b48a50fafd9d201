#pragma once

#include <memory>

// The cookies servers set, shared by every request of the run as a browser keeps them.
// Transfers on several workers may use it at once.
class HttpCookieJar {
public:
    HttpCookieJar();
    ~HttpCookieJar();
    HttpCookieJar(const HttpCookieJar&) = delete;
    HttpCookieJar& operator=(const HttpCookieJar&) = delete;

    // Lets a libcurl easy handle read and store cookies here.
    void attach(void* easyHandle) const;

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};
