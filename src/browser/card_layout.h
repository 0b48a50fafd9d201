#pragma once

#include "browser/card_state.h"
#include "browser/card_view.h"
#include "browser/layout_flags.h"
#include "browser/style_cache.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include <libxml/tree.h>

class ConfigStore;
class PhoneConfig;
class ResourceProvider;
class WmlContext;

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
    int aStandalone = 0;
    int aMode = 0;
    int imgMode = 0;
    int imgStandalone = 0;
    int imgDefHAlign = 0;
    int imgAltMode = 0;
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

private:
    void layoutParagraph(const xmlNode* paragraph);
    void layoutPre(const xmlNode* pre);
    void layoutChildren(const xmlNode* first, const FontRecord* font, int flags);
    void layoutMarqueeChildren(const xmlNode* first, const FontRecord* font, int flags);
    // One node of the element walk; true when it was laid out.
    bool layoutNode(const xmlNode* node, const FontRecord* font, int flags);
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

    bool drawing() const { return state_.redrawMode != RedrawMode::Seeking; }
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
};

// The link's address (substituted) and, for anchors, their task.
WmlTask linkTask(const xmlNode* link, const WmlContext& context);
