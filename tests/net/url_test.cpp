#include "net/url.h"
#include "core/notice.h"

#include <gtest/gtest.h>

namespace {

TEST(Url, ParsesAndComposes) {
    const struct {
        const char* input;
        int scheme;
        const char* host;
        int port;
        const char* path;
        const char* query;
        const char* fragment;
        const char* composed;
    } cases[] = {
        {"h/a.wml", Url::Http, "h", 80, "/a.wml", "", "", "http://h/a.wml"},
        {"HTTP://h:8080/x?y=1#c", Url::Http, "h", 8080, "/x", "y=1", "c", "http://h:8080/x?y=1#c"},
        {"http://h:0/", Url::Http, "h", 80, "/", "", "", "http://h/"},
        {"http://h:/x", Url::Http, "h", 80, "/x", "", "", "http://h/x"},
        {"https://h:443/s", Url::Https, "h", 443, "/s", "", "", "https://h/s"},
        {"https://h/s", Url::Https, "h", 443, "/s", "", "", "https://h/s"},
        {"https://h:8443", Url::Https, "h", 8443, "", "", "", "https://h:8443"},
        {"http://h?q#f", Url::Http, "h", 80, "", "q", "f", "http://h?q#f"},
        {"file:///home/u/a.wml#c2", Url::File, "", 0, "/home/u/a.wml", "", "c2",
         "file:///home/u/a.wml#c2"},
        {"FILE:///tmp/x.wml?a=b", Url::File, "", 0, "/tmp/x.wml", "a=b", "",
         "file:///tmp/x.wml?a=b"},
        {"wtai://wp/mc;123", Url::Wtai, "wp", 80, "/mc;123", "", "", "wtai://wp:80/mc;123"},
    };
    for (const auto& c : cases) {
        const Url url = Url::parse(c.input);
        EXPECT_EQ(url.scheme, c.scheme) << c.input;
        EXPECT_EQ(url.host, c.host) << c.input;
        EXPECT_EQ(url.port, c.port) << c.input;
        EXPECT_EQ(url.path, c.path) << c.input;
        EXPECT_EQ(url.query, c.query) << c.input;
        EXPECT_EQ(url.fragment, c.fragment) << c.input;
        Url composed = url;
        composed.compose();
        EXPECT_EQ(composed.text, c.composed) << c.input;
    }
    // Parsing keeps the text as typed, with only a missing scheme added.
    EXPECT_EQ(Url::parse("h/a.wml").text, "http://h/a.wml");
    EXPECT_EQ(Url::parse("HTTP://h:8080/x").text, "HTTP://h:8080/x");
    EXPECT_EQ(Url::fromLocalPath("/srv/a b.wml").text, "file:///srv/a b.wml");
    EXPECT_EQ(schemeIndex("https://x"), Url::Https);
    EXPECT_EQ(schemeIndex("HTTPS://x"), Url::None);
}

TEST(Url, ResolvesReferences) {
    const struct {
        const char* base;
        const char* reference;
        const char* expected;
    } cases[] = {
        {"http://h/d/a.wml", "b.wml", "http://h/d/b.wml"},
        {"http://h/d/a.wml", "../b.wml", "http://h/b.wml"},
        {"http://h/d/a.wml", "/b.wml", "http://h/b.wml"},
        {"http://h/d/a.wml?x=1#c", "#c2", "http://h/d/a.wml?x=1#c2"},
        {"http://h/d/a.wml#c", "?q=1", "http://h/d/a.wml?q=1"},
        {"http://h/d/a.wml", "b.wml?q=1#c2", "http://h/d/b.wml?q=1#c2"},
        {"http://h/d/a.wml?x=1", "b.wml#c2", "http://h/d/b.wml#c2"},
        {"http://h", "a.wml", "http://h/a.wml"},
        {"http://h:8080/d/", "./e/../f.wml", "http://h:8080/d/f.wml"},
        {"http://h/d/a.wml", "HTTPS://o/x", "HTTPS://o/x"},
        {"file:///site/a.wml", "img/x.png", "file:///site/img/x.png"},
        {"file:///site/a.wml", "/x.png", "file:///x.png"},
        {"file:///site/sub/a.wml", "../b.wml#k", "file:///site/b.wml#k"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolve(Url::parse(c.base), c.reference).text, c.expected)
            << c.base << " + " << c.reference;
    }
    EXPECT_EQ(resolve(Url::parse("file:///site/a.wml"), "img/x.png").path, "/site/img/x.png");
}

TEST(Url, DotSegmentsAndPercentCoding) {
    EXPECT_EQ(removeDotSegments("/a/./b/../c"), "/a/c");
    EXPECT_EQ(removeDotSegments("/../a"), "/../a");
    EXPECT_EQ(removeDotSegments("/a/b/../../c"), "/c");

    EXPECT_EQ(percentEncode("a b&c"), "a+b%26c");
    EXPECT_EQ(percentEncode("~_$-.!*'(),"), "%7e%5f$-.!*'(),");
    EXPECT_EQ(percentEncode("\xc3\xa9"), "%c3%a9");
    EXPECT_EQ(percentDecode("a+b%26c%zz%4"), QByteArray("a b&c\x00%4", 8));
    EXPECT_EQ(encodeText(QString::fromUtf8("é &"), 65001), "%c3%a9+%26");
}

TEST(Url, Wtai) {
    const struct {
        const char* address;
        bool valid;
        int kind;
        const char* first;
        const char* second;
        const char* announced;
    } cases[] = {
        {"wtai://wp/mc;12345", true, WtaiRequest::Call, "12345", "",
         "The handset will call to: 12345"},
        {"wtai://wp/sd;*12#", true, WtaiRequest::SendDtmf, "*12#", "",
         "The handset will send a DTMF sequence: *12#"},
        {"wtai://wp/ap;12345;Bob", true, WtaiRequest::AddPhonebookEntry, "12345", "Bob",
         "The phonebook entry will be added: 12345 as 'Bob'"},
        {"wtai://wp/xx;1", false, 0, "", "", "Invalid WTAI URL: wtai://wp/xx;1"},
        {"wtai://wp/mc;", false, 0, "", "", "Invalid WTAI URL: wtai://wp/mc;"},
    };
    for (const auto& c : cases) {
        const Url url = Url::parse(c.address);
        const std::optional<WtaiRequest> request = parseWtai(url);
        ASSERT_EQ(request.has_value(), c.valid) << c.address;
        if (request) {
            EXPECT_EQ(request->kind, c.kind);
            EXPECT_EQ(request->first, c.first);
            EXPECT_EQ(request->second, c.second);
        }
        RecordingNotifier recorder;
        ScopedNotifier scope(&recorder);
        announceWtai(url, nullptr);
        ASSERT_EQ(recorder.notices.size(), 1u);
        EXPECT_EQ(recorder.notices[0].text, c.announced);
        EXPECT_EQ(recorder.notices[0].caption, c.valid ? "WTAI URL" : "Attention");
    }
}

}  // namespace
