/*
 * Runs each load's parse or compiled-WML decoding, with at most one current worker. startParse
 * prepares the text and builds a ParseJob: XML without DTDs is parsed and adopted at once,
 * anything else runs on a low-priority worker whose finished signal reaches workerEnded, which
 * adopts the tree and emits parseFinished (or compiledWmlDecoded). interruptParse asks the current
 * job to stop, moves its thread to retired_ and bumps generation_, so that thread's later finish
 * only removes it from retired_. finishParse then writes the gathered problems to the log and sets
 * the status from the tree and how leniently it was read.
 */
#include "markup/parser_pipeline.h"

#include "core/log_sink.h"
#include "core/notice.h"
#include "markup/dtd_download.h"
#include "markup/parse_input.h"
#include "net/loaded_document.h"

#include <QThread>

#include <algorithm>

// Compiled WML on its way to text: the worker reads the bytes and writes the result; the stop
// request is the one thing both threads touch.
struct WmlcJob {
    QByteArray bytes;
    QByteArray charset;
    // Set from the user-interface thread; decodeWmlc gets its address and polls it on the worker.
    std::atomic<bool> stop{false};
    std::variant<WmlcText, WmlcError> result;
};

ParserPipeline::ParserPipeline(QObject* parent) : QObject(parent) {}

// Only asks running jobs to stop; each worker lambda holds its own shared pointer to its job.
ParserPipeline::~ParserPipeline() {
    if (job_) {
        job_->requestStop();
    }
    if (wmlcJob_) {
        wmlcJob_->stop = true;
    }
}

void ParserPipeline::initParser(const QString& dataDirectory) {
    xmlInitParser();
    // Problems of our parses go to their collectors; anything else libxml2 would print is
    // dropped rather than written to the terminal.
    xmlSetGenericErrorFunc(nullptr, discardGenericError);
    installEntityLoader();
    catalogue_.load(dataDirectory + QStringLiteral("/DTD"));
}

bool ParserPipeline::parseXml(const LoadedDocument& document, const ParserSettings& settings) {
    return startParse(MarkupKind::Xml, document, settings);
}

bool ParserPipeline::parseHtml(const LoadedDocument& document, const ParserSettings& settings) {
    return startParse(MarkupKind::Html, document, settings);
}

// True only when the tree is already adopted. False means either no parser context or a worker
// started, with parseFinished to follow.
bool ParserPipeline::startParse(MarkupKind kind, const LoadedDocument& document,
                                const ParserSettings& settings) {
    // Every load interrupts a running parse first; this keeps one worker even if a caller
    // forgets.
    interruptParse();
    document_.reset();
    leniency_ = Leniency::None;

    ParseJob::Setup setup;
    setup.kind = kind;
    setup.settings = settings;
    // Each job gets its own copy of the catalogue, so a worker never reads the pipeline's.
    setup.catalogue = catalogue_;
    setup.baseAddress = document.address.text.toUtf8();
    prepareText(setup, document);
    auto job = std::make_shared<ParseJob>(std::move(setup));
    if (!job->makeContext()) {
        showNotice(QStringLiteral("Error"), NoticeIcon::Error,
                   QStringLiteral("Failed to allocate parser context!"));
        return false;
    }
    // XML that uses no DTD loads nothing, so it parses on the calling thread; HTML and XML with
    // DTDs go to a worker.
    if (kind == MarkupKind::Xml && settings.dtdUse == DtdUse::None) {
        job->run();
        adoptResult(*job);
        return true;
    }
    emit statusChanged(kind == MarkupKind::Xml ? QStringLiteral("Loading DTD...")
                                               : QStringLiteral("Parsing document..."),
                       false);
    job_ = job;
    // The lambda's shared pointer keeps the job alive until the thread ends, even after
    // interruptParse resets job_.
    startWorker([job] { job->run(); });
    return false;
}

void ParserPipeline::decodeCompiledWml(const LoadedDocument& document) {
    interruptParse();
    document_.reset();
    leniency_ = Leniency::None;
    auto job = std::make_shared<WmlcJob>();
    job->bytes = document.data;
    job->charset = document.charset;
    wmlcJob_ = job;
    emit statusChanged(QStringLiteral("Decoding compiled WML..."), false);
    startWorker([job] { job->result = decodeWmlc(job->bytes, job->charset, &job->stop); });
}

