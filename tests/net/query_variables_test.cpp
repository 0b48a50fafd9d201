#include "net/query_variables.h"

#include <gtest/gtest.h>

namespace {

constexpr int kUtf8 = 65001;
constexpr int kWindows1252 = 1252;

TEST(QueryVariables, EncodeInTheChosenCodePageAndDecodeBack) {
    const struct {
        int codePage;
        QueryVariables variables;
        const char* query;
    } cases[] = {
        {kUtf8,
         {{"name", "Jürgen Groß"}, {"a&b", "x=y"}},
         "name=J%c3%bcrgen+Gro%c3%9f&a%26b=x%3dy"},
        {kWindows1252, {{"city", "Zürich €5"}}, "city=Z%fcrich+%805"},
        {kUtf8, {{"empty", ""}, {"ключ", "1"}}, "empty=&%d0%ba%d0%bb%d1%8e%d1%87=1"},
        {kUtf8, {}, ""},
    };
    for (const auto& [codePage, variables, query] : cases) {
        EXPECT_EQ(encodeQueryVariables(variables, codePage), query) << query;
        EXPECT_EQ(decodeQuery(QString::fromLatin1(query), codePage), variables) << query;
    }
}

TEST(QueryVariables, DecodeToleratesLooseQueries) {
    const struct {
        QString query;
        int codePage;
        QueryVariables expected;
    } cases[] = {
        {"a=1&&b&c=%41+B", kUtf8, {{"a", "1"}, {"b", ""}, {"c", "A B"}}},
        {"eq=a=b", kUtf8, {{"eq", "a=b"}}},
        // Typed as they are, not percent-encoded.
        {"q=café", kWindows1252, {{"q", "café"}}},
        {"q=café", kUtf8, {{"q", "café"}}},
        {"sum=1%2B1+%3D+2", kUtf8, {{"sum", "1+1 = 2"}}},
    };
    for (const auto& [query, codePage, expected] : cases)
        EXPECT_EQ(decodeQuery(query, codePage), expected) << query.toStdString();
}

TEST(QueryVariables, AddressQueryIsReplacedInPlace) {
    const struct {
        const char* address;
        const char* oldQuery;
        const char* newQuery;
        const char* result;
    } cases[] = {
        {"http://h/a.wml", "", "x=1", "http://h/a.wml?x=1"},
        {"http://h/a.wml?old=2#card", "old=2", "x=1", "http://h/a.wml?x=1#card"},
        {"h/a.wml#c?d", "", "x=1", "h/a.wml?x=1#c?d"},
        {"http://h/a?b=1", "b=1", "", "http://h/a"},
    };
    for (const auto& [address, oldQuery, newQuery, result] : cases) {
        EXPECT_EQ(queryOfAddress(address), oldQuery) << address;
        EXPECT_EQ(addressWithQuery(address, newQuery), result) << address;
    }
}

}  // namespace
