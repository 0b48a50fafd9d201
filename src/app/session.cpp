/*
 * Starts the session, keeps the status text and the set of disabled commands, and carries each
 * HTTP transfer from the worker's report to its outcome. The client's callback posts frame events
 * to this object; event() runs them on the user-interface thread and passes finished transfers to
 * transferFinished, which takes the client's completion and hands the document to transferDone or
 * transferFailed synchronously, with the completion parked in pending_ for the length of that
 * send. transferDone follows redirections, answers challenges and files resources; failures end
 * the main load or let a waiting page go on.
 */
#include "app/session.h"

#include "app/command_ids.h"
#include "config/config_store.h"
#include "core/frame_events.h"
#include "core/log_sink.h"
#include "core/notice.h"
#include "core/page_display.h"
#include "net/encodings.h"
#include "views/view_commands.h"

namespace {

// Redirections followed for one document before its load fails.
constexpr int kMaxRedirections = 10;

// Commands that need a shown document; a load enables them as it goes.
constexpr int kDocumentCommands[] = {
    command::Save,          command::Stop,           command::Reload,     command::Back,
    command::Forward,       command::SelectAll,      command::Copy,       command::CopyText,
    command::CopyPage,      command::Search,         command::UnwrapMode, command::DecodeEntities,
    command::OpenInBrowser, command::IndentDocument,
};

}  // namespace

Session::Session(ConfigStore& mainConfig, QString programDir, QObject* parent)
    : QObject(parent),
      config_(mainConfig),
      programDir_(std::move(programDir)),
      phone_(programDir_),
      contextLines_("ctxtviewer", view_window::kWmlContext, StoresLayout::Yes),
      viewLog_(traffic_, messages_),
      http_([this](const HttpReport& report) {
          // The worker's reports go through this object's queue to the user-interface thread.
          const auto transfer = qint64(report.transfer);
          switch (report.kind) {
              case HttpReport::Kind::Progress:
                  // Progress carries the byte count first and the transfer second; event() reads
                  // them back in that order.
                  postFrameEvent(this, FrameEventKind::TransferProgress, report.bytes, transfer);
                  break;
              case HttpReport::Kind::Done:
                  postFrameEvent(this, FrameEventKind::HttpDataReady, transfer);
                  break;
              case HttpReport::Kind::Failed:
                  postFrameEvent(this, FrameEventKind::HttpFailed, transfer);
                  break;
              case HttpReport::Kind::ConnectionClosed:
                  postFrameEvent(this, FrameEventKind::HttpClosed, transfer);
                  break;
              case HttpReport::Kind::Sent:
              case HttpReport::Kind::HeadersArrived:
                  // Logged as it happens, in order with the events above.
                  QMetaObject::invokeMethod(
                      this, [this, report] { http_.report(report); }, Qt::QueuedConnection);
                  break;
          }
      }) {
    connect(&parser_, &ParserPipeline::parseFinished, this, [this] { parseFinished(); });
    connect(&parser_, &ParserPipeline::compiledWmlDecoded, this, [this] { compiledWmlDecoded(); });
    connect(&parser_, &ParserPipeline::statusChanged, this,
            [this](const QString& text, bool error) { setStatus(text, error); });
    connect(&follower_, &FileFollower::changed, this, [this] { reloadAfterChange(); });
}

Session::~Session() {
    // Only the sink that start() installed is removed; a sink set by anyone else since stays.
    if (&logSink() == &viewLog_)
        setLogSink(nullptr);
}

