// The cookie line a page's own Set-Cookie meta goes into the jar as: its scope and refusals.
#include "net/http_cookies.h"
#include "net/url.h"

#include <gtest/gtest.h>

namespace {

TEST(PageCookieLine, ScopesTheCookieToThePageAndRefusesWhatItMayNotSet) {
    const struct {
        const char* page;
        const char* value;
        const char* line;  // empty: refused
    } cases[] = {
        {"http://shop.example.com/a/b/page.html", "flavour=mint",
         "Set-Cookie: flavour=mint; domain=shop.example.com; path=/a/b"},
        {"https://Shop.Example.com/page.html", " size=large ; path=/x ",
         "Set-Cookie: size=large ; path=/x; domain=shop.example.com"},
        // A domain above the page's host is the page's own; another one is not.
        {"http://shop.example.com/", "a=1; Domain=.example.com",
         "Set-Cookie: a=1; Domain=.example.com; path=/"},
        {"http://shop.example.com/", "a=1; domain=other.com", ""},
        {"http://shop.example.com/", "a=1; domain=hop.example.com", ""},
        {"http://shop.example.com/", "a=1; domain=", ""},
        // No name, or a line break that would smuggle a second cookie in.
        {"http://shop.example.com/", "novalue", ""},
        {"http://shop.example.com/", "=1", ""},
        {"http://shop.example.com/", "a=1\r\nSet-Cookie: b=2", ""},
        // Only pages from the web have a server to send cookies to.
        {"file:///home/me/page.html", "a=1", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            pageCookieLine(Url::parse(QString::fromLatin1(c.page)), QString::fromLatin1(c.value)),
            QByteArray(c.line))
            << c.page << " " << c.value;
    }
}

}  // namespace
