/*
 * Holds the device's default and mandatory style sheets and the page's document sheet, which one
 * cascade combines to compute element styles. Device sheets are read once through
 * loadDeviceSheets; collect rebuilds the document sheet for each page from its top-level
 * xml-stylesheet instructions and the link and style children of head, applying each sheet's
 * @imports before its own rules. When any linked or imported sheet is still being fetched, collect
 * discards what it parsed and returns false so the caller repeats it once resources arrive. Parser
 * problems gather in notes_ and reach the log sink only after a complete collection, or, for a
 * style attribute, when its element is first styled. Source places come from an XhtmlSourcePlaces
 * built lazily from the text given to setPageText.
 */
#include "xhtml_browser/xhtml_style_sheets.h"

#include "config/config_store.h"
#include "config/phone_config.h"
#include "core/local_file.h"
#include "core/log_sink.h"
#include "core/notice.h"
#include "css/css_xml_element.h"
#include "markup/tree_access.h"
#include "net/encodings.h"
#include "net/loaded_document.h"
#include "net/resource_provider.h"
#include "net/url.h"

#include <algorithm>

namespace {

// A sheet of errors would bury every other message: past this many, one line counts the rest.
constexpr std::size_t kMaxNotesPerSheet = 1000;
// Sheets importing sheets importing sheets: deeper chains are cut off here.
constexpr int kMaxImportDepth = 16;

// Warnings get the yellow tag; any other severity gets red.
int messageTag(CssSeverity severity) {
    return severity == CssSeverity::Warning ? kLogTagYellow : kLogTagRed;
}

// The href of an xml-stylesheet instruction naming text/css: after the first href=" up to the
// next quotation mark.
QString styleSheetInstructionAddress(const xmlNode* node) {
    // A "text/css" anywhere in the instruction's text qualifies it; only a double-quoted href is
    // found.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(node->content));
    if (!text.contains(QLatin1String("text/css")))
        return {};
    const QLatin1String marker("href=\"");
    const qsizetype start = text.indexOf(marker);
    if (start < 0)
        return {};
    const qsizetype from = start + marker.size();
    const qsizetype end = text.indexOf(u'"', from);
    return end < 0 ? QString() : text.mid(from, end - from);
}

}  // namespace

// The cascade is built over references to the three sheet members, which are declared before it
// and so exist when it is constructed.
XhtmlStyleSheets::XhtmlStyleSheets() : cascade_(defaultSheet_, documentSheet_, mandatorySheet_) {}

void XhtmlStyleSheets::loadDeviceSheets(const PhoneConfig& phone) {
    const ConfigStore& store = phone.store();
    // The device's own sheets are never filtered by its mask.
    cascade_.setFeatureMask(CssFeatureMask::all());
    for (const auto& [sheet, key] :
         {std::pair{&defaultSheet_, "css.default"}, std::pair{&mandatorySheet_, "css.mandatory"}}) {
        const QString name = store.getString(key);
        // An empty setting leaves that sheet as it was, with no notice.
        if (!name.isEmpty())
            loadDeviceSheet(*sheet, phone.programPath(name));
    }
    // A css.flags of 0 keeps the all-features mask set above; any other value becomes the mask
    // that parseIntoDocument later filters page sheets with.
    if (const int flags = store.getInt("css.flags"); flags != 0)
        cascade_.setFeatureMask(CssFeatureMask(flags));
}

void XhtmlStyleSheets::loadDeviceSheet(CssStyleSheet& sheet, const QString& path) {
    const LocalRead read = readLocalFile(path, kMaxStyleSheetFileBytes);
    // On any failure the sheet keeps whatever it held before.
    if (read.result != LocalReadResult::Read) {
        showNotice(QStringLiteral("Attention"), NoticeIcon::Warning,
                   QStringLiteral("Can't load default CSS!\nPlease re-install Zembra!"));
        return;
    }
    CssParser(QString::fromUtf8(read.data)).replaceSheet(sheet);
}

// Unlike collect, also forgets pageText_ and which elements had their style attribute reported, so
// the next page's attributes are reported afresh.
void XhtmlStyleSheets::clearDocumentSheet() {
    documentSheet_.clear();
    pending_.clear();
    notes_.clear();
    reportedElements_.clear();
    pageText_.clear();
    places_.reset();
}

const XhtmlSourcePlaces& XhtmlStyleSheets::places(const xmlNode* element) {
    // Built once from the page text of that moment; later page text is used only after collect or
    // clearDocumentSheet resets places_.
    if (!places_) {
        places_.emplace(pageText_, element->doc);
    }
    return *places_;
}

