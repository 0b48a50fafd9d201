#include "net/document_kind.h"

#include <QMimeDatabase>
#include <QMimeType>

#include <array>

bool isMarkupSubtype(QByteArrayView subtype) {
    return subtype.compare("vnd.wap.wml", Qt::CaseInsensitive) == 0 || isHtmlSubtype(subtype) ||
           subtype.contains("xml");
}

bool isHtmlSubtype(QByteArrayView subtype) {
    return subtype.compare("html", Qt::CaseInsensitive) == 0;
}

bool isXhtmlSubtype(QByteArrayView subtype) {
    constexpr QByteArrayView xhtml = "xhtml+xml";
    return subtype.size() >= xhtml.size() &&
           subtype.last(xhtml.size()).compare(xhtml, Qt::CaseInsensitive) == 0;
}

bool isCompiledWml(QByteArrayView contentType) {
    return contentType.compare("application/vnd.wap.wmlc", Qt::CaseInsensitive) == 0;
}

bool isWmlScript(QByteArrayView contentType) {
    return contentType.compare("text/vnd.wap.wmlscript", Qt::CaseInsensitive) == 0 ||
           contentType.compare("application/vnd.wap.wmlscriptc", Qt::CaseInsensitive) == 0;
}

bool exceedsPageSize(qsizetype size, int maxPageSizeKb) {
    return size > qsizetype(maxPageSizeKb) * 1024;
}

QByteArray imageDeck(QByteArrayView encodedAddress) {
    QByteArray deck =
        "<?xml version=\"1.0\"?><!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
        "\"DTD/wml_1_1.dtd\"><wml><card><p><img src=\"";
    deck += encodedAddress;
    deck += "\" alt=\"\"/></p></card></wml>";
    return deck;
}

bool isRunnableExtension(const QString& extension) {
    static constexpr std::array kRunnable = {
        ".bat", ".com", ".exe", ".pif", ".scr", ".msi", ".sh",  ".bash",    ".csh",
        ".run", ".bin", ".elf", ".py",  ".pl",  ".rb",  ".jar", ".desktop", ".appimage",
    };
    for (const char* runnable : kRunnable) {
        if (extension.compare(QLatin1String(runnable), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isRunnableContent(const QByteArray& data) {
    static constexpr std::array kRunnableTypes = {
        "application/x-executable",  "application/x-sharedlib", "application/x-pie-executable",
        "application/x-shellscript", "application/x-desktop",   "application/x-ms-dos-executable",
        "application/x-msdownload",  "text/x-script.python",    "application/x-perl",
    };
    const QMimeType type = QMimeDatabase().mimeTypeForData(data);
    for (const char* runnable : kRunnableTypes) {
        if (type.inherits(QLatin1String(runnable)))
            return true;
    }
    return data.startsWith("#!");
}
