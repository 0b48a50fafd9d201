#include "views/resource_rows.h"

#include "net/loaded_document.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QByteArray pngOfSize(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The rectangle of non-white pixels: where the picture was drawn in a thumbnail.
QRect drawnArea(const QImage& thumbnail) {
    QRect area;
    for (int y = 0; y < thumbnail.height(); ++y) {
        for (int x = 0; x < thumbnail.width(); ++x) {
            if (thumbnail.pixel(x, y) != qRgb(255, 255, 255))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

TEST(ResourceRowsTest, ThumbnailsKeepTheAspectRatioAndAreCentred) {
    const struct {
        QSize picture;
        QRect drawn;
    } cases[] = {
        {{200, 50}, {0, 8, 64, 16}},  {{16, 16}, {24, 8, 16, 16}}, {{10, 100}, {30, 0, 3, 32}},
        {{640, 320}, {0, 0, 64, 32}}, {{1000, 1}, {0, 15, 64, 1}},  // never thinner than a pixel
    };
    for (const auto& c : cases) {
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QImage thumbnail = thumbnailOf(picture);
        EXPECT_EQ(thumbnail.size(), kThumbnailSize);
        EXPECT_EQ(drawnArea(thumbnail), c.drawn) << c.picture.width() << "x" << c.picture.height();
    }
}

std::unique_ptr<LoadedDocument> resource(const char* address, const char* type, int state,
                                         QByteArray data = QByteArray(), int status = 0) {
    auto document = std::make_unique<LoadedDocument>();
    document->address = Url::parse(QString::fromUtf8(address));
    document->contentType = type;
    document->state = state;
    document->data = std::move(data);
    document->status = status;
    return document;
}

TEST(ResourceRowsTest, PicturesStyleSheetsAndFailuresAreListedInOrder) {
    std::vector<std::unique_ptr<LoadedDocument>> resources;
    const QByteArray png = pngOfSize(200, 50);
    resources.push_back(resource("http://h/a.png", "image/png", LoadedDocument::Loaded, png, 200));
    resources.push_back(resource("http://h/gone.gif", "text/html", LoadedDocument::Failed,
                                 "<html>404</html>", 404));
    resources.push_back(resource("file:///s/missing.gif", "image/gif", LoadedDocument::Failed));
    resources.push_back(
        resource("http://h/s.css", "text/css", LoadedDocument::Loaded, "a{b:c}", 200));
    resources.push_back(
        resource("http://h/x.js", "application/javascript", LoadedDocument::Loaded, "x()", 200));
    resources.push_back(resource("http://h/w.wbmp", "image/vnd.wap.wbmp", LoadedDocument::Loading));

    const std::vector<ResourceRow> rows = resourceRows(resources);
    struct Expected {
        const char* address;
        const char* type;
        qsizetype size;
        const char* status;
        std::optional<ResourceKind> kind;
    };
    const Expected expected[] = {
        {"http://h/a.png", "image/png", png.size(), "Loaded", ResourceKind::Picture},
        {"http://h/gone.gif", "text/html", 0, "Failed (HTTP 404)", std::nullopt},
        {"file:///s/missing.gif", "image/gif", 0, "Failed", std::nullopt},
        {"http://h/s.css", "text/css", 6, "Loaded", ResourceKind::StyleSheet},
        {"http://h/w.wbmp", "image/vnd.wap.wbmp", 0, "Loading", std::nullopt},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].address, expected[i].address);
        EXPECT_EQ(rows[i].contentType, expected[i].type) << expected[i].address;
        EXPECT_EQ(rows[i].size, expected[i].size) << expected[i].address;
        EXPECT_EQ(rows[i].status, expected[i].status) << expected[i].address;
        EXPECT_EQ(rows[i].kind, expected[i].kind) << expected[i].address;
        EXPECT_EQ(rows[i].thumbnail.size(), kThumbnailSize) << expected[i].address;
    }
    // The picture's own thumbnail; the style sheet and the failures have drawn ones.
    EXPECT_EQ(drawnArea(rows[0].thumbnail), QRect(0, 8, 64, 16));
    EXPECT_EQ(rows[0].thumbnail.pixel(32, 16), qRgb(0, 0, 255));
    EXPECT_NE(rows[3].thumbnail, rows[2].thumbnail);
}

}  // namespace
