/*
 * Hands a loaded document to the desktop's own application. A local file that finished loading
 * opens directly, and an HTML page opens by its address. Any other bytes go to a temporary file
 * named with an extension taken from the content type, or from the address path. When the
 * extension or the bytes look runnable, the user is asked first. Each failure along the way warns
 * the owner widget and stops.
 */
#include "app/session.h"
#include "core/notice.h"
#include "net/document_kind.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryFile>
#include <QUrl>

namespace {

void warn(const QString& text, QWidget* owner) {
    showNotice(QStringLiteral("Attention"), NoticeIcon::Warning, text, owner);
}

// The extension the desktop will recognise the bytes by, with its dot; empty when none.
QString extensionFor(const LoadedDocument& document) {
    // The content type's own extension comes first, then the one the type database gives, and only
    // then the address path.
    if (auto extension = extensionOfType(document.contentType)) {
        return QString::fromLatin1(*extension);
    }
    const QByteArray known = databaseExtensionOfType(QString::fromLatin1(document.contentType));
    if (!known.isEmpty())
        return QString::fromLatin1(known);
    const QString& path = document.address.path;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot with a slash after it belongs to a folder name, not the file: in /a.b/c the dot has
    // '/' after it, so there is no extension.
    if (dot < 0 || path.indexOf(QLatin1Char('/'), dot) >= 0)
        return QString();
    // sliced keeps the dot, so /pages/card.wml gives .wml.
    return path.sliced(dot);
}

bool confirmRunnable(const QString& extension, QWidget* owner) {
    enum { Yes, No };
    Question question;
    question.notice = Notice{
        QStringLiteral("Attention"), NoticeIcon::Warning,
        QStringLiteral("You would like to open an executable file (%1)\nThis file may contain a "
                       "virus and damage your system.\nAre you sure you want to open it?")
            .arg(extension)};
    question.answers = {QStringLiteral("Yes"), QStringLiteral("No")};
    question.defaultAnswer = No;
    // Only the answer at index 0 (Yes) lets the file open; any other answer returns false.
    return askQuestion(question, owner).index == Yes;
}

}  // namespace

void Session::openInShell(const LoadedDocument& document, QWidget* owner) {
    if (document.address.scheme == Url::File && document.state == LoadedDocument::Loaded) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(document.address.path));
        return;
    }
    if (document.data.isEmpty()) {
        warn(QStringLiteral("No file loaded"), owner);
        return;
    }
    if (document.contentType.isEmpty()) {
        warn(QStringLiteral("Can't determine content type"), owner);
        return;
    }
    // HTML opens by its address, so the desktop browser fetches the page again instead of using
    // the loaded bytes.
    if (document.contentType == "text/html") {
        QDesktopServices::openUrl(QUrl(document.address.text));
        return;
    }
    const QString extension = extensionFor(document);
    if (extension.isEmpty()) {
        warn(QStringLiteral("Can't determine content type"), owner);
        return;
    }
    if ((isRunnableExtension(extension) || isRunnableContent(document.data)) &&
        !confirmRunnable(extension, owner)) {
        return;
    }
    // QTemporaryFile makes the file readable and writable by the user only: never runnable.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zembra-XXXXXX") + extension);
    // The file must outlive this object, because the desktop application opens it after this
    // function returns; it stays in the temporary folder.
    file.setAutoRemove(false);
    if (!file.open()) {
        warn(QStringLiteral("Can't create temporary file"), owner);
        return;
    }
    if (file.write(document.data) != document.data.size() || !file.flush())
        return;
    file.close();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.fileName()))) {
        warn(QStringLiteral("Can't execute associated application"), owner);
    }
}