CssLocation XhtmlStyleSheets::styleElementStart(const xmlNode* element) {
    // Without a known place: index 0, column 1 of the element's line as libxml2 records it.
    return places(element).content(element).value_or(CssLocation{0, int(xmlGetLineNo(element)), 1});
}

CssLocation XhtmlStyleSheets::styleAttributeStart(const xmlNode* element) {
    return places(element)
        .attributeValue(element, QLatin1StringView("style"))
        .value_or(CssLocation{0, int(xmlGetLineNo(element)), 1});
}

bool XhtmlStyleSheets::collect(const xmlDoc* document, const Url& pageAddress,
                               ResourceProvider& resources) {
    // Each call starts over, since a repeated collection must rebuild the sheet rather than add to
    // the rules of an abandoned attempt.
    documentSheet_.clear();
    pending_.clear();
    notes_.clear();
    places_.reset();
    // The page's sheets in document order, the order they cascade in: a linked sheet by its
    // address, a style element by its parser.
    struct Source {
        QString address;
        std::optional<CssParser> styleElement;
    };
    std::vector<Source> sources;
    const auto addLinked = [&](const QString& address) {
        if (!address.isEmpty()) {
            sources.push_back({resolve(pageAddress, address).text, std::nullopt});
            // pending_ receives every linked address of this attempt, loaded or not, and is
            // emptied only when a collection completes.
            pending_.insert(sources.back().address);
        }
    };
    // Only processing instructions at the document's top level are read.
    for (const xmlNode* node = document->children; node != nullptr; node = node->next) {
        if (node->type == XML_PI_NODE && node->name != nullptr &&
            qstrcmp(reinterpret_cast<const char*>(node->name), "xml-stylesheet") == 0) {
            addLinked(styleSheetInstructionAddress(node));
        }
    }
    const xmlNode* head = findElement(xmlDocGetRootElement(document), "head");
    // Only direct children of head are looked at.
    for (const xmlNode* child = head ? head->children : nullptr; child; child = child->next) {
        if (isElement(child, "link") &&
            getAttribute(child, "type").compare(QLatin1String("text/css"), Qt::CaseInsensitive) ==
                0) {
            // The type is compared ignoring case; a link without type text/css is not used.
            addLinked(getAttribute(child, "href"));
        } else if (isElement(child, "style")) {
            // Lines and columns count from the element's text so that messages point into the
            // page.
            sources.push_back({QString(), CssParser(textContent(child), styleElementStart(child))});
        }
    }

    // Every sheet is asked for before waiting for any of them, so that they arrive together
    // rather than one after another; a sheet's imports come at its place, before its own rules.
    std::set<QString> applied;
    // complete is shared by every applySheet call; once false, nothing more is parsed, but the
    // remaining sheets are still requested, so all fetches start together.
    bool complete = true;
    for (Source& source : sources) {
        if (!source.styleElement) {
            applySheet(source.address, resources, applied, 0, complete);
            continue;
        }
        // A style element's imports resolve against the page's address and are applied before its
        // own rules.
        for (const QString& import : source.styleElement->imports()) {
            if (!import.isEmpty())
                applySheet(resolve(pageAddress, import).text, resources, applied, 0, complete);
        }
        if (complete)
            parseIntoDocument(*source.styleElement, pageAddress.text);
    }
    // The partial sheet and its notes are dropped; pending_ stays filled, so hasPendingSheets
    // reports the wait.
    if (!complete) {
        documentSheet_.clear();
        notes_.clear();
        return false;
    }
    pending_.clear();
    reportNotes();
    return true;
}

void XhtmlStyleSheets::applySheet(const QString& address, ResourceProvider& resources,
                                  std::set<QString>& applied, int depth, bool& complete) {
    // applied holds resolved addresses, so a sheet imported twice, or through a cycle, is applied
    // only at its first place; a page-level sheet has depth 0, so at most 16 nested imports below
    // it are followed.
    if (depth > kMaxImportDepth || !applied.insert(address).second)
        return;
    const LoadedDocument* sheet = resources.getResource(address);
    if (sheet == nullptr) {
        // A failure is in the traffic view already.
        if (resources.isPending(address))
            complete = false;
        return;
    }
    // A rejected sheet adds a note and none is returned; its imports are not followed.
    std::optional<CssParser> parser = sheetParser(address, *sheet);
    if (!parser)
        return;
    // Imported rules come before the rules of the sheet importing them.
    const Url base = sheet->address;
    for (const QString& import : parser->imports()) {
        if (!import.isEmpty())
            applySheet(resolve(base, import).text, resources, applied, depth + 1, complete);
    }
    // A collection still waiting is thrown away: its rules need not be parsed.
    if (complete)
        parseIntoDocument(*parser, address);
}

