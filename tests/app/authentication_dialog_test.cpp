#include "app/authentication_dialog.h"

#include "modal_dialog_answer.h"

#include <QDialog>
#include <QDialogButtonBox>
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
        EXPECT_EQ(askCredentials(nullptr, "example.org"), c.answer);
    }
}

}  // namespace
