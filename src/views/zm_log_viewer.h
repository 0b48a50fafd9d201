#pragma once

#include "views/traffic_log.h"
#include "views/zm_viewer.h"

// The traffic view ("Traffic"): the base view plus "Clear log".
class ZmLogViewer : public ZmViewer {
    Q_OBJECT

public:
    ZmLogViewer(TrafficLog& log, ConfigStore& config, QWidget* parent = nullptr);

    bool runCommand(int id) override;
    bool isCommandEnabled(int id) const override;

protected:
    std::vector<int> contextMenuCommands() const override;

private:
    TrafficLog& log_;
};
