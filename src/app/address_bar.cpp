#include "app/address_bar.h"

#include "app/command_ids.h"
#include "app/main_menus.h"
#include "app/toolbar_icons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

AddressBar::AddressBar(QWidget* parent) : QToolBar(QStringLiteral("Address"), parent) {
    setObjectName(QStringLiteral("addressBar"));
    box_ = new QComboBox(this);
    box_->setObjectName(QStringLiteral("addressBox"));
    box_->setProperty("command", command::AddressBox);
    box_->setEditable(true);
    // Going somewhere adds the address; typing alone must not.
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setFixedWidth(kBoxWidth);
    box_->setFont(QApplication::font("QMenu"));
    addWidget(box_);
    addSeparator();

    QAction* open =
        addAction(commandIcon(command::OpenWebPage), commandMenuText(command::OpenWebPage));
    open->setData(command::OpenWebPage);
    connect(open, &QAction::triggered, this, [this] { emit addressEntered(typedAddress()); });
    connect(box_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { emit addressEntered(typedAddress()); });
}

void AddressBar::loadHistory(const ConfigStore& config) {
    history_.load(config);
    refreshList();
}

void AddressBar::showAddress(const QString& address) {
    history_.add(address);
    refreshList();
    box_->setEditText(address);
}

QString AddressBar::typedAddress() const {
    return box_->currentText().left(kMaxTypedAddress);
}

bool AddressBar::hasKeyboardFocus() const {
    return box_->hasFocus() || box_->lineEdit()->hasFocus();
}

void AddressBar::copySelection() const {
    box_->lineEdit()->copy();
}

void AddressBar::refreshList() {
    const QString typed = box_->currentText();
    box_->clear();
    box_->addItems(history_.entries());
    box_->setEditText(typed);
}
