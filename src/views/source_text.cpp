#include "views/source_text.h"

#include "config/config_store.h"
#include "views/view_commands.h"

SourceText::SourceText(QObject* parent)
    : TextViewModel("srcviewer", view_window::kSource, StoresLayout::Yes, parent) {}

SourceText::SourceText(Secondary, QObject* parent)
    : TextViewModel("srcviewer", view_window::kNone, StoresLayout::No, parent) {}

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
    forEachShownLine(text, codes, entities, tabWidth(),
                     [this](QStringView line, QByteArrayView lineCodes) {
                         // Copied once, into the view's own store.
                         appendLine(QString::fromRawData(line.data(), line.size()), 0);
                         if (highlighted_) {
                             setCodes(lineCount() - 1, lineCodes);
                         }
                     });
}

void SourceText::clearSource() {
    clearLines();
    highlighted_ = false;
}
