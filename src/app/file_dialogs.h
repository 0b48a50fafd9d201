#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ConfigStore;
class EncodingChoices;
class QComboBox;
struct LoadedDocument;
struct Url;

// One entry of the Open and Save dialogs' type list: the text shown and the patterns, separated
// by ';'.
struct FileFilter {
    const char* text;
    const char* patterns;
};

// The type list, in order; open.ext counts in it from 1.
const std::vector<FileFilter>& documentFileFilters();
// The same list as QFileDialog name filters. The dialog hides the pattern part, so the text
// shown is the filter's own text.
QStringList dialogNameFilters();
// The extension (without a dot) a saved document gets when the name has none; empty if none.
QString defaultSaveSuffix(QByteArrayView contentType);

// The file dialog with the "Encoding:" drop-down listing every encoding.
class EncodingFileDialog : public QFileDialog {
    Q_OBJECT
public:
    EncodingFileDialog(QWidget* owner, AcceptMode mode, int encodingIndex);
    int encodingIndex() const;
    void setEncodingIndex(int index);
    // Selects the filter numbered from 1; out-of-range numbers select the first.
    void selectFilterNumber(int number);
    // The selected filter, numbered from 1.
    int filterNumber() const;

private:
    QComboBox* encodings_;
};

// Where the Open and Save dialogs start: the current document's folder when it is a local file,
// otherwise the folder either dialog was last confirmed in (open.dir); and the file name Save
// proposes, the last segment of the document's path. Empty parts leave the dialog's own choice.
struct DialogStart {
    QString folder;
    QString fileName;
};
DialogStart dialogStart(const Url& document, const ConfigStore& config);

struct OpenChoice {
    QString path;
    // typeOfPath of the path.
    std::optional<QByteArray> contentType;
    // nameOfIndex of the chosen encoding.
    QByteArray charset;
    int encoding = -1;
};

// File, Open, starting at the current document (see DialogStart). On OK the chosen encoding
// becomes the most recent one, the filter number is stored in open.ext and the folder in
// open.dir; Cancel changes nothing.
std::optional<OpenChoice> openDialog(QWidget* owner, ConfigStore& config,
                                     EncodingChoices& encodings, const Url& current);

enum class SaveOutcome { Saved, Cancelled, Failed };

// File, Save for a document's bytes with its content type and character set: asks for a file,
// proposing the document's own name and folder (see DialogStart), and an encoding
// (preselecting the document's), then saves with saveDocumentAs. On OK the folder is stored in
// open.dir.
SaveOutcome saveDialog(QWidget* owner, const LoadedDocument& document, ConfigStore& config,
                       EncodingChoices& encodings);

// Writes a document to path, converting text documents whose encoding (index, -1 when unknown)
// differs from the chosen one. Pictures and other binary content, and documents of an unknown
// encoding, are written as they are: converting them would destroy them. Text that the chosen
// encoding cannot represent is not written either. Every failure leaves an existing file as it
// was and shows "Can't save file!".
bool saveDocumentAs(QWidget* owner, const QString& path, const QByteArray& bytes,
                    QByteArrayView contentType, int documentEncoding, int chosenEncoding);
