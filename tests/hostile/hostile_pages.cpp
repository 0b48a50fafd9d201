#include "hostile_pages.h"

namespace {

const QByteArray kDeckHead =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";

Site page(const QByteArray& deck) {
    return {{kPagePath, deck}};
}

}  // namespace

Site variableGrowthDeck() {
    return page(kDeckHead +
                "<wml><card id=\"c\"><onevent type=\"ontimer\"><refresh>"
                "<setvar name=\"x\" value=\"AB$(x)$(x)$(x)$(x)\"/></refresh></onevent>"
                "<timer value=\"1\"/><p>$(x)</p></card></wml>\n");
}

Site selfEnteringCard() {
    return page(kDeckHead + "<wml><card id=\"a\" onenterforward=\"#a\"><p>A</p></card></wml>\n");
}

Site cardsEnteringEachOther() {
    return page(kDeckHead +
                "<wml><card id=\"a\" onenterforward=\"#b\"><p>A</p></card>"
                "<card id=\"b\" onenterforward=\"#a\"><p>B</p></card></wml>\n");
}

Site longDoctypeDeck() {
    // Inside a comment, so the deck stays well formed; the redirection looks at the bytes.
    return page("<?xml version=\"1.0\"?>\n<!-- " + QByteArray("<!DOCTYPE \"a\" ").repeated(34000) +
                "-->\n<wml><card id=\"c\"><p>Deck after the DOCTYPE</p></card></wml>\n");
}

Site manyDoElements() {
    QByteArray deck = kDeckHead + "<wml><card id=\"c\"><p>Many options</p>";
    for (int i = 0; i < 5000; ++i) {
        deck += "<do type=\"accept\" name=\"d" + QByteArray::number(i) + "\" label=\"Option " +
                QByteArray::number(i) + "\"><go href=\"#c\"/></do>";
    }
    return page(deck + "</card></wml>\n");
}

Site hugeForm() {
    QByteArray deck = kDeckHead + "<wml><card id=\"c\"><p><select name=\"s\" multiple=\"true\">";
    for (int i = 0; i < 10000; ++i) {
        deck += "<option value=\"v" + QByteArray::number(i) + "\">Option</option>";
    }
    return page(deck +
                "</select><input name=\"n\" maxlength=\"1000000\"/>Form after the options</p>"
                "</card></wml>\n");
}

Site hugeXhtmlForm() {
    QByteArray form = "<form action=\"next.html\"><p><input type=\"reset\"/>";
    for (int i = 0; i < 10000; ++i) {
        const QByteArray name = "c" + QByteArray::number(i);
        switch (i % 5) {
            case 0:
                form += "<input name=\"" + name + "\" value=\"v\"/>";
                break;
            case 1:
                form += "<input type=\"checkbox\" name=\"" + name + "\" checked=\"checked\"/>";
                break;
            case 2:
                form += "<input type=\"radio\" name=\"r\" value=\"" + name + "\"/>";
                break;
            case 3:
                form +=
                    "<select name=\"" + name + "\"><option>a</option><option>b</option></select>";
                break;
            default:
                form += "<textarea name=\"" + name + "\">t</textarea>";
                break;
        }
    }
    return {{kXhtmlPagePath, "<html><body>" + form +
                                 "<input type=\"submit\"/></p></form><p>Form after the controls</p>"
                                 "</body></html>"}};
}

Site hugeXhtmlSelect() {
    QByteArray select = "<select name=\"s\">";
    for (int i = 0; i < 100000; ++i) {
        select += "<option value=\"" + QByteArray::number(i) + "\">Option</option>";
    }
    return {
        {kXhtmlPagePath, "<html><body><form action=\"next.html\"><p>" + select +
                             "</select></p></form><p>Page after the options</p></body></html>"}};
}

Site manyImages() {
    // An 8 x 8 WBMP: type 0, fixed header 0, width, height, one byte a row.
    const QByteArray picture = QByteArray("\x00\x00\x08\x08", 4) + QByteArray(8, '\xAA');
    Site site;
    QByteArray deck = kDeckHead + "<wml><card id=\"c\"><p>";
    for (int i = 0; i < 3000; ++i) {
        const QByteArray path = "/i" + QByteArray::number(i) + ".wbmp";
        site[path] = picture;
        deck += "<img src=\"" + path.mid(1) + "\" alt=\"" + QByteArray::number(i) + "\"/>";
    }
    site[kPagePath] = deck + "</p></card></wml>\n";
    return site;
}

Site manyLargePictures() {
    // One served file: the server answers every query of its path with it, so each picture is
    // a distinct address of 16 MB to the phone.
    Site site;
    site["/big.wbmp"] = QByteArray(16 * 1024 * 1024 - 1, '\x01');
    QByteArray deck = kDeckHead + "<wml><card id=\"c\"><p>Pictures";
    for (int i = 0; i < 300; ++i)
        deck += "<img src=\"big.wbmp?" + QByteArray::number(i) + "\" alt=\"[" +
                QByteArray::number(i) + "]\"/>";
    site[kPagePath] = deck + "</p></card></wml>\n";
    return site;
}

Site unterminatedComment() {
    return page(kDeckHead + "<wml><card id=\"c\"><p>Before the comment</p></card>\n<!--" +
                QByteArray("x -- ").repeated(100000));
}

Site deepTagSoupDeck() {
    return page(kDeckHead + "<wml><card id=\"c\"><p>" + QByteArray("<x>").repeated(100000) +
                "deep" + QByteArray("</y>").repeated(100000) +
                "</p><p>Words after the soup</p></card></wml>\n");
}
