#pragma once

#include "browser/card_state.h"
#include "browser/card_view.h"
#include "browser/layout_flags.h"
#include "browser/style_cache.h"
#include "browser/wml_table.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <libxml/tree.h>

class ConfigStore;
class PhoneConfig;
class ResourceProvider;
class WmlContext;

// The keys of links and pictures, which table cells read under ":table" (falling back to the
// card's keys).
struct ObjectKeys {
    ObjectKeys(const ConfigStore& phone, const QByteArray& scope);

    QByteArray scope;  // empty on the card, ":table" in table cells
    int aStandalone = 0;
    int aMode = 0;
    int imgMode = 0;
    int imgStandalone = 0;
    int imgAltMode = 0;
};

// The device's layout keys, read once per walk.
struct LayoutSettings {
    explicit LayoutSettings(const ConfigStore& mainConfig, const ConfigStore& phone);

    NoWrapType noWrapType = NoWrapType::None;
    int pVSpace = 0;
    int preMode = 0;
    int preTab = 0;
    int preSpace = 0;
    bool spaceAfterBreak = false;
    bool spaceAfterItem = false;
    bool spaceAfterInvisible = false;
    ObjectKeys card;
    ObjectKeys table;
    ObjectKeys rowWindow;
    int imgDefHAlign = 0;
    QString imgAccept;
    int imgWhite = 0xFFFFFF;
    int imgBlack = 0;
    bool viewImages = false;
    QString doType;
    bool templateDoFirst = true;
    bool templateDoLast = false;
    int noWrapTrailer = 0;
    int noWrapTrailerColour = 0;
    bool inputInline = false;
    int inputStandalone = 0;
    QString selectType;
    int selectStandalone = 0;
    QString optgroupType;
};

// What the layout works with besides the card state and the screen.
struct LayoutEnvironment {
    const ConfigStore& mainConfig;
    const PhoneConfig& phone;
    // Form controls store their initial values as variables.
    WmlContext& context;
    ResourceProvider& resources;
    StyleCache& styles;
    // Runs an action string of the skin (do elements of type script).
    std::function<void(const QString&)> runAction;
    // Asks the phone for a list menu of a select or option group, once per group.
    std::function<void(const std::shared_ptr<SelectGroups>&, int)> addSelectList;
    const xmlNode* card = nullptr;
    const xmlNode* templateNode = nullptr;
};

// One walk over the card, in the mode the state gives: the full layout makes the items and
// draws every row; the redraw modes find the items again and draw only the live rows.
class CardLayout {
public:
    CardLayout(const LayoutEnvironment& environment, CardState& state, CardView& view);

    void layoutCard();
    // The cells of a table row, one under the other, width pixels wide, for the row window;
    // focused is the index of the focused link or picture among the row's.
    RowWindowContent layoutRowForWindow(const xmlNode* row, int width, int focused);

private:
    void layoutParagraph(const xmlNode* paragraph);
    void layoutPre(const xmlNode* pre);
    void layoutChildren(const xmlNode* first, const FontRecord* font, int flags);
    void layoutMarqueeChildren(const xmlNode* first, const FontRecord* font, int flags);
    // One node of the element walk; true when it was laid out.
    bool layoutNode(const xmlNode* node, const FontRecord* font, int flags);
    struct ElementHandler;
    // The handler of an element the walk lays out, or nullptr.
    static const ElementHandler* handlerFor(const xmlNode* element);
    void layoutFormatting(const xmlNode* element, const FontRecord* font, int flags);
    // A picture, focusable or not as the device and the table around it say.
    void layoutPicture(const xmlNode* image, int flags);
    void layoutInlineDo(const xmlNode* element, int flags);
    void layoutText(const xmlNode* node, const FontRecord* font, int flags);
    void layoutLink(const xmlNode* link, const FontRecord* font, int flags);
    void layoutFocusableImage(const xmlNode* image, int flags);
    void layoutImage(const xmlNode* image, int flags);
    void layoutDo(const xmlNode* element, int flags);

    // Form controls (card_form_layout.cpp).
    void layoutInput(const xmlNode* input, int flags);
    InputField& obtainField(const xmlNode* input);
    void layoutSelect(const xmlNode* select, int flags);
    // The group of element, made on first sight; made tells whether it is new.
    int obtainGroup(const xmlNode* element, int parent, bool* made);
    // Makes the entries of a select's options and groups, with the groups' lists.
    void collectEntries(const xmlNode* element, int group);
    void initialiseSelection(int select);
    void layoutGroupChildren(const xmlNode* element, int group, int flags);
    void layoutOption(const xmlNode* option, int group, int flags);
    void layoutOptgroup(const xmlNode* optgroup, int parent, int flags);
    QString registerPickTask(const xmlNode* option);
    void placeTrailer(const QString& name);
    void layoutTemplateDos();
    void cleanUpMarquees();

