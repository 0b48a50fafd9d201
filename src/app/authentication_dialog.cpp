#include "app/authentication_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

std::optional<std::pair<QString, QString>> askCredentials(QWidget* owner, const QString& host) {
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Authentication required"));
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(new QLabel(host, &dialog));
    auto* user = new QLineEdit(&dialog);
    auto* password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("Username:"), user);
    layout->addRow(QStringLiteral("Password:"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted ||
        (user->text().isEmpty() && password->text().isEmpty())) {
        return std::nullopt;
    }
    return std::make_pair(user->text(), password->text());
}
