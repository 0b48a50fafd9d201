/*
 * Turns typed addresses, startup and opened files, link navigation and history steps into
 * request_, then raises a StartLoad frame event whose handler, startLoad, clears the old page and
 * begins either a local read or a web request. A local read that succeeds raises DocumentLoaded at
 * once, while a web load hands mainDocument_ and request_ to http_. Pictures and style sheets come
 * through getResource, which owns each one in resources_ and indexes it in resourceByAddress_
 * under its requested and its final address. chosenType_, userChoseEncoding_ and rereadForMeta_
 * hold one load's state and are reset each time a local or web load begins.
 */
#include "app/command_ids.h"
#include "app/command_line.h"
#include "app/session.h"
#include "config/config_store.h"
#include "config/device_headers.h"
#include "core/frame_events.h"
#include "core/local_file.h"
#include "core/log_sink.h"
#include "core/notice.h"
#include "core/page_display.h"
#include "net/encodings.h"
#include "net/http_transfer.h"

namespace {

// The longest address the address box hands over.
constexpr qsizetype kMaxTypedAddress = 1024;

// Only the fragment differs: the deck in memory can show the other card.
bool sameDocument(const Url& a, const Url& b) {
    return a.baseText() == b.baseText() && a.query == b.query;
}

}  // namespace

void Session::openAddress(const QString& typed) {
    // The address is cut to the limit before trimming, so leading spaces count against it; input
    // that is only whitespace leaves request_ untouched.
    const QString text = typed.left(kMaxTypedAddress).trimmed();
    if (text.isEmpty())
        return;
    request_.address = typedAddress(text);
    postFrameEvent(this, FrameEventKind::StartLoad);
}

void Session::openStartupAddress(const Url& address) {
    // Seeds mainDocument_ before the load starts: the content type comes from the path, and is
    // empty when the path names no known type.
    mainDocument_.address = address;
    mainDocument_.charset = "utf8";
    mainDocument_.contentType = typeOfPath(address.path).value_or(QByteArray());
    request_.reset();
    request_.address = address;
    postFrameEvent(this, FrameEventKind::StartLoad);
}

void Session::startFreshRequest(const Url& address) {
    request_.reset();
    request_.address = address;
    postFrameEvent(this, FrameEventKind::StartLoad);
}

