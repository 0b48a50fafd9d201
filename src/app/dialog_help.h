#pragma once

#include <QObject>
#include <QString>

class QDialog;
class QEvent;

// Answers F1 in the program's dialogs with the dialog's own help topic. The help opens in a
// window that belongs to the dialog: while a modal dialog runs, every other window, the main
// help window too, takes no input, and a window of the dialog's own does. It closes with the
// dialog.
class DialogHelp : public QObject {
    Q_OBJECT

public:
    // Watches the whole application's key presses for as long as it lives.
    DialogHelp(QString helpFolder, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The help window at the dialog's topic; false for a dialog without one.
    bool showHelpFor(QDialog& dialog);

    QString folder_;
};
