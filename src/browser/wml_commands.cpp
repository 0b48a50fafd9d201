// The WML browser's tasks and the action commands it takes for the card shown.
#include "browser/wml_browser.h"
#include "browser/wml_navigator.h"
#include "core/notice.h"
#include "net/encodings.h"
#include "net/url.h"

namespace {

// The go's postfields, substituted and then form-encoded, so that a value holding "&", "=" or
// blanks stays one value.
QString formData(const WmlTask& task, const WmlContext& context, int codePage) {
    QStringList pairs;
    for (qsizetype i = 0; i < task.postfieldNames.size(); ++i) {
        pairs << encodeText(context.substitute(task.postfieldNames[i]), codePage) + '=' +
                     encodeText(context.substitute(task.postfieldValues[i]), codePage);
    }
    return pairs.join('&');
}

void addHeader(NavigationRequest& request, const QString& name, const QString& value) {
    request.headerNames << name;
    request.headerValues << value;
}

}  // namespace

void WmlBrowser::runCommand(const ActionCommand& command) {
    switch (command.id) {
        case action::kReload:
            if (navigator_) {
                navigator_->reload();
            }
            break;
        case action::kOpenUrl:
            runPendingTask();
            break;
        case action::kPrev:
            goBack();
            break;
        case action::kRefresh:
            refresh();
            break;
        case action::kDo:
            runDo(command.argument(0));
            break;
        case action::kSetVar:
            if (!command.argument(0).isEmpty()) {
                context_.setVariable(command.argument(0), command.argument(1));
            }
            break;
        case action::kListPick:
        case action::kUpdate:
        case action::kOpenList:
        case action::kEdit:
        case action::kOpenEdit:
        case action::kOpenRow:
            runFormCommand(command);
            break;
        default:
            break;
    }
}

void WmlBrowser::runTask(const WmlTask& task) {
    state_.pendingTask = task;
    runPendingTask();
}

void WmlBrowser::runPendingTask() {
    // Held apart: going or refreshing replaces the card's state.
    const WmlTask task = state_.pendingTask;
    switch (task.kind) {
        case TaskKind::Go:
            applyAssignments(task);
            go(task);
            break;
        case TaskKind::Prev:
            applyAssignments(task);
            goBack();
            break;
        case TaskKind::Refresh:
            refresh();
            break;
        case TaskKind::None:
            break;
    }
}

void WmlBrowser::applyAssignments(const WmlTask& task) {
    for (qsizetype i = 0; i < task.setvarNames.size(); ++i) {
        context_.setVariable(task.setvarNames[i], task.setvarValues[i]);
    }
}

void WmlBrowser::go(const WmlTask& task) {
    if (navigator_ == nullptr) {
        return;
    }
    const Url document = navigator_->documentAddress();
    const int codePage = navigator_->documentCodePage();
    NavigationRequest request;
    request.address = resolve(document, context_.substitute(task.href));
    request.method = task.method == QLatin1String("post") ? kPostMethod : 0;
    if (task.sendReferer) {
        addHeader(request, QStringLiteral("Referer"), document.text);
    }
    if (!task.acceptCharset.isEmpty()) {
        addHeader(request, QStringLiteral("Accept-Charset"), task.acceptCharset);
    }
    if (!task.cacheControl.isEmpty()) {
        addHeader(request, QStringLiteral("Cache-Control"), task.cacheControl);
    }
    const QString form = formData(task, context_, codePage);
    if (!form.isEmpty()) {
        Url& address = request.address;
        const QString combined =
            address.query + (address.query.isEmpty() ? QString() : QStringLiteral("&")) + form;
        if (request.method == kPostMethod) {
            request.body = fromUnicode(combined, codePage).value_or(combined.toLatin1());
            address.query.clear();
        } else {
            address.query = combined;
        }
        address.compose();
    }
    // A go always enters its card forwards, also when it ran from a backward entry's event.
    entryDirection_ = EntryDirection::Forward;
    navigator_->navigate(request);
}

void WmlBrowser::goBack() {
    if (!contextWasReset_) {
        stepBack();
        return;
    }
    Question question;
    question.notice = Notice{QStringLiteral("Attention"), NoticeIcon::Warning,
                             QStringLiteral("The context of the WML deck is empty!\n"
                                            "Are you sure to go back?")};
    question.answers = {QStringLiteral("Yes"), QStringLiteral("No")};
    // The browser lives as long as the program's phone side, so it is there for the answer.
    askQuestionLater(question, [this](const Answer& answer) {
        if (answer.index == 0)
            stepBack();
    });
}

void WmlBrowser::stepBack() {
    // Only a real step back enters the next card backwards; otherwise the next link would run
    // its target's onenterbackward.
    if (navigator_ && navigator_->canGoBack()) {
        entryDirection_ = EntryDirection::Backward;
        navigator_->back();
    }
}

void WmlBrowser::refresh() {
    applyAssignments(state_.pendingTask);
    if (deck_ == nullptr || currentCard_ == nullptr) {
        return;
    }
    entryDirection_ = EntryDirection::Refresh;
    showCard(deck_, currentCardId_);
}

void WmlBrowser::runDo(const QString& name) {
    for (const WmlTask& task : state_.doTasks) {
        if (task.name == name) {
            handOverTask(task);
            return;
        }
    }
}
