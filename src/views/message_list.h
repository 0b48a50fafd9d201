#pragma once

#include "views/text_view_model.h"

#include <optional>
#include <vector>

// The messages view's content: the parser's and browser's messages about the current document,
// one line each, remembering the source line a message is about so that the view can take the
// reader there. Lines are added only through addMessage and addSourceMessage, which keeps line i
// and message i together.
class MessageList : public TextViewModel {
    Q_OBJECT

public:
    explicit MessageList(QObject* parent = nullptr);

    void addMessage(const QString& text, int tag);
    // Shown as "Line %d: " and the text.
    void addSourceMessage(int sourceLine, const QString& text, int tag);
    void clearMessages();

    // The source line (counted from 1) the message on that view line is about.
    std::optional<int> sourceLine(int viewLine) const;

private:
    void addLine(int sourceLine, const QString& text, int tag);

    std::vector<int> sourceLines_;  // 0: the message names no line
};
