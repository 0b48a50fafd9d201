#include "app/command_ids.h"
#include "app/options_dialog.h"
#include "main_frame_fixture.h"
#include "modal_dialog_answer.h"
#include "views/traffic_log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

namespace {

struct CheckCase {
    const char* key;
    bool inverted;
};

const CheckCase kChecks[] = {
    {"main.lock", false},
    {"main.save", false},
    {"show_tips", false},
    {"check_page_size", false},
    {"http.proxy.use", false},
    {"http.proxy.auth", false},
    {"http.no_cache", true},
    {"xmlparser.tolerant", false},
    {"srcviewer.highlight", false},
    {"phone.view_images", false},
    {"phone.play_animation", false},
    {"phone.follow_events", false},
    {"phone.follow_redirects", false},
    {"http.proxy.environment", false},
};

class OptionsTest : public MainFrameTest {
protected:
    // Opens the options, lets answer change the dialog, and presses OK (or Cancel).
    void runOptions(const std::function<void(OptionsDialog&)>& answer, bool ok = true) {
        ModalDialogAnswer<OptionsDialog> dialog([&](OptionsDialog& options) {
            answer(options);
            ok ? options.accept() : options.reject();
        });
        frame->runCommand(command::Options);
    }
};

TEST_F(OptionsTest, ShowsTheSettingsAndWritesThemOnlyOnOk) {
    for (const auto& [key, inverted] : kChecks)
        config.setInt(key, 0);
    config.setInt("xmlparser.use_dtd", 2);
    makeFrame();

    runOptions(
        [](OptionsDialog& options) {
            EXPECT_EQ(options.pages().count(), 3);
            for (const auto& [key, inverted] : kChecks) {
                ASSERT_NE(options.checkBoxOf(key), nullptr) << key;
                EXPECT_EQ(options.checkBoxOf(key)->isChecked(), inverted) << key;
                options.checkBoxOf(key)->setChecked(!inverted);
            }
            EXPECT_EQ(options.dtdMode().currentIndex(), 2);
            options.dtdMode().setCurrentIndex(1);
        },
        false);
    for (const auto& [key, inverted] : kChecks)
        EXPECT_EQ(config.getInt(key), 0) << "Cancel wrote " << key;
    EXPECT_EQ(config.getInt("xmlparser.use_dtd"), 2);

    runOptions([](OptionsDialog& options) {
        for (const auto& [key, inverted] : kChecks)
            options.checkBoxOf(key)->setChecked(!inverted);
        options.dtdMode().setCurrentIndex(1);
        options.numberOf("phone.timer")->setValue(5);
        options.numberOf("max_page_size")->setValue(64);
        options.caFiles().setText(" /etc/dev-ca.pem;/tmp/b.pem ");
    });
    // Every box flipped: each key, the inverted one too, went from 0 to 1.
    for (const auto& [key, inverted] : kChecks)
        EXPECT_EQ(config.getInt(key), 1) << key;
    EXPECT_EQ(config.getInt("xmlparser.use_dtd"), 1);
    EXPECT_EQ(config.getInt("max_page_size"), 64);
    EXPECT_EQ(config.getString("http.ca_files"), "/etc/dev-ca.pem;/tmp/b.pem");
    // The timer tick belongs to the device.
    EXPECT_EQ(session.phone().store().getInt("phone.timer"), 5);
}

TEST_F(OptionsTest, CountsKeepTheirValueAtZeroAndStopAtTheLargest) {
    config.setInt("url.size", 20);
    config.setInt("logviewer.size", 500);
    makeFrame();
    runOptions([](OptionsDialog& options) {
        options.numberOf("url.size")->setValue(0);
        options.numberOf("logviewer.size")->setValue(100000);
    });
    EXPECT_EQ(config.getInt("url.size"), 20);
    EXPECT_EQ(config.getInt("logviewer.size"), 32767);
}

TEST_F(OptionsTest, LogLevelChangeIsAnnouncedAndHistoryLimitApplies) {
    config.setInt("logviewer.level", 0);
    config.setInt("url.size", 5);
    makeFrame();
    for (const char* address : {"http://a/", "http://b/", "http://c/"})
        frame->addressBar().showAddress(address);

    runOptions([](OptionsDialog& options) {
        EXPECT_EQ(options.logLevel().currentIndex(), 0);
        options.logLevel().setCurrentIndex(2);
        options.numberOf("url.size")->setValue(2);
    });
    EXPECT_EQ(config.getInt("logviewer.level"), 2);
    const TrafficLog& traffic = session.traffic();
    ASSERT_GT(traffic.lineCount(), 0);
    EXPECT_TRUE(traffic.line(traffic.lineCount() - 1).endsWith("Log parameters updated"));
    EXPECT_EQ(frame->addressBar().history().entries(), (QStringList{"http://c/", "http://b/"}));
}

TEST_F(OptionsTest, ClearHistoryEmptiesTheListAndTheStoredAddressesAtOnce) {
    config.setInt("url.size", 3);
    config.setString("url.0", "http://stored/");
    makeFrame();
    frame->addressBar().loadHistory(config);
    runOptions(
        [this](OptionsDialog& options) {
            emit options.clearHistoryRequested();
            EXPECT_EQ(frame->addressBar().box()->count(), 0);
            EXPECT_EQ(config.getString("url.0"), "");
        },
        false);
    EXPECT_TRUE(frame->addressBar().history().entries().isEmpty());
}

TEST_F(OptionsTest, ProxyPasswordGoesToTheSecretStoreNeverToTheSettings) {
    makeFrame();
    runOptions([](OptionsDialog& options) {
        EXPECT_EQ(options.proxyPassword().echoMode(), QLineEdit::Password);
        EXPECT_FALSE(options.passwordNote().text().isEmpty());
        options.checkBoxOf("http.proxy.use")->setChecked(true);
        options.checkBoxOf("http.proxy.auth")->setChecked(true);
        EXPECT_TRUE(options.proxyPassword().isEnabled());
        options.proxyUser().setText("ann");
        options.proxyPassword().setText("pa55");
    });
    EXPECT_EQ(config.getString("http.proxy.user"), "ann");
    EXPECT_EQ(config.getString(kProxyPasswordKey), "");
    EXPECT_EQ(session.secrets().value(kProxyPasswordKey), "pa55");
    session.secrets().setValue(kProxyPasswordKey, QString());
}

}  // namespace
