#pragma once

#include "browser/input_field.h"
#include "browser/page_pictures.h"
#include "browser/select_group.h"
#include "config/font_record.h"
#include "xhtml_browser/xhtml_boxes.h"
#include "xhtml_browser/xhtml_fonts.h"
#include "xhtml_browser/xhtml_form.h"
#include "xhtml_browser/xhtml_page_layout.h"
#include "xhtml_browser/xhtml_table_columns.h"

#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <libxml/tree.h>

class PhoneConfig;
struct XTable;
struct XTableGrid;
struct XTableGridRow;

// The device's layout keys, read once per page.
struct XhtmlLayoutSettings {
    XhtmlLayoutSettings() = default;
    explicit XhtmlLayoutSettings(const PhoneConfig& phone);

    int pageColour = -1;  // bgcolor
    int minimumWidth = 0;
    int preTab = 0;
    int listShift = 0;
    int listStyle = 0;
    int ruleWidth = 0;
    int tableMode = 0;      // xhtml.table.mode
    int animationTime = 0;  // ticks between frames of animated pictures
    QString imageTypes;     // the content types the device shows
    bool imagesFitLine = false;
    // block.expand_allowed: a picture wider than an empty line widens it instead of shrinking.
    bool expandAllowed = false;
    // The look of alt text, when the device gives one under :xhtml:img/alt.
    std::optional<FontFields> altText;
    // The disc, circle and square markers; none when the skin has no such picture.
    const QImage* markers[3] = {nullptr, nullptr, nullptr};
};

// What the layout finds and keeps across partial layouts of one page.
struct XhtmlPageRegistry {
    XhtmlLayoutSettings settings;
    std::vector<XhtmlLink> links;
    std::unordered_map<const xmlNode*, int> linkByElement;
    std::vector<XhtmlFormRecord> forms;
    std::unordered_map<const xmlNode*, std::size_t> formByElement;
    // The looks of text fields by prefix, read once for a page of many fields.
    std::map<QByteArray, InputFieldStyle> fieldStyles;
    // The selects and option groups, shared with the phone's list menus.
    std::shared_ptr<SelectGroups> selects = std::make_shared<SelectGroups>();
    // The group of each select whose options are shown on the page, which has no item.
    std::unordered_map<const xmlNode*, int> selectByElement;
    // Images still being fetched, by element, with their addresses.
    std::unordered_map<const xmlNode*, QString> pendingImages;
    // Elements of blocks whose background picture is still being fetched.
    std::unordered_set<const xmlNode*> pendingBackgrounds;
    std::unordered_map<const xmlNode*, XBlock*> blocks;
    // Elements of the marquee blocks, which move on ticks.
    std::unordered_set<const xmlNode*> marquees;
    PagePictures pictures;
    XhtmlFontCache fonts;
    const xmlNode* focused = nullptr;  // the link shown in the state "selected"
    bool active = false;               // OK is held on it: it shows the state "active"
};

// Deeper elements are laid out as the plain text of their 200th ancestor: a page of 100 000
// nested elements must neither exhaust the stack nor make boxes no wider than a pixel.
inline constexpr int kMaxXhtmlNesting = 200;

// A picture's size as an img element's width and height attributes (0 when absent) give it;
// one of them alone keeps the picture's proportions.
QSize xhtmlImageSize(QSize picture, int attributeWidth, int attributeHeight);

// Builds the boxes of body, or of one block again, reading styles through the environment and
// registering links, pictures and blocks.
class XhtmlBoxBuilder {
public:
    XhtmlBoxBuilder(const XhtmlLayoutEnvironment& environment, XhtmlPageRegistry& registry);

    std::unique_ptr<XBlock> layOutBody(const xmlNode* body, int width);
    // Lays the block out again where it stands, in the styles its ancestors have now; the
    // blocks around it stack again. The root block is replaced in root.
    void layOutAgain(XBlock& block, std::unique_ptr<XBlock>& root);

    // An image with both width and height keeps its size when its picture arrives: the
    // picture takes the place of its alt frame in block without a layout. False for an image
    // whose size follows its picture.
    bool showArrivedPicture(XBlock& block, const xmlNode* image);
    // Gives the runs of link inside block the look of its present state (focused, active or
    // neither) in place. False, with nothing changed, when some run would change its size.
    bool restyleLink(XBlock& block, const xmlNode* link);
    // The picture at address; a fetch that failed is refused rather than pending forever.
    PagePictures::Result obtainPicture(const QString& address);

