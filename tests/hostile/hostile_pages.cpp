/*
 * Builds stress pages for the browser as Site values that map a served path to its bytes. A
 * function returns a single textual deck at kPagePath through page(), an XHTML page at
 * kXhtmlPagePath, a compiled deck at kCompiledPagePath, or a site with many extra files. Each one
 * pushes one dimension to an extreme: element count, nesting depth, attribute count, string
 * growth, file size or number size. Many put ordinary text after the extreme part so a test can
 * check that the rest of the page still appears.
 */
#include "hostile_pages.h"

namespace {

// The XML declaration and WML 1.1 DOCTYPE placed before the textual decks that use it.
const QByteArray kDeckHead =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";

Site page(const QByteArray& deck) {
    return {{kPagePath, deck}};
}

// Compiled WML by hand: WBXML 1.3, WML 1.3, UTF-8, then the string table and the body.
QByteArray compiledDeck(const QByteArray& stringTable, const QByteArray& body) {
    QByteArray deck("\x03\x0a\x6a", 3);
    qsizetype size = stringTable.size();
    // For a 300-byte table, the low seven bits, 44, are written first. size then becomes 2, which
    // is prepended with the high bit set as 0x82, giving 0x82 0x2C.
    QByteArray length(1, char(size & 0x7F));  // a multi-byte number, last byte first
    while ((size >>= 7) != 0)
        length.prepend(char(0x80 | (size & 0x7F)));
    // The length counts only the string table's bytes; the body follows it directly.
    return deck + length + stringTable + body;
}

QByteArray inlineString(const QByteArray& text) {
    // The 0x03 byte, then the text, then a terminating zero byte.
    return '\x03' + text + '\0';
}

// 100 000 names a0, a1, ... as a string table, each ended by a zero byte.
QByteArray attributeNames() {
    // The offset of the name for attribute i is what manyAttributesCompiledDeck writes for that
    // attribute.
    QByteArray names;
    for (int i = 0; i < 100000; ++i)
        names += 'a' + QByteArray::number(i) + '\0';
    return names;
}

QByteArray attributes(const char* value) {
    // 100 000 pairs of the form ' aN="value"', each with a distinct name, ready to splice into a
    // start tag.
    QByteArray list;
    for (int i = 0; i < 100000; ++i)
        list += " a" + QByteArray::number(i) + "=\"" + value + '"';
    return list;
}

}  // namespace

// On each timer refresh, x becomes AB followed by four copies of its old value, so a length L
// becomes 2 + 4L: from 2 it goes to 10, 42, 170. The paragraph shows the current value.
Site variableGrowthDeck() {
    return page(kDeckHead +
                "<wml><card id=\"c\"><onevent type=\"ontimer\"><refresh>"
                "<setvar name=\"x\" value=\"AB$(x)$(x)$(x)$(x)\"/></refresh></onevent>"
                "<timer value=\"1\"/><p>$(x)</p></card></wml>\n");
}

// The card's onenterforward targets the card itself, so entering it forward asks to enter it
// again.
Site selfEnteringCard() {
    return page(kDeckHead + "<wml><card id=\"a\" onenterforward=\"#a\"><p>A</p></card></wml>\n");
}

// Each card's onenterforward points at the other card, forming a two-step cycle.
Site cardsEnteringEachOther() {
    return page(kDeckHead +
                "<wml><card id=\"a\" onenterforward=\"#b\"><p>A</p></card>"
                "<card id=\"b\" onenterforward=\"#a\"><p>B</p></card></wml>\n");
}

// Each repetition is 14 bytes, so the comment holds 476 000 bytes of DOCTYPE-like text before the
// real deck.
Site longDoctypeDeck() {
    // Inside a comment, so the deck stays well formed; the redirection looks at the bytes.
    return page("<?xml version=\"1.0\"?>\n<!-- " + QByteArray("<!DOCTYPE \"a\" ").repeated(34000) +
                "-->\n<wml><card id=\"c\"><p>Deck after the DOCTYPE</p></card></wml>\n");
}

