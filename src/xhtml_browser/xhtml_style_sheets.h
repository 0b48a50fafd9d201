#pragma once

#include "css/css_cascade.h"
#include "css/css_parser.h"
#include "css/css_style_sheet.h"
#include "xhtml_browser/xhtml_source_places.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include <libxml/tree.h>

class PhoneConfig;
struct LoadedDocument;
struct Url;
class ResourceProvider;

// The three sheets an XHTML page is styled with and the cascade over them: the device's
// default and mandatory sheets, read once per device, and the document's, collected for each
// page from its xml-stylesheet instructions, linked sheets, their @imports and its style
// elements. What the CSS parser finds wrong goes to the messages view.
class XhtmlStyleSheets {
public:
    XhtmlStyleSheets();
    XhtmlStyleSheets(const XhtmlStyleSheets&) = delete;
    XhtmlStyleSheets& operator=(const XhtmlStyleSheets&) = delete;

    // css.default and css.mandatory, parsed with every feature, then the mask of css.flags
    // (0 keeps every feature). A file that cannot be read is announced; its sheet stays empty.
    void loadDeviceSheets(const PhoneConfig& phone);

    // Forgets the page's sheets and what was reported about them.
    void clearDocumentSheet();
    // The page's text as it was parsed, so that messages about its style elements and style
    // attributes point at their place in it; without it they give the element's line.
    void setPageText(QString text) { pageText_ = std::move(text); }
    // Tells visited links, by their href as written, for :link and :visited.
    void setVisitedTest(CssVisitedTest test) { cascade_.setVisitedTest(std::move(test)); }
    // Fills the document sheet for the page: its xml-stylesheet instructions, linked sheets and
    // style elements in document order, each sheet's imports at its place before its own rules.
    // False while a sheet is still being fetched; the collection is then repeated when
    // resources arrive. Addresses are resolved against the page's, @imports against their
    // sheet's.
    bool collect(const xmlDoc* document, const Url& pageAddress, ResourceProvider& resources);
    // Whether a collection is waiting for a sheet.
    bool hasPendingSheets() const { return !pending_.empty(); }

    // The element's computed style in a state under its parent's style; the problems of its
    // style attribute are reported the first time it is styled.
    CssDeclarationBlock computedStyle(const xmlNode* element, QStringView state,
                                      const CssDeclarationBlock* parentStyle);

    const CssStyleSheet& defaultSheet() const { return defaultSheet_; }
    const CssStyleSheet& mandatorySheet() const { return mandatorySheet_; }
    const CssStyleSheet& documentSheet() const { return documentSheet_; }
    CssFeatureMask featureMask() const { return cascade_.featureMask(); }

private:
    void loadDeviceSheet(CssStyleSheet& sheet, const QString& path);
    // Applies the sheet at address after the sheets it imports, each sheet once; complete
    // turns false while one of them is being fetched, and the others are still asked for.
    void applySheet(const QString& address, ResourceProvider& resources, std::set<QString>& applied,
                    int depth, bool& complete);
    // A fetched sheet's parser, or none (with the reason noted) when it is no style sheet.
    std::optional<CssParser> sheetParser(const QString& address, const LoadedDocument& sheet);
    // Parses into the document sheet and notes the parser's problems under address.
    void parseIntoDocument(CssParser& parser, const QString& address);
    // Gives the notes of a finished collection to the views.
    void reportNotes();
    // Where a style element's text or a style attribute's value begins in the page.
    CssLocation styleElementStart(const xmlNode* element);
    CssLocation styleAttributeStart(const xmlNode* element);
    const XhtmlSourcePlaces& places(const xmlNode* element);

    CssStyleSheet defaultSheet_;
    CssStyleSheet mandatorySheet_;
    CssStyleSheet documentSheet_;
    CssCascade cascade_;
    // The page's linked sheets while a collection waits for them.
    std::set<QString> pending_;
    // What a collection found wrong, shown once it has finished: (text, log tag) for the
    // messages view, or tag -1 for the traffic view.
    std::vector<std::pair<QString, int>> notes_;
    std::unordered_set<const xmlNode*> reportedElements_;
    QString pageText_;
    // Read from pageText_ when a message first needs a place.
    std::optional<XhtmlSourcePlaces> places_;
};
