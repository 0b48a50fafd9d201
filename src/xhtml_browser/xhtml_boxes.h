#pragma once

#include "browser/page_pictures.h"
#include "css/css_style_sheet.h"
#include "css/css_values.h"
#include "xhtml_browser/xhtml_marquee.h"

#include <QImage>
#include <QString>

#include <array>
#include <memory>
#include <vector>

#include <libxml/tree.h>

class InputField;
class XhtmlFont;

// What one placed piece of a line shows.
enum class XRunKind {
    Text,
    Picture,      // an image or a list marker picture
    AltBox,       // the frame of an image that has a size but no picture, with its alt text
    Rule,         // hr
    Anchor,       // a named place, nothing drawn
    CheckBox,     // a small box, crossed while checked
    RadioButton,  // a small circle, filled while checked
    Button,       // a framed label
    Field,        // a text input or text area: its field draws itself
    Select,       // a framed label of the chosen options with an arrow
};

// A piece of a line: positions relative to the line's origin.
struct XRun {
    XRunKind kind = XRunKind::Text;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    const xmlNode* element = nullptr;  // the innermost element it belongs to
    QString text;                      // text, alt text, anchor name
    const XhtmlFont* font = nullptr;   // text and alt text
    int colour = 0;                    // text colour; the rule's colour
    int background = -1;
    int link = -1;                      // index of the link it is part of
    bool checked = false;               // check boxes and radio buttons
    const InputField* field = nullptr;  // text inputs and text areas, owned by their item
    std::shared_ptr<SharedPicture> picture;
    const QImage* skinPicture = nullptr;  // list markers
};

// Base of the boxes: x and y are relative to the parent block's content origin.
struct XBox {
    enum class Kind { Block, Line, Table };  // a table is a block too (XTable)
    explicit XBox(Kind k) : kind(k) {}
    virtual ~XBox() = default;
    XBox(const XBox&) = delete;
    XBox& operator=(const XBox&) = delete;

    Kind kind;
    const xmlNode* element = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The look of its element, for the dump: colour, background (-1 none), font.
    int colour = 0;
    int background = -1;
    const XhtmlFont* font = nullptr;
};

// How a line follows the line above it in its block.
enum class XLineStart {
    Own,         // the first line, or one after a break, a list item's start or a block
    AfterBlank,  // the content above wrapped at a blank
    InWord,      // the content above wrapped where no blank separates it from this line's
};

// A line box: runs from left to right, wrapped at the line width.
struct XLine : XBox {
    XLine() : XBox(Kind::Line) {}

    XLineStart start = XLineStart::Own;
    int cursor = 0;  // where the next run goes
    int firstIndent = 0;
    int continuationIndent = 0;
    int textAlign = 1;
    // Top and height of the previous run, for aligning the next one.
    int referenceTop = 0;
    int referenceHeight = 0;
    std::vector<XRun> runs;

    bool holdsContent() const { return cursor > continuationIndent; }
    int contentRight() const;
};

// A block box: margins, borders, padding, background, and its children stacked downwards.
struct XBlock : XBox {
    XBlock() : XBox(Kind::Block) {}

    XBlock* parent = nullptr;
    int depth = 0;
    int availableWidth = 0;
    QString display;
    CssBoxSides margins;
    CssBoxSides paddings;
    std::array<CssBorderSide, 4> borders;  // left, top, right, bottom
    int textAlign = 1;
    int outerColour = -1;  // paints the margin area
    QString backgroundAddress;
    int backgroundRepeat = 0;
    // The background-position declarations, read once the box has its size.
    CssDeclarationBlock backgroundPosition;
    std::shared_ptr<SharedPicture> backgroundPicture;
    std::vector<std::unique_ptr<XBox>> children;
    // A -wap-marquee block: its content moves sideways within its content box.
    std::unique_ptr<XhtmlMarquee> marquee;

    int contentX() const { return margins.left + borders[0].width + paddings.left; }
    int contentY() const { return margins.top + borders[1].width + paddings.top; }
    int innerWidth() const;
    // Gives each child its y below the previous one and takes the height they need.
    virtual void stack();
};
