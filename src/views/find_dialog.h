#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The modeless find dialog of the text views: the text to look for (up to 255 characters) and
// "Match case"; the search always runs forward from the last match.
class FindDialog : public QDialog {
    Q_OBJECT

public:
    explicit FindDialog(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool matchCase() const;
    void setMatchCase(bool on);
    QPushButton* findNextButton() const { return findNext_; }

signals:
    void findNextRequested(const QString& text, bool matchCase);

private:
    QLineEdit* text_;
    QCheckBox* matchCase_;
    QPushButton* findNext_;
};
