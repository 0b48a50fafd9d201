#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

// Owning handles for libxml2's documents, parser contexts and input buffers.
struct XmlDocDeleter {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
struct XmlParserCtxtDeleter {
    void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};
struct XmlInputBufferDeleter {
    void operator()(xmlParserInputBufferPtr buffer) const { xmlFreeParserInputBuffer(buffer); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocDeleter>;
using XmlParserContext = std::unique_ptr<xmlParserCtxt, XmlParserCtxtDeleter>;
using XmlInputBuffer = std::unique_ptr<xmlParserInputBuffer, XmlInputBufferDeleter>;
