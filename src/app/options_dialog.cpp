#include "app/options_dialog.h"

#include "config/config_store.h"
#include "config/setting_ranges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {

QWidget* rowOf(std::initializer_list<QWidget*> widgets, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return row;
}

}  // namespace

OptionsDialog::OptionsDialog(ConfigStore& config, ConfigStore& device, QString proxyPassword,
                             bool passwordKeptForRunOnly, QWidget* parent)
    : QDialog(parent), config_(config), device_(device), pages_(new QTabWidget(this)) {
    setWindowTitle(tr("Options"));
    pages_->addTab(makeGeneralPage(), tr("General"));
    pages_->addTab(makeHttpPage(std::move(proxyPassword), passwordKeptForRunOnly), tr("HTTP"));
    pages_->addTab(makeBrowserPage(), tr("Browser"));
    for (const CheckBinding& check : checks_)
        check.box->setChecked((config_.getInt(check.key) != 0) != check.inverted);
    for (const NumberBinding& number : numbers_)
        number.box->setValue((number.inDevice ? device_ : config_).getInt(number.key));
    logLevel_->setCurrentIndex(std::clamp(config_.getInt("logviewer.level"), 0, 2));
    dtdMode_->setCurrentIndex(std::clamp(config_.getInt("xmlparser.use_dtd"), 0, 2));
    proxyHost_->setText(config_.getString("http.proxy.host"));
    proxyUser_->setText(config_.getString("http.proxy.user"));
    updateProxyFields();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
}

QCheckBox* OptionsDialog::addCheck(const QString& text, const char* key, bool inverted) {
    auto* box = new QCheckBox(text, this);
    checks_.push_back({key, box, inverted});
    return box;
}

QSpinBox* OptionsDialog::addNumber(const char* key, bool keepsOldOnZero, bool inDevice) {
    auto* box = new QSpinBox(this);
    const std::optional<SettingRange> range = settingRange(key);
    Q_ASSERT(range);
    box->setRange(range->minimum, range->maximum);
    numbers_.push_back({key, box, keepsOldOnZero, inDevice});
    return box;
}

QWidget* OptionsDialog::makeGeneralPage() {
    auto* page = new QWidget(this);
    logLevel_ = new QComboBox(page);
    logLevel_->addItems({tr("All"), tr("Events"), tr("Errors")});
    auto* clearLog = new QPushButton(tr("Clear &log"), page);
    auto* clearHistory = new QPushButton(tr("Clear &history"), page);
    connect(clearLog, &QPushButton::clicked, this, &OptionsDialog::clearLogRequested);
    connect(clearHistory, &QPushButton::clicked, this, &OptionsDialog::clearHistoryRequested);

    auto* form = new QFormLayout;
    form->addRow(tr("Log &level:"), logLevel_);
    form->addRow(tr("Log &entries:"), rowOf({addNumber("logviewer.size", true), clearLog}, page));
    form->addRow(tr("History e&ntries:"), rowOf({addNumber("url.size", true), clearHistory}, page));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(addCheck(tr("Check application &window size"), "main.lock"));
    layout->addWidget(addCheck(tr("&Remember window positions"), "main.save"));
    layout->addWidget(addCheck(tr("Show &tips at startup"), "show_tips"));
    layout->addWidget(addCheck(tr("&Prompt on large HTML pages"), "check_page_size"));
    auto* maxSize = new QFormLayout;
    maxSize->addRow(tr("&Max page size:"),
                    rowOf({addNumber("max_page_size"), new QLabel(tr("kBytes"), page)}, page));
    layout->addLayout(maxSize);
    layout->addStretch();
    return page;
}

