#pragma once

#include "app/render_options.h"
#include "app/session.h"
#include "phone/phone_display.h"
#include "phone/zm_phone.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ConfigStore;
class DeviceCatalogue;

// One device's phone without a window: the session, the display and the phone picture that
// zembra-render drives to show a page, press keys, run ticks and take the picture.
class HeadlessPhone {
public:
    // A load that has not ended after this long is reported as failed rather than waited for.
    static constexpr int kLoadTimeoutMs = 120000;

    HeadlessPhone(ConfigStore& config, const QString& programDir);

    // False, with the reason in statusText(), when the device cannot be set up.
    bool start();
    // Loads the address and waits for what it sets going; true when the page is shown.
    // Stop is pressed after stopAfterMs when that is above 0.
    bool show(const Url& address, int stopAfterMs = 0);
    // Each key followed by one tick of the phone's timer; the first character no keypad key
    // types when a key is to be clicked on the keypad.
    std::optional<QChar> press(const std::vector<RenderKey>& keys);
    void runTicks(int ticks);
    // Before the next page of a batch: what the last one left on the phone (WML variables, open
    // menus and lists) is dropped, as on a phone just switched on.
    void forgetPage();

    QImage picture() { return screen_->phone.renderPicture(); }
    QString screenText() const { return screen_->display.screenText(); }
    QString layoutDump() const { return screen_->display.layoutDump(); }
    Session& session() { return session_; }
    // Why the last load failed, as the status bar says it.
    QString statusText() const { return session_.statusText(); }

private:
    void settle();

    // The phone reads its device when it is made, so it is made once the session has started.
    struct Screen {
        explicit Screen(Session& session) : display(session), phone(session) {}
        PhoneDisplay display;
        ZmPhone phone;
    };

    Session session_;
    std::unique_ptr<Screen> screen_;
};

// The catalogue index named by a number or a device name (ignoring case).
std::optional<int> findDevice(const DeviceCatalogue& catalogue, const QString& wanted);
// The devices of a --device value: "all", or names and numbers separated by commas; the first
// unknown one when one is unknown.
std::variant<std::vector<int>, QString> findDevices(const DeviceCatalogue& catalogue,
                                                    const QString& wanted);
// "0 \"Name\", 1 \"Name\", ..." for messages.
QString deviceList(const DeviceCatalogue& catalogue);
