#include "markup/parse_job.h"

#include "markup/dtd_download.h"
#include "markup/wml_soup_builder.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <QFile>
#include <QString>
#include <QUrl>

#include <climits>
#include <mutex>

namespace {

thread_local ParseJob* activeJob = nullptr;
xmlExternalEntityLoader previousLoader = nullptr;

class ActiveJobScope {
public:
    explicit ActiveJobScope(ParseJob* job) : previous_(std::exchange(activeJob, job)) {}
    ~ActiveJobScope() { activeJob = previous_; }
    ActiveJobScope(const ActiveJobScope&) = delete;
    ActiveJobScope& operator=(const ActiveJobScope&) = delete;

private:
    ParseJob* previous_;
};

xmlParserInputPtr confinedLoader(const char* url, const char* id, xmlParserCtxtPtr context) {
    // Every load on a thread that runs one of our parses belongs to it, also those made through
    // the separate contexts libxml2 creates for external parsed entities.
    if (ParseJob* job = activeJob) {
        return job->loadEntity(url, context);
    }
    return previousLoader ? previousLoader(url, id, context) : nullptr;
}

// The stop checks: a parse asked to stop halts at its next element or run of text.
bool stopIfAsked(void* context) {
    if (activeJob && activeJob->stopRequested()) {
        xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
        return true;
    }
    return false;
}

void checkedStartElementNs(void* context, const xmlChar* localname, const xmlChar* prefix,
                           const xmlChar* uri, int nbNamespaces, const xmlChar** namespaces,
                           int nbAttributes, int nbDefaulted, const xmlChar** attributes) {
    if (!stopIfAsked(context)) {
        activeJob->startElementNs(context, localname, prefix, uri, nbNamespaces, namespaces,
                                  nbAttributes, nbDefaulted, attributes);
    }
}

void checkedStartElement(void* context, const xmlChar* name, const xmlChar** attributes) {
    if (!stopIfAsked(context)) {
        activeJob->startElement(context, name, attributes);
    }
}

void checkedCharacters(void* context, const xmlChar* text, int length) {
    if (!stopIfAsked(context)) {
        activeJob->characters(context, text, length);
    }
}

// The job's problem handler, and a stop check: a scan that finds no element nor text (an
// unterminated comment) still reports problems as it goes. The XML parser gives up after the
// most problems the list takes: a tolerant XML parse of such garbage would otherwise go on for
// minutes, since libxml2 quotes the whole comment read so far in every complaint about it.
void collectJobProblem(void* job, xmlErrorPtr error) {
    if (job && error) {
        static_cast<ParseJob*>(job)->problem(*error);
    }
}

// The downloaded bytes as the parser's input; the address is kept as its name, so the
// modules and entity sets the DTD names relative to itself resolve against it.
xmlParserInputPtr inputFromMemory(xmlParserCtxtPtr context, const QByteArray& data,
                                  const QByteArray& address) {
    XmlInputBuffer buffer(
        xmlParserInputBufferCreateMem(data.constData(), int(data.size()), XML_CHAR_ENCODING_NONE));
    if (!buffer) {
        return nullptr;
    }
    xmlParserInputPtr input = xmlNewIOInputStream(context, buffer.get(), XML_CHAR_ENCODING_NONE);
    if (!input) {
        return nullptr;
    }
    // The input stream owns the buffer from here on.
    buffer.release();
    input->filename = reinterpret_cast<const char*>(
        xmlStrdup(reinterpret_cast<const xmlChar*>(address.constData())));
    return input;
}

// Where a refused entity was asked for.
int currentLine(xmlParserCtxtPtr context) {
    return context && context->input ? context->input->line : 0;
}

}  // namespace

void installEntityLoader() {
    static std::once_flag once;
    std::call_once(once, [] {
        previousLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(confinedLoader);
    });
}

ParseJob::ParseJob(Setup setup) : setup_(std::move(setup)) {}