bool Session::start() {
    parser_.initParser(programDir_);
    // A missing catalogue or phone file ends start-up with a notice and false, before encodings,
    // secrets or logs are touched.
    if (!catalogue_.loadCatalogue(config_)) {
        showNotice(QStringLiteral("Error"), NoticeIcon::Error,
                   QStringLiteral("No mobile devices available!"));
        return false;
    }
    int device = config_.getInt("device.cur");
    // A stale index (an edited catalogue) falls back to the first device.
    if (!catalogue_.contains(device)) {
        device = 0;
        config_.setInt("device.cur", device);
    }
    if (!phone_.loadDevice(catalogue_, device)) {
        showNotice(QStringLiteral("Error"), NoticeIcon::Error,
                   QStringLiteral("Can't load phone configuration file!"));
        return false;
    }
    encodings_.load(config_);
    // The old file's password is moved before it is read below, so the read finds it in the store,
    // or in memory when no store runs.
    secrets_.adoptFromSettings(config_, kProxyPasswordKey);
    // Read now, so that no load waits for the secret store.
    if (config_.getInt("http.proxy.use") != 0 && config_.getInt("http.proxy.auth") != 0)
        secrets_.value(QString::fromLatin1(kProxyPasswordKey));
    // The casts let one loop give each of the four views its saved layout.
    for (TextViewModel* view :
         {static_cast<TextViewModel*>(&source_), static_cast<TextViewModel*>(&traffic_),
          static_cast<TextViewModel*>(&messages_), &contextLines_}) {
        view->loadLayout(config_);
    }
    setLogSink(&viewLog_);
    viewLog_.applyLogSettings(config_, SettingsNotice::Silent);
    // Every document command starts disabled, with a single signal for the whole change; loads
    // enable them as they go.
    for (int command : kDocumentCommands)
        disabled_.insert(command);
    emit commandStatesChanged();
    return true;
}

void Session::storeSettings() {
    encodings_.save(config_);
    viewLog_.storeLogSettings(config_);
}

void Session::setStatus(const QString& text, bool error) {
    statusText_ = text;
    statusError_ = error;
    emit statusChanged(text, error);
}

void Session::setCommandEnabled(int command, bool enabled) {
    // erase returns how many were removed and insert reports whether the command was new, so the
    // signal fires only on a real change: disabling Stop twice emits once.
    const bool changed = enabled ? disabled_.erase(command) > 0 : disabled_.insert(command).second;
    if (changed)
        emit commandStatesChanged();
}

void Session::finishLoad(bool shown) {
    // std::exchange empties keptView_ whatever the outcome, so a position kept for a failed reload
    // cannot reach a later load; it is restored only when the page was shown and a display is set.
    if (const auto kept = std::exchange(keptView_, std::nullopt); kept && shown && display_)
        display_->restoreViewPosition(*kept);
    followShownFiles();
    emit loadFinished(shown);
}

bool Session::event(QEvent* event) {
    const FrameEvent* frameEvent = FrameEvent::from(event);
    // Anything that is not a frame event, and any kind not handled below, goes to QObject; handled
    // kinds return true.
    if (!frameEvent)
        return QObject::event(event);
    switch (frameEvent->kind()) {
        case FrameEventKind::StartLoad:
            startLoad();
            break;
        case FrameEventKind::DocumentLoaded:
            documentLoaded();
            break;
        case FrameEventKind::ResourceLoaded:
            if (display_)
                display_->resourceLoaded();
            emit resourcesChanged();
            break;
        case FrameEventKind::TransferProgress:
            // second() is the transfer and first() the byte count, as the client callback posted
            // them.
            transferProgress(quint64(frameEvent->second()), frameEvent->first());
            break;
        case FrameEventKind::HttpDataReady:
        // Data and failure both end in transferFinished; the client's completion tells which.
        case FrameEventKind::HttpFailed:
            transferFinished(quint64(frameEvent->first()));
            break;
        case FrameEventKind::HttpClosed:
            // A closed connection is reported back to the client here, on this object's thread.
            http_.report({HttpReport::Kind::ConnectionClosed, quint64(frameEvent->first())});
            break;
        case FrameEventKind::TransferDone:
            // The subject is the document transferFinished sent; first() is the redirection count,
            // or the error code for a failure.
            transferDone(*static_cast<LoadedDocument*>(frameEvent->subject()),
                         int(frameEvent->first()));
            break;
        case FrameEventKind::TransferFailed:
            transferFailed(*static_cast<LoadedDocument*>(frameEvent->subject()),
                           int(frameEvent->first()));
            break;
        default:
            return QObject::event(event);
    }
    return true;
}

void Session::chooseEncoding(int index) {
    // Choosing the encoding already shown, or a negative index, does nothing.
    if (index == documentEncoding_ || index < 0)
        return;
    mainDocument_.charset = nameOfIndex(index);
    mainDocument_.charsetSource = CharsetSource::User;
    // The choice overrides the document's own character set until the next main document arrives,
    // when transferDone clears the flag.
    userChoseEncoding_ = true;
    sendFrameEvent(this, FrameEventKind::DocumentLoaded);
}

