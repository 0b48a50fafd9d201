#include "browser/wml_context.h"
#include "browser_fixture.h"

#include <gtest/gtest.h>

namespace {

class LinesMirror : public WmlContextMirror {
public:
    void clearLines() override { lines.clear(); }
    void appendLine(const QString& line) override { lines.append(line); }
    void removeLine(int index) override { lines.removeAt(index); }
    void insertLine(int index, const QString& line) override { lines.insert(index, line); }
    void refreshLines() override { ++refreshes; }
    QStringList lines;
    int refreshes = 0;
};

TEST(WmlContext, SubstitutesReferences) {
    WmlContext context;
    context.setVariable("x", "X");
    context.setVariable("a", "A");
    context.setVariable("b", "B");
    context.setVariable("amp", "a b&c");
    context.setVariable("enc", "%41+b%c3%a9");
    context.setVariable("ref", "$(a)");
    context.setVariable("x ", "spaced");
    context.setVariable("wide", QString::fromUtf8("é"));
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"$$(x)", "$(x)"},
        {"$$$(x)", "$X"},
        {"$(a)$(b)", "AB"},
        {"$(a) $(b)", "A B"},
        {"$a-$b.", "A-B."},
        {"$(amp:escape)", "a+b%26c"},
        {"$(enc:unesc)", "A bé"},
        {"$(amp:e)", "a b&c"},
        {"$(amp:noesc)", "a b&c"},
        {"$(x :escape)", "spaced"},
        {"$(wide:escape)", "%c3%a9"},
        {"pre $(a and more", "pre $(a and more"},
        {"$(ref)", "$(a)"},
        {"$(unset)|$unset|", "||"},
        {"cost $5 $", "cost $5 $"},
        {"$(a:b:escape)", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(context.substitute(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;
    }
}

TEST(WmlContext, SettingAndRemovingKeepsTheMirrorInStep) {
    WmlContext context;
    LinesMirror mirror;
    context.setMirror(&mirror);
    context.setVariable("a", "1");
    context.setVariable("b", "2");
    context.setVariable("c", "3");
    context.setVariable("b", "two");
    EXPECT_EQ(mirror.lines, QStringList({"$(a)=1", "$(b)=two", "$(c)=3"}));
    context.setVariable("a", "");
    context.setVariable("zzz", "");
    EXPECT_EQ(context.names(), QStringList({"b", "c"}));
    EXPECT_EQ(mirror.lines, QStringList({"$(b)=two", "$(c)=3"}));
    EXPECT_EQ(context.getVariable("a"), "");

    mirror.lines.clear();
    context.rebuildMirror();
    EXPECT_EQ(mirror.lines, QStringList({"$(b)=two", "$(c)=3"}));
    context.clearContext();
    EXPECT_TRUE(mirror.lines.isEmpty());
    EXPECT_TRUE(context.names().isEmpty());
}

TEST(WmlContext, ValuesTheContextAndSubstitutionsAreBounded) {
    TrafficLines traffic;
    WmlContext context;
    const qsizetype most = WmlContext::kMaxValueLength;
    // A value grown from itself is cut at the bound, and says so.
    context.setVariable("x", "AB");
    for (int step = 0; step < 12; ++step) {
        context.setVariable("x", context.substitute("AB$(x)$(x)$(x)$(x)"));
    }
    EXPECT_EQ(context.getVariable("x").size(), most);
    ASSERT_FALSE(traffic.lines.isEmpty());
    EXPECT_TRUE(traffic.lines.back().startsWith(
        QString("The value of WML variable 'x' is cut to %1 characters").arg(most)));

    // Values fill the context up to its bound; past it a variable is not set.
    for (int i = 0; context.totalLength() + most < WmlContext::kMaxContextLength; ++i) {
        context.setVariable(QString("v%1").arg(i), QString(most, 'v'));
    }
    context.setVariable("last", QString(most, 'l'));
    EXPECT_EQ(context.totalLength(), WmlContext::kMaxContextLength);
    context.setVariable("none", "n");
    EXPECT_EQ(context.getVariable("none"), "");
    EXPECT_TRUE(traffic.lines.back().contains("is not set: the WML context is full"));
    // Removing makes room again, and the names still find their values.
    context.setVariable("v0", "");
    context.setVariable("none", "n");
    EXPECT_EQ(context.getVariable("none"), "n");
    EXPECT_EQ(context.getVariable("v1"), QString(most, 'v'));
    EXPECT_EQ(context.getVariable("x").size(), most);

    // A text of many references takes at most the context's bound of inserted values.
    const QString text = context.substitute(QString("$(x)").repeated(100));
    EXPECT_EQ(text.size(), WmlContext::kMaxContextLength);
    EXPECT_TRUE(traffic.lines.back().startsWith("Variable values inserted in a text are cut"));
}

}  // namespace
