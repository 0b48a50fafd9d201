#include "app/address_bar.h"

#include "app/command_ids.h"
#include "app/main_menus.h"
#include "app/toolbar_icons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

AddressBar::AddressBar(QWidget* parent) : QToolBar(QStringLiteral("Address"), parent) {
    setObjectName(QStringLiteral("addressBar"));
    box_ = new QComboBox(this);
    box_->setObjectName(QStringLiteral("addressBox"));
    box_->setProperty("command", command::AddressBox);
    box_->setEditable(true);
    // Going somewhere adds the address; typing alone must not.
    box_->setInsertPolicy(QComboBox::NoInsert);
    // Earlier addresses are suggested in a list; completing inline would replace what was
    // typed ("links.wml" becoming "links.wml#first"), and Enter would open the other one.
    box_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box_->completer()->setCaseSensitivity(Qt::CaseSensitive);
    box_->setFixedWidth(kBoxWidth);
    box_->setFont(QApplication::font("QMenu"));
    addWidget(box_);
    addSeparator();

    open_ = addAction(commandIcon(command::OpenWebPage), commandMenuText(command::OpenWebPage));
    open_->setData(command::OpenWebPage);
    connect(open_, &QAction::triggered, this, [this] { emit addressEntered(typedAddress()); });
    // The window's keys reach the box, which hands them to its edit field, or the suggestion list,
    // which does the same: the field's own signal sees every Enter, whichever way it came.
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

void AddressBar::setHistoryLimit(int limit) {
    history_.setLimit(limit);
    refreshList();
}

void AddressBar::clearHistory(ConfigStore& config) {
    history_.clear();
    history_.store(config);
    refreshList();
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

void AddressBar::addCommand(QAction* action) {
    insertAction(open_, action);
}

void AddressBar::refreshList() {
    const QString typed = box_->currentText();
    box_->clear();
    box_->addItems(history_.entries());
    box_->setEditText(typed);
}
