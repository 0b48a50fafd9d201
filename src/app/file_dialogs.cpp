/*
 * Builds the Open and Save file dialogs, which carry an extra encoding drop-down, and writes saved
 * documents, converting text between encodings when needed. openDialog and saveDialog each build
 * an EncodingFileDialog and seed its folder, file name and filter from dialogStart and the config
 * store. Each runs it modally, then stores the chosen folder in open.dir and passes the chosen
 * encoding to EncodingChoices::useEncoding. Saving goes through saveDocumentAs, which may decode
 * the bytes, rewrite the XML declaration's encoding and encode them in the chosen encoding before
 * writing the whole file; a failure at any step shows one notice. Filters are numbered from 1 in
 * documentFileFilters order, and that number is what open.ext holds.
 */
#include "app/file_dialogs.h"

#include "config/config_store.h"
#include "config/safe_file.h"
#include "core/notice.h"
#include "net/content_types.h"
#include "net/encoding_choices.h"
#include "net/encodings.h"
#include "net/loaded_document.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>

namespace {

// Holds the Open dialog's last filter number, counted from 1; only openDialog writes it.
constexpr const char* kOpenFilterKey = "open.ext";
// Written by rememberFolder after either dialog is accepted, and read by dialogStart when the
// document is not an absolute local file.
constexpr const char* kFolderKey = "open.dir";

// "*.wml;*.htm" as QFileDialog writes patterns. "*.*" means every file on the desktop this
// list comes from, but only names with a dot to QFileDialog, so it becomes "*".
QString dialogPatterns(const char* patterns) {
    // SkipEmptyParts drops the empty piece a trailing or doubled ';' would give, so "*.wml;*.htm"
    // becomes exactly two patterns.
    QStringList list = QString::fromLatin1(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        if (pattern == QLatin1String("*.*")) {
            pattern = QStringLiteral("*");
        }
    }
    // QFileDialog separates patterns with spaces, so "*.wml;*.htm" comes out as "*.wml *.htm".
    return list.join(QLatin1Char(' '));
}

// Number (from 1) of the first filter listing *.suffix, or of the last one (all files).
int filterNumberOfSuffix(const QString& suffix) {
    const std::vector<FileFilter>& filters = documentFileFilters();
    const QString wanted = QStringLiteral("*.") + suffix;
    // An empty suffix skips the loop and lands on the last filter. Patterns are compared whole
    // after splitting: "gif" builds "*.gif", which first appears in "Images", so the result is 4.
    for (std::size_t i = 0; !suffix.isEmpty() && i < filters.size(); ++i) {
        if (QString::fromLatin1(filters[i].patterns).split(QLatin1Char(';')).contains(wanted)) {
            return int(i) + 1;
        }
    }
    // The last filter is the all-files one, number 6 in the current list.
    return int(filters.size());
}

// The XML declaration's encoding made to name the encoding the text is now written in, so the
// saved file does not tell its next reader the old one.
QString withDeclaredEncoding(QString text, const QByteArray& charset) {
    // Group 1 is everything up to and including "encoding=", group 2 the opening quote, and \2
    // requires the same quote to close the value. The match is anchored at the start, so only a
    // leading declaration is touched. Static, so the expression is compiled once.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^(\s*<\?xml\s[^>]*?\bencoding\s*=\s*)(["'])[^"'<>]*\2)"));
    const QRegularExpressionMatch match = declaration.match(text);
    if (match.hasMatch()) {
        const QString quote = match.captured(2);
        // Only the matched prefix is replaced, and the original quote is kept. With charset
        // "UTF-8", <?xml version="1.0" encoding='ISO-8859-1'?> becomes <?xml version="1.0"
        // encoding='UTF-8'?>, and whatever follows the value stays as it was.
        text.replace(0, match.capturedLength(0),
                     match.captured(1) + quote + QString::fromLatin1(charset) + quote);
    }
    return text;
}

// Both indices must be valid table indices; saveDocumentAs checks this first. With
// Unmappable::Fail, undecodable input or a character the target cannot encode gives nullopt, and
// nothing is written. The declaration is rewritten between decoding and encoding, so it is encoded
// along with the text.
std::optional<QByteArray> convertedDocument(const QByteArray& bytes, int fromIndex, int toIndex) {
    const std::vector<EncodingRecord>& table = encodingTable();
    const auto text = toUnicode(bytes, table[std::size_t(fromIndex)].codePage, Unmappable::Fail);
    if (!text) {
        return std::nullopt;
    }
    return fromUnicode(withDeclaredEncoding(*text, nameOfIndex(toIndex)),
                       table[std::size_t(toIndex)].codePage, Unmappable::Fail);
}

// Guards every indexing of encodingTable() in this file; the drop-down also uses it to fall back
// to entry 0.
bool isEncodingIndex(int index) {
    return index >= 0 && std::size_t(index) < encodingTable().size();
}

// The folder is set before the name, so a bare file name is selected inside that folder.
void startAt(QFileDialog& dialog, const DialogStart& start) {
    if (!start.folder.isEmpty()) {
        dialog.setDirectory(start.folder);
    }
    if (!start.fileName.isEmpty()) {
        dialog.selectFile(start.fileName);
    }
}

// Stores the chosen file's folder, e.g. "/data/site/index.wml" gives "/data/site".
void rememberFolder(ConfigStore& config, const QString& chosenPath) {
    config.setString(kFolderKey, QFileInfo(chosenPath).absolutePath());
}

}  // namespace

