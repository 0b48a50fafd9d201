#include "views/zm_msg_viewer.h"

ZmMsgViewer::ZmMsgViewer(MessageList& messages, ConfigStore& config, QWidget* parent)
    : ZmViewer(messages, config, tr("Messages"), parent), messages_(messages) {}

ZmViewer::Target ZmMsgViewer::doubleClickTarget(TextPos pos) const {
    if (const std::optional<int> line = messages_.sourceLine(pos.line)) {
        // The source view counts lines from 0, messages name them from 1.
        return {view_window::kSource, *line - 1, 0};
    }
    return ZmViewer::doubleClickTarget(pos);
}