    struct Inline;
    struct Flow;

private:
    std::unique_ptr<XBlock> makeBlock(const xmlNode* element, XBlock* parent, const Inline& outer,
                                      const CssDeclarationBlock& style, int available, int depth);
    void startBlock(XBlock& block, const xmlNode* element, XBlock* parent, const Inline& outer,
                    const CssDeclarationBlock& style, int available, int depth);
    void readBlockMetrics(XBlock& block, const CssDeclarationBlock& style, int available);
    void readBackground(XBlock& block, const CssDeclarationBlock& style);
    // Tables (xhtml_table_builder.cpp) and the measuring of content for their columns
    // (xhtml_measure.cpp).
    struct TableScopes;
    struct Measure;
    std::unique_ptr<XBlock> makeTable(const xmlNode* element, XBlock* parent, const Inline& outer,
                                      const CssDeclarationBlock& style, int available, int depth);
    void enterRow(TableScopes& scopes, const XTableGridRow& row);
    // Visits the rows in order with their scopes (row may be empty), and each cell with its
    // row's scopes and its own style.
    void walkTable(const XTableGrid& grid, const Inline& table, int depth,
                   const std::function<void(std::size_t, const TableScopes&)>& row,
                   const std::function<void(std::size_t, const TableScopes&,
                                            const CssDeclarationBlock&)>& cell);
    // Whether a table's caption, section, row or cell takes a place: not with display none.
    std::function<bool(const xmlNode*)> shownInTable() const;
    // Each cell's column, span and the widths its content needs.
    std::vector<XColumnCell> measureCells(const XTableGrid& grid, const Inline& table, int depth);
    // A block across the grid, below the rows, saying what the table leaves out.
    std::unique_ptr<XBlock> makeNotice(XTable& table, const Inline& context,
                                       const CssDeclarationBlock& style, const QString& text);
    XWidths measureBlock(const xmlNode* element, const CssDeclarationBlock& style,
                         const Inline& outer, int depth);
    XWidths measureTable(const xmlNode* element, const CssDeclarationBlock& style,
                         const Inline& outer, int depth);
    void measureChildren(Measure& measure, const xmlNode* element, const Inline& context,
                         int depth);
    void measureElement(Measure& measure, const xmlNode* element, const Inline& context, int depth);
    void measureText(Measure& measure, const QString& text, const Inline& context);
    int horizontalInsets(const CssDeclarationBlock& style) const;

    void layoutChildren(Flow& flow, const xmlNode* element, const Inline& context, int depth);
    void layoutElement(Flow& flow, const xmlNode* element, const Inline& context, int depth,
                       int listNumber);
    // The element as its display lays it out: a control, a block, a list item or inline.
    void layoutBox(Flow& flow, const xmlNode* element, const CssDeclarationBlock& style,
                   const QString& display, const Inline& context, int depth, int listNumber);
    void layoutFlatText(Flow& flow, const xmlNode* element, const Inline& context);
    void layoutText(Flow& flow, const QString& text, const Inline& context);
    void placeText(Flow& flow, QStringView text, const Inline& context);
    qsizetype appendText(XLine& line, QStringView text, const Inline& context);
    void appendPicture(Flow& flow, XRun run, const Inline& context);
    void placeRun(XLine& line, XRun run, const Inline& context);
    void lineBreak(Flow& flow, const Inline& context);
    void listItem(Flow& flow, const xmlNode* element, const Inline& context, int depth, int number);
    void listMarker(Flow& flow, const xmlNode* element, const Inline& context, int number);
    void rule(Flow& flow, const xmlNode* element, const CssDeclarationBlock& style,
              const Inline& context);
    void image(Flow& flow, const xmlNode* element, const Inline& context);
    void anchor(Flow& flow, const xmlNode* element, const Inline& context);
    // Form controls (xhtml_form_controls.cpp).
    void input(Flow& flow, const xmlNode* element, const CssDeclarationBlock& style,
               const Inline& context);
    void choiceOrButton(Flow& flow, const xmlNode* element, const CssDeclarationBlock& style,
                        const Inline& context, const QString& type);
    // A text input or a text area.
    void textControl(Flow& flow, const xmlNode* element, const CssDeclarationBlock& style,
                     const Inline& context, XhtmlItemKind kind);
    std::shared_ptr<InputField> makeField(const xmlNode* element, const CssDeclarationBlock& style,
                                          const QByteArray& prefix, int lineWidth);
    void select(Flow& flow, const xmlNode* element, const CssDeclarationBlock& style,
                const Inline& context);
    // The select's group and those of its option groups; returns the select's id.
    int addSelectGroups(const xmlNode* element);
    // A select whose options are shown on the page, a line each with its mark, the labels
    // of its option groups above theirs.
    void optionList(Flow& flow, const xmlNode* element, const CssDeclarationBlock& style,
                    const Inline& context, const QByteArray& prefix);
    void optionLines(Flow& flow, const xmlNode* parent, int select, int group,
                     const Inline& context, const QByteArray& prefix, std::vector<bool>& initial);
    void optionLine(Flow& flow, const xmlNode* option, int select, int group, int index,
                    const Inline& context, const QByteArray& prefix, std::vector<bool>& initial);
    // The item of a control, made with its kind, form and name on first sight (fresh).
    XhtmlLink& controlItem(const xmlNode* element, const CssDeclarationBlock& style,
                           XhtmlItemKind kind, bool* fresh);
    XhtmlFormRecord* formOf(const xmlNode* element);
    // The width of the lines of the flow's block.
    static int lineWidth(const Flow& flow);
    int linkIndex(const xmlNode* element, const CssDeclarationBlock& style);
    // outer, with the link of element when it is one.
    Inline linkedContext(const xmlNode* element, const CssDeclarationBlock& style,
                         const Inline& outer);

    XLine& ensureLine(Flow& flow, const Inline& context);
    XLine& newLine(Flow& flow, const Inline& context);
    // The line the content of the current one wraps onto, atBlank when a blank is cut there.
    XLine& wrapLine(Flow& flow, const Inline& context, bool atBlank);
    void closeLine(Flow& flow);

    // The element's computed style with its em lengths in pixels of its font.
    CssDeclarationBlock styleOf(const xmlNode* element, const CssDeclarationBlock* parent,
                                const XhtmlFont* parentFont);
    Inline inlineContext(const xmlNode* element, const CssDeclarationBlock& style,
                         const Inline& outer);
    const XhtmlFont& fontFor(const CssDeclarationBlock& style, const XhtmlFont* parent);

    const XhtmlLayoutEnvironment& env_;
    XhtmlPageRegistry& registry_;
};
