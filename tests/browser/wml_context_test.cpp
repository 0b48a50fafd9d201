#include "browser/wml_context.h"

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

}  // namespace