std::optional<CssParser> XhtmlStyleSheets::sheetParser(const QString& address,
                                                       const LoadedDocument& sheet) {
    // An error page is not the sheet, even when the server calls it text/css.
    if (sheet.status >= 400) {
        // Tag -1 sends the note to the traffic view rather than the messages view.
        notes_.emplace_back(QStringLiteral("Style sheet not used, the server answered %1: %2")
                                .arg(sheet.status)
                                .arg(address),
                            -1);
        return std::nullopt;
    }
    // Only the exact bytes "text/css" are accepted.
    if (sheet.contentType != "text/css") {
        notes_.emplace_back(QStringLiteral("Style sheet not used, its content type is '%1': %2")
                                .arg(QString::fromLatin1(sheet.contentType), address),
                            -1);
        return std::nullopt;
    }
    // A charset whose code page indexOfCodePage finds is decoded with it; otherwise the bytes are
    // read as UTF-8.
    const int codePage = codePageOfName(sheet.charset);
    std::optional<QString> text;
    if (indexOfCodePage(codePage) >= 0)
        text = toUnicode(sheet.data, codePage);
    return CssParser(text.value_or(QString::fromUtf8(sheet.data)));
}

void XhtmlStyleSheets::parseIntoDocument(CssParser& parser, const QString& address) {
    std::vector<CssDroppedDeclaration> dropped;
    // The parse is filtered by the cascade's feature mask; declarations the filter drops are
    // gathered in dropped to be noted.
    parser.parseInto(documentSheet_, CssFilter{cascade_.featureMask(), &dropped});
    const std::vector<CssDiagnostic>& diagnostics = parser.diagnostics();
    // Diagnostics fill the cap first and dropped declarations get what room is left: 990
    // diagnostics and 30 dropped give 990 + 10 notes and "… and 20 more".
    const std::size_t shown = std::min(diagnostics.size(), kMaxNotesPerSheet);
    for (std::size_t i = 0; i < shown; ++i) {
        notes_.emplace_back(formatCssMessage(diagnostics[i], address),
                            messageTag(diagnostics[i].severity));
    }
    const std::size_t room = kMaxNotesPerSheet - shown;
    for (std::size_t i = 0; i < std::min(dropped.size(), room); ++i)
        notes_.emplace_back(formatCssMessage(dropped[i], address), kLogTagYellow);
    if (const std::size_t more = diagnostics.size() + dropped.size() - kMaxNotesPerSheet;
        diagnostics.size() + dropped.size() > kMaxNotesPerSheet) {
        notes_.emplace_back(
            QStringLiteral("… and %1 more problems in the style sheet ").arg(more) + address,
            kLogTagYellow);
    }
}

void XhtmlStyleSheets::reportNotes() {
    if (notes_.empty())
        return;
    // Notes tagged -1 go to the traffic log and the others to the messages view with their tag;
    // the sink is refreshed once at the end.
    for (const auto& [text, tag] : notes_) {
        if (tag < 0)
            logSink().logTraffic(2, text);
        else
            logSink().addMessage(text, tag);
    }
    notes_.clear();
    logSink().refresh();
}

CssDeclarationBlock XhtmlStyleSheets::computedStyle(const xmlNode* element, QStringView state,
                                                    const CssDeclarationBlock* parentStyle) {
    const CssXmlElement wrapped(element);
    // reportedElements_ keeps an element's attribute problems to one report until
    // clearDocumentSheet; the attribute's place is looked up only then.
    if (hasAttribute(element, "style") && reportedElements_.insert(element).second) {
        CssAttributeReport report;
        report.styleStart = styleAttributeStart(element);
        // Its result is not kept: the call serves to fill report, and the style returned comes
        // from computedStyle below.
        cascade_.attributeStyle(wrapped, &report);
        const QString where =
            QStringLiteral("style attribute of <%1>")
                .arg(QString::fromUtf8(reinterpret_cast<const char*>(element->name)));
        for (const CssDiagnostic& diagnostic : report.diagnostics)
            notes_.emplace_back(formatCssMessage(diagnostic, where),
                                messageTag(diagnostic.severity));
        for (const CssDroppedDeclaration& declaration : report.dropped)
            notes_.emplace_back(formatCssMessage(declaration, where), kLogTagYellow);
        // Reported at once, as elements are styled after their collection has already reported.
        reportNotes();
    }
    return cascade_.computedStyle(wrapped, state, parentStyle);
}
