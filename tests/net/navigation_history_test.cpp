#include "net/navigation_history.h"

#include <gtest/gtest.h>

namespace {

NavigationRequest requestFor(const char* address, int method = 0, const char* body = "") {
    NavigationRequest request;
    request.address = Url::parse(address);
    request.method = method;
    request.body = body;
    return request;
}

TEST(NavigationHistory, SameRequestTwiceAddsOneEntry) {
    NavigationHistory history;
    EXPECT_FALSE(history.hasCurrent());
    history.add(requestFor("http://h/a.wml"));
    history.add(requestFor("http://h/a.wml"));
    EXPECT_EQ(history.size(), 1);
    history.add(requestFor("http://h/a.wml", 1, "x=1"));  // a POST is another request
    history.add(requestFor("http://h/a.wml", 1, "x=2"));
    EXPECT_EQ(history.size(), 3);
}

TEST(NavigationHistory, NewLoadAfterBackDropsEntriesAhead) {
    NavigationHistory history;
    for (const char* address : {"http://h/1", "http://h/2", "http://h/3"}) {
        history.add(requestFor(address));
    }
    EXPECT_FALSE(history.canGoForward());
    ASSERT_TRUE(history.back());
    ASSERT_TRUE(history.back());
    EXPECT_FALSE(history.back());
    EXPECT_EQ(history.current().address.text, "http://h/1");
    ASSERT_TRUE(history.forward());
    history.add(requestFor("http://h/4"));
    EXPECT_EQ(history.size(), 3);
    EXPECT_EQ(history.position(), 3);
    EXPECT_FALSE(history.canGoForward());
    history.back();
    EXPECT_EQ(history.current().address.text, "http://h/2");
    // Links show an address visited even after its entry was dropped.
    EXPECT_TRUE(history.wasVisited("http://h/3"));
    EXPECT_TRUE(history.wasVisited("http://h/4"));
    EXPECT_FALSE(history.wasVisited("http://h/5"));
}

}  // namespace