bool Session::switchDevice(int index) {
    // A failed switch returns false without signalling or stopping transfers.
    if (!phone_.switchDevice(config_, catalogue_, index))
        return false;
    emit deviceChanged();
    // What was being fetched asked with the old device's headers.
    stopTransfers(http_error::kSettingsChanged);
    // The page is shown again on the new phone without being fetched.
    if (parser_.document())
        dispatchTree();
    return true;
}

void Session::transferProgress(quint64 transfer, qint64 bytes) {
    // Progress for a transfer the client no longer knows is dropped; otherwise the status reads,
    // for example, host: 2048 bytes read.
    if (const LoadedDocument* document = http_.documentOf(transfer))
        setStatus(document->address.host + QStringLiteral(": %1 bytes read").arg(bytes), false);
}

// The documents are handed over synchronously, so they cannot vanish on the way.
void Session::transferFinished(quint64 transfer) {
    HttpClient::Completion done = http_.finish(transfer);
    // Without a document nothing is shown and the queue is not served either.
    if (!done.document)
        return;
    if (done.unsupportedChallenge) {
        showNotice(QStringLiteral("Attention"), NoticeIcon::Warning,
                   QStringLiteral("Authentication scheme is not supported"));
    }
    if (done.error != 0) {
        // The verification problem is held only for the synchronous send, so transferFailed can
        // append it to the status; it is cleared right after.
        certificateProblem_ = done.certificate ? done.certificate->problem : QString();
        sendFrameEvent(this, FrameEventKind::TransferFailed, done.error, 0, done.document);
        certificateProblem_.clear();
        // Only the main document, failing because the session is offline, brings the offer to go
        // online.
        if (done.error == http_error::kOffline && done.document == &mainDocument_)
            offerToGoOnline(done.request);
        // A certificate the user accepts is trusted and the same request is made again with its
        // redirection count kept; Stop is enabled since a transfer starts anew.
        if (done.certificate && askToTrust(*done.certificate)) {
            http_.trustCertificate(*done.certificate);
            setCommandEnabled(command::Stop, true);
            http_.requestAgain(*done.document, done.request, done.redirections);
        }
    } else {
        // pending_ holds the completion while TransferDone is sent, so transferDone and
        // answerChallenge can read its redirection, challenge and request. The count passed is 0
        // for a reply to keep, else one more than the redirections so far: a first redirection
        // passes 1, and with ten behind it the next passes 11 and fails.
        pending_ = std::move(done);
        sendFrameEvent(this, FrameEventKind::TransferDone,
                       pending_.redirection ? pending_.redirections + 1 : 0, 0, pending_.document);
        pending_ = {};
    }
    // Served after either outcome, so a queued request can start once this one has ended.
    http_.serveQueue();
}

// redirections: 0 for a reply to keep, otherwise how many this one makes for the document.
void Session::transferDone(LoadedDocument& document, int redirections) {
    // Stop goes off only when no other transfer is still running.
    updateStopCommand();
    setStatus(QStringLiteral("Done"), false);
    // A positive count with a pending redirection means the reply is not kept; the checks go in
    // this order: count, local access, then scheme.
    if (redirections > 0 && pending_.redirection) {
        const int scheme = document.address.scheme;
        if (redirections > kMaxRedirections) {
            failTransfer(document, QStringLiteral("Too many redirections"));
        } else if (refusesLocalAccess(document.requestedAddress, document.address)) {
            // The document stays a web one, so nothing it leaves behind counts as local.
            document.address = document.requestedAddress;
            document.state = LoadedDocument::Failed;
            if (&document == &mainDocument_)
                finishLoad(false);
            else
                announceFailedResource();
        } else if (scheme != Url::Http && scheme != Url::Https) {
            // Any scheme other than HTTP or HTTPS in the new address fails as an invalid address.
            failTransfer(document, QString::fromLatin1(httpErrorText(http_error::kInvalidUrl)));
        } else {
            setCommandEnabled(command::Stop, true);
            // The follow-up request carries the new count, so its own redirection is counted from
            // there.
            http_.requestAgain(document, *pending_.redirection, redirections);
        }
        return;
    }
    // A challenged reply goes no further once the user answers; otherwise it is shown like any
    // other reply.
    if (answerChallenge(document))
        return;
    if (&document == &mainDocument_) {
        // A new main document drops the user's encoding choice and the meta reread, so it is read
        // with its own character set.
        userChoseEncoding_ = false;
        rereadForMeta_ = false;
        sendFrameEvent(this, FrameEventKind::DocumentLoaded);
    } else {
        // Found again under the address it was redirected to, too.
        indexResource(document.address.text, document);
        // The budget's verdict is not checked: a dropped resource is announced the same way, so a
        // page waiting on it goes on.
        keepWithinBudget(document);
        // Posted, not sent: event() later hands it to the display and emits resourcesChanged.
        postFrameEvent(this, FrameEventKind::ResourceLoaded);
    }
}

