#pragma once

#include <QByteArray>

#include <chrono>

// Whether the D-Bus session bus at address (as DBUS_SESSION_BUS_ADDRESS gives it) answers a
// client within the timeout. Qt's menu bar, theme and secret store talk to that bus on the
// user-interface thread and wait for it without a limit, so a bus that accepts connections
// and never answers would keep the window from ever appearing. Addresses this probe cannot
// reach itself (other than a Unix socket) count as answering.
bool sessionBusAnswers(const QByteArray& address, std::chrono::milliseconds timeout);

// Turns the session bus off for this process when it does not answer within a second; true
// when it did. Runs before the application object, whose platform theme already asks the bus.
bool avoidSilentSessionBus();
// Tells the user the bus was turned off.
void reportSilentSessionBus();
