#pragma once

#include "browser/card_state.h"
#include "browser/card_view.h"
#include "browser/style_cache.h"
#include "browser/wml_context.h"
#include "browser/wml_task.h"
#include "config/action_command.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include <libxml/tree.h>

class ConfigStore;
class PhoneConfig;
class QPainter;
class ResourceProvider;
class WmlNavigator;

enum class EntryDirection { Forward = 0, Backward = 1, Refresh = 2 };

// What the browser asks of the phone window; every entry may be left empty.
struct WmlPhoneHooks {
    // Runs an action string of the skin's action language.
    std::function<void(const QString&)> runAction;
    // Empties the soft keys and drops the list menus of the previous card.
    std::function<void()> clearCardWidgets;
    // Rebuilds the configured soft-key menus, without the previous card's do entries.
    std::function<void()> rebuildMenus;
    // Closes the phone child windows opened for the card.
    std::function<void()> closeChildren;
    // Takes over the tasks (go, prev, refresh) of events, timers and do commands; when empty,
    // the browser runs them itself (runTask).
    std::function<void(const WmlTask&)> runTask;
    // Whether two characters come from the same phone key (access keys match by key, so that
    // any letter of the key triggers a digit access key).
    std::function<bool(int, int)> sameKey;
    // Makes the list menu of a select or option group of the card (before the card shows).
    std::function<void(const std::shared_ptr<SelectGroups>&, int)> addSelectList;
    // Opens the list menu of a group; at is the point on the screen it opens from.
    std::function<void(int, QPoint)> openList;
    // Opens the input window on a field of the card.
    std::function<void(const std::shared_ptr<InputField>&)> openInput;
    // Opens the row window on a row of a table of the card, with the table's title.
    std::function<void(const xmlNode*, const QString&)> openRow;
};

// The WML engine: finds the card of a deck, enters it and lays it out on the card screen, and
// keeps what lives from one card to the next (the variables, the entry direction, the card
// id). It never owns the tree: the pipeline does, and closeDeck drops every reference.
class WmlBrowser {
public:
    WmlBrowser(const ConfigStore& mainConfig, PhoneConfig& phone, ResourceProvider& resources);
    ~WmlBrowser();
    WmlBrowser(const WmlBrowser&) = delete;
    WmlBrowser& operator=(const WmlBrowser&) = delete;

    // The screen to draw on (not owned); nullptr draws on a screen of the browser's own.
    void setCardView(CardView* view);
    // The screen's owner is going away: draw on the browser's own screen from now on, keeping
    // the card's state for the next screen.
    void forgetCardView() { view_ = nullptr; }
    void setPhoneHooks(WmlPhoneHooks hooks);
    void setXhtmlHandOff(std::function<bool(xmlDocPtr, const QString&)> handOff);
    // Where go, prev and reload lead (not owned); without one they do nothing.
    void setNavigator(WmlNavigator* navigator) { navigator_ = navigator; }

    // The command entry of the skin's action language for the card shown: reload, openurl,
    // prev, refresh, do, setvar and the form commands; the others do nothing here.
    void runCommand(const ActionCommand& command);
    // Makes task the pending task and runs it: its assignments first, then its go, prev or
    // refresh.
    void runTask(const WmlTask& task);

    // Enters the card of deck whose id is cardId (the first card for an empty id). False,
    // after a warning box, when there is no such card.
    bool showCard(xmlDocPtr deck, const QString& cardId);
    // showCard for a deck the navigation pipeline brings: unless one of the browser's own
    // automatic steps asked for it, the user did, and automatic steps count from zero again.
    bool showLoadedCard(xmlDocPtr deck, const QString& cardId);
    // The user pressed a key: the next events and timers may navigate again.
    void userActed();
    // Gives a tree with an html root to the XHTML view.
    bool handOffToXhtml(xmlDocPtr tree, const QString& fragment);
    void closeDeck();
    void resetCard();
    // Enters the shown card again (the look of the phone changed), keeping focus and scroll.
    void redisplayCard();
    void resourceLoaded();
    void onTick();

    void focusNext();
    void focusPrevious();
    void activateFocused();
    // A named key of the phone (UP, DOWN, LEFT, RIGHT, OK, BACK; others are ignored).
    void onKey(int code);
    // A character: a link whose access key matches takes the focus and is activated; while a
    // field is edited in place, the character is typed into it.
    void onChar(int code, bool fromKeyboard);
    // A click on the screen at point (screen coordinates): the item there takes the focus, or
    // is activated when it has it already. False when no item is there.
    bool clickAt(QPoint point);

