#pragma once

#include <QColor>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <vector>

// How a key is drawn; the hit quadrilateral is independent of it.
enum class KeyLook { Soft, NavUp, NavDown, NavLeft, NavRight, NavOk, Call, End, Clear, Digit };

struct KeyDesign {
    KeyLook look = KeyLook::Digit;
    QString value;  // the words of the key's value in the device file
    QString label;  // main caption (digits, "C")
    QString hint;   // small caption under the digit (multi-tap letters)
    QRect box;      // the painted key
    QPolygon quad;  // the clickable area, four corners
};

struct PhonePalette {
    QColor bodyLight;
    QColor bodyDark;
    QColor bodyEdge;
    QColor faceplate;  // the area around the screen
    QColor glass;
    QColor screen;  // card background, also the colour of the soft-key label strip
    QColor keyLight;
    QColor keyDark;
    QColor keyText;
    QColor keyHint;
    QColor navLight;
    QColor navDark;
    QColor brand;
    // Screen-side colours: the label strip, text, and the selection bar of lists and links.
    QColor strip;
    QColor ink;
    QColor highlight;
    QColor highlightInk;
};

// The drawing of one handset, everything in picture pixels.
struct PhoneDesign {
    QString id;  // folder and file stem under devices/
    QSize picture;
    QRect body;
    int bodyRadius = 0;
    QRect glass;   // dark frame holding screen and label strip
    QRect screen;  // card.frame
    QRect strip;   // soft-key labels, below the screen
    QRect speaker;
    QRect brand;
    int brandPixelSize = 0;
    QPoint navCentre;
    int navRadius = 0;
    int digitPixelSize = 0;
    int hintPixelSize = 0;
    int iconSize = 0;     // radio, check and list-bullet sprites
    int titleHeight = 0;  // card title band sprite; 0 for none
    bool monochrome = false;
    PhonePalette palette;
    std::vector<KeyDesign> keys;
};

// The three handsets Zembra ships.
std::vector<PhoneDesign> shippedPhones();
