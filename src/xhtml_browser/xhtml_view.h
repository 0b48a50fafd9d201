#pragma once

#include "browser/multi_tap_typing.h"
#include "browser/title_record.h"
#include "config/action_command.h"
#include "config/screen_bars.h"
#include "net/url.h"
#include "xhtml_browser/xhtml_focus_walk.h"
#include "xhtml_browser/xhtml_meta.h"
#include "xhtml_browser/xhtml_page_layout.h"
#include "xhtml_browser/xhtml_style_sheets.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <libxml/tree.h>

class ConfigStore;
class InputField;
class PhoneConfig;
class SelectGroups;
class QPainter;
class ResourceProvider;
class WmlNavigator;

// What the view asks of the phone window it is shown in; every entry may be left empty.
struct XhtmlViewHooks {
    // Runs an action text of the skin's action language.
    std::function<void(const QString&)> runAction;
    // Whether two characters come from the same phone key (access keys match by key).
    std::function<bool(int, int)> sameKey;
    // The view's picture changed.
    std::function<void()> repaint;
    // Opens the list menu of a select (its group among the page's selects) with its top-left
    // corner near a point of the view's window.
    std::function<void(const std::shared_ptr<SelectGroups>&, int, QPoint)> openList;
    // Opens the phone's input window on the field of a text input or text area.
    std::function<void(const std::shared_ptr<InputField>&)> openInput;
    // The list menus made for the page's selects belong to a page no longer shown.
    std::function<void()> forgetLists;
    // Makes the skin's menus afresh for the page about to show, as for a card.
    std::function<void()> rebuildMenus;
};

// The XHTML page on the phone's screen (the window the phone stacks at :wnd.frame): collects
// the page's style sheets and shows the page once they are there, reacts to its meta headers,
// lays it out, and then owns its scrolling, link focus, access keys, timed refresh and
// painting. No widgets: a thin window paints it and hands it the phone's keys.
class XhtmlView {
public:
    XhtmlView(const ConfigStore& mainConfig, const PhoneConfig& phone, ResourceProvider& resources);
    ~XhtmlView();
    XhtmlView(const XhtmlView&) = delete;
    XhtmlView& operator=(const XhtmlView&) = delete;

    void setHooks(XhtmlViewHooks hooks) { hooks_ = std::move(hooks); }
    // Where links, refreshes, reload and prev lead (not owned); without one they do nothing.
    void setNavigator(WmlNavigator* navigator) { navigator_ = navigator; }

    // Shows the page of document (its root is html) at address; the page appears once its
    // style sheets have arrived.
    void showDocument(xmlDocPtr document, const Url& address);
    // Forgets the page.
    void resetView();
    // An image or style sheet arrived (or failed): a page waiting for its sheets is shown,
    // a shown one takes its pictures.
    void resourceArrived();
    // Scrolls to the anchor the address's fragment names; the top without one.
    void goToFragment(const Url& address);

    // Named keys: UP and DOWN move the focus, LEFT and RIGHT scroll, OK runs the focused
    // item's click action (or what its kind does without one), BACK goes back. While a field
    // is edited in place the keys edit it.
    void onKey(int code);
    // Access keys; typing into the field edited in place, or into a focused one that starts
    // editing when typed on.
    void onChar(int code, bool fromKeyboard);
    // The key held down was let go: a link shown active (OK held on it) looks focused again.
    void onKeyReleased();
    // The phone's 100 ms tick: multi-tap, marquees, animated pictures and the timed refresh.
    void onTick();
    // The skin's commands for the page: reload, openurl, prev, update, openlist, listpick,
    // edit, openedit, submit, reset and inputpick; the others do nothing.
    void execute(const ActionCommand& command);
    // A select's list menu closed; the select shows what it holds now.
    void selectListClosed(int group);
    // The input window closed on a field of the page; its text shows what it holds now.
    void inputWindowClosed(const InputField& field);
    // The item whose field is being edited in place, -1 for none.
    int editingItem() const { return editing_; }

    // Draws the window (title, scroll bars, the page in the view) at the painter's origin.
    void paint(QPainter& painter) const;