// The order is part of stored state: open.ext numbers and filterNumberOfSuffix index into this
// list, so reordering it changes what a stored number selects.
const std::vector<FileFilter>& documentFileFilters() {
    static const std::vector<FileFilter> filters = {
        {"WML-files(*.wml)", "*.wml"},
        {"XHTML-files(*.xhtml,*.html,*.htm)", "*.xhtml;*.html;*.htm"},
        {"CSS-files", "*.css"},
        {"Images", "*.wbmp;*.bmp;*.gif;*.jpg;*.jpeg;*.png"},
        {"All supported types",
         "*.wml;*.xhtml;*.html;*.htm;*.css;*.wbmp;*.bmp;*.gif;*.jpg;*.jpeg;*.png"},
        {"All files(*.*)", "*.*"},
    };
    return filters;
}

// Each entry becomes "text (patterns)", e.g. "All files(*.*) (*)".
QStringList dialogNameFilters() {
    QStringList result;
    for (const FileFilter& filter : documentFileFilters()) {
        result.append(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(filter.text),
                                                    dialogPatterns(filter.patterns)));
    }
    return result;
}

// Compares the whole value exactly and case-sensitively, so a type carrying parameters such as ";
// charset=..." gets the empty suffix.
QString defaultSaveSuffix(QByteArrayView contentType) {
    static constexpr struct {
        const char* contentType;
        const char* suffix;
    } kSuffixes[] = {
        {"text/html", "xhtml"},
        {"application/vnd.wap.xhtml+xml", "xhtml"},
        {"application/xhtml+xml", "xhtml"},
        {"text/vnd.wap.xhtml+xml", "xhtml"},
        {"text/xhtml+xml", "xhtml"},
        {"text/xhtml", "xhtml"},
        {"text/vnd.wap.wml", "wml"},
        {"text/css", "css"},
        {"image/vnd.wap.wbmp", "wbmp"},
        {"image/gif", "gif"},
        {"image/jpeg", "jpg"},
        {"image/png", "png"},
    };
    for (const auto& entry : kSuffixes) {
        if (contentType == QByteArrayView(entry.contentType)) {
            return QString::fromLatin1(entry.suffix);
        }
    }
    return {};
}

// Items are added in encodingTable() order, so a drop-down index equals a table index, which
// encodingIndex and saveDocumentAs rely on. The drop-down is parented to the dialog, so it is
// deleted with it.
EncodingFileDialog::EncodingFileDialog(QWidget* owner, AcceptMode mode, int encodingIndex)
    : QFileDialog(owner), encodings_(new QComboBox(this)) {
    // The desktop's own dialog cannot take the extra row.
    setOption(DontUseNativeDialog);
    setOption(HideNameFilterDetails);
    setAcceptMode(mode);
    setNameFilters(dialogNameFilters());
    for (const EncodingRecord& record : encodingTable()) {
        encodings_->addItem(record.description);
    }
    // Called only after the items exist; on an empty drop-down the selection would not take.
    setEncodingIndex(encodingIndex);

    auto* label = new QLabel(QStringLiteral("Encoding:"), this);
    label->setBuddy(encodings_);
    // Adds one row below the dialog's existing rows, label in the first column and drop-down in
    // the second. With a different layout both are appended to it, and with no layout the row is
    // not shown.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(encodings_, row, 1);
    } else if (layout()) {
        layout()->addWidget(label);
        layout()->addWidget(encodings_);
    }
}

int EncodingFileDialog::encodingIndex() const {
    return encodings_->currentIndex();
}

void EncodingFileDialog::setEncodingIndex(int index) {
    encodings_->setCurrentIndex(isEncodingIndex(index) ? index : 0);
}

// value() falls back to the first filter for 0, negative numbers or numbers past the end.
void EncodingFileDialog::selectFilterNumber(int number) {
    const QStringList filters = dialogNameFilters();
    selectNameFilter(filters.value(number - 1, filters.front()));
}

// Returns 0 when nothing matches, and openDialog then keeps the stored number. texts is indexed in
// step with filters because both come from the same list.
int EncodingFileDialog::filterNumber() const {
    // With the pattern part hidden, the dialog answers with the text shown.
    const QString selected = selectedNameFilter();
    const QStringList filters = dialogNameFilters();
    const std::vector<FileFilter>& texts = documentFileFilters();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (selected == filters[i] || selected == QLatin1String(texts[std::size_t(i)].text)) {
            return int(i) + 1;
        }
    }
    return 0;
}

