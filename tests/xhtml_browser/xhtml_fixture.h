#pragma once

#include "browser_fixture.h"
#include "config/config_store.h"
#include "config/phone_config.h"
#include "css/css_cascade.h"
#include "markup/libxml_types.h"
#include "xhtml_browser/xhtml_page_layout.h"

#include <QByteArray>
#include <QImage>

#include <memory>

// A PNG of one colour, made by Qt's own writer.
QByteArray solidPng(int width, int height, QRgb colour);

// An XHTML page laid out on one of the shipped devices (1 colour176, 2 large240) with the
// device's default and mandatory sheets and the page's own style elements, headless.
class XhtmlFixture {
public:
    explicit XhtmlFixture(int device = 1);

    // Parses the page (a whole XHTML document) and lays its body out at width, or at the
    // width of the device's XHTML window.
    void show(const QByteArray& page, int width = 0);
    // A document around body, with css in a style element.
    static QByteArray page(const QByteArray& body, const QByteArray& css = {});

    QImage paint(QRect area) const;
    int viewWidth() const { return phone.store().getInt("wnd.frame.width"); }

    ConfigStore main;
    PhoneConfig phone;
    FakeResources resources;
    CssStyleSheet defaults;
    CssStyleSheet document;
    CssStyleSheet mandatory;
    CssCascade cascade{defaults, document, mandatory};
    XmlDocument tree;
    const xmlNode* body = nullptr;
    std::unique_ptr<XhtmlPageLayout> layout;
    // The main configuration's phone.play_animation, as the view passes it on.
    bool playAnimation = false;
};