    // The window's place on the phone picture and its size (:wnd.frame).
    QRect frame() const { return frame_; }
    QRect viewRect() const { return view_; }
    QPoint scrollOffset() const { return scroll_; }
    // Scrolls to offset, kept within the page.
    void scrollTo(QPoint offset);
    int focusedLink() const { return focused_; }
    QString openAction() const { return openAction_; }
    QString closeAction() const { return closeAction_; }
    bool isWaitingForSheets() const { return sheets_.hasPendingSheets(); }
    const std::optional<XhtmlRefresh>& refresh() const { return refresh_; }
    const XhtmlPageLayout* layout() const { return layout_.get(); }

    bool hasContent() const;
    // The page as plain text.
    QString contentText() const;
    // The page's own title; empty when it has none.
    QString pageTitle() const { return hasTitle_ ? title_.titleText() : QString(); }
    // The whole page (not just the view) as one picture.
    QImage contentPicture() const;
    // The layout tree as text; empty without a page.
    QString layoutDump() const;

private:
    // Shows the page once its sheets are in; the headers its meta elements set for the run
    // (cookies, caching) are handed on the first time only, not when its sheets arrive.
    void show(xmlDocPtr document, const Url& address, bool firstTime);
    void updateGeometry();
    void updateBars();
    int maxScrollY() const;
    int maxScrollX() const;
    // Applies a focus walk's outcome: unfocus, scroll, focus, with their actions.
    void moveFocus(const XhtmlFocusState& next);
    void focusLink(int index);
    void unfocusLink();
    void runFocusedClick();
    void openFocusedLink();
    const XhtmlLink* focusedItem() const;
    // A check box toggles; a radio button is checked and the others of its group unchecked.
    void pickFocusedInput();
    void submitFocusedForm();
    void resetFocusedForm();
    void openFocusedList();
    // Chooses the focused option of a select shown on the page (a single select's others
    // go), as its list menu would.
    void pickFocusedOption();
    // Editing a text in place (the configured type of its prefix is "inline").
    void startEditing(int index);
    void editKey(int code);
    void typeIntoField(int code, bool fromKeyboard);
    void finishEditing();
    InputField* editedField() const;
    // The items changed state: drawn again, the page's size and bars follow.
    void itemsChanged(const std::vector<int>& indexes);
    // The select, unselect and click actions of an item, read under its style prefix.
    struct ItemActions {
        QString onSelect;
        QString onUnselect;
        QString onClick;
    };
    const ItemActions& actionsOf(const XhtmlLink& item) const;
    QString configuredString(const XhtmlLink& item, const char* key) const;
    void followRefresh();
    void repaint() const;
    void runAction(const QString& action) const;
    const TitleRecord& activeTitle() const { return hasTitle_ ? title_ : defaultTitle_; }

    const ConfigStore& mainConfig_;
    const ConfigStore& phoneStore_;
    ResourceProvider& resources_;
    XhtmlViewHooks hooks_;
    WmlNavigator* navigator_ = nullptr;

    XhtmlStyleSheets sheets_;
    XhtmlLayoutEnvironment environment_;
    std::unique_ptr<XhtmlPageLayout> layout_;

    QRect frame_;
    QRect view_;
    TitleRecord title_;
    TitleRecord defaultTitle_;
    bool hasTitle_ = false;
    ScrollBarRecord vScroll_;
    ScrollBarRecord hScroll_;
    ScreenBarSides barSides_;
    int background_ = 0;
    int vMaxStep_ = 0;
    int hMaxStep_ = 0;
    QString openAction_;
    QString closeAction_;
    // Read once per style prefix: a page of thousands of controls has a handful of kinds.
    mutable std::map<QByteArray, ItemActions> actions_;

    xmlDocPtr document_ = nullptr;
    const xmlNode* body_ = nullptr;
    Url address_;
    QPoint scroll_;
    int focused_ = -1;
    // The link the focus last moved to; survives losing the focus.
    int cursor_ = -1;
    std::optional<XhtmlRefresh> refresh_;
    int tickCount_ = 0;
    int editing_ = -1;
    bool active_ = false;  // OK is held on the focused item
    MultiTapTyping typing_;
};
