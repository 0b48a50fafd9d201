#include "app/authentication_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Fills the open dialog as a user would, then presses OK or Cancel.
void answerDialog(const QString& user, const QString& password,
                  QDialogButtonBox::StandardButton button, bool* passwordHidden = nullptr) {
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Authentication required");
        const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 2);
        fields[0]->setText(user);
        fields[1]->setText(password);
        if (passwordHidden)
            *passwordHidden = fields[1]->echoMode() == QLineEdit::Password;
        dialog->findChild<QDialogButtonBox*>()->button(button)->click();
    });
}

TEST(AuthenticationDialog, GivesWhatTheUserConfirms) {
    bool hidden = false;
    answerDialog("ann", "secret", QDialogButtonBox::Ok, &hidden);
    const auto answer = askCredentials(nullptr, "example.org");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first, "ann");
    EXPECT_EQ(answer->second, "secret");
    EXPECT_TRUE(hidden);
}

TEST(AuthenticationDialog, CancelOrTwoEmptyFieldsGiveNothing) {
    answerDialog("ann", "secret", QDialogButtonBox::Cancel);
    EXPECT_FALSE(askCredentials(nullptr, "example.org"));
    answerDialog("", "", QDialogButtonBox::Ok);
    EXPECT_FALSE(askCredentials(nullptr, "example.org"));
}

}  // namespace
