#include "app/session.h"
#include "config/config_store.h"
#include "core/log_sink.h"
#include "core/page_display.h"

namespace {

constexpr char kFollowKey[] = "view.follow_files";

}  // namespace

// Settings stored before the item existed lack the key: on, as for a new user.
bool Session::followsFiles() const {
    return config_.getString(kFollowKey) != QLatin1String("0");
}

void Session::setFollowFiles(bool follow) {
    config_.setInt(kFollowKey, follow ? 1 : 0);
    followShownFiles();
}

// The page's own file, also when it could not be shown (the next save may mend it), and the
// pictures and style sheets read from local files.
void Session::followShownFiles() {
    if (!followsFiles() || mainDocument_.address.scheme != Url::File) {
        follower_.follow({});
        return;
    }
    QStringList paths{mainDocument_.address.path};
    for (const auto& resource : resources_) {
        if (resource->address.scheme == Url::File && resource->state == LoadedDocument::Loaded &&
            !paths.contains(resource->address.path)) {
            paths << resource->address.path;
        }
    }
    follower_.follow(paths);
}

void Session::reloadAfterChange() {
    if (!followsFiles() || mainDocument_.address.scheme != Url::File || !history_.hasCurrent())
        return;
    if (display_)
        keptView_ = display_->viewPosition();
    logSink().logTraffic(1, QStringLiteral("Reloaded after change: ") + mainDocument_.address.path);
    reload();
}
