#include "xhtml_fixture.h"

#include "css/css_parser.h"
#include "css/css_xml_element.h"
#include "markup/tree_access.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>

namespace {

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

QByteArray solidPng(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

XhtmlFixture::XhtmlFixture(int device) : phone(QStringLiteral(ZEMBRA_DATA_DIR)) {
    EXPECT_TRUE(main.loadFile(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg")));
    DeviceCatalogue catalogue;
    EXPECT_TRUE(catalogue.loadCatalogue(main));
    EXPECT_TRUE(phone.loadDevice(catalogue, device));
    const ConfigStore& store = phone.store();
    EXPECT_NE(store.getInt("xhtml.capable"), 0);
    using DeviceSheet = std::pair<const char*, CssStyleSheet*>;
    for (const auto& [key, sheet] :
         {DeviceSheet{"css.default", &defaults}, DeviceSheet{"css.mandatory", &mandatory}}) {
        const QString text = readText(phone.programPath(store.getString(key)));
        EXPECT_FALSE(text.isEmpty()) << key;
        CssParser(text).replaceSheet(*sheet);
    }
    cascade.setFeatureMask(CssFeatureMask(store.getInt("css.flags")));
}

QByteArray XhtmlFixture::page(const QByteArray& body, const QByteArray& css) {
    return "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
           "<title>t</title><style type=\"text/css\">" +
           css + "</style></head><body>" + body + "</body></html>";
}

void XhtmlFixture::show(const QByteArray& text, int width) {
    tree = XmlDocument(xmlReadMemory(text.constData(), int(text.size()), "page.html", "UTF-8",
                                     XML_PARSE_NONET | XML_PARSE_HUGE));
    ASSERT_TRUE(tree != nullptr);
    const xmlNode* html = xmlDocGetRootElement(tree.get());
    document.clear();
    if (const xmlNode* head = findElement(html, "head")) {
        for (const xmlNode* style = head->children; style; style = style->next) {
            if (isElement(style, "style")) {
                CssParser(textContent(style)).parseInto(document, CssFilter{cascade.featureMask()});
            }
        }
    }
    body = findElement(html, "body");
    XhtmlLayoutEnvironment environment{
        phone,
        [this](const xmlNode* element, QStringView state, const CssDeclarationBlock* parent) {
            return cascade.computedStyle(CssXmlElement(element), state, parent);
        },
        resources, true, playAnimation};
    layout = std::make_unique<XhtmlPageLayout>(environment);
    layout->layOut(body, width > 0 ? width : viewWidth());
}

QImage XhtmlFixture::paint(QRect area) const {
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    layout->paint(painter, area);
    return image;
}
