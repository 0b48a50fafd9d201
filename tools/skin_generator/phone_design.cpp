/*
 * Turns a few numbers per handset into a full PhoneDesign. layout stacks everything from top to
 * bottom: speaker, brand, then the glass holding the screen and label strip, soft keys, navigation
 * pad, the call, end and clear keys, a four-by-three digit grid, and finally the body and picture
 * size. Keys are appended in that order, each with a box and a click quad. The five pad keys share
 * the pad's square as their box but have their own quads. shippedPhones returns mono96, colour176
 * and large240 in that order.
 */
#include "phone_design.h"

#include <algorithm>

namespace {

// Numbers from which a handset's whole layout follows, top to bottom.
struct LayoutParams {
    // A default of 0 or an empty size means "none" where it matters: an empty sideKey drops the
    // call and end keys. The icon, title and text sizes are copied into the design unchanged.
    QString id;
    int bodyWidth = 0;
    int bodyRadius = 0;
    QSize screen;
    int topPad = 0;  // body top to speaker
    int speakerHeight = 0;
    int glassPad = 0;
    int stripHeight = 0;  // soft-key labels under the screen
    QSize softKey;
    int navRadius = 0;
    QSize sideKey;  // call and end keys; empty for none
    QSize clearKey;
    QSize digitKey;
    int columnGap = 0;
    int rowGap = 0;
    int bottomPad = 0;
    int digitPixelSize = 0;
    int hintPixelSize = 0;
    int brandPixelSize = 0;
    int iconSize = 0;
    int titleHeight = 0;
    bool middleSoftKey = false;
    bool monochrome = false;
    PhonePalette palette;
};

constexpr int kMargin = 6;  // white around the body, room for its shadow

// QRect::right() and bottom() are the last pixels inside the rect, so the quad's corners lie on
// the box's edge pixels.
QPolygon rectQuad(const QRect& r) {
    return QPolygon(
        {r.topLeft(), QPoint(r.right(), r.top()), r.bottomRight(), QPoint(r.left(), r.bottom())});
}

KeyDesign key(KeyLook look, const QString& value, const QRect& box, const QString& label = {},
              const QString& hint = {}) {
    return KeyDesign{look, value, label, hint, box, rectQuad(box)};
}

// The four arrows are trapezoids around a square OK button; a 1-pixel band along the
// diagonals keeps neighbouring arrows from sharing an edge.
void addNavPad(PhoneDesign& d) {
    // With colour176's radius of 30, a is 21, c is 9 and b is 10. UP's top edge then runs from
    // cx-20 to cx+20 at cy-30 and its bottom edge from cx-9 to cx+9 at cy-10, one row above the OK
    // square spanning cy-9 to cy+9.
    const int cx = d.navCentre.x();
    const int cy = d.navCentre.y();
    const int r = d.navRadius;
    const int a = r * 70 / 100;
    const int c = r * 30 / 100;  // half side of the OK square
    const int g = 1;
    const int b = c + g;
    // The pad is 2r+1 square so it is symmetric around the centre pixel.
    const QRect pad(cx - r, cy - r, 2 * r + 1, 2 * r + 1);
    auto nav = [&](KeyLook look, const QString& value, QPolygon quad) {
        d.keys.push_back(KeyDesign{look, value, {}, {}, pad, std::move(quad)});
    };
    nav(KeyLook::NavUp, "UP",
        QPolygon({QPoint(cx - a + g, cy - r), QPoint(cx + a - g, cy - r),
                  QPoint(cx + b - g, cy - b), QPoint(cx - b + g, cy - b)}));
    nav(KeyLook::NavDown, "DOWN",
        QPolygon({QPoint(cx - b + g, cy + b), QPoint(cx + b - g, cy + b),
                  QPoint(cx + a - g, cy + r), QPoint(cx - a + g, cy + r)}));
    nav(KeyLook::NavLeft, "LEFT",
        QPolygon({QPoint(cx - r, cy - a + g), QPoint(cx - b, cy - b + g),
                  QPoint(cx - b, cy + b - g), QPoint(cx - r, cy + a - g)}));
    nav(KeyLook::NavRight, "RIGHT",
        QPolygon({QPoint(cx + b, cy - b + g), QPoint(cx + r, cy - a + g),
                  QPoint(cx + r, cy + a - g), QPoint(cx + b, cy + b - g)}));
    nav(KeyLook::NavOk, "OK", rectQuad(QRect(cx - c, cy - c, 2 * c + 1, 2 * c + 1)));
}

struct DigitKey {
    const char* label;
    const char* hint;
    const char* value;
};

// Digits come first on every key, then the letters, the way the handsets of this family
// cycle when a key is pressed repeatedly.
constexpr DigitKey kKeypad[] = {
    {"1", ".,?!", "1 . , ? ! - @ :"}, {"2", "abc", "2 a b c"},
    {"3", "def", "3 d e f"},          {"4", "ghi", "4 g h i"},
    {"5", "jkl", "5 j k l"},          {"6", "mno", "6 m n o"},
    {"7", "pqrs", "7 p q r s"},       {"8", "tuv", "8 t u v"},
    {"9", "wxyz", "9 w x y z"},       {"*", "+", "* +"},
    {"0", "\u2423", "0 SPACE"},       {"#", "", "#"},
};

// Traced for mono96: centre is 79, and the speaker (37 wide) sits at y 18. The brand follows at
// 24, the glass at 41 (110 by 90), the screen at 31,48 and the strip at y 113. The keys start at
// 140 and the pad centre is at 161. The keypad then starts at 192 and ends at 291, giving a body
// of 146 by 307 at 6,6 and a picture of 158 by 319.
PhoneDesign layout(const LayoutParams& p) {
    PhoneDesign d;
    d.id = p.id;
    d.bodyRadius = p.bodyRadius;
    d.digitPixelSize = p.digitPixelSize;
    d.hintPixelSize = p.hintPixelSize;
    d.brandPixelSize = p.brandPixelSize;
    d.iconSize = p.iconSize;
    d.titleHeight = p.titleHeight;
    d.monochrome = p.monochrome;
    d.palette = p.palette;

    const int left = kMargin;
    const int centre = left + p.bodyWidth / 2;
    const int top = kMargin;

    const int speakerWidth = p.bodyWidth * 26 / 100;
    d.speaker = QRect(centre - speakerWidth / 2, top + p.topPad, speakerWidth, p.speakerHeight);
    d.brand = QRect(left, d.speaker.bottom() + 3, p.bodyWidth, p.brandPixelSize + 4);

    const int glassWidth = p.screen.width() + 2 * p.glassPad;
    const int glassHeight = p.screen.height() + p.stripHeight + 2 * p.glassPad;
    d.glass = QRect(centre - glassWidth / 2, d.brand.bottom() + 4, glassWidth, glassHeight);
    d.screen = QRect(d.glass.topLeft() + QPoint(p.glassPad, p.glassPad), p.screen);
    d.strip = QRect(d.screen.left(), d.screen.bottom() + 1, p.screen.width(), p.stripHeight);

    const int keypadWidth = 3 * p.digitKey.width() + 2 * p.columnGap;
    const int keypadLeft = centre - keypadWidth / 2;
    // keypadLeft and keypadRight are the keypad's first and last pixel columns, and the side keys
    // are aligned to them.
    const int keypadRight = keypadLeft + keypadWidth - 1;
    const int keysTop = d.glass.bottom() + 10;

    const QRect leftSoft(QPoint(keypadLeft, keysTop), p.softKey);
    const QRect rightSoft(QPoint(keypadRight - p.softKey.width() + 1, keysTop), p.softKey);
    d.keys.push_back(key(KeyLook::Soft, "LTWIDGET", leftSoft));
    int navTop = keysTop;
    if (p.middleSoftKey) {
        // The middle key is 5/4 of the pad radius wide and 2 pixels shorter than the other soft
        // keys. It pushes the pad down below itself, leaving a 5-pixel gap.
        const QSize midSize(p.navRadius * 5 / 4, p.softKey.height() - 2);
        const QRect midSoft(QPoint(centre - midSize.width() / 2, keysTop), midSize);
        d.keys.push_back(key(KeyLook::Soft, "MIDWIDGET", midSoft));
        navTop = midSoft.bottom() + 5;
    }
    d.keys.push_back(key(KeyLook::Soft, "RTWIDGET", rightSoft));

    d.navRadius = p.navRadius;
    d.navCentre = QPoint(centre, navTop + p.navRadius);
    addNavPad(d);
    const int navBottom = d.navCentre.y() + p.navRadius;

    int clearBottom = navBottom;
    if (!p.sideKey.isEmpty()) {
        // The call and end keys are bottom-aligned with the pad. The clear key sits 6 pixels below
        // the pad, between them.
        const int y = navBottom - p.sideKey.height() + 1;
        d.keys.push_back(key(KeyLook::Call, "OK", QRect(QPoint(keypadLeft, y), p.sideKey)));
        d.keys.push_back(key(KeyLook::End, "CANCEL",
                             QRect(QPoint(keypadRight - p.sideKey.width() + 1, y), p.sideKey)));
        const QRect clear(QPoint(centre - p.clearKey.width() / 2, navBottom + 6), p.clearKey);
        d.keys.push_back(key(KeyLook::Clear, "BACK", clear, "C"));
        clearBottom = clear.bottom();
    } else {
        // Without call keys the clear key sits under the right soft key.
        const QRect clear(
            QPoint(rightSoft.right() - p.clearKey.width() + 1, navBottom - p.clearKey.height() + 1),
            p.clearKey);
        d.keys.push_back(key(KeyLook::Clear, "BACK", clear, "C"));
    }

    // In the branch without call keys, clearBottom stays at navBottom, and the clear key ends on
    // that same row.
    const int keypadTop = std::max(clearBottom, navBottom) + 10;
    // Keys i 0 to 11 fill the rows left to right, so kKeypad's order puts *, 0 and # on the fourth
    // row.
    for (int i = 0; i < 12; ++i) {
        const int row = i / 3;
        const int column = i % 3;
        const QRect box(QPoint(keypadLeft + column * (p.digitKey.width() + p.columnGap),
                               keypadTop + row * (p.digitKey.height() + p.rowGap)),
                        p.digitKey);
        // The value string is what updateDeviceFile matches phone.key entries against.
        d.keys.push_back(key(KeyLook::Digit, kKeypad[i].value, box,
                             QString::fromUtf8(kKeypad[i].label),
                             QString::fromUtf8(kKeypad[i].hint)));
    }
    // This is one past the last digit row's bottom pixel. bottomPad and kMargin are counted from
    // there.
    const int keypadBottom = keypadTop + 4 * p.digitKey.height() + 3 * p.rowGap;
    d.body = QRect(left, top, p.bodyWidth, keypadBottom + p.bottomPad - top);
    d.picture = QSize(d.body.right() + 1 + kMargin, d.body.bottom() + 1 + kMargin);
    return d;
}

// This design leaves sideKey empty, so it has no call or end keys. It has no middle soft key and
// no title height.
LayoutParams mono96() {
    LayoutParams p;
    p.id = "mono96";
    p.bodyWidth = 146;
    p.bodyRadius = 18;
    p.screen = QSize(96, 65);
    p.topPad = 12;
    p.speakerHeight = 4;
    p.glassPad = 7;
    p.stripHeight = 11;
    p.softKey = QSize(34, 13);
    p.navRadius = 21;
    p.clearKey = QSize(26, 14);
    p.digitKey = QSize(38, 21);
    p.columnGap = 6;
    p.rowGap = 5;
    p.bottomPad = 22;
    p.digitPixelSize = 12;
    p.hintPixelSize = 8;
    p.brandPixelSize = 10;
    p.monochrome = true;
    p.palette = PhonePalette{
        .bodyLight = QColor(178, 183, 189),
        .bodyDark = QColor(104, 109, 116),
        .bodyEdge = QColor(62, 66, 71),
        .faceplate = QColor(130, 135, 141),
        .glass = QColor(40, 43, 46),
        .screen = QColor(174, 190, 152),
        .keyLight = QColor(226, 228, 230),
        .keyDark = QColor(170, 174, 180),
        .keyText = QColor(38, 40, 44),
        .keyHint = QColor(80, 84, 92),
        .navLight = QColor(206, 209, 213),
        .navDark = QColor(112, 117, 124),
        .brand = QColor(232, 234, 236),
        .strip = QColor(174, 190, 152),
        .ink = QColor(28, 36, 24),
        .highlight = QColor(28, 36, 24),
        .highlightInk = QColor(174, 190, 152),
    };
    p.iconSize = 7;
    return p;
}

// With the middle soft key, the pad here starts 17 pixels below the soft keys: the middle key's 13
// rows plus a 5-pixel gap.
LayoutParams colour176() {
    LayoutParams p;
    p.id = "colour176";
    p.bodyWidth = 224;
    p.bodyRadius = 38;
    p.screen = QSize(176, 208);
    p.topPad = 16;
    p.speakerHeight = 5;
    p.glassPad = 8;
    p.stripHeight = 16;
    p.softKey = QSize(44, 15);
    p.navRadius = 30;
    p.sideKey = QSize(44, 20);
    p.clearKey = QSize(32, 14);
    p.digitKey = QSize(54, 25);
    p.columnGap = 8;
    p.rowGap = 6;
    p.bottomPad = 30;
    p.digitPixelSize = 15;
    p.hintPixelSize = 9;
    p.brandPixelSize = 12;
    p.middleSoftKey = true;
    p.palette = PhonePalette{
        .bodyLight = QColor(52, 82, 150),
        .bodyDark = QColor(14, 28, 66),
        .bodyEdge = QColor(6, 12, 32),
        .faceplate = QColor(22, 38, 84),
        .glass = QColor(8, 10, 16),
        .screen = QColor(255, 255, 255),
        .keyLight = QColor(64, 86, 138),
        .keyDark = QColor(24, 38, 78),
        .keyText = QColor(240, 244, 252),
        .keyHint = QColor(150, 176, 226),
        .navLight = QColor(222, 228, 238),
        .navDark = QColor(120, 132, 152),
        .brand = QColor(196, 210, 238),
        .strip = QColor(20, 30, 60),
        .ink = QColor(0, 0, 0),
        .highlight = QColor(36, 92, 196),
        .highlightInk = QColor(255, 255, 255),
    };
    p.iconSize = 11;
    p.titleHeight = 18;
    return p;
}

LayoutParams large240() {
    LayoutParams p;
    p.id = "large240";
    p.bodyWidth = 276;
    p.bodyRadius = 22;
    p.screen = QSize(240, 320);
    p.topPad = 14;
    p.speakerHeight = 5;
    p.glassPad = 8;
    p.stripHeight = 18;
    p.softKey = QSize(58, 16);
    p.navRadius = 32;
    p.sideKey = QSize(58, 21);
    p.clearKey = QSize(34, 14);
    p.digitKey = QSize(74, 26);
    p.columnGap = 10;
    p.rowGap = 6;
    p.bottomPad = 26;
    p.digitPixelSize = 16;
    p.hintPixelSize = 9;
    p.brandPixelSize = 12;
    p.middleSoftKey = true;
    p.palette = PhonePalette{
        .bodyLight = QColor(236, 238, 241),
        .bodyDark = QColor(160, 166, 174),
        .bodyEdge = QColor(104, 110, 118),
        .faceplate = QColor(24, 26, 30),
        .glass = QColor(4, 4, 6),
        .screen = QColor(255, 255, 255),
        .keyLight = QColor(246, 247, 249),
        .keyDark = QColor(196, 201, 208),
        .keyText = QColor(34, 38, 46),
        .keyHint = QColor(96, 104, 118),
        .navLight = QColor(244, 245, 247),
        .navDark = QColor(168, 174, 182),
        .brand = QColor(196, 200, 206),
        .strip = QColor(28, 30, 34),
        .ink = QColor(0, 0, 0),
        .highlight = QColor(18, 122, 136),
        .highlightInk = QColor(255, 255, 255),
    };
    p.iconSize = 13;
    p.titleHeight = 22;
    return p;
}

}  // namespace

// The order fixes the order in which skin_generator builds and reports the devices.
std::vector<PhoneDesign> shippedPhones() {
    return {layout(mono96()), layout(colour176()), layout(large240())};
}
