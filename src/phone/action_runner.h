#pragma once

#include "config/action_command.h"

#include <QString>

class WmlBrowser;
class ZmPhone;

// Runs the skin's action texts: soft-key, menu and key commands on the phone window, the
// others on the phone child window on top or, with none open, on the document shown.
class ActionRunner {
public:
    ActionRunner(ZmPhone& phone, WmlBrowser& browser);

    // Parses text and routes its commands in order; unknown names are shown as warnings.
    void runActions(const QString& text);
    void route(const ActionCommand& command);

private:
    void runPhoneCommand(const ActionCommand& command);
    // delmenu, addmenu and selectmenu on the menu their first argument names.
    void changeMenu(const ActionCommand& command);

    ZmPhone& phone_;
    WmlBrowser& browser_;
    // How many action texts are running inside each other (a soft key may press a key whose
    // action presses the soft key again).
    int depth_ = 0;
};