void Session::viewProfile(QWidget* owner) {
    // The first header named "profile" or "x-wap-profile", in any case, wins.
    for (const auto& [name, value] : readDeviceHeaders(phone_.store())) {
        if (name.compare(QLatin1String("profile"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("x-wap-profile"), Qt::CaseInsensitive) == 0) {
            QString address = value.trimmed();
            if (address.size() >= 2 && address.startsWith('"') && address.endsWith('"'))
                address = address.mid(1, address.size() - 2).trimmed();
            startFreshRequest(Url::parse(address));
            return;
        }
    }
    showNotice(QStringLiteral("Attention"), NoticeIcon::Warning,
               QStringLiteral("User-agent profile for %1 not available!")
                   .arg(phone_.store().getString("name")),
               owner);
}

void Session::clearWmlContext() {
    // The browser's context mirror empties the view with it.
    if (display_)
        display_->clearWmlContext();
}

void Session::openFile(const QString& path, const QByteArray& contentType,
                       const QByteArray& charset) {
    // The load stops what is in flight and drops the old page's resources itself.
    const Url address = Url::fromLocalPath(path);
    mainDocument_.address = address;
    // Used by the next beginLocalLoad, which resets it, so a choice made in the Open dialog
    // applies to this one open only.
    chosenType_ = std::make_pair(contentType, charset);
    request_.reset();
    request_.address = address;
    sendFrameEvent(this, FrameEventKind::StartLoad);
}

void Session::navigate(const NavigationRequest& request) {
    const Url& target = request.address;
    if (refusesLocalAccess(mainDocument_.address, target))
        return;
    const Url& shown = mainDocument_.address;
    // Same deck only for method 0, a loaded document and equal scheme, host, port and path with no
    // query on either side: deck.wml#a to deck.wml#b reuses the deck in memory, while
    // deck.wml?x=1#b is fetched again.
    const bool sameDeck = request.method == 0 && mainDocument_.state == LoadedDocument::Loaded &&
                          target.scheme == shown.scheme && target.host == shown.host &&
                          target.port == shown.port && target.path == shown.path &&
                          target.query.isEmpty() && shown.query.isEmpty();
    if (!sameDeck) {
        request_ = request;
        postFrameEvent(this, FrameEventKind::StartLoad);
        return;
    }
    // No fetch: the deck is dispatched again with only the fragment changed, and history and
    // commands are updated as startLoad would update them.
    fragmentShown(request);
    postFrameEvent(this, FrameEventKind::DocumentLoaded);
}

void Session::fragmentShown(const NavigationRequest& request) {
    mainDocument_.address.setFragment(request.address.fragment);
    history_.add(request);
    emit addressShown(mainDocument_.address.text);
    setCommandEnabled(command::Reload, true);
    setCommandEnabled(command::Forward, false);
    setCommandEnabled(command::Back, history_.position() > 1);
}

bool Session::rereadWithCharset(const QByteArray& charset) {
    // At most once per load, since beginLocalLoad and beginWebLoad clear rereadForMeta_; a name
    // that matches the current charset or names no known code page is refused.
    if (rereadForMeta_ || userChoseEncoding_ || sameCharsetName(charset, mainDocument_.charset))
        return false;
    const int index = indexOfCodePage(codePageOfName(charset));
    if (index < 0)
        return false;
    rereadForMeta_ = true;
    // Stored under the table's own name for the code page, not as the page spelled it.
    mainDocument_.charset = nameOfIndex(index);
    mainDocument_.charsetSource = CharsetSource::Document;
    // Set so that showTextual no longer lets the declared encoding replace the charset on the
    // second pass.
    userChoseEncoding_ = true;
    postFrameEvent(this, FrameEventKind::DocumentLoaded);
    return true;
}

void Session::storePageCookie(const QString& setCookie) {
    http_.storePageCookie(mainDocument_.address, setCookie);
}

void Session::applyPageCacheControl(const QString& control) {
    http_.applyPageCacheControl(mainDocument_, control);
}

void Session::clearPageMessages() {
    parser_.clearErrors();
    logSink().clearMessages();
    logSink().refresh();
    contextLines_.clearLines();
    contextLines_.refresh();
}

void Session::clearResources() {
    resources_.clear();
    resourceByAddress_.clear();
    emit resourcesCleared();
    emit resourcesChanged();
}

LoadedDocument& Session::addResource(std::unique_ptr<LoadedDocument> resource) {
    // resources_ owns the object through a unique_ptr, so the returned reference and the indexed
    // pointers stay valid until clearResources.
    LoadedDocument& added = *resources_.emplace_back(std::move(resource));
    indexResource(added.requestedAddress.text, added);
    indexResource(added.address.text, added);
    emit resourcesChanged();
    return added;
}

void Session::indexResource(const QString& address, LoadedDocument& resource) {
    // The first resource with an address keeps it, as a search of the list in order would.
    if (!resourceByAddress_.contains(address))
        resourceByAddress_.insert(address, &resource);
}

void Session::startLoad() {
    const Url address = request_.address;
    // WTAI addresses are only announced: the shown page, resources and history stay as they were.
    if (address.scheme == Url::Wtai) {
        chosenType_.reset();
        announceWtai(address, nullptr);
        finishLoad(false);
        return;
    }
    // The old page's messages, cards, transfers and resources all go before the new load begins,
    // so nothing from the old page reaches the new one.
    clearPageMessages();
    closePage();
    stop();
    clearResources();

    if (address.scheme == Url::File) {
        beginLocalLoad(address);
    } else {
        beginWebLoad();
    }
    history_.add(request_);
    emit addressShown(request_.address.text);
    setCommandEnabled(command::Reload, true);
    setCommandEnabled(command::Forward, false);
    setCommandEnabled(command::Back, history_.position() > 1);
}

void Session::beginLocalLoad(const Url& address) {
    setCommandEnabled(command::Stop, false);
    mainDocument_.address = address;
    mainDocument_.requestedAddress = address;
    // The Open dialog's choice wins over the extension, or picking a type there would be lost.
    if (chosenType_ && chosenType_->first.size() > 0) {
        mainDocument_.contentType = chosenType_->first;
    } else {
        mainDocument_.contentType = typeOfPath(address.path).value_or(QByteArray());
    }
    const QByteArray defaultCharset = nameOfIndex(encodings_.defaultIndex());
    if (chosenType_ && chosenType_->second.size() > 0) {
        mainDocument_.charset = chosenType_->second;
    } else {
        mainDocument_.charset = defaultCharset;
    }
    // The Open dialog starts at the default encoding: left there, it names nothing.
    mainDocument_.charsetSource = sameCharsetName(mainDocument_.charset, defaultCharset)
                                      ? CharsetSource::Default
                                      : CharsetSource::User;
    chosenType_.reset();
    userChoseEncoding_ = false;
    rereadForMeta_ = false;
    // A successful read raises DocumentLoaded at once; a failure shows the reason and ends the
    // load without a document.
    const LocalReadResult read = readLocalDocument(mainDocument_);
    if (read == LocalReadResult::Read) {
        setStatus(QString(), false);
        sendFrameEvent(this, FrameEventKind::DocumentLoaded);
    } else {
        setStatus(localReadErrorText(read, address.text, kMaxReplyBody), true);
        finishLoad(false);
    }
}

// Local files take the same size limit as replies from the web.
LocalReadResult Session::readLocalDocument(LoadedDocument& document) {
    const QString& path = document.address.path;
    LocalRead read = readLocalFile(path, kMaxReplyBody);
    // On failure the data is emptied but the state is left alone; callers set Failed or end the
    // load themselves.
    if (read.result != LocalReadResult::Read) {
        document.data.clear();
        logSink().logTraffic(2, localReadErrorText(read.result, path, kMaxReplyBody));
        return read.result;
    }
    document.data = std::move(read.data);
    document.state = LoadedDocument::Loaded;
    logSink().logTraffic(1, QStringLiteral("Local file loaded: ") + path);
    return read.result;
}

bool Session::refusesLocalAccess(const Url& origin, const Url& target) {
    // Only a page from http or https is stopped from reaching a file; file to file and file to web
    // are allowed.
    const bool fromWeb = origin.scheme == Url::Http || origin.scheme == Url::Https;
    if (!fromWeb || target.scheme != Url::File)
        return false;
    const QString text = QStringLiteral("Web pages cannot open local files: ") + target.text;
    logSink().logTraffic(2, text);
    setStatus(text, true);
    return true;
}

void Session::beginWebLoad() {
    chosenType_.reset();
    userChoseEncoding_ = false;
    rereadForMeta_ = false;
    http_.setSettings(httpSettings());
    setCommandEnabled(command::Stop, true);
    setStatus(QStringLiteral("Loading ") + request_.address.text + QStringLiteral("..."), false);
    http_.requestMain(mainDocument_, request_);
}

HttpSettings Session::httpSettings() const {
    HttpSettings settings;
    settings.deviceHeaders = readDeviceHeaders(phone_.store());
    settings.connectTimeoutMs = config_.getInt("http.timeout.connect");
    settings.sendTimeoutMs = config_.getInt("http.timeout.send");
    settings.receiveTimeoutMs = config_.getInt("http.timeout.recv");
    settings.totalTimeoutMs = config_.getInt("http.timeout.total");
    settings.lowSpeedBytes = config_.getInt("http.low_speed.bytes");
    settings.lowSpeedMs = config_.getInt("http.low_speed.time");
    settings.credentialLifetime = config_.getInt("http.timeout.auth");
    settings.useCache = config_.getInt("http.no_cache") == 0;
    settings.offline = config_.getInt("http.offline") != 0;
    settings.extraCaFiles =
        config_.getString("http.ca_files").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QString proxyHost = config_.getString("http.proxy.host");
    // With no proxy in use, or no host given, the environment's proxy may be used instead.
    if (config_.getInt("http.proxy.use") == 0 || proxyHost.isEmpty()) {
        settings.environmentProxy = config_.getInt("http.proxy.environment") != 0;
        return settings;
    }
    settings.proxy =
        (proxyHost + ':' + QString::number(config_.getInt("http.proxy.port"))).toUtf8();
    // The user name and the stored password are sent only when proxy authentication is on.
    if (config_.getInt("http.proxy.auth") != 0) {
        settings.proxyUser = config_.getString("http.proxy.user").toUtf8();
        settings.proxyPassword = secrets_.value(QString::fromLatin1(kProxyPasswordKey)).toUtf8();
    }
    return settings;
}

void Session::back() {
    if (history_.back())
        loadHistoryEntry(HistoryStep::Back);
}

void Session::forward() {
    if (history_.forward())
        loadHistoryEntry(HistoryStep::Forward);
}

void Session::reload() {
    if (history_.hasCurrent())
        loadHistoryEntry(HistoryStep::Reload);
}

void Session::stop() {
    parser_.interruptParse();
    stopTransfers(http_error::kCancelled);
    setCommandEnabled(command::Stop, false);
}

void Session::stopTransfers(int error) {
    if (LoadedDocument* stopped = http_.stopAll(error))
        sendFrameEvent(this, FrameEventKind::TransferFailed, error, 0, stopped);
}

void Session::restoreRequest() {
    if (!history_.hasCurrent())
        return;
    request_ = history_.current();
    emit addressShown(request_.address.text);
}

void Session::loadHistoryEntry(HistoryStep step) {
    stop();
    setCommandEnabled(command::Stop, true);
    if (step == HistoryStep::Reload)
        clearResources();
    clearPageMessages();

    const NavigationRequest& entry = history_.current();
    // Back or forward to an entry with the same base and query reuses the loaded deck without a
    // fetch; a reload always fetches and has already dropped the resources.
    if (step != HistoryStep::Reload && mainDocument_.state == LoadedDocument::Loaded &&
        sameDocument(entry.address, mainDocument_.address)) {
        mainDocument_.address = entry.address;
        setCommandEnabled(command::Stop, false);
        setStatus(QString(), false);
        sendFrameEvent(this, FrameEventKind::DocumentLoaded);
    } else if (entry.address.scheme == Url::File) {
        request_ = entry;
        request_.reload = step == HistoryStep::Reload;
        beginLocalLoad(entry.address);
    } else {
        request_ = entry;
        request_.reload = step == HistoryStep::Reload;
        beginWebLoad();
    }
    // A reload keeps the address already shown, so it is announced only for back and forward.
    if (step != HistoryStep::Reload)
        emit addressShown(entry.address.text);
    updateHistoryCommands();
}

void Session::updateHistoryCommands() {
    setCommandEnabled(command::Back, history_.canGoBack());
    setCommandEnabled(command::Forward, history_.canGoForward());
}

bool Session::isPending(const QString& address) {
    // The name is resolved against the request's address; an unknown address, or one that is
    // Loaded or Failed, is not pending.
    const LoadedDocument* known = resourceByAddress_.value(resolve(request_.address, address).text);
    return known && known->state != LoadedDocument::Loaded &&
           known->state != LoadedDocument::Failed;
}

LoadedDocument* Session::loadedResource(const QString& address) {
    // Unlike isPending and getResource, the address is looked up as given, without resolving.
    LoadedDocument* known = resourceByAddress_.value(address);
    return known && known->state == LoadedDocument::Loaded ? known : nullptr;
}

const LoadedDocument* Session::getResource(const QString& address) {
    const Url url = resolve(request_.address, address);
    // An entry already known is never requested again: a Failed or pending one gives null on every
    // call.
    if (const LoadedDocument* known = resourceByAddress_.value(url.text))
        return known->state == LoadedDocument::Loaded ? known : nullptr;
    auto made = std::make_unique<LoadedDocument>();
    made->address = url;
    made->requestedAddress = url;
    // Indexed before any request is made, so isPending sees the fetch and repeated calls do not
    // start a second one.
    LoadedDocument* resource = &addResource(std::move(made));
    if (refusesLocalAccess(mainDocument_.address, url)) {
        resource->state = LoadedDocument::Failed;
        return nullptr;
    }
    if (url.scheme == Url::Http || url.scheme == Url::Https) {
        http_.setSettings(httpSettings());
        setCommandEnabled(command::Stop, true);
        setStatus(QStringLiteral("Loading ") + url.text + QStringLiteral("..."), false);
        http_.requestResource(*resource, url, false);
        // The web fetch runs in the background, so the caller gets null now and must ask again
        // once the resource has arrived.
        return nullptr;
    }
    if (url.scheme != Url::File) {
        resource->state = LoadedDocument::Failed;
        logSink().logTraffic(2, url.text + QStringLiteral(": ") +
                                    QString::fromLatin1(httpErrorText(http_error::kInvalidUrl)));
        return nullptr;
    }
    // Local resources are read at once, typed by their path and read with the default encoding; a
    // failed read is kept as Failed.
    resource->contentType = typeOfPath(url.path).value_or(QByteArray());
    resource->charset = nameOfIndex(encodings_.defaultIndex());
    const LocalReadResult read = readLocalDocument(*resource);
    if (read == LocalReadResult::Read)
        return resource;
    resource->state = LoadedDocument::Failed;
    setStatus(localReadErrorText(read, url.text, kMaxReplyBody), true);
    return nullptr;
}
