#include "views/zm_log_viewer.h"

ZmLogViewer::ZmLogViewer(TrafficLog& log, ConfigStore& config, QWidget* parent)
    : ZmViewer(log, config, tr("Traffic"), parent), log_(log) {}

bool ZmLogViewer::runCommand(int id) {
    if (id == view_command::kClearLog) {
        log_.clearLog();
        return true;
    }
    return ZmViewer::runCommand(id);
}

bool ZmLogViewer::isCommandEnabled(int id) const {
    if (id == view_command::kClearLog) {
        return log_.lineCount() > 0;
    }
    return ZmViewer::isCommandEnabled(id);
}

std::vector<int> ZmLogViewer::contextMenuCommands() const {
    using namespace view_command;
    return {kSelectAll, kCopy, 0, kClearLog, 0, kHelp};
}
