// Soft keys: named settings, labels that do not fit, and what is drawn.
#include "phone/soft_key.h"
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "config/phone_config.h"
#include "core/notice.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The shipped colour device (index 1), whose soft keys have white bold labels.
class SoftKeyTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main.loadFile(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg")));
        DeviceCatalogue catalogue;
        ASSERT_TRUE(catalogue.loadCatalogue(main));
        ASSERT_TRUE(phone.loadDevice(catalogue, 1));
    }

    // The key painted over a black picture; the count of pixels it changed.
    int paintedPixels(const SoftKey& key) const {
        QImage surface(400, 400, QImage::Format_RGB32);
        surface.fill(Qt::black);
        QPainter painter(&surface);
        key.paint(painter, 10, 20);
        painter.end();
        int changed = 0;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (surface.pixel(x, y) != qRgb(0, 0, 0)) {
                    ++changed;
                    const PositionRecord& frame = key.frame();
                    EXPECT_TRUE(
                        QRect(10 + frame.x, 20 + frame.y, frame.width, frame.height).contains(x, y))
                        << "outside the frame at " << x << "," << y;
                }
            }
        }
        return changed;
    }

    ConfigStore main;
    PhoneConfig phone{QStringLiteral(ZEMBRA_DATA_DIR)};
    RecordingNotifier notices;
    ScopedNotifier scope{&notices};
};

TEST_F(SoftKeyTest, EachSlotReadsItsOwnFrame) {
    EXPECT_EQ(SoftKey(phone, SoftKeySlot::Left).frame().x, 30);
    EXPECT_EQ(SoftKey(phone, SoftKeySlot::Middle).frame().x, 89);
    EXPECT_EQ(SoftKey(phone, SoftKeySlot::Right).frame().x, 148);
    EXPECT_EQ(SoftKey(phone, SoftKeySlot::Right).frame().height, 14);
}

TEST_F(SoftKeyTest, NamedSettingsEndAtTheFirstEmptyName) {
    phone.store().setString("widget.11.name", "late");
    SoftKey key(phone, SoftKeySlot::Right);
    ASSERT_TRUE(key.setFromName("back"));
    EXPECT_EQ(key.text(), "Back");
    EXPECT_EQ(key.action(), "prev");
    EXPECT_FALSE(key.setFromName("late"));  // widget.10.name is empty
    EXPECT_TRUE(key.text().isEmpty());
    EXPECT_TRUE(key.action().isEmpty());
    EXPECT_FALSE(key.setFromName("Back"));  // names match exactly
}

TEST_F(SoftKeyTest, LabelsShowTheCharactersThatFitWhole) {
    SoftKey key(phone, SoftKeySlot::Left);
    key.set("Options", QImage(), "openmenu Options");
    EXPECT_EQ(key.shownCharacters(), 7);
    key.set(QString(40, QChar('W')), QImage(), QString());
    const int shown = key.shownCharacters();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 40);
    key.set(QString(100000, QChar('i')), QImage(), QString());
    EXPECT_LT(key.shownCharacters(), 100);
}

TEST_F(SoftKeyTest, ALabelIsDrawnInsideItsFrame) {
    SoftKey key(phone, SoftKeySlot::Middle);
    EXPECT_EQ(paintedPixels(key), 0);
    key.set("Go", QImage(), "key OK");
    EXPECT_GT(paintedPixels(key), 10);
    key.clear();
    EXPECT_EQ(paintedPixels(key), 0);
    EXPECT_TRUE(key.action().isEmpty());
}

TEST_F(SoftKeyTest, BackgroundWithoutLabelOnlyInMode1) {
    phone.store().setString("widget.left.background", "group");
    SoftKey plain(phone, SoftKeySlot::Left);
    ASSERT_FALSE(plain.background().isNull());
    EXPECT_EQ(paintedPixels(plain), 0);
    phone.store().setInt("widget.mode", 1);
    SoftKey always(phone, SoftKeySlot::Left);
    EXPECT_GT(paintedPixels(always), 10);
}

TEST_F(SoftKeyTest, FillColourUnlessNone) {
    phone.store().setInt("widget.bgcolor", 255);
    SoftKey key(phone, SoftKeySlot::Right);
    key.set("x", QImage(), QString());
    const PositionRecord& frame = key.frame();
    // Every pixel of the frame is painted: the fill, then the label over it.
    EXPECT_EQ(paintedPixels(key), frame.width * frame.height);
}

}  // namespace
