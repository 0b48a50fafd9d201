#include "app/encoding_menu.h"

#include "config/config_store.h"
#include "net/encoding_choices.h"
#include "net/encodings.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The menu as text: one line per item, "-" for a separator, submenu items indented, each item
// with its command.
QString dump(const QMenu& menu, const QString& indent = {}) {
    QString text;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            text += indent + QStringLiteral("-\n");
        } else if (const QMenu* submenu = action->menu()) {
            text += indent + action->text() + QStringLiteral(":\n");
            text += dump(*submenu, indent + QStringLiteral("  "));
        } else {
            text += QStringLiteral("%1%2 = %3\n")
                        .arg(indent, action->text())
                        .arg(action->data().toInt());
        }
    }
    return text;
}

QString moreItems() {
    QString text;
    for (std::size_t i = 0; i < encodingTable().size(); ++i) {
        text += QStringLiteral("  %1 = %2\n").arg(encodingTable()[i].description).arg(40200 + i);
    }
    return text;
}

QAction* findCommand(const QMenu& menu, int command) {
    for (QAction* action : menu.actions()) {
        if (QMenu* submenu = action->menu()) {
            if (QAction* found = findCommand(*submenu, command)) {
                return found;
            }
        } else if (action->data().toInt() == command) {
            return action;
        }
    }
    return nullptr;
}

TEST(EncodingMenu, ShowsDefaultRecentAndMoreAndFollowsTheRecentList) {
    ConfigStore config;
    config.setInt("encoding.default", 1251);
    config.setIntAt("encoding.recent.%d", 0, 932);
    EncodingChoices choices;
    choices.load(config);
    const int cyrillic = indexOfCodePage(1251);
    const int japanese = indexOfCodePage(932);
    const int koi8 = indexOfCodePage(20866);

    auto menu = std::make_unique<QMenu>();
    bindEncodingMenu(*menu, choices);
    EXPECT_EQ(dump(*menu), QStringLiteral("Cyrillic (Windows) (Default) = %1\n-\n"
                                          "Japanese (Shift-JIS) = %2\n-\nMore:\n")
                                   .arg(40200 + cyrillic)
                                   .arg(40200 + japanese) +
                               moreItems());

    choices.useEncoding(koi8);
    EXPECT_EQ(dump(*menu), QStringLiteral("Cyrillic (Windows) (Default) = %1\n-\n"
                                          "Cyrillic (KOI8-R) = %2\nJapanese (Shift-JIS) = %3\n"
                                          "-\nMore:\n")
                                   .arg(40200 + cyrillic)
                                   .arg(40200 + koi8)
                                   .arg(40200 + japanese) +
                               moreItems());

    checkEncodingInMenu(*menu, japanese);
    int checked = 0;
    for (QAction* action : menu->findChildren<QAction*>()) {
        checked += action->isChecked() ? 1 : 0;
    }
    EXPECT_EQ(checked, 2) << "the recent item and the one under More";
    EXPECT_TRUE(findCommand(*menu, 40200 + japanese)->isChecked());
    EXPECT_FALSE(findCommand(*menu, 40200 + cyrillic)->isChecked());

    // A menu that is gone is no longer filled.
    menu.reset();
    choices.useEncoding(cyrillic);
    EXPECT_EQ(choices.recent().front(), cyrillic);
}

TEST(EncodingMenu, ShippedSettingsShowEachEncodingOnceAboveMore) {
    ConfigStore config;
    ASSERT_TRUE(config.loadFile(QString(ZEMBRA_DATA_DIR) + "/zembra.cfg"));
    EncodingChoices choices;
    choices.load(config);
    QMenu menu;
    bindEncodingMenu(menu, choices);
    const QString top = dump(menu).section(QStringLiteral("More:\n"), 0, 0);
    EXPECT_EQ(top, QStringLiteral("Unicode (UTF-8) (Default) = %1\n-\n"
                                  "West European (Windows) = %2\n-\n")
                       .arg(40200 + indexOfCodePage(65001))
                       .arg(40200 + indexOfCodePage(1252)));
}

}  // namespace
