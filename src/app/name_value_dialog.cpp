#include "app/name_value_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

NameValueDialog::NameValueDialog(const NameValueLabels& labels, Acceptable acceptable,
                                 QWidget* parent)
    : QDialog(parent),
      acceptable_(std::move(acceptable)),
      name_(new QLineEdit(this)),
      value_(new QLineEdit(this)) {
    setWindowTitle(labels.caption);
    auto* fields = new QFormLayout;
    fields->addRow(labels.nameLabel, name_);
    fields->addRow(labels.valueLabel, value_);
    name_->setMinimumWidth(320);
    if (!labels.checkLabel.isEmpty()) {
        check_ = new QCheckBox(labels.checkLabel, this);
        fields->addRow(QString(), check_);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &NameValueDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NameValueDialog::reject);
    connect(name_, &QLineEdit::textChanged, this, &NameValueDialog::updateOk);
    connect(value_, &QLineEdit::textChanged, this, &NameValueDialog::updateOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    updateOk();
}

void NameValueDialog::updateOk() {
    ok_->setEnabled(acceptable_(name_->text(), value_->text()));
}

bool isSendableHeader(const QString& name, const QString& value) {
    static const QString kTokenMarks = QStringLiteral("!#$%&'*+-.^_`|~");
    const auto tokenChar = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               kTokenMarks.contains(c);
    };
    const auto breaksLine = [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\0'; };
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), tokenChar) &&
           std::none_of(value.begin(), value.end(), breaksLine);
}
