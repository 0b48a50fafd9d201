#include "net/content_types.h"

#include <QMimeDatabase>
#include <QMimeType>

#include <map>
#include <mutex>

namespace {

constexpr qsizetype kMaxPartLength = 255;
constexpr qsizetype kMaxExtensionLength = 255;

// Extensions to content types. Keys compare byte by byte, so ".WML" is not ".wml" and goes to
// the MIME database. The navigation pipeline asks from the interface thread while a parse may
// run on the worker, so every access holds the lock.
class ExtensionTable {
public:
    ExtensionTable()
        : types_{
              {".xml", "text/xml"},
              {".wml", "text/vnd.wap.wml"},
              {".wmlc", "application/vnd.wap.wmlc"},
              {".wmls", "text/vnd.wap.wmlscript"},
              {".wmlsc", "application/vnd.wap.wmlscriptc"},
              {".html", "text/html"},
              {".htm", "text/html"},
              {".txt", "text/plain"},
              {".gif", "image/gif"},
              {".jpg", "image/jpeg"},
              {".png", "image/png"},
              {".wbmp", "image/vnd.wap.wbmp"},
              {".xhtml", "application/vnd.wap.xhtml+xml"},
          } {}

    std::optional<QByteArray> typeOf(const QByteArray& extension) const {
        const std::lock_guard lock(mutex_);
        const auto found = types_.find(extension);
        if (found == types_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    void add(const QByteArray& extension, const QByteArray& type) {
        const std::lock_guard lock(mutex_);
        types_.emplace(extension, type);
    }

    std::optional<QByteArray> extensionOf(QByteArrayView type) const {
        const std::lock_guard lock(mutex_);
        for (const auto& [extension, mapped] : types_) {
            if (mapped == type) {
                return extension;
            }
        }
        return std::nullopt;
    }

private:
    mutable std::mutex mutex_;
    std::map<QByteArray, QByteArray> types_;
};

ExtensionTable& extensionTable() {
    static ExtensionTable table;
    return table;
}

// The MIME database's type for the extension, when it knows one for certain.
std::optional<QByteArray> databaseTypeOf(const QString& extension) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QLatin1String("file") + extension,
                                                           QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) {
        return std::nullopt;
    }
    return type.name().toUtf8();
}

}  // namespace

std::optional<ContentTypeParts> splitContentType(QByteArrayView contentType) {
    const qsizetype slash = contentType.indexOf('/');
    if (slash <= 0 || slash == contentType.size() - 1) {
        return std::nullopt;
    }
    const QByteArrayView type = contentType.first(slash);
    const QByteArrayView subtype = contentType.sliced(slash + 1);
    if (type.size() > kMaxPartLength || subtype.size() > kMaxPartLength) {
        return std::nullopt;
    }
    return ContentTypeParts{type.toByteArray(), subtype.toByteArray()};
}

bool isTextual(QByteArrayView contentType) {
    const auto parts = splitContentType(contentType);
    if (!parts) {
        return false;
    }
    return parts->type == "text" ||
           (parts->type == "application" && parts->subtype.contains("+xml"));
}

std::optional<QByteArray> typeOfPath(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return std::nullopt;
    }
    const QString extension = path.sliced(dot);
    // A dot in a folder name is no extension of the file.
    if (extension.size() > kMaxExtensionLength || extension.contains(QLatin1Char('/'))) {
        return std::nullopt;
    }
    const QByteArray key = extension.toUtf8();
    if (auto type = extensionTable().typeOf(key)) {
        return type;
    }
    auto type = databaseTypeOf(extension);
    if (type) {
        extensionTable().add(key, *type);
    }
    return type;
}

std::optional<QByteArray> extensionOfType(QByteArrayView contentType) {
    return extensionTable().extensionOf(contentType);
}

QByteArray databaseExtensionOfType(const QString& contentType) {
    const QMimeType type = QMimeDatabase().mimeTypeForName(contentType);
    if (!type.isValid() || type.preferredSuffix().isEmpty()) {
        return {};
    }
    return '.' + type.preferredSuffix().toUtf8();
}
