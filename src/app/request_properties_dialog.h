#pragma once

#include "config/device_headers.h"
#include "net/loaded_document.h"
#include "net/query_variables.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// "HTTP request properties": edits a copy of the next request (method, address, temporary
// headers, body) and of the device's permanent headers; the caller takes both on OK.
// Query variables are kept in the query they belong to: the address's for GET, the body for
// POST; "Encode variables" writes them there and "Decode query" reads them back.
class RequestPropertiesDialog : public QDialog {
    Q_OBJECT

public:
    RequestPropertiesDialog(const NavigationRequest& request, HeaderList permanentHeaders,
                            int encodingIndex, QWidget* parent);

    // The request as the dialog's fields describe it.
    NavigationRequest request() const;
    const HeaderList& permanentHeaders() const { return permanent_; }
    const HeaderList& temporaryHeaders() const { return temporary_; }
    const QueryVariables& variables() const { return variables_; }

    QListWidget& permanentList() const { return *permanentList_; }
    QListWidget& temporaryList() const { return *temporaryList_; }
    QComboBox& methodBox() const { return *method_; }
    QLineEdit& locationEdit() const { return *location_; }
    QTreeWidget& variableList() const { return *variableList_; }
    QComboBox& encodingBox() const { return *encoding_; }
    QPlainTextEdit& bodyEdit() const { return *body_; }
    QLabel& contentLengthLabel() const { return *contentLength_; }

    void addHeader();
    void editHeader();
    void deleteHeader();
    void addVariable();
    void editVariable();
    void deleteVariable();
    void encodeVariables();
    void decodeQuery();

private:
    QWidget* makeHeadersPage();
    QWidget* makeQueryPage();
    bool isPost() const;
    int codePage() const;
    QByteArray bodyBytes() const;
    // The header list last chosen from, and its selected row (-1 for none).
    HeaderList& chosenHeaders();
    int chosenHeaderRow() const;
    // Opens "Edit header" on the pair; false when cancelled.
    bool askHeader(std::pair<QString, QString>& header, bool& permanent);
    bool askVariable(QueryVariable& variable);
    void showHeaders();
    void showVariables(int selected);
    void updateQueryPage();

    NavigationRequest original_;
    HeaderList permanent_;
    HeaderList temporary_;
    QueryVariables variables_;
    QListWidget* permanentList_;
    QListWidget* temporaryList_;
    QListWidget* chosenList_;
    QComboBox* method_;
    QLineEdit* location_;
    QTreeWidget* variableList_;
    QComboBox* encoding_;
    QPlainTextEdit* body_;
    QLabel* contentLength_;
    QPushButton* editHeader_;
    QPushButton* deleteHeader_;
    QPushButton* editVariable_;
    QPushButton* deleteVariable_;
};