    struct LinkSegment;
    void layoutLinkContent(const xmlNode* first, const FontRecord* font, int flags,
                           LinkSegment& segment);
    void openLinkSegment(const xmlNode* node, LinkSegment& segment);
    void closeLinkSegment(LinkSegment& segment);

    // Tables (table_layout.cpp).
    struct TableCell;
    void layoutTable(const xmlNode* element);
    const WmlTable& obtainTable(const xmlNode* element);
    int measureImage(const xmlNode* image);
    void layoutTableRow(const WmlTable& table, size_t index);
    // In seeking: an item to redraw inside the row starts the redrawing from the row.
    void seekInsideRow(const xmlNode* row);
    struct CellLook {
        int width = 0;
        int align = 0;
        bool focused = false;
        QByteArray fontPrefix;
        int maxRows = 1;
        const ObjectKeys* keys = nullptr;
    };
    TableCell layoutCell(const xmlNode* td, const CellLook& look);
    // Notes a link or picture of the row window's row; true when it has the focus.
    bool addRowFocusable(const xmlNode* node, const QByteArray& prefix);
    void placeCells(const WmlTable& table, std::vector<TableCell>& cells, size_t first,
                    size_t count, bool focused);
    void placeBorderRow(int width);
    bool inCell() const { return cell_ != nullptr; }
    bool allowedInCell(const xmlNode* node) const;
    // The font prefix of formatting elements: the card's, or the table's for the row's state.
    QByteArray formattingScope() const;

    CardImage* obtainImage(const xmlNode* element, const QString& address);
    void placeAltBox(const QString& text, const QByteArray& suffix, const RectRecord& margins,
                     QSize pictureSize, int flags);
    const QImage& convertedPicture(SharedPicture& image, int background);

    int makeItem(ItemKind kind, const xmlNode* node, const QByteArray& prefix = {});
    // The item of node in the redraw modes: in seeking, only the items to redraw are found,
    // and finding one restores its first row and starts redrawing. -1 when there is none.
    int findItem(const xmlNode* node);
    int itemFor(ItemKind kind, const xmlNode* node, const QByteArray& prefix = {});
    bool decideDrawnFocused(int index);
    void setLastLine(int index);

    bool drawing() const { return !cellStopped_ && state_.redrawMode != RedrawMode::Seeking; }
    bool stopped() const { return finished_ || cellStopped_; }
    // Where placements go: the card, or the table cell being laid out.
    CardView& view() { return cell_ != nullptr ? *cell_ : view_; }
    bool full() const { return state_.redrawMode == RedrawMode::Full; }
    // Notes a placement's answer: a stop returns the walk to seeking.
    void track(int result);
    void lineBreak(BreakSpacing spacing);
    // Whether an integer standalone setting puts an object on a row of its own.
    static bool standaloneApplies(int setting, int flags);
    void standaloneBreak(int setting, int flags);

    const LayoutEnvironment& env_;
    CardState& state_;
    CardView& view_;
    LayoutSettings settings_;
    // A partial redraw ends once both items were redrawn and a row outside the live ones
    // stopped the drawing: nothing after them can change.
    bool fromDone_ = true;
    bool toDone_ = true;
    bool finished_ = false;
    bool marqueeFocused_ = false;
    // Numbers the options' onpick tasks in document order.
    int pickCounter_ = 0;
    const ObjectKeys* keys_ = &settings_.card;
    // The alignment of the paragraph being laid out, which rows take back after a table.
    int paragraphAlign_ = 0;
    // While a table cell is laid out: its own rows, whether it ran out of room, its row's
    // state, and the items and moving pictures it holds (they take the card row afterwards).
    std::optional<TableSettings> table_;
    CardView* cell_ = nullptr;
    bool cellStopped_ = false;
    bool rowFocused_ = false;
    bool rowsFocusable_ = false;
    std::vector<int> rowItems_;
    std::vector<std::pair<CardImage*, int>> cellImages_;
    // While a row is laid out for the row window: what it collects, the focused index and
    // the cell being laid out.
    RowWindowContent* rowWindow_ = nullptr;
    int rowWindowFocused_ = 0;
    int rowWindowCell_ = 0;
};

// The link's address (substituted) and, for anchors, their task.
WmlTask linkTask(const xmlNode* link, const WmlContext& context);
