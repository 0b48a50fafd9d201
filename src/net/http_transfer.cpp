#include "net/http_transfer.h"

QByteArray httpErrorText(int code) {
    switch (code) {
        case 2:
            return "File not found";
        case http_error::kSettingsChanged:
            return "Internet settings were changed, press 'Reload'";
        case http_error::kTimeout:
            return "Timeout";
        case http_error::kNoTransferLibrary:
            return "The network library could not be loaded";
        case http_error::kInvalidUrl:
            return "Invalid URL";
        case http_error::kCannotResolve:
            return "Cannot resolve server name";
        case http_error::kCancelled:
            return "Download cancelled";
        case http_error::kRefused:
            return "Connection refused";
        case http_error::kAborted:
            return "Connection aborted";
        case http_error::kReset:
            return "Connection reset";
        case http_error::kBadCertificate:
            return "The SSL certificate is invalid";
        case http_error::kNotHttp:
            return "The server's reply is not HTTP";
        case http_error::kBadContentLength:
            return "Bad Content-Length";
        case http_error::kHeaderTooLong:
            return "Header line too long";
        case http_error::kUnchangedButNotCached:
            return "The server answered 304 Not Modified, but no copy is cached";
        case http_error::kRedirectionRefused:
            return "Redirection to an address other than http or https refused";
        case http_error::kOffline:
            return "Working offline, and the address is not in the cache";
        default:
            return "Error " + QByteArray::number(code);
    }
}

QByteArray withoutCredentials(const QByteArray& headers) {
    QList<QByteArray> lines = headers.split('\n');
    for (QByteArray& line : lines) {
        const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
        if (name == "authorization" || name == "proxy-authorization") {
            const bool crlf = line.endsWith('\r');
            line = line.left(line.indexOf(':') + 1) + " ********" + (crlf ? "\r" : "");
        }
    }
    return lines.join('\n');
}