DialogStart dialogStart(const Url& document, const ConfigStore& config) {
    DialogStart start;
    // For web addresses the path is percent-decoded, so ".../my%20page.wml" proposes "my
    // page.wml".
    const QString path = document.scheme == Url::File
                             ? document.path
                             : QString::fromUtf8(percentDecode(document.path.toUtf8()));
    // Takes the text after the last '/'; a path ending in '/' gives an empty name, which leaves
    // the dialog's own choice.
    start.fileName = path.section(QLatin1Char('/'), -1);
    // A web address may spell anything: the proposal stays a plain name in the folder.
    start.fileName.removeIf([](QChar c) { return c.unicode() < 0x20; });
    if (start.fileName == QLatin1String("..") || start.fileName == QLatin1String(".")) {
        start.fileName.clear();
    }
    // Only an absolute local path gives the folder; relative local paths and web addresses fall
    // back to open.dir.
    if (document.scheme == Url::File && QFileInfo(path).isAbsolute()) {
        start.folder = QFileInfo(path).absolutePath();
    } else {
        start.folder = config.getString(kFolderKey);
    }
    return start;
}

std::optional<OpenChoice> openDialog(QWidget* owner, ConfigStore& config,
                                     EncodingChoices& encodings, const Url& current) {
    // Open preselects the default encoding rather than the current document's, and uses only the
    // folder from dialogStart, never a file name.
    EncodingFileDialog dialog(owner, QFileDialog::AcceptOpen, encodings.defaultIndex());
    dialog.setWindowTitle(QStringLiteral("Open"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("wml"));
    dialog.selectFilterNumber(config.getInt(kOpenFilterKey));
    startAt(dialog, {dialogStart(current, config).folder, {}});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    OpenChoice choice;
    choice.path = dialog.selectedFiles().front();
    rememberFolder(config, choice.path);
    choice.contentType = typeOfPath(choice.path);
    choice.encoding = dialog.encodingIndex();
    choice.charset = nameOfIndex(choice.encoding);
    encodings.useEncoding(choice.encoding);
    // A 0 from filterNumber leaves the stored number unchanged.
    if (const int number = dialog.filterNumber(); number > 0) {
        config.setInt(kOpenFilterKey, number);
    }
    return choice;
}

SaveOutcome saveDialog(QWidget* owner, const LoadedDocument& document, ConfigStore& config,
                       EncodingChoices& encodings) {
    // -1 when the charset's code page is not in the table. The dialog then shows the default
    // encoding, while saveDocumentAs still receives -1 and writes the bytes unconverted.
    const int documentEncoding = indexOfCodePage(codePageOfName(document.charset));
    EncodingFileDialog dialog(owner, QFileDialog::AcceptSave,
                              documentEncoding >= 0 ? documentEncoding : encodings.defaultIndex());
    const QString suffix = defaultSaveSuffix(document.contentType);
    dialog.setDefaultSuffix(suffix);
    // E.g. "image/gif" gives suffix "gif" and filter 4; an unknown type gives "" and the last
    // filter.
    dialog.selectFilterNumber(filterNumberOfSuffix(suffix));
    startAt(dialog, dialogStart(document.address, config));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return SaveOutcome::Cancelled;
    }
    const QString path = dialog.selectedFiles().front();
    rememberFolder(config, path);
    const int chosen = dialog.encodingIndex();
    // The encoding is recorded before writing, so it becomes the most recent one even when the
    // save fails.
    encodings.useEncoding(chosen);
    return saveDocumentAs(owner, path, document.data, document.contentType, documentEncoding,
                          chosen)
               ? SaveOutcome::Saved
               : SaveOutcome::Failed;
}

bool saveDocumentAs(QWidget* owner, const QString& path, const QByteArray& bytes,
                    QByteArrayView contentType, int documentEncoding, int chosenEncoding) {
    // Starts as the original bytes; converting needs both indices valid and different, a textual
    // type and non-empty data, so empty data is written as an empty file.
    std::optional<QByteArray> output = bytes;
    if (isEncodingIndex(documentEncoding) && isEncodingIndex(chosenEncoding) &&
        documentEncoding != chosenEncoding && isTextual(contentType) && !bytes.isEmpty()) {
        output = convertedDocument(bytes, documentEncoding, chosenEncoding);
    }
    // An unconvertible text (nullopt) and a failed write share the same notice and the false
    // result.
    if (!output || !writeWholeFile(path, *output)) {
        showNotice(QStringLiteral("Error"), NoticeIcon::Warning, QStringLiteral("Can't save file!"),
                   owner);
        return false;
    }
    return true;
}
