#pragma once

#include "markup/dtd_catalogue.h"
#include "markup/error_collector.h"
#include "markup/libxml_types.h"
#include "markup/markup_family.h"
#include "markup/parser_settings.h"

#include <QByteArray>

#include <atomic>
#include <vector>

enum class MarkupKind { Xml, Html };

// One run of libxml2's XML or HTML parser over prepared UTF-8 text, with the lenient reading of
// a page or deck that is not well-formed after it where the settings ask. The job owns everything
// the parse touches (context, text, tree, problems), so it can run on a worker thread while the
// user-interface thread only keeps a reference; the one thing both threads touch is the stop
// request.
class ParseJob {
public:
    struct Setup {
        MarkupKind kind = MarkupKind::Xml;
        QByteArray text;         // UTF-8, or the raw bytes when the code page is unknown
        bool textIsUtf8 = true;  // false: the parser detects the encoding itself
        QByteArray baseAddress;
        ParserSettings settings;
        DtdCatalogue catalogue;
        // For the XML parser: an XHTML page that is not well-formed is read as HTML (lenient)
        // or not at all; such a WML deck is rebuilt with WML's content rules (lenient) or keeps
        // the XML parser's recovery.
        MarkupFamily family = MarkupFamily::Other;
        // Problems found while the text was prepared, by line of the document as it came.
        std::vector<ParseError> problems;
        // Line breaks cut from the start of the text: the parser's lines are this many short.
        int cutLineBreaks = 0;
    };

    explicit ParseJob(Setup setup);
    ParseJob(const ParseJob&) = delete;
    ParseJob& operator=(const ParseJob&) = delete;

    // Makes the parser context; false when libxml2 could not.
    bool makeContext() { return makeContext(setup_.kind); }
    // Parses on the calling thread.
    void run();
    // Any thread: asks the running parse to stop at its next element or text. The parser is
    // stopped from inside its own callbacks, on its own thread, since libxml2's stop is not
    // safe to call from outside.
    void requestStop() { stopRequested_.store(true, std::memory_order_relaxed); }
    bool stopRequested() const { return stopRequested_.load(std::memory_order_relaxed); }

    XmlDocument takeDocument() { return std::move(document_); }
    // The XML parse found the page not well-formed and the tree is the HTML parser's.
    bool readAsHtml() const { return kind_ == MarkupKind::Html && setup_.kind == MarkupKind::Xml; }
    // The preparation's problems and the parser's, by line.
    std::vector<ParseError> takeErrors();
    // The XML parse found the deck not well-formed and the tree was rebuilt with WML's rules.
    bool rebuiltDeck() const { return rebuiltDeck_; }

    int options() const;

    // Called by the process-wide entity loader while this job parses on the current thread.
    xmlParserInputPtr loadEntity(const char* url, xmlParserCtxtPtr context);
    // A problem the parser reports while this job runs; also where a stop is honoured.
    void problem(const xmlError& error);
    xmlParserCtxtPtr context() const { return context_.get(); }

    // The SAX callbacks the stop checks forward to.
    startElementNsSAX2Func startElementNs = nullptr;
    startElementSAXFunc startElement = nullptr;
    charactersSAXFunc characters = nullptr;

private:
    bool makeContext(MarkupKind kind);
    void parse();
    // The page is not well-formed: read the same text as HTML, or drop the tree (strict).
    void recoverXhtml();
    // The deck is not well-formed: rebuild it from the same text with WML's rules (lenient),
    // or keep the XML parser's recovery (strict).
    void recoverWml();
    xmlParserInputPtr loadLocalFile(const QByteArray& address, const QString& path,
                                    xmlParserCtxtPtr context);
    void refuseEntity(const QByteArray& url, const char* reason);

    Setup setup_;
    MarkupKind kind_ = setup_.kind;  // the parser running now
    XmlParserContext context_;
    XmlDocument document_;
    ErrorCollector errors_;
    std::atomic<bool> stopRequested_{false};
    bool rebuiltDeck_ = false;
};

// Installs the process-wide external-entity loader that confines our parses to the DTD folder
// (and, with the original DTDs, to http and https); parses of other code keep the previous
// loader.
void installEntityLoader();
