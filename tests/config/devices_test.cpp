#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "config/font_cache.h"
#include "config/phone_config.h"
#include "config/phone_settings.h"
#include "core/notice.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// A program directory with device files and pictures written by the test.
class DevicesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Left half red, right half blue.
        QImage sprite(32, 16, QImage::Format_ARGB32);
        sprite.fill(kRed);
        for (int y = 0; y < 16; ++y) {
            for (int x = 16; x < 32; ++x) {
                sprite.setPixelColor(x, y, kBlue);
            }
        }
        ASSERT_TRUE(sprite.save(dir.filePath("sprite.png")));
        savePlain("red.png", 4, 3, kRed);
        savePlain("blue.png", 5, 2, kBlue);
        write("junk.png", "this is not a picture");
    }

    void savePlain(const QString& name, int width, int height, const QColor& colour) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir.filePath(name)));
    }

    void write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A catalogue of the given device files, named after them.
    DeviceCatalogue catalogue(const QStringList& files) {
        ConfigStore main;
        for (int i = 0; i < files.size(); ++i) {
            main.setStringAt("device.%d.name", i, files[i]);
            main.setStringAt("device.%d.cfg", i, files[i]);
        }
        DeviceCatalogue devices;
        devices.loadCatalogue(main);
        return devices;
    }

    QTemporaryDir dir;
    RecordingNotifier notices;
    ScopedNotifier scope{&notices};
};

TEST_F(DevicesTest, TheCatalogueEndsAtTheFirstMissingName) {
    ConfigStore main;
    main.setString("device.0.name", "First");
    main.setString("device.0.cfg", "devices/first.cfg");
    main.setString("device.1.name", "Second");
    main.setString("device.3.name", "Fourth");
    main.setString("device.3.cfg", "devices/fourth.cfg");
    DeviceCatalogue devices;
    ASSERT_TRUE(devices.loadCatalogue(main));
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices.name(0), "First");
    EXPECT_EQ(devices.configFile(0), "devices/first.cfg");
    EXPECT_EQ(devices.name(1), "Second");
    EXPECT_EQ(devices.configFile(1), "");

    // Reloading replaces the lists.
    EXPECT_FALSE(devices.loadCatalogue(ConfigStore()));
    EXPECT_TRUE(devices.isEmpty());
}

TEST_F(DevicesTest, ImagesAreCutFromSpritesAndLaterNamesWin) {
    write("phone.cfg",
          "image.0.name=whole\n"
          "image.0.file=sprite.png\n"
          "image.1.name=cut\n"
          "image.1.file=sprite.png\n"
          "image.1.pos=16 0 16 16\n"
          "image.2.name=dup\n"
          "image.2.file=red.png\n"
          "image.3.name=dup\n"
          "image.3.file=blue.png\n"
          "image.4.name=zeros\n"
          "image.4.file=sprite.png\n"
          "image.4.pos=0 0 0 0\n"
          "image.5.name=partial\n"
          "image.5.file=sprite.png\n"
          "image.5.pos=8 4\n"
          "image.7.name=unseen\n"
          "image.7.file=red.png\n");
    PhoneConfig config(dir.path());
    ASSERT_TRUE(config.loadDevice(catalogue({"phone.cfg"}), 0));
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(config.images().size(), 5u);

    const QImage* whole = config.findImage("whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->size(), QSize(32, 16));
    const QImage* zeros = config.findImage("zeros");
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(zeros->size(), QSize(32, 16));

    const QImage* cut = config.findImage("cut");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->size(), QSize(16, 16));
    EXPECT_EQ(cut->pixelColor(0, 0), kBlue);
    EXPECT_EQ(cut->pixelColor(15, 15), kBlue);

    // Missing width and height are the picture's own, so the cut reaches past its edge.
    const QImage* partial = config.findImage("partial");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->size(), QSize(32, 16));
    EXPECT_EQ(partial->pixelColor(0, 0), kRed);
    EXPECT_EQ(partial->pixelColor(8, 0), kBlue);
    EXPECT_EQ(partial->pixelColor(31, 15).alpha(), 0);

    const QImage* dup = config.findImage("dup");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->size(), QSize(5, 2));
    EXPECT_EQ(dup->pixelColor(0, 0), kBlue);

    EXPECT_EQ(config.findImage("unseen"), nullptr);
    EXPECT_EQ(config.findImage(""), nullptr);
    EXPECT_EQ(config.findImage("Whole"), nullptr);

    config.clearImages();
    EXPECT_EQ(config.findImage("whole"), nullptr);
}

TEST_F(DevicesTest, AnImageThatCannotBeLoadedIsReportedOnceAndSkipped) {
    write("phone.cfg",
          "image.0.name=gone\n"
          "image.0.file=missing.png\n"
          "image.1.name=after\n"
          "image.1.file=red.png\n"
          "image.2.name=junk\n"
          "image.2.file=junk.png\n"
          "image.3.name=last\n"
          "image.3.file=blue.png\n");
    PhoneConfig config(dir.path());
    ASSERT_TRUE(config.loadDevice(catalogue({"phone.cfg"}), 0));
    ASSERT_EQ(notices.notices.size(), 2u);
    const Notice& missing = notices.notices[0];
    EXPECT_EQ(missing.caption, "Attention");
    EXPECT_EQ(missing.icon, NoticeIcon::Warning);
    EXPECT_EQ(missing.text,
              "File ./src/config, line 227:\nCan't load image '" + dir.path() + "/missing.png'");
    EXPECT_EQ(notices.notices[1].text,
              "File ./src/config, line 235:\nCan't load image '" + dir.path() + "/junk.png'");
    EXPECT_EQ(config.findImage("gone"), nullptr);
    EXPECT_EQ(config.findImage("junk"), nullptr);
    EXPECT_NE(config.findImage("after"), nullptr);
    EXPECT_NE(config.findImage("last"), nullptr);
}

