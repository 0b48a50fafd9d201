#include "markup/error_collector.h"

#include <libxml/globals.h>

#include <cstring>
#include <iterator>
#include <utility>

namespace {

// The parser's complaint about bytes that are not UTF-8 is dropped: the document's code page is
// known from its character set, and the user sees the text decoded with it.
constexpr char kNotUtf8[] = "Input is not proper UTF-8";
// Longer messages are cut, as the 64 KiB message buffer of the parser log does.
constexpr qsizetype kMaxMessage = 65535;

void collectStructured(void* context, xmlErrorPtr error) {
    if (context && error) {
        static_cast<ErrorCollector*>(context)->report(*error);
    }
}

}  // namespace

void discardGenericError(void*, const char*, ...) {}

std::vector<ParseError> mergedByLine(std::vector<ParseError> first,
                                     std::vector<ParseError> second) {
    std::vector<ParseError> merged;
    merged.reserve(first.size() + second.size());
    auto next = first.begin();
    for (ParseError& problem : second) {
        while (next != first.end() && next->line <= problem.line) {
            merged.push_back(std::move(*next++));
        }
        merged.push_back(std::move(problem));
    }
    merged.insert(merged.end(), std::make_move_iterator(next),
                  std::make_move_iterator(first.end()));
    return merged;
}

void ErrorCollector::report(const xmlError& error) {
    if (error.level == XML_ERR_NONE || !error.message) {
        return;
    }
    if (std::strncmp(error.message, kNotUtf8, sizeof kNotUtf8 - 1) == 0) {
        return;
    }
    QByteArray message(error.message, qsizetype(strnlen(error.message, kMaxMessage)));
    if (message.endsWith('\n')) {
        message.chop(1);
    }
    add({QByteArray(error.file ? error.file : ""), error.line,
         error.level == XML_ERR_WARNING ? kWarning : kError, std::move(message),
         error.level == XML_ERR_FATAL});
}

void ErrorCollector::add(ParseError record) {
    if (truncated_) {
        return;
    }
    if (records_.size() + 1 >= kMaxRecords) {
        truncated_ = true;
        record.level = kWarning;
        record.message = lastMessage_;
        record.fatal = false;
    }
    records_.push_back(std::move(record));
}

void ErrorCollector::setLastMessage(QByteArray message) {
    lastMessage_ = std::move(message);
    if (truncated_) {
        records_.back().message = lastMessage_;
    }
}

std::vector<ParseError> ErrorCollector::take() {
    truncated_ = false;
    return std::exchange(records_, {});
}

ScopedErrorCapture::ScopedErrorCapture(ErrorCollector& collector)
    : previousStructuredContext_(xmlStructuredErrorContext),
      previousStructured_(xmlStructuredError),
      previousGenericContext_(xmlGenericErrorContext),
      previousGeneric_(xmlGenericError) {
    xmlSetStructuredErrorFunc(&collector, collectStructured);
    xmlSetGenericErrorFunc(nullptr, discardGenericError);
}

ScopedErrorCapture::~ScopedErrorCapture() {
    xmlSetStructuredErrorFunc(previousStructuredContext_, previousStructured_);
    xmlSetGenericErrorFunc(previousGenericContext_, previousGeneric_);
}
