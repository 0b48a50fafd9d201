#include "app/file_follower.h"

#include <QFileInfo>
#include <QSet>

FileFollower::FileFollower(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &FileFollower::changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileFollower::somethingMoved);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileFollower::somethingMoved);
}

void FileFollower::follow(const QStringList& paths) {
    settle_.stop();
    for (const QStringList& watched : {watcher_.files(), watcher_.directories()}) {
        if (!watched.isEmpty())
            watcher_.removePaths(watched);
    }
    paths_ = paths;
    seen_.clear();
    QSet<QString> folders;
    for (const QString& path : paths_) {
        seen_.push_back(signatureOf(path));
        folders.insert(QFileInfo(path).absolutePath());
        if (QFileInfo::exists(path))
            watcher_.addPath(path);
    }
    for (const QString& folder : folders)
        watcher_.addPath(folder);
}

FileFollower::Signature FileFollower::signatureOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified(),
            info.fileTime(QFileDevice::FileMetadataChangeTime)};
}

// A folder changes for every file in it (an editor's backup and swap files too), so only a
// followed file that now looks different counts.
void FileFollower::somethingMoved() {
    bool differs = false;
    const QStringList watched = watcher_.files();
    for (qsizetype i = 0; i < paths_.size(); ++i) {
        const Signature now = signatureOf(paths_[i]);
        if (now.exists && !watched.contains(paths_[i]))
            watcher_.addPath(paths_[i]);
        // A file that is gone for a moment comes back written; its return is what counts.
        if (!(now == seen_[size_t(i)])) {
            seen_[size_t(i)] = now;
            differs = differs || now.exists;
        }
    }
    if (differs)
        settle_.start();
}
