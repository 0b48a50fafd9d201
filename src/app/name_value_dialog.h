#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The texts of a small dialog that edits one name and its value ("Edit header", "Edit query
// variable"); a check box only when checkLabel is not empty.
struct NameValueLabels {
    QString caption;
    QString nameLabel;
    QString valueLabel;
    QString checkLabel;
};

// One name and value with an optional check box. OK stays disabled while the pair is not
// acceptable, so nothing that could not be sent is ever stored.
class NameValueDialog : public QDialog {
    Q_OBJECT

public:
    using Acceptable = std::function<bool(const QString& name, const QString& value)>;

    NameValueDialog(const NameValueLabels& labels, Acceptable acceptable, QWidget* parent);

    QLineEdit& nameEdit() const { return *name_; }
    QLineEdit& valueEdit() const { return *value_; }
    // nullptr when the dialog has no check box.
    QCheckBox* checkBox() const { return check_; }
    QPushButton& okButton() const { return *ok_; }

private:
    void updateOk();

    Acceptable acceptable_;
    QLineEdit* name_;
    QLineEdit* value_;
    QCheckBox* check_ = nullptr;
    QPushButton* ok_;
};

// A header name is an HTTP token and a value holds no line break, so an edited header can
// never add a line of its own to a request.
bool isSendableHeader(const QString& name, const QString& value);
