#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One include that breaks the layering, for a message that names the file and the include.
struct LayeringViolation {
    QString file;  // relative to the source root, e.g. "net/url.cpp"
    int line = 0;
    QString include;
    QString reason;
};

struct LayeringRules {
    // The subsystem folders from the bottom up; each may include only those before it.
    QStringList layers;
    // Folders whose files, but for the thin widgets named zm_*, must not include widget code.
    QStringList engineFolders;
    // Where Qt's widget headers live, so that any of them can be told from the rest of Qt.
    QString qtWidgetsIncludeDir;
};

// Reads every #include of the sources under sourceRoot (one folder per subsystem).
std::vector<LayeringViolation> findLayeringViolations(const QString& sourceRoot,
                                                      const LayeringRules& rules);

QString describe(const LayeringViolation& violation);
