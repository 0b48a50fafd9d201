#include "layering_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

LayeringRules projectRules() {
    LayeringRules rules;
    rules.layers = QString(ZEMBRA_LAYERS).split(',');
    rules.engineFolders = {"browser", "xhtml_browser", "css"};
    rules.qtWidgetsIncludeDir = ZEMBRA_QT_WIDGETS_INCLUDE_DIR;
    return rules;
}

void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(path.section('/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

TEST(Layering, EverySubsystemIncludesOnlyThoseBelowIt) {
    const LayeringRules rules = projectRules();
    ASSERT_TRUE(QFile::exists(rules.qtWidgetsIncludeDir + "/QWidget"));
    for (const LayeringViolation& violation :
         findLayeringViolations(ZEMBRA_SOURCE_DIR "/src", rules)) {
        ADD_FAILURE() << qPrintable(describe(violation));
    }
}

TEST(Layering, ThePlantedFaultsOfASmallTreeAreNamed) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString src = root.path();
    writeFile(src + "/core/notice.h", "#pragma once\n#include <QString>\n");
    writeFile(src + "/net/url.cpp",
              "#include \"net/url.h\"\n#include \"core/notice.h\"\n#include \"app/session.h\"\n");
    writeFile(src + "/browser/card.cpp",
              "#include \"browser/zm_card_window.h\"\n#include <QPainter>\n#include <QWidget>\n"
              "#include \"gadgets/thing.h\"\n");
    writeFile(src + "/browser/zm_card_window.cpp", "#include <QWidget>\n");
    writeFile(src + "/gadgets/thing.h", "#pragma once\n");
    writeFile(src + "/app/session.h", "#pragma once\n#include \"net/url.h\"\n");

    LayeringRules rules = projectRules();
    rules.layers = {"core", "net", "browser", "app"};
    QStringList found;
    for (const LayeringViolation& violation : findLayeringViolations(src, rules))
        found << describe(violation);
    found.sort();
    const QStringList expected = {
        "browser/card.cpp:1: includes \"browser/zm_card_window.h\": an engine file includes a "
        "widget",
        "browser/card.cpp:3: includes \"QWidget\": an engine file includes a widget",
        "browser/card.cpp:4: includes \"gadgets/thing.h\": gadgets is not in the list of layers",
        "net/url.cpp:3: includes \"app/session.h\": app is above net",
    };
    EXPECT_EQ(found, expected);
}
