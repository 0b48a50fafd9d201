#pragma once

#include <QDialog>

#include <functional>

class ConfigStore;
class QCheckBox;
class QLabel;

// "Tip of the day": one tip at random, "Next tip" for another; closing keeps the check box
// in show_tips.
class TipDialog : public QDialog {
    Q_OBJECT

public:
    // pick chooses a tip's index among count; random unless a test fixes it.
    TipDialog(ConfigStore& config, QWidget* parent, std::function<int(int count)> pick = {});
    QString tipText() const;
    QCheckBox& showAtStartup() const { return *showAtStartup_; }
    void showNextTip();

    void done(int result) override;

private:
    ConfigStore& config_;
    std::function<int(int)> pick_;
    QLabel* tip_;
    QCheckBox* showAtStartup_;
};

// The tips, in order.
const QStringList& tips();
