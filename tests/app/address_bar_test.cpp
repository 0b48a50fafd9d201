#include "app/address_bar.h"

#include "config/config_store.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(AddressBar, EnterOpensWhatWasTypedNotAnEarlierAddressThatStartsWithIt) {
    AddressBar bar;
    bar.show();
    QApplication::setActiveWindow(&bar);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    bar.showAddress("links.wml#first");
    bar.box()->setEditText(QString());
    QSignalSpy entered(&bar, &AddressBar::addressEntered);
    bar.box()->lineEdit()->setFocus();
    // The keys go where a window sends them: the edit field hands its focus to the box.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, bar.box());
    QTest::keyClicks(focused, "links.wml");
    QTest::keyClick(focused, Qt::Key_Return);
    ASSERT_EQ(entered.size(), 1);
    EXPECT_EQ(entered[0][0].toString(), "links.wml");
}
