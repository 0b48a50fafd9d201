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
    // The device's choice (xhtml.lenient): an XHTML page that is not well-formed XML is read
    // with the HTML parser, as lenient handsets do; otherwise it is not shown. Only with
    // tolerant, since without it no error is recovered from.
    bool lenientXhtml = false;

    static ParserSettings fromConfig(const ConfigStore& config);
};
