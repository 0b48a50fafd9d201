// Checks the devices Zembra ships: every device file of the catalogue, its pictures, the
// clickable keys on the phone picture and the headers the device sends.

#include "config/config_store.h"

#include <QFileInfo>
#include <QImage>
#include <QPolygonF>
#include <QRectF>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

namespace {

QString dataPath(const QString& relative) {
    return QString(ZEMBRA_DATA_DIR) + '/' + relative;
}

// Twice the signed area; its sign gives the winding.
double signedArea2(const QPolygonF& q) {
    double sum = 0;
    for (qsizetype i = 0; i < q.size(); ++i) {
        const QPointF& a = q[i];
        const QPointF& b = q[(i + 1) % q.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum;
}

// Convex with every corner turning the same way, no three corners in a line, and at least
// a few pixels of area so that a click can land on it.
bool isUsableConvex(const QPolygonF& q) {
    int positive = 0;
    int negative = 0;
    for (qsizetype i = 0; i < q.size(); ++i) {
        const QPointF a = q[i];
        const QPointF b = q[(i + 1) % q.size()];
        const QPointF c = q[(i + 2) % q.size()];
        const double cross = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
        if (cross == 0) {
            return false;
        }
        (cross > 0 ? positive : negative) += 1;
    }
    return (positive == q.size() || negative == q.size()) && std::abs(signedArea2(q)) >= 2 * 16;
}

// Separating-axis test for convex polygons: interiors overlap unless some edge normal
// separates them; shared edges and corners do not count as overlap.
bool interiorsOverlap(const QPolygonF& a, const QPolygonF& b) {
    for (const QPolygonF* shape : {&a, &b}) {
        for (qsizetype i = 0; i < shape->size(); ++i) {
            const QPointF edge = (*shape)[(i + 1) % shape->size()] - (*shape)[i];
            const QPointF axis(-edge.y(), edge.x());
            auto project = [&](const QPolygonF& q) {
                double lo = INFINITY;
                double hi = -INFINITY;
                for (const QPointF& p : q) {
                    const double d = p.x() * axis.x() + p.y() * axis.y();
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::pair(lo, hi);
            };
            const auto [loA, hiA] = project(a);
            const auto [loB, hiB] = project(b);
            if (hiA <= loB + 1e-9 || hiB <= loA + 1e-9) {
                return false;
            }
        }
    }
    return true;
}

QPolygonF rectPolygon(const QRectF& r) {
    return QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
}

std::optional<QPolygonF> parseCoord(const QString& text) {
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    if (words.size() != 8) {
        return std::nullopt;
    }
    QPolygonF quad;
    for (int i = 0; i < 8; i += 2) {
        bool okX = false;
        bool okY = false;
        quad << QPointF(words[i].toInt(&okX), words[i + 1].toInt(&okY));
        if (!okX || !okY) {
            return std::nullopt;
        }
    }
    return quad;
}

TEST(SkinGeometry, ConvexityAndOverlapRules) {
    const QPolygonF square = rectPolygon(QRectF(0, 0, 10, 10));
    struct Case {
        const char* what;
        QPolygonF other;
        bool overlap;
    };
    const Case cases[] = {
        {"shared edge", rectPolygon(QRectF(10, 0, 10, 10)), false},
        {"shared corner", rectPolygon(QRectF(10, 10, 5, 5)), false},
        {"one pixel apart", rectPolygon(QRectF(11, 0, 5, 5)), false},
        {"partly inside", rectPolygon(QRectF(9, 9, 5, 5)), true},
        {"fully inside", rectPolygon(QRectF(2, 2, 2, 2)), true},
        {"diamond across a corner", QPolygonF({{12, 4}, {16, 8}, {12, 12}, {8, 8}}), true},
        {"diamond beside the diagonal", QPolygonF({{15, 4}, {19, 8}, {15, 12}, {11, 8}}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(interiorsOverlap(square, c.other), c.overlap) << c.what;
        EXPECT_EQ(interiorsOverlap(c.other, square), c.overlap) << c.what;
    }
    EXPECT_TRUE(isUsableConvex(square));
    EXPECT_TRUE(isUsableConvex(QPolygonF({{0, 10}, {10, 10}, {10, 0}, {0, 0}})));   // clockwise
    EXPECT_FALSE(isUsableConvex(QPolygonF({{0, 0}, {10, 0}, {2, 2}, {0, 10}})));    // dented
    EXPECT_FALSE(isUsableConvex(QPolygonF({{0, 0}, {10, 0}, {0, 10}, {10, 10}})));  // crossed
    EXPECT_FALSE(isUsableConvex(QPolygonF({{0, 0}, {5, 0}, {10, 0}, {5, 5}})));     // 3 in line
    EXPECT_FALSE(isUsableConvex(rectPolygon(QRectF(0, 0, 1, 3))));                  // too small
}

class ShippedDevice : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ConfigStore catalogue;
        ASSERT_TRUE(catalogue.loadFile(dataPath("zembra.cfg")));
        name = catalogue.getStringAt("device.%d.name", GetParam());
        ASSERT_FALSE(name.isEmpty());
        ASSERT_TRUE(store.loadFile(dataPath(catalogue.getStringAt("device.%d.cfg", GetParam()))))
            << name.toStdString();
        picture = QImage(dataPath(store.getString("phone.image")));
        ASSERT_FALSE(picture.isNull()) << store.getString("phone.image").toStdString();
        screen = QRect(store.getInt("card.frame.x"), store.getInt("card.frame.y"),
                       store.getInt("card.frame.width"), store.getInt("card.frame.height"));
    }

    QString name;
    ConfigStore store;
    QImage picture;
    QRect screen;
};

TEST_P(ShippedDevice, ScreenLiesInsideThePicture) {
    EXPECT_EQ(store.getString("name"), name);
    EXPECT_GT(screen.width(), 0);
    EXPECT_GT(screen.height(), 0);
    EXPECT_TRUE(picture.rect().contains(screen)) << screen.x() << ',' << screen.y();
}

TEST_P(ShippedDevice, KeysAreUsableAndApart) {
    std::vector<QPolygonF> keys;
    std::vector<QString> values;
    for (int i = 0; !store.getStringAt("phone.key.%d.coord", i).isEmpty(); ++i) {
        const QString coord = store.getStringAt("phone.key.%d.coord", i);
        const std::optional<QPolygonF> quad = parseCoord(coord);
        ASSERT_TRUE(quad.has_value()) << "key " << i << ": " << coord.toStdString();
        EXPECT_TRUE(QRectF(picture.rect()).contains(quad->boundingRect())) << "key " << i;
        EXPECT_TRUE(isUsableConvex(*quad)) << "key " << i << ": " << coord.toStdString();
        EXPECT_FALSE(interiorsOverlap(*quad, rectPolygon(screen))) << "key " << i;
        for (size_t j = 0; j < keys.size(); ++j) {
            EXPECT_FALSE(interiorsOverlap(*quad, keys[j])) << "keys " << j << " and " << i;
        }
        keys.push_back(*quad);
        values.push_back(store.getStringAt("phone.key.%d.value", i).trimmed());
        EXPECT_FALSE(values.back().isEmpty()) << "key " << i;
    }

    // A handset needs its soft keys, the pad, a way back and every digit.
    std::set<QString> firstWords;
    for (const QString& value : values) {
        firstWords.insert(value.section(' ', 0, 0));
    }
    for (const char* needed : {"LTWIDGET", "RTWIDGET", "UP", "DOWN", "LEFT", "RIGHT", "OK", "BACK",
                               "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
        EXPECT_EQ(firstWords.count(needed), 1u) << needed;
    }
    EXPECT_GT(store.getInt("phone.key.delay"), 0);
}

TEST_P(ShippedDevice, SoftKeyLabelsSitOnThePictureOutsideTheScreen) {
    for (const char* slot : {"left", "mid", "right"}) {
        const QByteArray prefix = QByteArray("widget.") + slot + ".frame.";
        if (!store.contains(prefix + "x")) {
            continue;
        }
        const QRect frame(store.getInt(prefix + "x"), store.getInt(prefix + "y"),
                          store.getInt(prefix + "width"), store.getInt(prefix + "height"));
        EXPECT_FALSE(frame.isEmpty()) << slot;
        EXPECT_TRUE(picture.rect().contains(frame)) << slot;
        EXPECT_FALSE(frame.intersects(screen)) << slot;
    }
}

TEST_P(ShippedDevice, NamedPicturesLoad) {
    int count = 0;
    for (int i = 0; !store.getStringAt("image.%d.name", i).isEmpty(); ++i, ++count) {
        const QString file = store.getStringAt("image.%d.file", i);
        const QImage image(dataPath(file));
        ASSERT_FALSE(image.isNull()) << "image " << i << ": " << file.toStdString();
        const QStringList pos = store.getStringAt("image.%d.pos", i).split(' ', Qt::SkipEmptyParts);
        ASSERT_EQ(pos.size(), 4) << "image " << i;
        const QRect cut(pos[0].toInt(), pos[1].toInt(), pos[2].toInt(), pos[3].toInt());
        EXPECT_TRUE(image.rect().contains(cut)) << "image " << i;
    }
    EXPECT_GT(count, 0);
}

TEST_P(ShippedDevice, StyleSheetsOfXhtmlDevicesExist) {
    if (store.getInt("xhtml.capable") == 0) {
        EXPECT_TRUE(store.getString("css.default").isEmpty());
        return;
    }
    for (const char* key : {"css.default", "css.mandatory"}) {
        const QString file = store.getString(key);
        ASSERT_FALSE(file.isEmpty()) << key;
        EXPECT_TRUE(QFileInfo(dataPath(file)).isFile()) << file.toStdString();
    }
}

TEST_P(ShippedDevice, SendsUserAgentAndAccept) {
    std::set<QString> headers;
    for (int i = 0; !store.getStringAt("http.header.%d.attr", i).isEmpty(); ++i) {
        EXPECT_FALSE(store.getStringAt("http.header.%d.value", i).isEmpty()) << "header " << i;
        headers.insert(store.getStringAt("http.header.%d.attr", i).toLower());
    }
    EXPECT_EQ(headers.count("user-agent"), 1u);
    EXPECT_EQ(headers.count("accept"), 1u);
    EXPECT_EQ(headers.count("x-wap-profile"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedDevice, testing::Values(0, 1, 2));

}  // namespace
