// Any bytes as a style sheet: the tokenizer, the rule parser with a feature mask taken from the
// first byte, the declaration parser of style attributes, the imports and each declaration
// checked again on its own. The tokens must cover the text exactly, in order.
#include "css/css_check.h"
#include "css/css_parser.h"
#include "css/css_style_dump.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkTokens(const QString& text, const std::vector<CssToken>& tokens) {
    require(!tokens.empty() && tokens.back().kind == CssTokenKind::End);
    QString joined;
    std::uint32_t position = 0;
    for (const CssToken& token : tokens) {
        require(token.where.position == position);
        require(token.kind == CssTokenKind::End || !token.text.isEmpty());
        position += static_cast<std::uint32_t>(token.text.size());
        joined += token.text;
    }
    require(joined == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int mask = data[0] & 1 ? CssFeatureMask::kAll : (data[0] * 0x1111) & CssFeatureMask::kAll;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    std::vector<CssDroppedDeclaration> dropped;
    const CssFilter filter{CssFeatureMask(mask), &dropped};

    CssParser parser(text);
    checkTokens(text, parser.tokens());
    (void)parser.imports();
    CssStyleSheet sheet;
    parser.parseInto(sheet, filter);
    parser.parseInto(sheet, filter);  // a second sheet text merging into the first
    CssDeclarationBlock attribute;
    parser.parseDeclarations(attribute, filter);
    for (const CssDiagnostic& diagnostic : parser.diagnostics()) {
        require(!formatCssMessage(diagnostic, QStringLiteral("x.css")).isEmpty());
    }

    for (const CssSelector& selector : sheet.selectors()) {
        require(selector.block >= 0 &&
                static_cast<std::size_t>(selector.block) < sheet.blocks().size());
        for (const CssDeclaration& declaration : sheet.blockOf(selector).declarations()) {
            CssDeclarationBlock again;
            const CssRawDeclaration raw{cssPropertyName(declaration.property),
                                        declaration.text,
                                        declaration.kind,
                                        declaration.number,
                                        0,
                                        {}};
            (void)checkDeclaration(again, raw, filter);
        }
    }
    (void)dumpCssSheet(sheet);
    return 0;
}
