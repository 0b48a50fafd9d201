#include "app/authentication_dialog.h"

#include "modal_dialog_answer.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

TEST(AuthenticationDialog, GivesWhatTheUserConfirms) {
    using Credentials = std::pair<QString, QString>;
    const struct {
        QString user, password;
        QDialogButtonBox::StandardButton button;
        std::optional<Credentials> answer;
    } cases[] = {
        {"ann", "secret", QDialogButtonBox::Ok, Credentials("ann", "secret")},
        {"ann", "secret", QDialogButtonBox::Cancel, std::nullopt},
        {"", "", QDialogButtonBox::Ok, std::nullopt},  // two empty fields
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user.toStdString() + (c.button == QDialogButtonBox::Ok ? " OK" : " Cancel"));
        // Fills the dialog as a user would, then presses the button.
        ModalDialogAnswer<QDialog> user([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Authentication required");
            const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
            ASSERT_EQ(fields.size(), 2);
            EXPECT_EQ(fields[1]->echoMode(), QLineEdit::Password);
            fields[0]->setText(c.user);
            fields[1]->setText(c.password);
            dialog.findChild<QDialogButtonBox*>()->button(c.button)->click();
        });
        EXPECT_EQ(askCredentials(nullptr, {"example.org:443", "z", false, false}), c.answer);
    }
}

TEST(AuthenticationDialog, WarnsWhenThePasswordWouldTravelInPlainText) {
    const struct {
        CredentialQuestion question;
        QString asks;
        bool warns;
    } cases[] = {
        {{"example.org:443", "Staff", false, false},
         "example.org:443 asks for a user name and password for \"Staff\".",
         false},
        {{"example.org:80", "", false, true},
         "example.org:80 asks for a user name and password.",
         true},
        {{"proxy:3128", "Office", true, true},
         "The proxy proxy:3128 asks for a user name and password for \"Office\".",
         true},
    };
    for (const auto& c : cases) {
        ModalDialogAnswer<QDialog> look([&](QDialog& dialog) {
            QStringList texts;
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                texts << label->text();
            EXPECT_TRUE(texts.contains(c.asks)) << qPrintable(texts.join('|'));
            EXPECT_EQ(dialog.findChild<QLabel*>("plainTextWarning") != nullptr, c.warns)
                << qPrintable(c.asks);
            dialog.reject();
        });
        EXPECT_EQ(askCredentials(nullptr, c.question), std::nullopt);
    }
}

}  // namespace
