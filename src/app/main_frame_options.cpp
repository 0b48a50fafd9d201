// Tools ▸ Options: the dialog, and everything that follows its settings at once.
#include "app/address_bar.h"
#include "app/main_frame.h"
#include "app/main_window_layout.h"
#include "app/options_dialog.h"
#include "app/session.h"
#include "config/config_store.h"

#include <QLineEdit>

void MainFrame::showOptions() {
    SecretStore& secrets = session_.secrets();
    const QString passwordKey = QString::fromLatin1(kProxyPasswordKey);
    // The proxy password comes from the secret store, not the config. The last flag tells the
    // dialog whether that store keeps it only for this run.
    OptionsDialog dialog(session_.config(), session_.phone().store(), secrets.value(passwordKey),
                         !secrets.isPermanent(), this);
    // Clearing the log and the history happens at once, while the dialog is open, so cancelling
    // does not undo it.
    connect(&dialog, &OptionsDialog::clearLogRequested, this,
            [this] { session_.traffic().clearLog(); });
    connect(&dialog, &OptionsDialog::clearHistoryRequested, this,
            [this] { addressBar_->clearHistory(session_.config()); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only on accept: the password is stored, then the history limit, the minimum frame size and
    // the session are brought in line with the config.
    secrets.setValue(passwordKey, dialog.proxyPassword().text());
    addressBar_->setHistoryLimit(session_.config().getInt("url.size"));
    setMinimumSize(minimumFrameSize(session_.config()));
    session_.applyOptions();
}
