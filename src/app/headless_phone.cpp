#include "app/headless_phone.h"

#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "phone/phone_zoom.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {

// Runs the event loop until no document is being fetched or parsed, or the deadline passed.
void waitWhileBusy(Session& session, const QDeadlineTimer& deadline) {
    const auto busy = [&] { return session.transfersInFlight() || session.parser().isParsing(); };
    if (!busy())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.callOnTimeout(&loop, [&] {
        if (!busy())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(std::max<qint64>(0, deadline.remainingTime()), &loop, &QEventLoop::quit);
    loop.exec();
}

// The middle of the first keypad key that types code, on the phone picture.
std::optional<QPoint> keyCentre(const ZmPhone& phone, int code) {
    for (const PhoneKey& key : phone.keypad().keys()) {
        if (std::find(key.codes.begin(), key.codes.end(), code) == key.codes.end())
            continue;
        QPoint sum;
        for (const QPoint& corner : key.corners)
            sum += corner;
        return sum / 4;
    }
    return std::nullopt;
}

}  // namespace

HeadlessPhone::HeadlessPhone(ConfigStore& config, const QString& programDir)
    : session_(config, programDir) {
    session_.setSourceViewFilled(false);
}

bool HeadlessPhone::start() {
    if (!session_.start())
        return false;
    screen_ = std::make_unique<Screen>(session_);
    screen_->display.attach(screen_->phone);
    session_.setPageDisplay(&screen_->display);
    // The renderer's phone shows the skin's own pixels, whatever the window's zoom is.
    screen_->phone.setZoom(kZoomActual);
    screen_->phone.resize(screen_->phone.sizeHint());
    return true;
}

bool HeadlessPhone::show(const Url& address, int stopAfterMs) {
    bool shown = false;
    QEventLoop loop;
    const QMetaObject::Connection finished =
        QObject::connect(&session_, &Session::loadFinished, &loop, [&](bool result) {
            shown = result;
            loop.quit();
        });
    QTimer::singleShot(kLoadTimeoutMs, &loop, &QEventLoop::quit);
    if (stopAfterMs > 0) {
        QTimer::singleShot(stopAfterMs, &loop, [&] {
            session_.stop();
            loop.quit();
        });
    }
    session_.openStartupAddress(address);
    loop.exec();
    QObject::disconnect(finished);
    settle();
    return shown;
}

std::optional<QChar> HeadlessPhone::press(const std::vector<RenderKey>& keys) {
    // As typed on the keyboard or clicked on the keypad, each followed by one tick of the
    // phone's timer.
    for (const RenderKey& key : keys) {
        if (!key.onKeypad) {
            screen_->phone.pressKey(key.code, true);
        } else if (const auto centre = keyCentre(screen_->phone, key.code)) {
            screen_->phone.pressAt(screen_->phone.pictureOffset() + *centre, Qt::LeftButton);
        } else {
            return QChar(key.code);
        }
        screen_->phone.releaseKey();
        screen_->phone.tick();
        settle();
    }
    return std::nullopt;
}

void HeadlessPhone::runTicks(int ticks) {
    for (int tick = 0; tick < ticks; ++tick) {
        screen_->phone.tick();
        settle();
    }
}

void HeadlessPhone::forgetPage() {
    screen_->phone.closeAll();
    screen_->display.browser().context().clearContext();
}

// Lets what a load, key or tick set going run to its end, as a user would wait for it before
// the next key: the loads and parses it started, the cards those lead to on their own (entry
// events), and the resources that arrive for them. What arrived is laid out at once rather
// than at the next tick, since laying it out asks for more: the sheets a sheet imports, the
// sheets after the first, the pictures the styled page shows.
void HeadlessPhone::settle() {
    int loads = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&session_, &Session::loadFinished, [&loads] { ++loads; });
    const QDeadlineTimer deadline(kLoadTimeoutMs);
    for (bool more = true; more && !deadline.hasExpired();) {
        const int before = loads;
        QCoreApplication::processEvents();
        waitWhileBusy(session_, deadline);
        QCoreApplication::processEvents();
        more = screen_->display.applyArrivedResources() || loads != before;
    }
    QObject::disconnect(counting);
    // Out of time: what did arrive is shown.
    screen_->display.applyArrivedResources();
}

std::optional<int> findDevice(const DeviceCatalogue& catalogue, const QString& wanted) {
    bool number = false;
    const int index = wanted.toInt(&number);
    if (number) {
        return catalogue.contains(index) && !catalogue.isSeparator(index) ? std::optional(index)
                                                                          : std::nullopt;
    }
    for (int i = 0; i < catalogue.size(); ++i) {
        if (!catalogue.isSeparator(i) &&
            catalogue.name(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

std::variant<std::vector<int>, QString> findDevices(const DeviceCatalogue& catalogue,
                                                    const QString& wanted) {
    std::vector<int> devices;
    if (wanted.trimmed().compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0) {
        for (int i = 0; i < catalogue.size(); ++i) {
            if (!catalogue.isSeparator(i))
                devices.push_back(i);
        }
        return devices;
    }
    for (const QString& piece : wanted.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto device = findDevice(catalogue, piece.trimmed());
        if (!device)
            return piece.trimmed();
        if (std::find(devices.begin(), devices.end(), *device) == devices.end())
            devices.push_back(*device);
    }
    if (devices.empty())
        return wanted;
    return devices;
}

QString deviceList(const DeviceCatalogue& catalogue) {
    QStringList names;
    for (int i = 0; i < catalogue.size(); ++i) {
        if (!catalogue.isSeparator(i))
            names << QStringLiteral("%1 \"%2\"").arg(i).arg(catalogue.name(i));
    }
    return names.join(QStringLiteral(", "));
}
