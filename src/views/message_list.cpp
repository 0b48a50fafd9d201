#include "views/message_list.h"

#include "core/log_sink.h"
#include "views/view_commands.h"

MessageList::MessageList(QObject* parent)
    : TextViewModel("msgviewer", view_window::kMessages, StoresLayout::Yes, parent) {}

void MessageList::addMessage(const QString& text, int tag) {
    sourceLines_.push_back(0);
    appendLine(text, tag);
}

void MessageList::addSourceMessage(int sourceLine, const QString& text, int tag) {
    sourceLines_.push_back(sourceLine);
    appendLine(sourceMessageText(sourceLine, text), tag);
}

void MessageList::clearMessages() {
    sourceLines_.clear();
    clearLines();
}

std::optional<int> MessageList::sourceLine(int viewLine) const {
    if (viewLine < 0 || viewLine >= static_cast<int>(sourceLines_.size()) ||
        sourceLines_[viewLine] < 1) {
        return std::nullopt;
    }
    return sourceLines_[viewLine];
}
