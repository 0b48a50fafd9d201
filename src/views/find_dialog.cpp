#include "views/find_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent),
      text_(new QLineEdit(this)),
      matchCase_(new QCheckBox(tr("Match &case"), this)),
      findNext_(new QPushButton(tr("&Find Next"), this)) {
    setWindowTitle(tr("Find"));
    text_->setMaxLength(255);
    matchCase_->setChecked(true);
    findNext_->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);

    auto* what = new QHBoxLayout;
    // With its buddy the label shows its mnemonic underlined instead of a literal "&".
    auto* label = new QLabel(tr("Fi&nd what:"), this);
    label->setBuddy(text_);
    what->addWidget(label);
    what->addWidget(text_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNext_);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(what);
    left->addWidget(matchCase_);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(buttons);

    findNext_->setEnabled(false);
    connect(text_, &QLineEdit::textChanged, this,
            [this](const QString& text) { findNext_->setEnabled(!text.isEmpty()); });
    connect(findNext_, &QPushButton::clicked, this,
            [this] { emit findNextRequested(text(), matchCase()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString FindDialog::text() const {
    return text_->text();
}

void FindDialog::setText(const QString& text) {
    text_->setText(text);
}

bool FindDialog::matchCase() const {
    return matchCase_->isChecked();
}

void FindDialog::setMatchCase(bool on) {
    matchCase_->setChecked(on);
}
