#pragma once

#include <QDialog>

#include <vector>

class ConfigStore;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

// "Options": the settings of the main configuration (and the device's timer tick) on the pages
// "General", "HTTP" and "Browser". Values are read when the dialog opens and written only on
// OK; "Clear log" and "Clear history" act at once, through the signals.
class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    // The proxy password comes from the secret store and goes back there (proxyPassword()),
    // never into the configuration; the dialog says when it is kept for this run only.
    OptionsDialog(ConfigStore& config, ConfigStore& device, QString proxyPassword,
                  bool passwordKeptForRunOnly, QWidget* parent);

    QTabWidget& pages() const { return *pages_; }
    // The control showing a key, for tests; nullptr when none does.
    QCheckBox* checkBoxOf(const char* key) const;
    QSpinBox* numberOf(const char* key) const;
    QComboBox& logLevel() const { return *logLevel_; }
    QComboBox& dtdMode() const { return *dtdMode_; }
    QLineEdit& proxyHost() const { return *proxyHost_; }
    QLineEdit& proxyUser() const { return *proxyUser_; }
    QLineEdit& proxyPassword() const { return *proxyPassword_; }
    QLabel& passwordNote() const { return *passwordNote_; }
    QLineEdit& caFiles() const { return *caFiles_; }

    void accept() override;

signals:
    void clearLogRequested();
    void clearHistoryRequested();

private:
    struct CheckBinding {
        const char* key;
        QCheckBox* box;
        bool inverted;
    };
    struct NumberBinding {
        const char* key;
        QSpinBox* box;
        bool keepsOldOnZero;
        bool inDevice;
    };

    QWidget* makeGeneralPage();
    QWidget* makeHttpPage(QString proxyPassword, bool passwordKeptForRunOnly);
    QWidget* makeBrowserPage();
    QCheckBox* addCheck(const QString& text, const char* key, bool inverted = false);
    // A field for a ranged setting, within its range.
    QSpinBox* addNumber(const char* key, bool keepsOldOnZero = false, bool inDevice = false);
    void updateProxyFields();

    ConfigStore& config_;
    ConfigStore& device_;
    QTabWidget* pages_;
    std::vector<CheckBinding> checks_;
    std::vector<NumberBinding> numbers_;
    QComboBox* logLevel_ = nullptr;
    QComboBox* dtdMode_ = nullptr;
    QLineEdit* proxyHost_ = nullptr;
    QLineEdit* proxyUser_ = nullptr;
    QLineEdit* proxyPassword_ = nullptr;
    QLabel* passwordNote_ = nullptr;
    QLineEdit* caFiles_ = nullptr;
};
