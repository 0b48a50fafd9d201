#include "app/command_line.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kMaxPieces = 5;

QString trimPiece(const QString& piece) {
    QString text = piece.trimmed();
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"')) {
        text = text.mid(1, text.size() - 2).trimmed();
    }
    return text;
}

}  // namespace

QStringList commandLinePieces(const QStringList& arguments) {
    QStringList pieces;
    for (const QString& argument : arguments) {
        const QString piece = trimPiece(argument);
        if (!piece.isEmpty()) {
            pieces << piece;
        }
        if (pieces.size() == kMaxPieces) {
            break;
        }
    }
    return pieces;
}

Url startupAddress(const QString& piece) {
    if (schemeIndex(piece) != Url::None) {
        return Url::parse(piece);
    }
    return Url::fromLocalPath(QFileInfo(piece).absoluteFilePath());
}

Url typedAddress(const QString& text) {
    if (schemeIndex(text) == Url::None) {
        const QString path =
            text == "~" || text.startsWith("~/") ? QDir::homePath() + text.mid(1) : text;
        const QFileInfo local(path);
        if (!path.isEmpty() && local.exists())
            return Url::fromLocalPath(local.absoluteFilePath());
    }
    return Url::parse(text);
}