QWidget* OptionsDialog::makeHttpPage(QString proxyPassword, bool passwordKeptForRunOnly) {
    auto* page = new QWidget(this);
    auto* proxy = new QGroupBox(page);
    proxyHost_ = new QLineEdit(proxy);
    proxyUser_ = new QLineEdit(proxy);
    proxyPassword_ = new QLineEdit(proxyPassword, proxy);
    proxyPassword_->setEchoMode(QLineEdit::Password);
    QCheckBox* useProxy = addCheck(tr("&Use proxy server"), "http.proxy.use");
    QCheckBox* proxyAuth = addCheck(tr("Proxy &authentication"), "http.proxy.auth");
    connect(useProxy, &QCheckBox::toggled, this, &OptionsDialog::updateProxyFields);
    connect(proxyAuth, &QCheckBox::toggled, this, &OptionsDialog::updateProxyFields);

    auto* fields = new QFormLayout(proxy);
    fields->addRow(useProxy);
    fields->addRow(tr("A&ddress:"), proxyHost_);
    fields->addRow(tr("P&ort:"), addNumber("http.proxy.port"));
    fields->addRow(proxyAuth);
    fields->addRow(tr("User&name:"), proxyUser_);
    fields->addRow(tr("Pass&word:"), proxyPassword_);
    passwordNote_ = new QLabel(passwordKeptForRunOnly
                                   ? tr("No secret store is running: the password is kept "
                                        "for this run only.")
                                   : tr("The password is kept in the desktop's secret store."),
                               proxy);
    passwordNote_->setWordWrap(true);
    fields->addRow(passwordNote_);
    QCheckBox* environment =
        addCheck(tr("Without a proxy server, use the &environment's proxy (http_proxy)"),
                 "http.proxy.environment");
    auto* direct = new QLabel(tr("Unchecked, Zembra connects directly whatever proxy the "
                                 "environment names."),
                              page);
    direct->setWordWrap(true);
    caFiles_ = new QLineEdit(config_.getString("http.ca_files"), page);
    caFiles_->setPlaceholderText(tr("PEM files, separated by ;"));
    auto* authorities = new QFormLayout;
    authorities->addRow(tr("E&xtra CA files:"), caFiles_);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(proxy);
    layout->addWidget(environment);
    layout->addWidget(direct);
    layout->addLayout(authorities);
    layout->addWidget(addCheck(tr("Use &cache"), "http.no_cache", true));
    layout->addStretch();
    return page;
}

QWidget* OptionsDialog::makeBrowserPage() {
    auto* page = new QWidget(this);
    auto* dtd = new QGroupBox(tr("DTD validation"), page);
    dtdMode_ = new QComboBox(dtd);
    dtdMode_->addItems({tr("Do not use DTD"), tr("Use local DTD"), tr("Use original DTD")});
    (new QVBoxLayout(dtd))->addWidget(dtdMode_);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(dtd);
    layout->addWidget(addCheck(tr("&Recover XML errors"), "xmlparser.tolerant"));
    layout->addWidget(addCheck(tr("&Highlight syntax"), "srcviewer.highlight"));
    layout->addWidget(addCheck(tr("&View images"), "phone.view_images"));
    layout->addWidget(addCheck(tr("Play &animations"), "phone.play_animation"));
    layout->addWidget(addCheck(tr("Follow WML &events"), "phone.follow_events"));
    layout->addWidget(addCheck(tr("Follow re&directs"), "phone.follow_redirects"));
    auto* timer = new QFormLayout;
    timer->addRow(tr("WML timer &tick (in 0.1 s):"), addNumber("phone.timer", false, true));
    layout->addLayout(timer);
    layout->addStretch();
    return page;
}

void OptionsDialog::updateProxyFields() {
    const bool useProxy = checkBoxOf("http.proxy.use")->isChecked();
    const bool authenticate = useProxy && checkBoxOf("http.proxy.auth")->isChecked();
    proxyHost_->setEnabled(useProxy);
    numberOf("http.proxy.port")->setEnabled(useProxy);
    checkBoxOf("http.proxy.auth")->setEnabled(useProxy);
    proxyUser_->setEnabled(authenticate);
    proxyPassword_->setEnabled(authenticate);
}

QCheckBox* OptionsDialog::checkBoxOf(const char* key) const {
    for (const CheckBinding& check : checks_) {
        if (std::strcmp(check.key, key) == 0)
            return check.box;
    }
    return nullptr;
}

QSpinBox* OptionsDialog::numberOf(const char* key) const {
    for (const NumberBinding& number : numbers_) {
        if (std::strcmp(number.key, key) == 0)
            return number.box;
    }
    return nullptr;
}

void OptionsDialog::accept() {
    for (const CheckBinding& check : checks_)
        config_.setInt(check.key, check.box->isChecked() != check.inverted ? 1 : 0);
    for (const NumberBinding& number : numbers_) {
        // A count of 0 would empty the log or the history: it keeps what was set.
        if (number.keepsOldOnZero && number.box->value() == 0)
            continue;
        (number.inDevice ? device_ : config_).setInt(number.key, number.box->value());
    }
    config_.setInt("logviewer.level", logLevel_->currentIndex());
    config_.setInt("xmlparser.use_dtd", dtdMode_->currentIndex());
    config_.setString("http.proxy.host", proxyHost_->text().trimmed());
    config_.setString("http.proxy.user", proxyUser_->text());
    config_.setString("http.ca_files", caFiles_->text().trimmed());
    QDialog::accept();
}
