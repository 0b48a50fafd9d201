#pragma once

#include "views/source_colouring.h"
#include "views/text_view_model.h"

class ConfigStore;

// The source view's content: the text of the current document, coloured as markup or as a
// style sheet when its content type calls for it, optionally with entity references decoded.
class SourceText : public TextViewModel {
    Q_OBJECT

public:
    // The source view of the main document, which keeps its layout under srcviewer.
    explicit SourceText(QObject* parent = nullptr);
    // A source view of something else (a style sheet of the page): no window id, and no layout
    // of its own to keep.
    enum class Secondary { View };
    explicit SourceText(Secondary, QObject* parent = nullptr);

    // Replaces the lines with the text: srcviewer.escape decodes its entity references,
    // srcviewer.highlight colours it by the content type. An empty text leaves the view empty.
    void showSource(QStringView text, QByteArrayView contentType, const ConfigStore& config);
    void showSource(QStringView text, SourceSyntax syntax, EntityDisplay entities);
    // The lines are coloured markup or CSS.
    bool highlighted() const { return highlighted_; }
    void clearSource();

private:
    bool highlighted_ = false;
};
