#pragma once

#include "css/css_style_sheet.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

#include <libxml/tree.h>

class PhoneConfig;
class QPainter;
class ResourceProvider;

// What the layout reads besides the tree: the device, the cascade over the page's sheets and
// the page's pictures.
struct XhtmlLayoutEnvironment {
    // The device: its keys and its picture list (list markers).
    const PhoneConfig& phone;
    // The element's computed style in a state ("", "selected", or "active" while OK is held on
    // the focused item) under its parent's style.
    std::function<CssDeclarationBlock(const xmlNode* element, QStringView state,
                                      const CssDeclarationBlock* parentStyle)>
        computedStyle;
    // Images and background pictures, by address as written in the page.
    ResourceProvider& resources;
    // The main configuration's phone.view_images: without it images show their alt text.
    bool showImages = true;
    // The main configuration's phone.play_animation: animated pictures move.
    bool playAnimation = false;
};

struct XhtmlFormRecord;
class InputField;
class SelectGroups;

// What a focusable item of the page is; OK acts on each kind in its own way.
enum class XhtmlItemKind {
    Link,
    CheckBox,
    Radio,
    Submit,
    Reset,
    Button,
    TextInput,
    TextArea,
    Select,
    Option  // an option of a select whose options are shown on the page
};

// A focusable item of the page: what focus, access keys and OK work with.
struct XhtmlLink {
    XhtmlItemKind kind = XhtmlItemKind::Link;
    const xmlNode* element = nullptr;
    QString href;  // as written
    // The phone configuration prefix of its actions (:xhtml:a for a link).
    QByteArray stylePrefix = QByteArrayLiteral(":xhtml:a");
    // Form controls: their form element (null outside a form), name, value and checked state.
    const xmlNode* form = nullptr;
    QString name;
    QString value;
    bool checked = false;
    // What reset gives back: the checked state the page gave a box or radio button.
    bool initiallyChecked = false;
    // Text inputs and text areas: the field typed into, in place or in the phone's input
    // window, and the value the page gave it.
    std::shared_ptr<InputField> field;
    QString initialValue;
    // Selects and their options: the select's group among the page's selects, and the
    // options the page chose. An option shown on the page: the group holding it (the select
    // or an option group of it) and its entry there.
    int select = -1;
    std::vector<bool> initialSelection;
    int optionGroup = -1;
    int option = -1;
    QString accessKey;  // the accesskey attribute or the -wap-access-key property
    // From its first line's top to its last line's bottom, in page coordinates.
    QRect box;
};

// A named place a fragment scrolls to.
struct XhtmlAnchor {
    QString name;
    int y = 0;
};

// The boxes of a page's body: blocks stacked in their parent's content width, line boxes
// filled with text runs, pictures and list markers, wrapped at blanks. Lines keep what they
// show as runs and are painted on demand, so that a long page costs its text, not its
// pixels. Plain C++: the view hosting it converts keys and asks it to paint.
class XhtmlPageLayout {
public:
    explicit XhtmlPageLayout(const XhtmlLayoutEnvironment& environment);
    ~XhtmlPageLayout();
    XhtmlPageLayout(const XhtmlPageLayout&) = delete;
    XhtmlPageLayout& operator=(const XhtmlPageLayout&) = delete;

    // Lays body out anew for a view width; links, anchors and page size follow.
    void layOut(const xmlNode* body, int width);
    // Pictures that were pending may have arrived: lays out again what changed size, keeping
    // the focused link.
    void picturesArrived();
    // Lays out the lines of the link in the state "selected" (or back to normal), so that it
    // shows its focus look; -1 for none.
    void setFocusedLink(int index);
    // Lays out the focused link in the state "active" while OK is held on it, or back.
    void setFocusedLinkActive(bool active);
    // One tick of the phone's timer, counted since the page was shown: marquees move, and
    // animated pictures too on every img.animation.time-th tick. True when the page's
    // picture changed.
    bool advance(int tickCount);

    bool isEmpty() const;
    QSize pageSize() const;
    const std::vector<XhtmlLink>& links() const;
    const std::vector<XhtmlAnchor>& anchors() const;
    // One record per form of the page holding controls, with its hidden fields' values.
    const std::vector<XhtmlFormRecord>& forms() const;
    // The page's selects and option groups, shared with the phone's list menus.
    const std::shared_ptr<SelectGroups>& selects() const;
    // The current value a control sends: a text's field value, a select's chosen values
    // joined with ",", else the value attribute.
    QString itemValue(int index) const;
    // Checks or unchecks the check box or radio button item index and redraws it.
    void setItemChecked(int index, bool checked);
    // Draws the items again after their fields or selects changed: in place while they keep
    // their size, else by laying out the blocks around them again.
    void refreshItems(const std::vector<int>& indexes);
    // Whether some picture of the page is still being fetched.
    bool waitsForPictures() const;

    // Paints the part of the page in pageRect with its top-left corner at the painter's
    // origin, over a background already filled.
    void paint(QPainter& painter, const QRect& pageRect) const;
    // The layout tree as indented text: per box its kind, element, x, y, width, height, and
    // the computed colour, background colour, font and display.
    QString dump() const;
    // What each row of the page shows to read, from the top of the page to its bottom.
    QStringList screenRows() const;
    // The text the page shows, for the clipboard: paragraphs on lines of their own.
    QString copyText() const;

private:
    struct Boxes;
    std::unique_ptr<Boxes> boxes_;
};
