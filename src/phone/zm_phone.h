#pragma once

#include "browser/wml_table.h"
#include "config/phone_settings.h"
#include "phone/phone_keypad.h"
#include "phone/soft_key.h"

#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class InputField;
class InputWindow;
class ListMenu;
class MenuWindow;
class SelectGroups;
class PhoneBrowser;
class PhoneChild;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class PhoneHost;
class RowWindow;

// The phone window (id 30108): the current device's picture, centred, with the screen at
// card.frame where the card window sits and the three soft keys over it. Clicks on the
// picture's keys, the PC keyboard and the mouse wheel become key codes for the browser shown;
// a key held down is drawn pressed. The whole picture, screen and keys included, is shown at
// the zoom of phone.zoom.
class ZmPhone : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWindowId = 30108;

    explicit ZmPhone(PhoneHost& host, QWidget* parent = nullptr);
    ~ZmPhone() override;

    // Shows the phone as a child window of the frame at its phone.rect placement, or with none
    // stored at the size that shows the whole skin; a skin larger than the window scrolls.
    QMdiSubWindow* open(QMdiArea& area);
    // The child window's size that shows the whole skin at the zoom.
    QSize preferredWindowSize() const;
    // Reads the device's picture, keys and soft keys again (after a device switch).
    bool applyPhoneConfig();
    // Stores the window's placement under phone.rect.
    void storePlacement();

    // The widget on the screen area (the card window); the phone takes ownership. Presses on
    // a card window count as presses on the picture beneath.
    void setScreenWidget(QWidget* screen);
    QWidget* screenWidget() const { return screen_; }
    // What takes keys and ticks while no phone child window is open (not owned; may be null).
    void setBrowser(PhoneBrowser* browser) { browser_ = browser; }
    // Runs the skin's action texts (soft keys, items); until one is set, actions do nothing.
    void setActionRunner(std::function<void(const QString&)> runner);

    const PhoneSettings& settings() const { return settings_; }
    const PhoneKeypad& keypad() const { return keypad_; }
    // The skin with the screen's current content and the soft keys, as the user sees it.
    QImage renderPicture();
    QPoint pictureOffset() const;

    // The zoom (a percentage or kZoomFit, phone/phone_zoom.h) and the scale it shows now.
    int zoom() const { return zoom_; }
    qreal scale() const { return scale_; }
    void setZoom(int zoom);
    // Where a point of the window lies on the picture (picture pixels), and a rectangle of the
    // picture in the window.
    QPoint toPicture(QPoint position) const;
    QRect toWindow(const QRect& onPicture) const;
    // The keys drawn pressed (their mouse button or keyboard key held), as keypad indexes.
    std::vector<int> pressedKeys() const;

    // Routes a key code: soft keys run their action, every other code goes to the top child or,
    // with none open, to the browser.
    void pressKey(int code, bool fromKeyboard);
    // A press of the mouse button at position (window coordinates).
    void pressAt(QPoint position, Qt::MouseButton button);
    // The key or button held down was let go: the child windows hear of it (a page's link
    // held with OK looks active until then). Keys drawn pressed are the events' own business.
    void releaseKey();
    void runActions(const QString& actions);
    // One 100 ms tick: multi-tap delay, then the top child or the browser's timers and
    // animations.
    void tick();
    bool sameKey(int a, int b) const { return keypad_.sameKey(a, b); }

    SoftKey* softKey(SoftKeySlot slot);
    // Sets a soft key from a named setting; an empty name clears it. An unknown name is
    // announced and leaves the key without text or action.
    void setSoftKey(SoftKeySlot slot, const QString& name);
    void createSoftKey(SoftKeySlot slot, const QString& text, const QString& action);
    void clearSoftKeys();

    // The phone child windows stacked over the screen (the last is on top) and the skin's
    // menus they are opened from.
    PhoneChild* topChild() const { return children_.empty() ? nullptr : children_.back(); }
    int childCount() const { return int(children_.size()); }
    MenuWindow* findMenu(const QString& name) const;
    // Opens the first menu of that name over the screen; nothing for an unknown name.
    void openMenu(const QString& name);
    // Saves the soft keys in the child, runs its open action, shows it and stacks it.
    void openChild(PhoneChild& child);
    // Hides the top child, runs its close action and gives the soft keys back; not the page
    // view.
    void closeTop();
    // closeTop down to the page view or an empty stack.
    void closeAll();
    // Shows a page view at the bottom of the stack, in place of any page shown before.
    void showPage(PhoneChild& page);
    // Closes every child, the page view included.
    void closePage();
    // Makes the menus of menu.%d.name, up to the first empty name, afresh for the card or page
    // about to show; those of the one before are closed and go.
    void buildMenus();
    // Makes the list menu of a select or option group of the page shown.
    void addSelectList(std::shared_ptr<SelectGroups> groups, int group);
    ListMenu* findList(int group) const;
    // Closes what is open over the page and forgets the list menus, whose page went.
    void forgetSelectLists();
    // Prepares the list of group, places it at at (screen coordinates) and opens it.
    void openList(int group, QPoint at);
    // Binds the input window to field, which starts editing, and opens it.
    void openInput(std::shared_ptr<InputField> field);
    // Binds the row window to a table row, laid out by layout, and opens it.
    void openRow(std::function<RowWindowContent(int, int)> layout, const QString& title);
    const RowWindow* rowWindow() const { return rowWindow_.get(); }
    // Changes whenever the menus and lists are destroyed: an action that ran can tell.
    int menuGeneration() const { return menuGeneration_; }
    // Whether the list opened last received update, so that closing keeps its choice.
    bool listChoiceConfirmed() const { return listChoiceConfirmed_; }
    void setListChoiceConfirmed(bool confirmed) { listChoiceConfirmed_ = confirmed; }
    // Tell the page what a list or the input window left behind.
    void selectListClosed(int group, bool confirmed);
    void inputWindowClosed(const InputField& field);
    // Before a new card: no soft keys, no open children, no menus or lists.
    void resetPhone();
    // Moves and sizes the shown children's widgets after the picture moved or a child changed.
    void placeChildren();

    // Whether the screen shows nothing that "Copy text" or "Copy page" could take.
    bool nothingToCopy() const;
    // The screen's text to the clipboard (command 40066).
    void copyText();
    // The whole page as one picture to the clipboard (command 40067).
    void copyPage();
    // The commands of the phone window, as the frame and the pop-up menu route them: 1 (OK),
    // 40066 and 40067. False for any other.
    bool runCommand(int command);
    bool isCommandEnabled(int command) const;
    // The pop-up menu of a right click, owned by the caller.
    QMenu* makeContextMenu();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A press handed on by the card window or a child ends with a release there.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab is a phone key here (the middle soft key), not a focus move.
    bool focusNextPrevChild(bool next) override;