    // A list menu of the select's group closed: with confirmed, the choice is the select's
    // new value, stored in its variables and shown on the card.
    void selectListClosed(int group, bool confirmed);
    // The input window closed on field: its value goes to its variable and shows on the card.
    void inputWindowClosed(const InputField& field);
    // The item being edited in place, or -1.
    int editingItem() const { return state_.editingItem; }

    // A table row of the shown card laid out for the row window, width pixels wide, with the
    // focused-th link or picture focused; a focused link becomes the pending task.
    RowWindowContent layoutRowForWindow(const xmlNode* row, int width, int focused);

    // The shown card as plain text, 80 columns, lines ended by CR LF.
    QString cardAsText() const;
    // What the laid-out card shows to read, a line per line of text of its rows (a table row
    // may hold several), from the first row to the last.
    QStringList screenRows() const;
    // Rows and items as text, for tests and the render tool.
    QString layoutDump() const;
    // The card screen as the user sees it.
    QImage renderScreen() const;
    void paintScreen(QPainter& painter) const;

    WmlContext& context() { return context_; }
    const WmlContext& context() const { return context_; }
    bool hasCard() const { return currentCard_ != nullptr; }
    const QString& currentCardId() const { return currentCardId_; }
    bool contextWasReset() const { return contextWasReset_; }
    EntryDirection entryDirection() const { return entryDirection_; }
    void setEntryDirection(EntryDirection direction) { entryDirection_ = direction; }
    const CardState& cardState() const { return state_; }
    CardView& cardView();
    const CardView& cardView() const;

private:
    static const xmlNode* findCard(const xmlNode* wml, const QString& cardId);
    void enterCard(const xmlNode* wml, const xmlNode* card);
    void readCardEvents(const xmlNode* element);
    void layout();
    void handOverTask(const WmlTask& task);
    // Runs an entry event's or the timer's task unless too many ran in a row without the
    // user; false when it was refused (reported) or has nothing to do.
    bool runAutomaticTask(const WmlTask& task);
    void runAction(const QString& action) const;
    // Task execution (wml_commands.cpp).
    void runPendingTask();
    void applyAssignments(const WmlTask& task);
    void go(const WmlTask& task);
    void goBack();
    void stepBack();
    void refresh();
    void runDo(const QString& name);
    // Form controls (wml_forms.cpp).
    void runFormCommand(const ActionCommand& command);
    void pickOption(int item);
    void updateFocused();
    void startInlineEdit(int item);
    void editKey(int code);
    void typeIntoField(int code, bool fromKeyboard);
    void endInlineEdit();
    InputField* editedField();
    // The select's variables take its value and indexes.
    void storeSelectVariables(int select);
    void storeFieldVariable(const InputField& field);
    // Lays the card out again in full, keeping its form state, focus and scroll position.
    void relayoutCard();
    // Draws the edited field again, in place when it kept the size it had before.
    void redrawEditedField(QSize before);
    // Whether the options of those items keep their size between the chosen and plain looks.
    bool optionLooksKeepTheirSize(const std::vector<int>& items);
    void moveFocusTo(int index);
    int itemAt(QPoint point) const;
    bool accessKey(int code);
    RowRange itemRows(int index) const;
    void redrawItems(int from, int to);
    bool followEvents() const;

    const ConfigStore& mainConfig_;
    PhoneConfig& phone_;
    ResourceProvider& resources_;
    WmlPhoneHooks hooks_;
    WmlNavigator* navigator_ = nullptr;
    std::function<bool(xmlDocPtr, const QString&)> xhtmlHandOff_;

    bool cardShown_ = false;
    EntryDirection entryDirection_ = EntryDirection::Forward;
    QString currentCardId_;
    xmlDocPtr deck_ = nullptr;
    const xmlNode* currentCard_ = nullptr;
    const xmlNode* templateNode_ = nullptr;
    CardView* view_ = nullptr;
    std::unique_ptr<CardView> ownView_;
    WmlContext context_;
    bool contextWasReset_ = false;
    StyleCache styles_;
    CardState state_;
    int tickCount_ = 0;
    // Navigations made by events and timers since the user last acted. Capped like
    // redirections, so that cards entering each other (or themselves) end.
    int automaticSteps_ = 0;
    // An automatic go or prev is on its way through the pipeline; the card it brings
    // continues the count.
    bool automaticStepPending_ = false;
    // The focused item of a card whose screen was replaced, until the card is shown again.
    int focusToRestore_ = -1;
    // A full layout of the shown card again: the skin's scripts of the card already ran.
    bool relayingOut_ = false;
    bool resetting_ = false;
};