bool Session::answerChallenge(LoadedDocument& document) {
    // Only the document being handed over, with a challenge pending and a prompt set, is answered.
    if (!pending_.challenge || !credentialPrompt_ || pending_.document != &document)
        return false;
    const auto answer = credentialPrompt_(*pending_.challenge);
    // A cancelled prompt, or both fields left empty, counts as no answer.
    if (!answer || (answer->first.isEmpty() && answer->second.isEmpty()))
        return false;
    setCommandEnabled(command::Stop, true);
    http_.retryWithCredentials(document, pending_.request, *pending_.challenge, answer->first,
                               answer->second);
    return true;
}

void Session::offerToGoOnline(const NavigationRequest& request) {
    Question question;
    question.notice = {QStringLiteral("Attention"), NoticeIcon::Warning,
                       QStringLiteral("You are currently working offline and the URL is not "
                                      "found in the cache.\nDo you wish to work online?")};
    question.answers = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    // Cancel, the second answer, is the default.
    question.defaultAnswer = 1;
    askQuestionLater(question, [this, request](const Answer& answer) {
        // The user may have gone elsewhere while the question waited.
        if (answer.index != 0 || mainDocument_.state != LoadedDocument::Failed ||
            mainDocument_.address != request.address) {
            return;
        }
        // Working online is stored in the settings and pushed to the client before the same
        // request is made again.
        config_.setInt("http.offline", 0);
        http_.setSettings(httpSettings());
        setCommandEnabled(command::Stop, true);
        emit commandStatesChanged();
        http_.requestAgain(mainDocument_, request);
    });
}

bool Session::askToTrust(const CertificateQuestion& question) {
    // A certificate with no fingerprint, or no prompt at all, is refused without asking.
    return certificatePrompt_ && !question.fingerprint.isEmpty() && certificatePrompt_(question);
}

void Session::transferFailed(LoadedDocument& document, int code) {
    updateStopCommand();
    // A cancelled transfer clears the status instead of showing an error.
    if (code == http_error::kCancelled) {
        setStatus(QString(), false);
    } else {
        // A refused certificate says why.
        const QString why =
            certificateProblem_.isEmpty() ? QString() : QStringLiteral(": ") + certificateProblem_;
        // The status reads the host, the error text and, for a refused certificate, its problem,
        // each after a colon.
        setStatus(document.address.host + QStringLiteral(": ") +
                      QString::fromLatin1(httpErrorText(code)) + why,
                  true);
    }
    // Only the main document ends the load; a failed resource just lets the page go on.
    if (&document == &mainDocument_)
        finishLoad(false);
    else
        announceFailedResource();
}

void Session::failTransfer(LoadedDocument& document, const QString& reason) {
    // Used for failures found here rather than by the client, such as too many redirections; the
    // reason goes to the traffic view as well as the status.
    document.state = LoadedDocument::Failed;
    const QString text = document.address.host + QStringLiteral(": ") + reason;
    logSink().logTraffic(2, text);
    setStatus(text, true);
    if (&document == &mainDocument_)
        finishLoad(false);
    else
        announceFailedResource();
}

// A page waiting for a resource (a style sheet) goes on without it.
void Session::announceFailedResource() {
    postFrameEvent(this, FrameEventKind::ResourceLoaded);
}

void Session::updateStopCommand() {
    // Stop is only switched off here; starting a transfer switches it on elsewhere.
    if (!http_.isBusy())
        setCommandEnabled(command::Stop, false);
}

QString Session::documentText() const {
    // Bytes that fail to decode give an empty text.
    return toUnicode(mainDocument_.data, documentCodePage()).value_or(QString());
}

int Session::documentCodePage() const {
    // documentEncoding_ is used as an index into the encoding table; with none shown (-1) the
    // default choice's row gives the code page.
    const int shown = documentEncoding_ >= 0 ? documentEncoding_ : encodings_.defaultIndex();
    return encodingTable()[shown].codePage;
}