private:
    // Scale, minimum size and the places of the screen and children after a zoom or resize.
    void applyScale();
    QSize scaledPictureSize() const;
    void placeScreen();
    void paintSoftKeys(QPainter& painter, QPoint offset) const;
    void paintPressedKeys(QPainter& painter) const;
    void setPressedKey(int& held, int key);
    void pressKeyOnChild(PhoneChild& top, int code, bool fromKeyboard);
    // Removes the top child's widget without running any action.
    void hideTop();
    // Hides the top child, runs its close action and gives the soft keys back.
    void popTop();

    PhoneHost& host_;
    PhoneSettings settings_;
    QImage picture_;
    int zoom_;
    qreal scale_ = 1.0;
    QPointer<QMdiSubWindow> subWindow_;
    // Keypad indexes of the keys held by the mouse and by the keyboard, -1 for none.
    int mouseKey_ = -1;
    int keyboardKey_ = -1;
    PhoneKeypad keypad_;
    // Indexed by SoftKeySlot; made from the skin with the picture.
    std::array<std::unique_ptr<SoftKey>, 3> softKeys_;
    QWidget* screen_ = nullptr;
    PhoneBrowser* browser_ = nullptr;
    std::function<void(const QString&)> actionRunner_;
    QBasicTimer timer_;
    std::vector<std::unique_ptr<MenuWindow>> menus_;
    std::vector<std::unique_ptr<ListMenu>> lists_;
    std::unique_ptr<InputWindow> inputWindow_;
    std::unique_ptr<RowWindow> rowWindow_;
    bool listChoiceConfirmed_ = false;
    std::vector<PhoneChild*> children_;
    // Counts the times the menus were destroyed, so that an action can tell it happened.
    int menuGeneration_ = 0;
};
