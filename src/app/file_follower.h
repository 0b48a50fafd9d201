#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <vector>

// Watches the local files a page was made of and reports once the writing has settled that one
// of them changed: rewritten in place, or replaced by an editor that saves to a new file and
// renames it over the old one (the watch on the old file ends with it, so the folders are
// watched too and the file is taken up again).
class FileFollower : public QObject {
    Q_OBJECT

public:
    // Editors write in several steps (truncate, write, rename); one reload follows them all.
    static constexpr int kSettleMs = 250;

    explicit FileFollower(QObject* parent = nullptr);

    // Replaces the watched files; an empty list stops watching.
    void follow(const QStringList& paths);
    const QStringList& followed() const { return paths_; }

signals:
    void changed();

private:
    // What tells a rewritten or replaced file from the one seen before.
    struct Signature {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QDateTime statusChanged;

        bool operator==(const Signature&) const = default;
    };
    static Signature signatureOf(const QString& path);
    void fileMoved(const QString& path);
    void folderMoved(const QString& folder);
    // Looks again at the followed files given by index; starts the settle timer when one of
    // them now looks different.
    void recheck(const std::vector<qsizetype>& indices);

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QStringList paths_;
    std::vector<Signature> seen_;
    // Events name one file or one folder: these find its followed files without a scan.
    QHash<QString, std::vector<qsizetype>> indicesByPath_;
    QHash<QString, std::vector<qsizetype>> indicesByFolder_;
};
