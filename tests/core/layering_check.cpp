#include "layering_check.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct Include {
    int line = 0;
    QString path;
    bool quoted = false;  // "…" rather than <…>
};

std::vector<Include> includesOf(const QString& filePath) {
    static const QRegularExpression directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return includes;
    int line = 0;
    while (!file.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(file.readLine());
        const QRegularExpressionMatch match = directive.match(text);
        if (match.hasMatch())
            includes.push_back({line, match.captured(2), match.captured(1) == "\""});
    }
    return includes;
}

bool isWidgetHeader(const QString& header, const LayeringRules& rules) {
    if (rules.qtWidgetsIncludeDir.isEmpty())
        return false;
    if (header.startsWith("QtWidgets/"))
        return true;
    return header.startsWith('Q') && !header.contains('/') &&
           QFileInfo::exists(rules.qtWidgetsIncludeDir + '/' + header);
}

void checkFile(const QString& root, const QString& relative, const LayeringRules& rules,
               std::vector<LayeringViolation>& violations) {
    const QString folder = relative.section('/', 0, 0);
    const qsizetype level = rules.layers.indexOf(folder);
    if (level < 0)
        return;
    const bool engine =
        rules.engineFolders.contains(folder) && !QFileInfo(relative).fileName().startsWith("zm_");
    for (const Include& include : includesOf(root + '/' + relative)) {
        const QString target = include.path.section('/', 0, 0);
        if (include.quoted && include.path.contains('/')) {
            const qsizetype targetLevel = rules.layers.indexOf(target);
            if (targetLevel < 0 && QFileInfo(root + '/' + target).isDir()) {
                violations.push_back({relative, include.line, include.path,
                                      target + " is not in the list of layers"});
            } else if (targetLevel > level) {
                violations.push_back(
                    {relative, include.line, include.path, target + " is above " + folder});
            } else if (targetLevel == level && engine &&
                       QFileInfo(include.path).fileName().startsWith("zm_")) {
                violations.push_back(
                    {relative, include.line, include.path, "an engine file includes a widget"});
            }
        } else if (!include.quoted && engine && isWidgetHeader(include.path, rules)) {
            violations.push_back(
                {relative, include.line, include.path, "an engine file includes a widget"});
        }
    }
}

}  // namespace

std::vector<LayeringViolation> findLayeringViolations(const QString& sourceRoot,
                                                      const LayeringRules& rules) {
    std::vector<LayeringViolation> violations;
    const QDir root(sourceRoot);
    QDirIterator files(sourceRoot, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        checkFile(sourceRoot, root.relativeFilePath(files.next()), rules, violations);
    }
    return violations;
}

QString describe(const LayeringViolation& violation) {
    return QStringLiteral("%1:%2: includes \"%3\": %4")
        .arg(violation.file)
        .arg(violation.line)
        .arg(violation.include, violation.reason);
}
