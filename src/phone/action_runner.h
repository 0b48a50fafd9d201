#pragma once

#include "config/action_command.h"

#include <QString>

class WmlBrowser;
class ZmPhone;

// Runs the skin's action texts: soft-key, menu and key commands on the phone window, the
// others on the document shown (no phone child window exists to take them first).
class ActionRunner {
public:
    ActionRunner(ZmPhone& phone, WmlBrowser& browser);

    // Parses text and routes its commands in order; unknown names are shown as warnings.
    void runActions(const QString& text);
    void route(const ActionCommand& command);

private:
    void runPhoneCommand(const ActionCommand& command);

    ZmPhone& phone_;
    WmlBrowser& browser_;
    // How many action texts are running inside each other (a soft key may press a key whose
    // action presses the soft key again).
    int depth_ = 0;
};
