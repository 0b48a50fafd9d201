#pragma once

#include <QByteArray>

#include <libxml/xmlerror.h>

#include <utility>
#include <vector>

// One problem the parser reported, as listed in the messages view.
struct ParseError {
    QByteArray source;  // the document address the parser was given
    int line = 0;
    int level = 0;       // 2 warning, 3 error
    QByteArray message;  // UTF-8, without the final line break
    bool fatal = false;  // not well-formed: without recovery the parse ends here
};

// The two lists as one: second keeps its order (a parser does not always report by line), and
// each problem of first, which is in line order, goes before the first problem of second on a
// later line.
std::vector<ParseError> mergedByLine(std::vector<ParseError> first, std::vector<ParseError> second);

// Collects the parser's problems while one parse runs. libxml2 hands each problem over as a
// structured record (location, severity, message); taking the line from the record rather than
// reading it back out of the formatted text keeps addresses with a port number ("host:8080")
// and document text quoted in context lines from being taken for line numbers.
class ErrorCollector {
public:
    static constexpr int kWarning = 2;
    static constexpr int kError = 3;
    // Hostile input can make a tolerant parser report a problem for nearly every byte; the list
    // stops growing here so memory stays bounded.
    static constexpr std::size_t kMaxRecords = 1000;

    void report(const xmlError& error);
    void add(ParseError record);
    std::vector<ParseError> take();
    const std::vector<ParseError>& records() const { return records_; }
    // The list reached kMaxRecords.
    bool isFull() const { return truncated_; }
    static constexpr const char* kUnlistedProblems = "Too many problems; the rest are not listed";

    // The warning that ends a full list; it replaces the one already ending it.
    void setLastMessage(QByteArray message);

private:
    std::vector<ParseError> records_;
    bool truncated_ = false;
    QByteArray lastMessage_ = kUnlistedProblems;
};

// Routes every problem libxml2 raises on the calling thread to one collector for the lifetime
// of this object. libxml2 keeps the structured and generic handlers per thread, so the worker's
// problems and the user-interface thread's never mix.
class ScopedErrorCapture {
public:
    explicit ScopedErrorCapture(ErrorCollector& collector);
    ~ScopedErrorCapture();
    ScopedErrorCapture(const ScopedErrorCapture&) = delete;
    ScopedErrorCapture& operator=(const ScopedErrorCapture&) = delete;

private:
    void* previousStructuredContext_;
    xmlStructuredErrorFunc previousStructured_;
    void* previousGenericContext_;
    xmlGenericErrorFunc previousGeneric_;
};

// The generic handler that drops text nobody asked for (libxml2 would print it to stderr).
void discardGenericError(void* context, const char* format, ...);
