#pragma once

#include "app/address_bar_history.h"

#include <QToolBar>

class ConfigStore;
class QAction;
class QComboBox;

// The address bar: the editable address box (command 40076) with the history as its drop-down
// list, and the "Open the web page" button.
class AddressBar : public QToolBar {
    Q_OBJECT

public:
    static constexpr int kBoxWidth = 398;

    explicit AddressBar(QWidget* parent = nullptr);

    void loadHistory(const ConfigStore& config);
    void storeHistory(ConfigStore& config) const { history_.store(config); }
    void setHistoryLimit(int limit);
    // Empties the drop-down list and the stored history at once.
    void clearHistory(ConfigStore& config);
    const AddressHistory& history() const { return history_; }

    // A load started for this address: it goes to the top of the list and into the edit field.
    void showAddress(const QString& address);
    // The edit field's text, up to kMaxTypedAddress characters.
    QString typedAddress() const;
    bool hasKeyboardFocus() const;
    void copySelection() const;
    // Puts a frame command's button between the box and "Open the web page".
    void addCommand(QAction* action);

    QComboBox* box() const { return box_; }

signals:
    // Enter in the box or the button.
    void addressEntered(const QString& address);

private:
    void refreshList();

    QComboBox* box_;
    QAction* open_;
    AddressHistory history_;
};