void ParserPipeline::startWorker(std::function<void()> work) {
    QThread* thread = QThread::create(std::move(work));
    worker_.reset(thread);
    // Captured at start: a worker started at generation 3 and then interrupted (generation_
    // becomes 4) still reports 3 when it finishes.
    const quint64 generation = generation_;
    connect(thread, &QThread::finished, this,
            [this, thread, generation] { workerEnded(thread, generation); });
    thread->start(QThread::LowPriority);
}

void ParserPipeline::workerEnded(QThread* thread, quint64 generation) {
    // Either check alone marks a retired worker: worker_ may already hold a newer thread, and
    // generation_ has moved on.
    if (thread != worker_.get() || generation != generation_) {
        // An interrupted worker: its job, tree included, goes with the thread.
        std::erase_if(retired_,
                      [thread](const Worker& retired) { return retired.get() == thread; });
        return;
    }
    worker_.reset();
    // A set wmlcJob_ means this worker decoded compiled WML; otherwise job_ holds the parse.
    if (auto decoding = std::exchange(wmlcJob_, nullptr)) {
        decoded_ = std::move(decoding->result);
        emit compiledWmlDecoded();
        return;
    }
    adoptResult(*std::exchange(job_, nullptr));
    emit parseFinished();
}

void ParserPipeline::adoptResult(ParseJob& job) {
    document_ = job.takeDocument();
    // Leniency is only reported when a tree came out; a dropped or stopped parse reads as None.
    leniency_ = !document_          ? Leniency::None
                : job.readAsHtml()  ? Leniency::XhtmlAsHtml
                : job.rebuiltDeck() ? Leniency::WmlRebuilt
                                    : Leniency::None;
    // Problems noted before the parse (the encoding guessed) join the parse's by line.
    errors_ = mergedByLine(std::move(errors_), job.takeErrors());
}

bool ParserPipeline::finishParse() {
    flushErrors();
    if (document_) {
        emit statusChanged(doneStatus(), false);
        return true;
    }
    emit statusChanged(QStringLiteral("Document is not parsed due to XML errors"), true);
    return false;
}

QString ParserPipeline::doneStatus() const {
    switch (leniency_) {
        case Leniency::XhtmlAsHtml:
            return QStringLiteral("Done: the page is not well-formed XML and was read as HTML");
        case Leniency::WmlRebuilt:
            return QStringLiteral("Done: the deck is not well-formed XML and was read leniently");
        case Leniency::None:
            break;
    }
    return QStringLiteral("Done");
}

void ParserPipeline::interruptParse() {
    if (!worker_) {
        return;
    }
    // Read before the resets below: it picks which job is stopped and which messages are shown.
    const bool decoding = wmlcJob_ != nullptr;
    if (decoding) {
        wmlcJob_->stop = true;
    } else {
        job_->requestStop();
    }
    job_.reset();
    wmlcJob_.reset();
    // The thread runs on until its job notices the stop; it stays in retired_ until workerEnded
    // erases it.
    retired_.push_back(std::move(worker_));
    ++generation_;
    logSink().addSourceMessage(0,
                               decoding
                                   ? QStringLiteral("Decoding of the compiled WML is interrupted")
                                   : QStringLiteral("XML parsing is interrupted"),
                               ErrorCollector::kError);
    logSink().refresh();
    emit statusChanged(decoding ? QStringLiteral("The compiled WML is not decoded: stopped")
                                : QStringLiteral("Document is not parsed due to XML errors"),
                       true);
}

void ParserPipeline::freeParse() {
    document_.reset();
    leniency_ = Leniency::None;
}

void ParserPipeline::flushErrors() {
    // Levels come from ErrorCollector, so warnings and errors keep their kind in the log.
    for (const ParseError& error : errors_) {
        // libxml2's messages are UTF-8 whatever the document's encoding (it quotes names from
        // the converted text). Each goes with its line, so the messages view can take the
        // reader there.
        logSink().addSourceMessage(error.line, QString::fromUtf8(error.message), error.level);
    }
    logSink().refresh();
}
