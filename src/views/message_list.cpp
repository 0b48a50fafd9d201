#include "views/message_list.h"

#include "core/log_sink.h"
#include "views/log_lines.h"
#include "views/view_commands.h"

MessageList::MessageList(QObject* parent)
    : TextViewModel("msgviewer", view_window::kMessages, StoresLayout::Yes, parent) {}

void MessageList::addMessage(const QString& text, int tag) {
    addLine(0, text, tag);
}

void MessageList::addSourceMessage(int sourceLine, const QString& text, int tag) {
    addLine(sourceLine, sourceMessageText(sourceLine, text), tag);
}

void MessageList::addLine(int sourceLine, const QString& text, int tag) {
    sourceLines_.push_back(sourceLine);
    appendLine(boundedLogLine(text), tag);
    // Trimmed a batch at a time: a flood of messages costs no shift of the whole list each.
    if (lineCount() > kMaxLogLines + kMaxLogLines / 8) {
        sourceLines_.erase(sourceLines_.begin(),
                           sourceLines_.begin() + (lineCount() - kMaxLogLines));
        trimToLineCount(kMaxLogLines);
    }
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
