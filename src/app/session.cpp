#include "app/session.h"

#include "app/command_ids.h"
#include "app/frame_events.h"
#include "app/notice.h"
#include "app/page_display.h"
#include "config/config_store.h"
#include "net/encodings.h"
#include "views/view_commands.h"

namespace {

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
      viewLog_(traffic_, messages_) {
    connect(&parser_, &ParserPipeline::parseFinished, this, [this] { parseFinished(); });
    connect(&parser_, &ParserPipeline::statusChanged, this,
            [this](const QString& text, bool error) { setStatus(text, error); });
}

Session::~Session() {
    if (&logSink() == &viewLog_)
        setLogSink(nullptr);
}

bool Session::start() {
    parser_.initParser(programDir_);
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
    for (TextViewModel* view :
         {static_cast<TextViewModel*>(&source_), static_cast<TextViewModel*>(&traffic_),
          static_cast<TextViewModel*>(&messages_), &contextLines_}) {
        view->loadLayout(config_);
    }
    setLogSink(&viewLog_);
    viewLog_.applyLogSettings(config_, SettingsNotice::Silent);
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
    const bool changed = enabled ? disabled_.erase(command) > 0 : disabled_.insert(command).second;
    if (changed)
        emit commandStatesChanged();
}

void Session::finishLoad(bool shown) {
    emit loadFinished(shown);
}

bool Session::event(QEvent* event) {
    const FrameEvent* frameEvent = FrameEvent::from(event);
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
            break;
        default:
            return QObject::event(event);
    }
    return true;
}

void Session::chooseEncoding(int index) {
    if (index == documentEncoding_ || index < 0)
        return;
    mainDocument_.charset = nameOfIndex(index);
    userChoseEncoding_ = true;
    sendFrameEvent(this, FrameEventKind::DocumentLoaded);
}

bool Session::switchDevice(int index) {
    if (!phone_.switchDevice(config_, catalogue_, index))
        return false;
    emit deviceChanged();
    // The page is shown again on the new phone without being fetched.
    if (parser_.document())
        dispatchTree();
    return true;
}
