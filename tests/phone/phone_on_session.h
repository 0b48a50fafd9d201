#pragma once

// A phone window on a started session, as the program builds it, for tests that press keys and
// follow what the phone and the session do.
#include "app/session.h"
#include "config/config_store.h"
#include "core/notice.h"
#include "phone/phone_display.h"
#include "phone/zm_phone.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

template <class TestBase>
class PhoneOnSession : public TestBase {
protected:
    // Starts the session on the device with its phone window.
    void startOnPhone(int device) {
        ASSERT_TRUE(config.loadFile(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg")));
        config.setInt("device.cur", device);
        ASSERT_TRUE(session.start());
        phone = std::make_unique<ZmPhone>(session);
        phone->resize(phone->sizeHint());
        display.attach(*phone);
        session.setPageDisplay(&display);
    }
    // Starts the session on the device and opens the document at path on its phone.
    void openOnPhone(int device, const QString& path) {
        startOnPhone(device);
        session.openStartupAddress(Url::fromLocalPath(path));
        settle();
    }
    void TearDown() override { session.setPageDisplay(nullptr); }

    // Lets the posted loads run, and the parse they start on the worker finish.
    void settle() {
        QCoreApplication::processEvents();
        if (session.parser().isParsing()) {
            QSignalSpy finished(&session, &Session::loadFinished);
            ASSERT_TRUE(finished.wait(30000));
        }
        QCoreApplication::processEvents();
    }
    void press(int code) {
        phone->pressKey(code, true);
        settle();
    }
    QString cardId() { return display.browser().currentCardId(); }

    ConfigStore config;
    RecordingNotifier notices;
    ScopedNotifier scope{&notices};
    Session session{config, QStringLiteral(ZEMBRA_DATA_DIR)};
    PhoneDisplay display{session};
    std::unique_ptr<ZmPhone> phone;
};
