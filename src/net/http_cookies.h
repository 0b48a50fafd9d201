#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct Url;

// The Set-Cookie line a page's own cookie (a meta element's Set-Cookie value) goes into the
// jar as: scoped to the page's host and, without a path of its own, to the page's folder.
// Empty when it may not be kept: the page is not on the web, the value names no cookie, or
// its domain attribute is not the page's host or a domain above it.
QByteArray pageCookieLine(const Url& page, const QString& setCookie);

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
    // Keeps a cookie the page at that address sets itself, as if its server had sent it.
    void storeFromPage(const Url& page, const QString& setCookie);

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};