TEST_F(DevicesTest, PhoneLevelKeysAreReadForThePhoneWindow) {
    write("phone.cfg",
          "name=Test phone\n"
          "phone.image=red.png\n"
          "card.frame.x=10\n"
          "card.frame.y=20\n"
          "card.frame.width=96\n"
          "card.frame.height=64\n"
          "phone.key.0.coord=1 2 3 4 5 6 7 8\n"
          "phone.key.0.value=2 a b c\n"
          "phone.key.1.coord=9 9 -1\n"
          "phone.key.3.coord=1 1 1 1 1 1 1 1\n"
          "xhtml.capable=1\n"
          "css.default=css/default.css\n"
          "css.mandatory=css/mandatory.css\n"
          "phone.key.delay=8\n");
    PhoneConfig config(dir.path());
    ASSERT_TRUE(config.loadDevice(catalogue({"phone.cfg"}), 0));
    const PhoneSettings settings = readPhoneSettings(config);
    EXPECT_EQ(settings.name, "Test phone");
    EXPECT_EQ(settings.imagePath, dir.path() + "/red.png");
    EXPECT_EQ(settings.screen.x, 10);
    EXPECT_EQ(settings.screen.y, 20);
    EXPECT_EQ(settings.screen.width, 96);
    EXPECT_EQ(settings.screen.height, 64);
    ASSERT_EQ(settings.keys.size(), 2u);
    EXPECT_EQ(settings.keys[0].corners[0], QPoint(1, 2));
    EXPECT_EQ(settings.keys[0].corners[3], QPoint(7, 8));
    EXPECT_EQ(settings.keys[0].value, "2 a b c");
    EXPECT_EQ(settings.keys[1].corners[1], QPoint(-1, 0));
    EXPECT_EQ(settings.keys[1].corners[3], QPoint(0, 0));
    EXPECT_TRUE(settings.xhtmlCapable);
    EXPECT_EQ(settings.cssDefault, "css/default.css");
    EXPECT_EQ(settings.cssMandatory, "css/mandatory.css");
    EXPECT_EQ(settings.cssFlags, 0x3FFFF);
    EXPECT_EQ(settings.keyDelay, 8);

    config.store().setString("css.flags", "0");
    EXPECT_EQ(readPhoneSettings(config).cssFlags, 0x3FFFF);
    config.store().setString("css.flags", "5");
    EXPECT_EQ(readPhoneSettings(config).cssFlags, 5);

    const std::optional<QImage> picture = loadPhonePicture(settings.imagePath);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->size(), QSize(4, 3));
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(DevicesTest, AMissingPhonePictureIsAnError) {
    const QString path = dir.filePath("nothing.png");
    EXPECT_FALSE(loadPhonePicture(path).has_value());
    EXPECT_FALSE(loadPhonePicture(dir.filePath("junk.png")).has_value());
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_EQ(notices.notices[0].caption, "Error");
    EXPECT_EQ(notices.notices[0].icon, NoticeIcon::Error);
    EXPECT_EQ(notices.notices[0].text,
              "File ./src/phone, line 238:\nCan't load image '" + path + "'");
}

TEST_F(DevicesTest, AnUnreadableDeviceFileLoadsNothing) {
    PhoneConfig config(dir.path());
    EXPECT_FALSE(config.loadDevice(catalogue({"absent.cfg"}), 0));
    EXPECT_FALSE(config.loadDevice(catalogue({"absent.cfg"}), 1));
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(DevicesTest, SwitchingReplacesTheSkinOrKeepsTheOldOne) {
    write("a.cfg", "name=A\nfont.height=12\nimage.0.name=pic\nimage.0.file=red.png\n");
    write("b.cfg", "name=B\nfont.height=17\nimage.0.name=other\nimage.0.file=blue.png\n");
    const DeviceCatalogue devices = catalogue({"a.cfg", "b.cfg", "broken.cfg"});
    ConfigStore main;
    PhoneConfig config(dir.path());
    ASSERT_TRUE(config.loadDevice(devices, 0));
    EXPECT_EQ(config.defaultFont().cellHeight(), 12);
    config.store().setString("phone.timer", "5");

    ASSERT_TRUE(config.switchDevice(main, devices, 1));
    EXPECT_EQ(main.getInt("device.cur"), 1);
    EXPECT_EQ(config.store().getString("name"), "B");
    EXPECT_EQ(config.store().getString("phone.timer"), "");
    EXPECT_EQ(config.findImage("pic"), nullptr);
    EXPECT_NE(config.findImage("other"), nullptr);
    EXPECT_EQ(config.defaultFont().cellHeight(), 17);
    // Only the new default font is cached.
    EXPECT_EQ(fontCacheSize(), 1);

    // A device whose file cannot be read is refused; device B stays, device.cur too.
    EXPECT_FALSE(config.switchDevice(main, devices, 2));
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].caption, "Error");
    EXPECT_EQ(notices.notices[0].text, "Can't load phone configuration file!");
    EXPECT_EQ(main.getInt("device.cur"), 1);
    EXPECT_EQ(config.store().getString("name"), "B");
    EXPECT_NE(config.findImage("other"), nullptr);
}

}  // namespace
