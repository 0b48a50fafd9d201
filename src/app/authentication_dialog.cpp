#include "app/authentication_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QString whoAsks(const CredentialQuestion& question) {
    const QString who =
        question.proxy ? QStringLiteral("The proxy %1").arg(question.server) : question.server;
    if (question.realm.isEmpty())
        return who + QStringLiteral(" asks for a user name and password.");
    return who +
           QStringLiteral(" asks for a user name and password for \"%1\".").arg(question.realm);
}

}  // namespace

std::optional<std::pair<QString, QString>> askCredentials(QWidget* owner,
                                                          const CredentialQuestion& question) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("AuthenticationDialog"));  // finds its help topic
    dialog.setWindowTitle(QStringLiteral("Authentication required"));
    auto* layout = new QFormLayout(&dialog);
    auto* asker = new QLabel(whoAsks(question), &dialog);
    asker->setTextFormat(Qt::PlainText);
    layout->addRow(asker);
    if (question.plainText) {
        auto* warning = new QLabel(QStringLiteral("Warning: this connection is not encrypted, "
                                                  "the password is sent as plain text."),
                                   &dialog);
        warning->setObjectName(QStringLiteral("plainTextWarning"));
        layout->addRow(warning);
    }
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
