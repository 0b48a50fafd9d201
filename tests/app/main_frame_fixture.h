/*
 * A shared fixture for the main frame tests. SetUp loads the shipped configuration, turns off use
 * of the DTD, and lets a subclass change settings through adjustConfiguration. It then starts the
 * session, after which a test builds the frame with makeFrame. Helpers write a small WML deck into
 * a temporary folder and type an address into the frame's address box. Every notice is recorded
 * instead of shown.
 */
#pragma once

#include "app/address_bar.h"
#include "app/main_frame.h"
#include "app/session.h"
#include "config/config_store.h"
#include "core/notice.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Two paragraphs on separate lines give the source several lines for tests that select one of
// them.
inline const QByteArray kDeck =
    "<?xml version=\"1.0\"?>\n<wml><card id=\"one\"><p>One</p>\n<p>Two</p></card></wml>\n";

// A session on the shipped configuration and a main frame made on demand, with every notice
// recorded instead of shown.
class MainFrameTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.loadFile(QString(ZEMBRA_DATA_DIR) + "/zembra.cfg"));
        config.setInt("xmlparser.use_dtd", 0);
        // The hook runs before session.start, so a subclass's changes are in place when the
        // session starts.
        adjustConfiguration();
        ASSERT_TRUE(session.start());
    }
    virtual void adjustConfiguration() {}

    MainFrame& makeFrame() {
        // The new frame is built before the assignment destroys any earlier one.
        frame = std::make_unique<MainFrame>(session);
        return *frame;
    }

    void showFrame() {
        frame->showAsStored();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        // Processing events lets the queued move and resize events reach the frame before a test
        // reads the settings.
        QCoreApplication::processEvents();
    }

    QString writeDeck() {
        const QString path = dir.filePath("deck.wml");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kDeck);
        return path;
    }

    void typeAddressAndPressEnter(const QString& address) {
        QLineEdit* edit = frame->addressBar().box()->lineEdit();
        edit->setFocus();
        edit->setText(address);
        // Where a window's keys go: the edit field hands its focus to the box.
        QTest::keyClick(frame->addressBar().box(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    ConfigStore config;
    Session session{config, QString(ZEMBRA_DATA_DIR)};
    RecordingNotifier notices;
    ScopedNotifier scopedNotices{&notices};
    // Declared last, the frame is destroyed first, before the session and configuration it was
    // made from.
    std::unique_ptr<MainFrame> frame;
};