bool ParseJob::makeContext(MarkupKind kind) {
    kind_ = kind;
    context_.reset(kind == MarkupKind::Xml ? xmlNewParserCtxt() : htmlNewParserCtxt());
    if (!context_ || !context_->sax) {
        context_.reset();
        return false;
    }
    // Wrapped in stop checks. Where libxml2 uses one callback for text and ignorable blanks it
    // compares the two pointers, so both get the same wrapper to keep that behaviour.
    xmlSAXHandler* sax = context_->sax;
    if (sax->characters && sax->ignorableWhitespace == sax->characters) {
        sax->ignorableWhitespace = checkedCharacters;
    }
    characters = sax->characters ? std::exchange(sax->characters, checkedCharacters) : nullptr;
    startElementNs =
        sax->startElementNs ? std::exchange(sax->startElementNs, checkedStartElementNs) : nullptr;
    startElement =
        sax->startElement ? std::exchange(sax->startElement, checkedStartElement) : nullptr;
    return true;
}

int ParseJob::options() const {
    const ParserSettings& settings = setup_.settings;
    // Never XML_PARSE_HUGE: libxml2's limits on depth and entity expansion stay in force.
    int options = XML_PARSE_NONET | XML_PARSE_BIG_LINES;
    // Short text is kept inside its node: a page's tree is read, never changed, and fewer
    // allocations make both the parse and the freeing before the next one faster.
    options |= XML_PARSE_COMPACT;
    if (settings.tolerant) {
        options |= XML_PARSE_RECOVER;
    }
    if (setup_.textIsUtf8) {
        // The text was converted with the document's code page; a declaration naming another
        // encoding must not make the parser convert it a second time.
        options |= XML_PARSE_IGNORE_ENC;
    }
    if (kind_ == MarkupKind::Xml) {
        // Declared entities (the DTD's &nbsp; and friends) become text in the tree. External
        // ones only ever come through confinedLoader.
        options |= XML_PARSE_NOENT;
        if (settings.dtdUse != DtdUse::None) {
            options |= XML_PARSE_DTDVALID;
        }
    }
    return options;
}

void ParseJob::problem(const xmlError& error) {
    // A page read as HTML keeps the XML parser's problems alone: they are what its author has
    // to mend, and the HTML parser's complaints about the same faults would only repeat them.
    if (!readAsHtml()) {
        errors_.report(error);
    }
    xmlParserCtxtPtr context = context_.get();
    if (stopRequested()) {
        xmlStopParser(context);
    } else if (kind_ == MarkupKind::Xml && errors_.isFull()) {
        xmlStopParser(context);
    }
}

void ParseJob::run() {
    if (!context_ || stopRequested()) {
        return;
    }
    ActiveJobScope scope(this);
    ScopedErrorCapture capture(errors_);
    xmlSetStructuredErrorFunc(this, collectJobProblem);
    if (setup_.kind == MarkupKind::Xml) {
        errors_.setLastMessage("Too many problems: the rest of the document is not read");
    }
    if (setup_.text.size() > INT_MAX) {
        errors_.add({setup_.baseAddress, 0, ErrorCollector::kError, "Document is too large"});
        return;
    }
    parse();
    // Only a well-formedness error counts: validity and namespace errors leave wellFormed set.
    if (setup_.settings.tolerant && !context_->wellFormed && !stopRequested()) {
        if (setup_.family == MarkupFamily::XhtmlPage) {
            recoverXhtml();
        } else if (setup_.family == MarkupFamily::WmlDeck) {
            recoverWml();
        }
    }
    if (stopRequested()) {
        document_.reset();
    }
}

void ParseJob::parse() {
    const char* text = setup_.text.constData();
    const int size = int(setup_.text.size());
    const char* base = setup_.baseAddress.isEmpty() ? nullptr : setup_.baseAddress.constData();
    if (kind_ == MarkupKind::Xml) {
        document_.reset(xmlCtxtReadMemory(context_.get(), text, size, base, nullptr, options()));
    } else {
        // Unlike the XML parser, the HTML parser reads undeclared text as Latin-1.
        const char* encoding = setup_.textIsUtf8 ? "UTF-8" : nullptr;
        document_.reset(htmlCtxtReadMemory(context_.get(), text, size, base, encoding, options()));
    }
}