// 5000 accept elements with distinct names d0 to d4999 and their own labels, each going back to
// the same card.
Site manyDoElements() {
    QByteArray deck = kDeckHead + "<wml><card id=\"c\"><p>Many options</p>";
    for (int i = 0; i < 5000; ++i) {
        deck += "<do type=\"accept\" name=\"d" + QByteArray::number(i) + "\" label=\"Option " +
                QByteArray::number(i) + "\"><go href=\"#c\"/></do>";
    }
    return page(deck + "</card></wml>\n");
}

Site hugeForm() {
    // A multiple select with 10 000 options, followed by an input whose maxlength is one million
    // and by text that should still show.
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
        // i % 5 cycles through five control kinds, so each kind appears 2000 times. Every radio
        // shares the name r, which makes one group of 2000 buttons.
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

// One select with 100 000 options whose values run from 0 to 99999.
Site hugeXhtmlSelect() {
    QByteArray select = "<select name=\"s\">";
    for (int i = 0; i < 100000; ++i) {
        select += "<option value=\"" + QByteArray::number(i) + "\">Option</option>";
    }
    return {
        {kXhtmlPagePath, "<html><body><form action=\"next.html\"><p>" + select +
                             "</select></p></form><p>Page after the options</p></body></html>"}};
}

// 60 000 @media handheld blocks nested inside each other around one rule, then as many closing
// braces.
Site nestedMediaSheet() {
    return {
        {kXhtmlPagePath, "<html><head><style>" + QByteArray("@media handheld {").repeated(60000) +
                             "p { color: red }" + QByteArray("}").repeated(60000) +
                             "</style></head><body><p>After the nested sheet</p></body></html>"}};
}

// The same 18-byte rule repeated 100 000 times, giving a 1 800 000-byte sheet.
Site sheetOfErrors() {
    return {{kXhtmlPagePath, "<html><head><style>" +
                                 QByteArray("p { color: #12; } ").repeated(100000) +
                                 "</style></head><body><p>After the errors</p></body></html>"}};
}

Site manyImages() {
    // An 8 x 8 WBMP: type 0, fixed header 0, width, height, one byte a row.
    const QByteArray picture = QByteArray("\x00\x00\x08\x08", 4) + QByteArray(8, '\xAA');
    Site site;
    QByteArray deck = kDeckHead + "<wml><card id=\"c\"><p>";
    for (int i = 0; i < 3000; ++i) {
        // Each image has its own path /iN.wbmp, and all of them serve the same bytes. mid(1) drops
        // the leading slash so src is relative to the page.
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
    // 16 MB less one byte, every byte 0x01.
    site["/big.wbmp"] = QByteArray(16 * 1024 * 1024 - 1, '\x01');
    QByteArray deck = kDeckHead + "<wml><card id=\"c\"><p>Pictures";
    // The query strings make 300 distinct picture addresses, 300 × 16 MB if every one is fetched.
    for (int i = 0; i < 300; ++i)
        deck += "<img src=\"big.wbmp?" + QByteArray::number(i) + "\" alt=\"[" +
                QByteArray::number(i) + "]\"/>";
    site[kPagePath] = deck + "</p></card></wml>\n";
    return site;
}

Site unterminatedComment() {
    // After the card, "<!--" is followed by 100 000 copies of "x -- ", 500 000 bytes with no
    // closing "-->".
    return page(kDeckHead + "<wml><card id=\"c\"><p>Before the comment</p></card>\n<!--" +
                QByteArray("x -- ").repeated(100000));
}

// Inside the first paragraph, 100 000 <x> tags that never close, then 100 000 </y> end tags that
// match no open tag; a second paragraph follows.
Site deepTagSoupDeck() {
    return page(kDeckHead + "<wml><card id=\"c\"><p>" + QByteArray("<x>").repeated(100000) +
                "deep" + QByteArray("</y>").repeated(100000) +
                "</p><p>Words after the soup</p></card></wml>\n");
}

Site hundredThousandCompiledCards() {
    // wml, then each card with an id and a paragraph (tokens with their attribute and content
    // bits): card 0x27, id 0x55, p 0x20, a 0x1C, href 0x4A.
    QByteArray body("\x7f", 1);
    // Card c0 holds a link labelled Last to #c99999, the id the loop gives its final card.
    body += QByteArray("\xe7\x55", 2) + inlineString("c0") + QByteArray("\x01\x60", 2) +
            QByteArray("\xdc\x4a", 2) + inlineString("#c99999") + '\x01' + inlineString("Last") +
            QByteArray("\x01\x01\x01", 3);
    // i runs from 1 to 99999, so together with c0 there are 100 000 cards, each with the text
    // "Card N".
    for (int i = 1; i < 100000; ++i) {
        const QByteArray number = QByteArray::number(i);
        body += QByteArray("\xe7\x55", 2) + inlineString("c" + number) + QByteArray("\x01\x60", 2) +
                inlineString("Card " + number) + QByteArray("\x01\x01", 2);
    }
    // All strings are inline, so no string table bytes are passed.
    return {{kCompiledPagePath, compiledDeck(QByteArray(), body + '\x01')}};
}

Site manyAttributesDeck() {
    return page(kDeckHead + "<wml><card id=\"c\"><p" + attributes("v") +
                ">Crowded</p></card></wml>\n");
}

Site manyAttributesPage() {
    return {{kXhtmlPagePath, "<html><body><p" + attributes("v") + ">Crowded</p></body></html>"}};
}

Site manyAttributesCompiledDeck() {
    // wml, card, then p with 100 000 literal attributes (0x04 and a string table offset).
    QByteArray body("\x7f\x67\xe0", 3);
    const QByteArray names = attributeNames();
    // at starts at offset 0 and then jumps past each name's zero byte. The loop ends when at
    // reaches the table's size, so each of the 100 000 names is visited once, in order.
    for (qsizetype at = 0; at < names.size(); at = names.indexOf('\0', at) + 1) {
        // The same seven-bit encoding as compiledDeck's length, high groups first: offset 200
        // becomes 0x81 0x48.
        QByteArray offset(1, char(at & 0x7F));
        for (qsizetype rest = at >> 7; rest != 0; rest >>= 7)
            offset.prepend(char(0x80 | (rest & 0x7F)));
        // Every attribute gets the inline value v.
        body += '\x04' + offset + inlineString("v");
    }
    body += '\x01' + inlineString("Crowded") + "\x01\x01\x01";
    return {{kCompiledPagePath, compiledDeck(names, body)}};
}

// 500 rows of 1000 empty cells, 500 000 cells in all, between two paragraphs.
Site hugeXhtmlTable() {
    const QByteArray row = "<tr>" + QByteArray("<td/>").repeated(1000) + "</tr>";
    return {{kXhtmlPagePath, "<html><body><p>Before the table</p><table>" + row.repeated(500) +
                                 "</table><p>Page after the table</p></body></html>"}};
}

// 1000 rows of 1000 empty cells, a million in all, declared with columns="1000", with text before
// and after the table in the same paragraph.
Site hugeWmlTable() {
    const QByteArray row = "<tr>" + QByteArray("<td/>").repeated(1000) + "</tr>";
    return page(kDeckHead + "<wml><card id=\"c\"><p>Before the table<table columns=\"1000\">" +
                row.repeated(1000) + "</table>After the table</p></card></wml>\n");
}

// Font sizes at the 32-bit signed integer limits in px and at 100 000 000 em, followed by a
// paragraph with no style.
Site extremeFontSizes() {
    return {{kXhtmlPagePath,
             "<html><body><p style=\"font-size: -2147483648px\">Tiny</p>"
             "<p style=\"font-size: 2147483647px\">Huge</p>"
             "<p style=\"font-size: 100000000em\">Huger</p><p>Normal</p></body></html>"}};
}
