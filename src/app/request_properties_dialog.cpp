/*
 * Edits a copy of a navigation request in a two-tab dialog. The Headers tab holds permanent and
 * temporary header lists, and the Query tab holds the method, location, variables and body. The
 * constructor copies the request's headers into temporary_ and fills the combo boxes. It then
 * builds both pages, redraws the headers, decodes the current query into variables and updates the
 * body controls. The vectors permanent_, temporary_ and variables_ hold the state; the lists are
 * redrawn from them after each change, and request() reads them. The code page of the chosen
 * encoding converts the body and query between text and bytes.
 */
#include "app/request_properties_dialog.h"

#include "app/command_line.h"
#include "app/name_value_dialog.h"
#include "core/notice.h"
#include "net/encodings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The trailing stretch keeps the buttons packed at the top instead of spreading over the list's
// height.
QVBoxLayout* buttonColumn(std::initializer_list<QPushButton*> buttons) {
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    column->addStretch();
    return column;
}

}  // namespace

RequestPropertiesDialog::RequestPropertiesDialog(const NavigationRequest& request,
                                                 HeaderList permanentHeaders, int encodingIndex,
                                                 QWidget* parent)
    : QDialog(parent),
      original_(request),
      permanent_(std::move(permanentHeaders)),
      permanentList_(new QListWidget(this)),
      temporaryList_(new QListWidget(this)),
      chosenList_(permanentList_),
      method_(new QComboBox(this)),
      location_(new QLineEdit(request.address.text, this)),
      variableList_(new QTreeWidget(this)),
      encoding_(new QComboBox(this)),
      body_(new QPlainTextEdit(this)),
      contentLength_(new QLabel(this)),
      editHeader_(new QPushButton(tr("&Edit..."), this)),
      deleteHeader_(new QPushButton(tr("&Delete"), this)),
      editVariable_(new QPushButton(tr("&Edit..."), this)),
      deleteVariable_(new QPushButton(tr("&Delete"), this)) {
    setWindowTitle(tr("HTTP request properties"));
    // value(i) gives an empty value where headerValues is shorter than headerNames.
    for (qsizetype i = 0; i < request.headerNames.size(); ++i)
        temporary_.emplace_back(request.headerNames[i], request.headerValues.value(i));
    for (const EncodingRecord& record : encodingTable())
        encoding_->addItem(record.description);
    // Clamped so that an index outside the table still selects a real encoding. Example: with 5
    // encodings, 9 becomes 4 and -1 becomes 0.
    encoding_->setCurrentIndex(std::clamp(encodingIndex, 0, encoding_->count() - 1));
    method_->addItems({QStringLiteral("GET"), QStringLiteral("POST")});
    // Any method other than GET is shown as POST.
    method_->setCurrentIndex(request.method == kGetMethod ? 0 : 1);
    // Decoded with the encoding just selected; a body that can't be decoded is shown empty.
    body_->setPlainText(toUnicode(request.body, codePage()).value_or(QString()));

    auto* tabs = new QTabWidget(this);
    tabs->addTab(makeHeadersPage(), tr("Headers"));
    tabs->addTab(makeQueryPage(), tr("Query"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &RequestPropertiesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RequestPropertiesDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    // Order matters: decodeQuery reads the method and location or body set above, and
    // updateQueryPage needs the encoding for its byte count.
    showHeaders();
    decodeQuery();
    updateQueryPage();
}

QWidget* RequestPropertiesDialog::makeHeadersPage() {
    auto* page = new QWidget(this);
    auto* add = new QPushButton(tr("&Add..."), page);
    connect(add, &QPushButton::clicked, this, &RequestPropertiesDialog::addHeader);
    connect(editHeader_, &QPushButton::clicked, this, &RequestPropertiesDialog::editHeader);
    connect(deleteHeader_, &QPushButton::clicked, this, &RequestPropertiesDialog::deleteHeader);
    for (QListWidget* list : {permanentList_, temporaryList_}) {
        QListWidget* other = list == permanentList_ ? temporaryList_ : permanentList_;
        // One set of buttons serves both lists: choosing in one clears the other.
        connect(list, &QListWidget::currentRowChanged, this, [this, list, other](int row) {
            if (row >= 0) {
                chosenList_ = list;
                other->setCurrentRow(-1);
            }
            editHeader_->setEnabled(chosenHeaderRow() >= 0);
            deleteHeader_->setEnabled(chosenHeaderRow() >= 0);
        });
        connect(list, &QListWidget::itemDoubleClicked, this, &RequestPropertiesDialog::editHeader);
    }
    auto* lists = new QVBoxLayout;
    lists->addWidget(new QLabel(tr("Permanent headers"), page));
    lists->addWidget(permanentList_);
    lists->addWidget(new QLabel(tr("Temporary headers"), page));
    lists->addWidget(temporaryList_);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(lists, 1);
    layout->addLayout(buttonColumn({add, editHeader_, deleteHeader_}));
    permanentList_->setMinimumWidth(380);
    return page;
}

QWidget* RequestPropertiesDialog::makeQueryPage() {
    auto* page = new QWidget(this);
    auto* add = new QPushButton(tr("&Add..."), page);
    auto* encode = new QPushButton(tr("Encode variables"), page);
    auto* decode = new QPushButton(tr("Decode query"), page);
    auto* bodyEncoding = new QComboBox(page);
    bodyEncoding->addItem(QStringLiteral("URL-encoded"));
    connect(add, &QPushButton::clicked, this, &RequestPropertiesDialog::addVariable);
    connect(editVariable_, &QPushButton::clicked, this, &RequestPropertiesDialog::editVariable);
    connect(deleteVariable_, &QPushButton::clicked, this, &RequestPropertiesDialog::deleteVariable);
    connect(encode, &QPushButton::clicked, this, &RequestPropertiesDialog::encodeVariables);
    connect(decode, &QPushButton::clicked, this, &RequestPropertiesDialog::decodeQuery);
    connect(variableList_, &QTreeWidget::itemDoubleClicked, this,
            &RequestPropertiesDialog::editVariable);
    // Edit and Delete follow whether any variable is current.
    connect(variableList_, &QTreeWidget::currentItemChanged, this, [this] {
        editVariable_->setEnabled(variableList_->currentItem() != nullptr);
        deleteVariable_->setEnabled(variableList_->currentItem() != nullptr);
    });
    // Any change of method, encoding, body or body format recomputes the Content-Length label and
    // the body's enabled state.
    connect(method_, &QComboBox::currentIndexChanged, this,
            &RequestPropertiesDialog::updateQueryPage);
    connect(encoding_, &QComboBox::currentIndexChanged, this,
            &RequestPropertiesDialog::updateQueryPage);
    connect(body_, &QPlainTextEdit::textChanged, this, &RequestPropertiesDialog::updateQueryPage);
    connect(bodyEncoding, &QComboBox::currentIndexChanged, this,
            &RequestPropertiesDialog::updateQueryPage);
    variableList_->setHeaderLabels({tr("Name"), tr("Value")});
    variableList_->setRootIsDecorated(false);
    variableList_->header()->setSectionResizeMode(QHeaderView::Stretch);
    body_->setTabChangesFocus(true);

    auto* fields = new QFormLayout;
    fields->addRow(tr("&Method:"), method_);
    fields->addRow(tr("&Location:"), location_);
    auto* variables = new QHBoxLayout;
    variables->addWidget(variableList_, 1);
    variables->addLayout(buttonColumn({add, editVariable_, deleteVariable_}));
    auto* bodyLine = new QHBoxLayout;
    bodyLine->addWidget(bodyEncoding);
    bodyLine->addWidget(contentLength_, 1);
    bodyLine->addWidget(encode);
    bodyLine->addWidget(decode);
    auto* encodingLine = new QFormLayout;
    encodingLine->addRow(tr("E&ncoding:"), encoding_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addLayout(variables, 1);
    layout->addLayout(encodingLine);
    layout->addWidget(body_, 1);
    layout->addLayout(bodyLine);
    return page;
}

// Starts from the original so that fields the dialog doesn't show carry over. Only temporary
// headers go into the request; the caller reads the permanent ones through permanentHeaders(). A
// blank location gives an empty Url, and a GET carries no body.
NavigationRequest RequestPropertiesDialog::request() const {
    NavigationRequest edited = original_;
    edited.method = isPost() ? kPostMethod : kGetMethod;
    const QString location = location_->text().trimmed();
    edited.address = location.isEmpty() ? Url() : typedAddress(location);
    edited.headerNames.clear();
    edited.headerValues.clear();
    for (const auto& [name, value] : temporary_) {
        edited.headerNames << name;
        edited.headerValues << value;
    }
    edited.body = isPost() ? bodyBytes() : QByteArray();
    return edited;
}

bool RequestPropertiesDialog::isPost() const {
    return method_->currentIndex() == 1;
}

// Gives 0 when nothing is selected or the index lies past the table.
int RequestPropertiesDialog::codePage() const {
    const std::vector<EncodingRecord>& table = encodingTable();
    const int index = encoding_->currentIndex();
    return index >= 0 && index < int(table.size()) ? table[index].codePage : 0;
}

// Text the code page can't represent yields an empty body, not an error.
QByteArray RequestPropertiesDialog::bodyBytes() const {
    return fromUnicode(body_->toPlainText(), codePage()).value_or(QByteArray());
}

HeaderList& RequestPropertiesDialog::chosenHeaders() {
    return chosenList_ == permanentList_ ? permanent_ : temporary_;
}

int RequestPropertiesDialog::chosenHeaderRow() const {
    return chosenList_->currentRow();
}

// isSendableHeader is handed to NameValueDialog as its check. On cancel, header and permanent are
// left as they were.
bool RequestPropertiesDialog::askHeader(std::pair<QString, QString>& header, bool& permanent) {
    NameValueDialog dialog(
        {tr("Edit header"), tr("&Attribute:"), tr("&Value:"), tr("&Permanent header")},
        isSendableHeader, this);
    dialog.nameEdit().setText(header.first);
    dialog.valueEdit().setText(header.second);
    dialog.checkBox()->setChecked(permanent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    header = {dialog.nameEdit().text(), dialog.valueEdit().text()};
    permanent = dialog.checkBox()->isChecked();
    return true;
}

void RequestPropertiesDialog::addHeader() {
    std::pair<QString, QString> header;
    bool permanent = false;
    if (!askHeader(header, permanent))
        return;
    HeaderList& target = permanent ? permanent_ : temporary_;
    target.push_back(header);
    // showHeaders disables the buttons. Selecting the new last row fires currentRowChanged, which
    // points the buttons at this list and enables them again.
    chosenList_ = permanent ? permanentList_ : temporaryList_;
    showHeaders();
    chosenList_->setCurrentRow(int(target.size()) - 1);
}

void RequestPropertiesDialog::editHeader() {
    const int row = chosenHeaderRow();
    if (row < 0)
        return;
    const bool wasPermanent = chosenList_ == permanentList_;
    bool permanent = wasPermanent;
    // Copied so that a cancelled dialog leaves the stored header unchanged.
    std::pair<QString, QString> header = chosenHeaders()[row];
    if (!askHeader(header, permanent))
        return;
    int shownRow = row;
    if (permanent == wasPermanent) {
        chosenHeaders()[row] = header;
    } else {
        // The check box moves the header to the other list.
        chosenHeaders().erase(chosenHeaders().begin() + row);
        chosenList_ = permanent ? permanentList_ : temporaryList_;
        chosenHeaders().push_back(header);
        // The moved header goes to the end of its new list. Example: moving a temporary header
        // into a list of 4 permanent ones selects permanent row 4, the fifth.
        shownRow = int(chosenHeaders().size()) - 1;
    }
    showHeaders();
    chosenList_->setCurrentRow(shownRow);
}

void RequestPropertiesDialog::deleteHeader() {
    const int row = chosenHeaderRow();
    if (row < 0)
        return;
    Question question;
    question.notice = {
        tr("Delete header"), NoticeIcon::Warning,
        tr("You are deleting HTTP header '%1'. Are you sure?").arg(chosenHeaders()[row].first)};
    question.answers = {tr("Yes"), tr("No")};
    // No is the default, so Enter keeps the header; only the first answer, Yes, deletes it.
    question.defaultAnswer = 1;
    if (askQuestion(question, this).index != 0)
        return;
    chosenHeaders().erase(chosenHeaders().begin() + row);
    showHeaders();
    // Selects the row that followed the deleted one, or the new last row; an emptied list gets -1,
    // meaning no selection.
    chosenList_->setCurrentRow(std::min(row, chosenList_->count() - 1));
}

void RequestPropertiesDialog::showHeaders() {
    for (QListWidget* list : {permanentList_, temporaryList_}) {
        const HeaderList& headers = list == permanentList_ ? permanent_ : temporary_;
        // Blocking signals keeps clear() and addItem from firing currentRowChanged, whose handler
        // would otherwise change chosenList_ while the lists are rebuilt.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const auto& [name, value] : headers)
            list->addItem(name + QStringLiteral(": ") + value);
    }
    // The rebuilt lists have no selection, so nothing can be edited or deleted until a row is
    // chosen.
    editHeader_->setEnabled(false);
    deleteHeader_->setEnabled(false);
}

bool RequestPropertiesDialog::askVariable(QueryVariable& variable) {
    NameValueDialog dialog(
        {tr("Edit query variable"), tr("&Name:"), tr("&Value:"), QString()},
        [](const QString& name, const QString&) { return !name.isEmpty(); }, this);
    dialog.nameEdit().setText(variable.name);
    dialog.valueEdit().setText(variable.value);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    variable = {dialog.nameEdit().text(), dialog.valueEdit().text()};
    return true;
}

void RequestPropertiesDialog::addVariable() {
    QueryVariable variable;
    if (!askVariable(variable))
        return;
    variables_.push_back(variable);
    showVariables(int(variables_.size()) - 1);
}

void RequestPropertiesDialog::editVariable() {
    const int row = variableList_->indexOfTopLevelItem(variableList_->currentItem());
    // The dialog edits variables_ in place. It is only opened for a valid row, and on cancel the
    // list isn't redrawn.
    if (row < 0 || !askVariable(variables_[row]))
        return;
    showVariables(row);
}

void RequestPropertiesDialog::deleteVariable() {
    const int row = variableList_->indexOfTopLevelItem(variableList_->currentItem());
    if (row < 0)
        return;
    variables_.erase(variables_.begin() + row);
    // showVariables clamps the row, so deleting the last variable selects the new last one.
    showVariables(row);
}

void RequestPropertiesDialog::showVariables(int selected) {
    variableList_->clear();
    for (const QueryVariable& variable : variables_)
        variableList_->addTopLevelItem(new QTreeWidgetItem({variable.name, variable.value}));
    if (!variables_.empty()) {
        // Example: with 3 variables, a selected value of 5 picks row 2 and -1 picks row 0.
        variableList_->setCurrentItem(
            variableList_->topLevelItem(std::clamp(selected, 0, int(variables_.size()) - 1)));
    }
    // While any variable exists one is selected, so both buttons can be enabled without checking
    // the selection.
    editVariable_->setEnabled(!variables_.empty());
    deleteVariable_->setEnabled(!variables_.empty());
}

void RequestPropertiesDialog::encodeVariables() {
    // For POST the encoded variables replace the whole body; for GET addressWithQuery combines
    // them with the location text.
    const QString query = encodeQueryVariables(variables_, codePage());
    if (isPost())
        body_->setPlainText(query);
    else
        location_->setText(addressWithQuery(location_->text(), query));
}

void RequestPropertiesDialog::decodeQuery() {
    // Reads the query from the same place encodeVariables writes it, then selects the first
    // variable.
    const QString query = isPost() ? body_->toPlainText() : queryOfAddress(location_->text());
    variables_ = ::decodeQuery(query, codePage());
    showVariables(0);
}

void RequestPropertiesDialog::updateQueryPage() {
    body_->setEnabled(isPost());
    contentLength_->setEnabled(isPost());
    // Counts the bytes after encoding with the chosen code page. The label is still updated for
    // GET, although request() then sends no body.
    contentLength_->setText(tr("Content-Length: %1").arg(bodyBytes().size()));
}
