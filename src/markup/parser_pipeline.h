#pragma once

#include "markup/dtd_catalogue.h"
#include "markup/error_collector.h"
#include "markup/libxml_types.h"
#include "markup/parse_job.h"
#include "markup/parser_settings.h"
#include "markup/wmlc_decoder.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include <QThread>
struct LoadedDocument;
struct WmlcJob;

// Turns a loaded document into libxml2's tree: repairs of the raw text (what comes before an
// XML document's first markup cut, DTD redirection, bare ampersands escaped; the cut and the
// escapes are warned of at their lines), conversion to UTF-8 with the document's code page, then
// the XML parser at once (no DTD) or on a low-priority worker (DTD validation, and every HTML
// parse). Compiled WML is decoded into text on the same worker, before it is parsed. The worker's
// result comes back on the user-interface thread as parseFinished(). One instance for the program;
// it owns the current tree until the next parse.
//
// Why the text is converted before parsing: libxml2 always stores text as UTF-8 and converts a
// declared single-byte encoding itself, but only when the declaration names one it knows; an
// undeclared or user-chosen code page would reach the tree as bytes misread as Latin-1. The
// pipeline therefore decodes the bytes with the document's code page (its character set),
// hands the parser UTF-8 and tells it to ignore the declaration, so the tree is UTF-8 in every
// case and the tree helpers read it as such. Only a document without a known character set
// goes to the parser unchanged, which then detects the encoding from the byte order mark and
// the declaration.
class ParserPipeline : public QObject {
    Q_OBJECT

public:
    explicit ParserPipeline(QObject* parent = nullptr);
    // Stops a running worker and waits for it.
    ~ParserPipeline() override;

    // Initialises libxml2 and reads the DTD folder of the data directory.
    void initParser(const QString& dataDirectory);

    // Both replace the current tree. parseXml returns true when the tree is ready now (no DTD);
    // the caller then runs finishParse, as it does after parseFinished(). False when a worker
    // was started, or when the parser context could not be made (shown as a notice).
    bool parseXml(const LoadedDocument& document, const ParserSettings& settings);
    // Always runs on the worker: returns false.
    bool parseHtml(const LoadedDocument& document, const ParserSettings& settings);

    // Decodes compiled WML on the worker, so that a large deck neither freezes the window nor
    // escapes Stop; compiledWmlDecoded() tells when takeDecodedWml() has the result.
    void decodeCompiledWml(const LoadedDocument& document);
    std::variant<WmlcText, WmlcError> takeDecodedWml() { return std::move(decoded_); }

    // Lists the problems and reports doneStatus() or the failure; true if a tree exists.
    bool finishParse();
    // The status of a parse that gave a tree: "Done", or that the document is not well-formed
    // XML and was read as a lenient handset reads it.
    QString doneStatus() const;
    // Stops a running worker; its result is thrown away and never becomes the current tree or
    // decoded deck.
    void interruptParse();
    void freeParse();
    // Writes every collected problem to the messages view ("Line N: message").
    void flushErrors();
    void clearErrors() { errors_.clear(); }
    // A problem found before the parse (the encoding guessed), listed among the parse's by line.
    void addProblem(ParseError problem) { errors_.push_back(std::move(problem)); }

    bool isParsing() const { return worker_ != nullptr; }
    // Decoding compiled WML counts as parsing. Also counts interrupted workers that have not ended
    // yet.
    bool hasWorkers() const { return worker_ || !retired_.empty(); }
    xmlDocPtr document() const { return document_.get(); }
    const std::vector<ParseError>& errors() const { return errors_; }
    const DtdCatalogue& catalogue() const { return catalogue_; }

signals:
    // The worker's parse has ended and its tree (if any) is the current one.
    void parseFinished();
    // The worker's decoding of compiled WML has ended.
    void compiledWmlDecoded();
    // A status-bar text; failure asks for the error icon.
    void statusChanged(const QString& text, bool failure);

private:
    bool startParse(MarkupKind kind, const LoadedDocument& document,
                    const ParserSettings& settings);
    void startWorker(std::function<void()> work);
    void workerEnded(QThread* thread, quint64 generation);
    // The job's tree becomes the current one and its problems join the list.
    void adoptResult(ParseJob& job);

    DtdCatalogue catalogue_;
    XmlDocument document_;
    // How the current tree was read when the document is not well-formed.
    enum class Leniency { None, XhtmlAsHtml, WmlRebuilt };
    Leniency leniency_ = Leniency::None;
    std::vector<ParseError> errors_;
    std::shared_ptr<ParseJob> job_;     // the worker's parse
    std::shared_ptr<WmlcJob> wmlcJob_;  // or its decoding
    std::variant<WmlcText, WmlcError> decoded_;
    // A worker thread is waited for before it goes, also when the pipeline itself goes.
    struct WorkerDeleter {
        void operator()(QThread* thread) const {
            thread->wait();
            delete thread;
        }
    };
    using Worker = std::unique_ptr<QThread, WorkerDeleter>;
    Worker worker_;
    // Bumped when a worker is interrupted, so a result that still arrives is recognised as stale.
    quint64 generation_ = 0;
    // Workers that were interrupted and have not ended yet (a DTD download may block).
    std::vector<Worker> retired_;
};
