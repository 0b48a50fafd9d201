#include "net/http_cookies.h"

#include "net/curl_handles.h"
#include "net/url.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <mutex>

namespace {

// Where a cookie without a path of its own applies: the folder of the page that set it.
QString defaultCookiePath(const QString& pagePath) {
    const qsizetype slash = pagePath.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : pagePath.left(slash);
}

}  // namespace

QByteArray pageCookieLine(const Url& page, const QString& setCookie) {
    if ((page.scheme != Url::Http && page.scheme != Url::Https) || page.host.isEmpty())
        return {};
    // One header line: a break inside would let the rest pass as a cookie of its own.
    const auto breaksLine = [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\0'; };
    if (std::any_of(setCookie.begin(), setCookie.end(), breaksLine))
        return {};
    const QStringList parts = setCookie.split(u';');
    if (parts.front().indexOf(u'=') <= 0 || parts.front().trimmed().startsWith(u'='))
        return {};
    const QString host = page.host.toLower();
    bool hasDomain = false;
    bool hasPath = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString name = parts[i].section(u'=', 0, 0).trimmed().toLower();
        if (name == u"path") {
            hasPath = true;
        } else if (name == u"domain") {
            QString domain = parts[i].section(u'=', 1).trimmed().toLower();
            if (domain.startsWith(u'.'))
                domain.remove(0, 1);
            // A page sets cookies for its own server only, as a browser lets it.
            if (domain.isEmpty() || (domain != host && !host.endsWith(u'.' + domain)))
                return {};
            hasDomain = true;
        }
    }
    QString line = QStringLiteral("Set-Cookie: ") + setCookie.trimmed();
    if (!hasDomain)
        line += QStringLiteral("; domain=") + host;
    if (!hasPath)
        line += QStringLiteral("; path=") + defaultCookiePath(page.path);
    return line.toUtf8();
}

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

void HttpCookieJar::storeFromPage(const Url& page, const QString& setCookie) {
    const QByteArray line = pageCookieLine(page, setCookie);
    if (line.isEmpty())
        return;
    const CurlLibrary& lib = curlLibrary();
    if (!lib.isLoaded())
        return;
    // A handle of its own joins the shared jar just to hand the cookie over.
    const CurlEasy easy(lib.easyInit());
    if (!easy)
        return;
    attach(easy.get());
    lib.easySetopt(easy.get(), CURLOPT_COOKIELIST, line.constData());
}
