#include "markup/parse_input.h"

#include "markup/attribute_cap.h"
#include "markup/markup_family.h"
#include "markup/text_repair.h"
#include "net/encodings.h"
#include "net/loaded_document.h"

namespace {

constexpr int kUtf8CodePage = 65001;
constexpr int kUtf16LeCodePage = 1200;
constexpr int kUtf16BeCodePage = 1201;
// No handset deck or page needs more; libxml2's time grows with their square.
constexpr qsizetype kMaxAttributes = 1000;

// The code page the bytes are in: a byte order mark, else the document's character set, else
// the XML declaration; XML without any of them is UTF-8. 0 when unknown (HTML then leaves it to
// the parser).
int codePageOfText(const LoadedDocument& document, MarkupKind kind) {
    const QByteArray& data = document.data;
    if (data.startsWith("\xEF\xBB\xBF")) {
        return kUtf8CodePage;
    }
    if (data.startsWith("\xFF\xFE")) {
        return kUtf16LeCodePage;
    }
    if (data.startsWith("\xFE\xFF")) {
        return kUtf16BeCodePage;
    }
    if (const int codePage = codePageOfName(document.charset)) {
        return codePage;
    }
    if (const int codePage = codePageOfName(declaredEncoding(data))) {
        return codePage;
    }
    return kind == MarkupKind::Xml ? kUtf8CodePage : 0;
}

ParseError warningAt(const ParseJob::Setup& setup, int line, QByteArray message) {
    return {setup.baseAddress, line, ErrorCollector::kWarning, std::move(message)};
}

// Cuts the text before the first markup of an XML document, with a warning when it was more
// than blanks.
void cutLeadingText(ParseJob::Setup& setup, QByteArray& text) {
    const LeadingText cut = cutTextBeforeMarkup(text);
    setup.cutLineBreaks = cut.lineBreaks;
    if (cut.textLine > 0) {
        setup.problems.push_back(
            warningAt(setup, cut.textLine, "Text before the first element is skipped"));
    }
}

// One warning per escaped ampersand up to the report's bound, then one for the rest.
void warnOfAmpersands(ParseJob::Setup& setup, const AmpersandReport& report) {
    for (const int line : report.lines) {
        setup.problems.push_back(
            warningAt(setup, line + setup.cutLineBreaks, "Unescaped '&' read as '&amp;'"));
    }
    const qsizetype rest = report.count - qsizetype(report.lines.size());
    if (rest > 0) {
        setup.problems.push_back(
            warningAt(setup, report.lineAfterLast + setup.cutLineBreaks,
                      QByteArray::number(rest) + " more unescaped '&' read as '&amp;'"));
    }
}

// One warning per capped element up to the report's bound, then one for the rest.
void warnOfCappedAttributes(ParseJob::Setup& setup, const AttributeCapReport& report) {
    const QByteArray kept = QByteArray::number(kMaxAttributes);
    for (const CappedElement& element : report.noted) {
        setup.problems.push_back(warningAt(
            setup, element.line + setup.cutLineBreaks,
            "Element '" + element.name + "' has " + QByteArray::number(element.attributes) +
                " attributes: only the first " + kept + " are read"));
    }
    const qsizetype rest = report.total - qsizetype(report.noted.size());
    if (rest > 0) {
        setup.problems.push_back(warningAt(setup, report.noted.back().line + setup.cutLineBreaks,
                                           QByteArray::number(rest) + " more elements with over " +
                                               kept + " attributes: only the first " + kept +
                                               " of each are read"));
    }
}

bool convertToUtf8(QByteArray& text, int codePage) {
    const std::optional<QString> decoded = toUnicode(text, codePage);
    if (!decoded) {
        return false;
    }
    text = decoded->toUtf8();
    return true;
}

}  // namespace

void prepareText(ParseJob::Setup& setup, const LoadedDocument& document) {
    int codePage = codePageOfText(document, setup.kind);
    QByteArray text = document.data;
    setup.textIsUtf8 = codePage == kUtf8CodePage;
    // The repairs look for ASCII markup in the bytes, which two-byte text does not have.
    if ((codePage == kUtf16LeCodePage || codePage == kUtf16BeCodePage) &&
        convertToUtf8(text, codePage)) {
        codePage = kUtf8CodePage;
        setup.textIsUtf8 = true;
    }
    if (setup.kind == MarkupKind::Xml) {
        cutLeadingText(setup, text);
    }
    AttributeCapReport capped;
    text = capAttributes(text, kMaxAttributes, &capped);
    warnOfCappedAttributes(setup, capped);
    if (setup.kind == MarkupKind::Xml && setup.settings.dtdUse == DtdUse::Local) {
        setup.catalogue.substitute(text);
    }
    if (!setup.settings.dontRepairAmps) {
        AmpersandReport report;
        text = repairAmpersands(text, codePage, &report);
        warnOfAmpersands(setup, report);
    }
    // Single-byte and multi-byte code pages are converted after the repair, which may have put
    // characters of the code page in place of references.
    if (!setup.textIsUtf8 && codePage != 0 && convertToUtf8(text, codePage)) {
        setup.textIsUtf8 = true;
    }
    setup.text = std::move(text);
    if (setup.kind == MarkupKind::Xml) {
        setup.family = markupFamily(setup.text, document.contentType);
    }
}
