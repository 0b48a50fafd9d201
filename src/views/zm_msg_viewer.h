#pragma once

#include "views/message_list.h"
#include "views/zm_viewer.h"

// The messages view ("Messages"): double-clicking a message takes the source view to the line
// the message is about.
class ZmMsgViewer : public ZmViewer {
    Q_OBJECT

public:
    ZmMsgViewer(MessageList& messages, ConfigStore& config, QWidget* parent = nullptr);

protected:
    Target doubleClickTarget(TextPos pos) const override;

private:
    MessageList& messages_;
};
