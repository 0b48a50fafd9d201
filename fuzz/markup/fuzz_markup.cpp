// Any bytes as a document: the text preparation (DTD redirection, ampersand repair, code-page
// conversion), the XML or HTML parser with the program's options, and a walk over the tree
// with every tree helper. The first byte picks the parser, the DTD mode, recovery, whether a
// page that is not well-formed is read again as HTML, and the character set; local DTDs are
// read from the shipped DTD folder, the network is never used.
#include "markup/dtd_catalogue.h"
#include "markup/entities.h"
#include "markup/parse_input.h"
#include "markup/parse_job.h"
#include "markup/text_repair.h"
#include "markup/tree_access.h"
#include "net/loaded_document.h"

#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const DtdCatalogue& catalogue() {
    static const DtdCatalogue shipped = [] {
        DtdCatalogue catalogue;
        catalogue.load(QStringLiteral(ZEMBRA_DATA_DIR "/DTD"));
        return catalogue;
    }();
    return shipped;
}

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Every element's attributes and text, read the way the browsers read them. The tree helpers
// walk without recursion, so a deep tree is walked from each element only a bounded number of
// times.
void walk(const xmlDoc* document) {
    (void)hasWmlRoot(document);
    (void)hasHtmlRoot(document);
    const xmlNode* root = xmlDocGetRootElement(document);
    if (!root) {
        return;
    }
    (void)textContent(root, kTextOfElements | kTextOfComments);
    (void)findElement(root, "card", Search::Deep);
    int visited = 0;
    for (const xmlNode* node = root; node && visited < 2000; ++visited) {
        (void)isNonBlankText(node);
        (void)isInlineFormatting(node);
        if (node->type == XML_ELEMENT_NODE) {
            for (const xmlAttr* attribute = node->properties; attribute;
                 attribute = attribute->next) {
                const char* name = reinterpret_cast<const char*>(attribute->name);
                require(hasAttribute(node, name));
                (void)getAttribute(node, name);
            }
            require(isElement(node, reinterpret_cast<const char*>(node->name)));
            (void)textContent(node);
        }
        if (node->children && node->type == XML_ELEMENT_NODE) {
            node = node->children;
            continue;
        }
        while (node && !node->next) {
            node = node->parent;
        }
        node = node ? node->next : nullptr;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xmlInitParser();
    installEntityLoader();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const char* const kCharsets[] = {"utf-8", "windows-1252", "windows-1251", "Shift_JIS",
                                            ""};
    const std::uint8_t mode = data[0];
    LoadedDocument document;
    document.data = QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    document.charset = kCharsets[(mode >> 3) % std::size(kCharsets)];
    document.address.text = QStringLiteral("http://example.org/deck.wml");

    (void)declaredEncoding(document.data);
    const qsizetype amp = document.data.indexOf('&');
    if (amp >= 0) {
        (void)decodeEntity(QString::fromLatin1(document.data.mid(amp, 12)));
    }

    ParseJob::Setup setup;
    setup.kind = (mode & 1) ? MarkupKind::Html : MarkupKind::Xml;
    setup.settings.tolerant = mode & 2;
    setup.settings.dtdUse = (mode & 4) ? DtdUse::Local : DtdUse::None;
    setup.settings.dontRepairAmps = mode & 0x80;
    setup.settings.lenientMarkup = mode & 0x40;
    setup.catalogue = catalogue();
    setup.baseAddress = document.address.text.toUtf8();
    prepareText(setup, document);

    ParseJob job(std::move(setup));
    if (!job.makeContext()) {
        return 0;
    }
    job.run();
    const XmlDocument tree = job.takeDocument();
    for (const ParseError& error : job.takeErrors()) {
        require(error.level == 2 || error.level == 3);
    }
    if (tree) {
        walk(tree.get());
    }
    return 0;
}
