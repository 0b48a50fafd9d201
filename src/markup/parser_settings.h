#pragma once

class ConfigStore;

// How the XML parser treats a document's DTD (the values of xmlparser.use_dtd).
enum class DtdUse : int {
    None = 0,      // "Do not use DTD"
    Local = 1,     // "Use local DTD": redirect known DTDs to the DTD folder and validate
    Original = 2,  // "Use original DTD": validate against the DTD the document names
};

// The parser settings of the main configuration, read on the user-interface thread and handed
// to the parse by value.
struct ParserSettings {
    bool tolerant = false;  // recover from errors
    DtdUse dtdUse = DtdUse::None;
    bool dontRepairAmps = false;
    // The device's choice (markup.lenient): a document that is not well-formed XML is read as
    // lenient handsets read it (an XHTML page with the HTML parser, a WML deck with WML's own
    // content rules); otherwise an XHTML page is not shown and a deck keeps the XML parser's
    // recovery. Only with tolerant, since without it no error is recovered from.
    bool lenientMarkup = false;

    static ParserSettings fromConfig(const ConfigStore& config);
};
