#include "markup/parse_input.h"

#include "markup/text_repair.h"
#include "net/encodings.h"
#include "net/loaded_document.h"

namespace {

constexpr int kUtf8CodePage = 65001;

}  // namespace

void prepareText(ParseJob::Setup& setup, const LoadedDocument& document) {
    const int codePage = codePageOfName(document.charset);
    QByteArray text = document.data;
    if (setup.kind == MarkupKind::Xml && setup.settings.dtdUse == DtdUse::Local) {
        setup.catalogue.substitute(text);
    }
    if (!setup.settings.dontRepairAmps) {
        text = repairAmpersands(text, codePage);
    }
    setup.textIsUtf8 = codePage == kUtf8CodePage;
    if (codePage != 0 && codePage != kUtf8CodePage) {
        if (const std::optional<QString> decoded = toUnicode(text, codePage)) {
            text = decoded->toUtf8();
            setup.textIsUtf8 = true;
        }
    }
    setup.text = std::move(text);
}
