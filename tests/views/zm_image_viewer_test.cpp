#include "views/zm_image_viewer.h"

#include "gif_writer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A 40 x 20 GIF whose frames are red, then green, each shown for one tick.
QByteArray twoFrameGif(int frames) {
    GifSpec gif;
    gif.width = 40;
    gif.height = 20;
    gif.globalTable = {qRgb(255, 0, 0), qRgb(0, 255, 0)};
    for (int i = 0; i < frames; ++i) {
        GifFrameSpec frame;
        frame.width = 40;
        frame.height = 20;
        frame.indices.assign(800, std::uint8_t(i));
        frame.delay = 10;
        gif.frames.push_back(frame);
    }
    return writeGif(gif);
}

class ZmImageViewerTest : public testing::Test {
protected:
    QMdiSubWindow* open(const QByteArray& gif) {
        EXPECT_TRUE(model.load(gif, "image/gif"));
        area.resize(1200, 900);
        area.show();
        viewer = new ZmImageViewer(model);
        QMdiSubWindow* window = viewer->open(area, "http://h/p.gif");
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    QToolButton* button(const QString& tip) const {
        for (QToolButton* candidate : viewer->findChildren<QToolButton*>()) {
            if (candidate->toolTip() == tip)
                return candidate;
        }
        return nullptr;
    }

    ImageViewerModel model;
    QMdiArea area;
    ZmImageViewer* viewer = nullptr;
};

TEST_F(ZmImageViewerTest, ButtonsZoomAndTheWindowGrowsToShowThePicture) {
    QMdiSubWindow* window = open(twoFrameGif(1));
    EXPECT_EQ(window->windowTitle(), "http://h/p.gif");
    const QSize border = window->size() - viewer->size();
    EXPECT_EQ(window->size(), model.minimumWindowSize(border));

    QToolButton* increase = button("Increase image");
    QToolButton* decrease = button("Decrease image");
    ASSERT_NE(increase, nullptr);
    ASSERT_NE(decrease, nullptr);
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(increase, Qt::LeftButton);
    }
    EXPECT_EQ(model.displayedSize(), QSize(640, 320));
    EXPECT_EQ(window->size(), QSize(640 + 6, 320 + 30) + border);
    EXPECT_EQ(model.pictureRect(viewer->size()), QRect(3, 3, 640, 320));

    // Reducing keeps the window's size; the picture stays centred in it.
    QTest::mouseClick(decrease, Qt::LeftButton);
    EXPECT_EQ(window->size(), QSize(640 + 6, 320 + 30) + border);
    EXPECT_EQ(model.pictureRect(viewer->size()), QRect(163, 83, 320, 160));

    for (int i = 0; i < 10; ++i) {
        QTest::mouseClick(increase, Qt::LeftButton);
    }
    EXPECT_EQ(model.zoomStep(), ImageViewerModel::kMaxZoomStep);
    EXPECT_FALSE(increase->isEnabled());
    EXPECT_FALSE(viewer->createContextMenu()->actions().at(0)->isEnabled());
}

TEST_F(ZmImageViewerTest, OnlyAnAnimationRunsTheTimerAndCopyTakesTheFrameShowing) {
    open(twoFrameGif(1));
    EXPECT_FALSE(viewer->isAnimating());
    delete viewer->parentWidget();

    open(twoFrameGif(2));
    ASSERT_TRUE(viewer->isAnimating());
    ASSERT_TRUE(QTest::qWaitFor([this] { return model.currentFrame() == 1; }, 2000));
    const QRgb showing = model.shownPicture().pixel(5, 5);
    ASSERT_TRUE(viewer->runCommand(ZmImageViewer::kCopy));
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), QSize(40, 20));
    EXPECT_EQ(copied.pixel(5, 5), showing);
}

}  // namespace
