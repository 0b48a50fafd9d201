#include "app/file_follower.h"

#include <QFileInfo>
#include <QSet>

FileFollower::FileFollower(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &FileFollower::changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileFollower::fileMoved);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileFollower::folderMoved);
}

void FileFollower::follow(const QStringList& paths) {
    settle_.stop();
    for (const QStringList& watched : {watcher_.files(), watcher_.directories()}) {
        if (!watched.isEmpty())
            watcher_.removePaths(watched);
    }
    paths_ = paths;
    seen_.clear();
    indicesByPath_.clear();
    indicesByFolder_.clear();
    QStringList existing;
    for (qsizetype i = 0; i < paths_.size(); ++i) {
        const QString& path = paths_[i];
        seen_.push_back(signatureOf(path));
        indicesByPath_[path].push_back(i);
        indicesByFolder_[QFileInfo(path).absolutePath()].push_back(i);
        if (seen_.back().exists)
            existing.append(path);
    }
    if (!existing.isEmpty())
        watcher_.addPaths(existing);
    if (!indicesByFolder_.isEmpty())
        watcher_.addPaths(indicesByFolder_.keys());
}

FileFollower::Signature FileFollower::signatureOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified(),
            info.fileTime(QFileDevice::FileMetadataChangeTime)};
}

void FileFollower::fileMoved(const QString& path) {
    recheck(indicesByPath_.value(path));
}

// A folder changes for every file in it (an editor's backup and swap files too), so only a
// followed file of that folder that now looks different counts.
void FileFollower::folderMoved(const QString& folder) {
    recheck(indicesByFolder_.value(folder));
}

void FileFollower::recheck(const std::vector<qsizetype>& indices) {
    if (indices.empty())
        return;
    bool differs = false;
    const QStringList watchedList = watcher_.files();
    const QSet<QString> watched(watchedList.cbegin(), watchedList.cend());
    for (const qsizetype i : indices) {
        const Signature now = signatureOf(paths_[i]);
        // A file replaced by a rename lost its watch with the old file.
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