void ParseJob::recoverXhtml() {
    // XML recovery moves content under the wrong elements (everything after an unclosed <br>
    // becomes its child), so its tree is never shown. It goes before the HTML parse, which
    // then has the memory to itself.
    document_.reset();
    if (!setup_.settings.lenientMarkup || !makeContext(MarkupKind::Html)) {
        return;
    }
    // The XML parse may have stopped at the most problems the list takes; the page is still
    // read to its end now.
    errors_.setLastMessage(ErrorCollector::kUnlistedProblems);
    // The same limits as the XML parse: no XML_PARSE_HUGE, so nesting stops at libxml2's
    // depth limit, and the stop checks of the new context.
    parse();
}

std::vector<ParseError> ParseJob::takeErrors() {
    std::vector<ParseError> found = errors_.take();
    for (ParseError& error : found) {
        if (error.line > 0) {
            error.line += setup_.cutLineBreaks;
        }
    }
    return mergedByLine(std::exchange(setup_.problems, {}), std::move(found));
}

void ParseJob::recoverWml() {
    // The rebuild reads UTF-8 only; raw bytes in a code page nobody knows keep the XML
    // parser's reading, which detected their encoding itself.
    if (!setup_.settings.lenientMarkup || !setup_.textIsUtf8) {
        return;
    }
    // Text with no wml element in it (an HTML page under a WML DOCTYPE) keeps the XML
    // parser's reading.
    if (XmlDocument rebuilt = buildWmlSoup(setup_.text, stopRequested_)) {
        document_ = std::move(rebuilt);
        rebuiltDeck_ = true;
        // The XML parse may have stopped at the most problems the list takes; the rebuild
        // read the deck to its end.
        errors_.setLastMessage(ErrorCollector::kUnlistedProblems);
    }
}

void ParseJob::refuseEntity(const QByteArray& url, const char* reason) {
    errors_.add({setup_.baseAddress, currentLine(context_.get()), ErrorCollector::kWarning,
                 "External entity \"" + url + "\" is not loaded: " + reason});
}

xmlParserInputPtr ParseJob::loadEntity(const char* url, xmlParserCtxtPtr context) {
    if (!url || stopRequested()) {
        return nullptr;
    }
    const QByteArray address(url);
    if (context != context_.get()) {
        // libxml2 reads an external general entity (declared SYSTEM and used as "&x;") through
        // a context of its own. Its text would become part of the page, which is how a document
        // reads files or reaches hosts it should not; the DTDs of mobile markup never need one.
        refuseEntity(address, "entities outside the document are not read");
        return nullptr;
    }
    const QUrl parsed = QUrl::fromEncoded(address);
    const bool hasScheme = parsed.isValid() && parsed.scheme().size() > 1;
    if (!hasScheme || parsed.isLocalFile()) {
        return loadLocalFile(address, hasScheme ? parsed.toLocalFile() : QString::fromUtf8(address),
                             context);
    }
    const QString scheme = parsed.scheme();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (setup_.settings.dtdUse == DtdUse::Original && web) {
        const DtdDownload download = downloadDtd(address, stopRequested_);
        if (!download.ok) {
            refuseEntity(address, download.problem.constData());
            return nullptr;
        }
        return inputFromMemory(context, download.data, download.address);
    }
    refuseEntity(address, setup_.settings.dtdUse == DtdUse::Original
                              ? "only http and https addresses are fetched"
                              : "the network is not used");
    return nullptr;
}

xmlParserInputPtr ParseJob::loadLocalFile(const QByteArray& address, const QString& path,
                                          xmlParserCtxtPtr context) {
    // Only files of the DTD folder; anything else on disk stays out of the page.
    const QString unescaped = QUrl::fromPercentEncoding(path.toUtf8());
    for (const QString& candidate : {path, unescaped}) {
        if (setup_.catalogue.holdsFile(candidate)) {
            return xmlNewInputFromFile(context, QFile::encodeName(candidate).constData());
        }
    }
    refuseEntity(address, "only files of the DTD folder are read");
    return nullptr;
}
