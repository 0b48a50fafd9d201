#include "views/source_text.h"

#include "config/config_store.h"
#include "views/view_commands.h"

SourceText::SourceText(QObject* parent)
    : TextViewModel("srcviewer", view_window::kSource, StoresLayout::Yes, parent) {}

void SourceText::showSource(QStringView text, QByteArrayView contentType,
                            const ConfigStore& config) {
    const SourceSyntax syntax = config.getInt("srcviewer.highlight") != 0
                                    ? syntaxOfContentType(contentType)
                                    : SourceSyntax::Plain;
    const EntityDisplay entities =
        config.getInt("srcviewer.escape") != 0 ? EntityDisplay::Decoded : EntityDisplay::AsWritten;
    showSource(text, syntax, entities);
}

void SourceText::showSource(QStringView text, SourceSyntax syntax, EntityDisplay entities) {
    clearSource();
    QByteArray codes;
    if (syntax == SourceSyntax::Markup) {
        codes = highlightMarkup(text);
    } else if (syntax == SourceSyntax::Css) {
        codes = highlightCss(text);
    }
    highlighted_ = syntax != SourceSyntax::Plain;
    for (ShownLine& line : shownLines(text, codes, entities, tabWidth())) {
        appendLine(line.text, 0);
        if (highlighted_) {
            setCodes(lineCount() - 1, std::move(line.codes));
        }
    }
}

void SourceText::clearSource() {
    clearLines();
    highlighted_ = false;
}
