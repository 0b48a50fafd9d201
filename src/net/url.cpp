#include "net/url.h"

#include "core/notice.h"
#include "core/problem_report.h"
#include "net/encodings.h"

#include <array>

namespace {

constexpr std::array<const char*, 5> kSchemePrefixes = {"", "http://", "https://", "file://",
                                                        "wtai://"};
constexpr std::array<int, 5> kDefaultPorts = {0, 80, 443, 0, 0};

// "file:///" belongs to the scheme on a desktop with drive letters; with POSIX paths the third
// slash starts the path, so the prefix is matched as "file:///" but the path keeps its "/".
constexpr const char* kFilePrefix = "file:///";

QString prefixOf(int scheme) {
    return QString::fromLatin1(kSchemePrefixes[scheme]);
}

// The index of the scheme prefix text begins with; case-insensitive when asked.
int matchScheme(const QString& text, Qt::CaseSensitivity sensitivity) {
    for (int scheme = Url::Http; scheme <= Url::Wtai; ++scheme) {
        const QString prefix = scheme == Url::File ? QString(kFilePrefix) : prefixOf(scheme);
        if (text.startsWith(prefix, sensitivity)) {
            return scheme;
        }
    }
    return Url::None;
}

qsizetype findFirstOf(const QString& text, qsizetype from, QStringView stops) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (stops.contains(text[i])) {
            return i;
        }
    }
    return text.size();
}

// Where the reference's path ends and what follows it.
struct ReferenceParts {
    QString path;
    QString query;
    QString fragment;
};

ReferenceParts splitPathReference(const QString& reference) {
    ReferenceParts parts;
    const qsizetype end = findFirstOf(reference, 0, u"?#");
    parts.path = reference.left(end);
    if (end == reference.size()) {
        return parts;
    }
    if (reference[end] == '?') {
        const qsizetype hash = reference.indexOf('#', end + 1);
        parts.query = reference.mid(end + 1, hash < 0 ? -1 : hash - end - 1);
        if (hash >= 0) {
            parts.fragment = reference.mid(hash + 1);
        }
    } else {
        parts.fragment = reference.mid(end + 1);
    }
    return parts;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) {
    if (!isHexDigit(c)) {
        return 0;
    }
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool keptByPercentEncode(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return QByteArrayView("$-.!*'(),").contains(char(c));
}

}  // namespace

int defaultPort(int scheme) {
    return scheme >= 0 && scheme < int(kDefaultPorts.size()) ? kDefaultPorts[scheme] : 0;
}

int schemeIndex(const QString& text) {
    return matchScheme(text, Qt::CaseSensitive);
}

Url Url::parse(const QString& input) {
    Url url;
    url.scheme = Http;
    QString text = input;
    int scheme = matchScheme(text, Qt::CaseInsensitive);
    if (scheme == None) {
        text.prepend(prefixOf(Http));
        scheme = Http;
    }
    url.scheme = scheme;

    qsizetype p = 0;
    if (scheme == File) {
        p = QString(kFilePrefix).size() - 1;  // the path keeps its leading "/"
    } else {
        p = prefixOf(scheme).size();
        const qsizetype hostEnd = findFirstOf(text, p, u":/?#");
        url.host = text.mid(p, hostEnd - p);
        url.port = scheme == Https ? 443 : 80;
        p = hostEnd;
        if (p < text.size() && text[p] == ':') {
            const qsizetype portEnd = findFirstOf(text, p + 1, u"/?#");
            const int port = text.mid(p + 1, portEnd - p - 1).toInt();
            if (port > 0) {
                url.port = port;
            }
            p = portEnd;
        }
    }
    if (p < text.size() && (scheme == File || text[p] == '/')) {
        const qsizetype pathEnd = findFirstOf(text, p, u"?#");
        url.path = text.mid(p, pathEnd - p);
        p = pathEnd;
    }
    if (p < text.size() && text[p] == '?') {
        const qsizetype queryEnd = findFirstOf(text, p + 1, u"#");
        url.query = text.mid(p + 1, queryEnd - p - 1);
        p = queryEnd;
    }
    if (p < text.size()) {
        url.fragment = text.mid(p + 1);
    }
    url.text = text;  // as given: composing would rewrite what the user typed
    return url;
}

Url Url::fromParts(int scheme, const QString& host, int port, const QString& path,
                   const QString& query, const QString& fragment) {
    Url url;
    url.scheme = scheme;
    url.host = host;
    url.port = port;
    url.path = path;
    url.query = query;
    url.fragment = fragment;
    url.compose();
    return url;
}

Url Url::fromLocalPath(const QString& path) {
    return fromParts(File, {}, 0, path, {}, {});
}

QString Url::baseText() const {
    if (scheme == File) {
        return prefixOf(File) + path;
    }
    QString base = prefixOf(scheme) + host;
    if (port != defaultPort(scheme)) {
        base += ':' + QString::number(port);
    }
    return base + path;
}

void Url::compose() {
    text = baseText();
    if (!query.isEmpty()) {
        text += '?' + query;
    }
    if (!fragment.isEmpty()) {
        text += '#' + fragment;
    }
}

void Url::setFragment(const QString& newFragment) {
    fragment = newFragment;
    compose();
}

Url resolve(const Url& base, const QString& reference) {
    if (matchScheme(reference, Qt::CaseInsensitive) != Url::None) {
        return Url::parse(reference);
    }
    Url result = base;
    if (reference.startsWith('#')) {
        result.setFragment(reference.mid(1));
        return result;
    }
    result.fragment.clear();
    if (reference.startsWith('?')) {
        const ReferenceParts parts = splitPathReference(reference);
        result.query = parts.query;
        result.fragment = parts.fragment;
        result.compose();
        return result;
    }

    const ReferenceParts parts = splitPathReference(reference);
    result.query = parts.query;
    result.fragment = parts.fragment;
    const qsizetype lastSlash = base.path.lastIndexOf('/');
    const QString baseDirectory = lastSlash < 0 ? QString() : base.path.left(lastSlash + 1);
    QString merged = parts.path.startsWith('/') ? parts.path : baseDirectory + parts.path;
    if (!merged.isEmpty() && !merged.startsWith('/')) {
        merged.prepend('/');
    }
    result.path = removeDotSegments(merged);
    result.compose();
    return result;
}

QString removeDotSegments(QString path) {
    for (qsizetype at = path.indexOf(u"/./"); at >= 0; at = path.indexOf(u"/./")) {
        path.remove(at, 2);
    }
    qsizetype offset = 0;
    for (qsizetype at = path.indexOf(u"/../", offset); at >= 0;
         at = path.indexOf(u"/../", offset)) {
        if (at == offset) {
            offset = at + 3;
            continue;
        }
        const qsizetype previousSlash = path.lastIndexOf('/', at - 1);
        if (previousSlash < 0) {
            offset = at + 3;
            continue;
        }
        path.remove(previousSlash + 1, at + 4 - (previousSlash + 1));
    }
    return path;
}

QByteArray percentDecode(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '%' && i + 2 < bytes.size()) {
            out += char(hexValue(bytes[i + 1]) * 16 + hexValue(bytes[i + 2]));
            i += 2;
        } else {
            out += c == '+' ? ' ' : c;
        }
    }
    return out;
}

QByteArray percentEncode(const QByteArray& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (keptByPercentEncode(byte)) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

QString encodeText(const QString& text, int codePage) {
    const QByteArray encoded = percentEncode(fromUnicode(text, codePage).value_or(QByteArray()));
    return QString::fromLatin1(encoded);
}

std::optional<WtaiRequest> parseWtai(const Url& url) {
    if (url.scheme != Url::Wtai) {
        return std::nullopt;
    }
    const QString rest = url.text.mid(prefixOf(Url::Wtai).size());
    static const struct {
        const char* prefix;
        int kind;
    } kLibraries[] = {{"wp/mc;", WtaiRequest::Call},
                      {"wp/sd;", WtaiRequest::SendDtmf},
                      {"wp/ap;", WtaiRequest::AddPhonebookEntry}};
    for (const auto& library : kLibraries) {
        if (!rest.startsWith(QLatin1String(library.prefix))) {
            continue;
        }
        const QString parameters = rest.mid(qsizetype(qstrlen(library.prefix)));
        const qsizetype separator = parameters.indexOf(';');
        WtaiRequest request;
        request.kind = library.kind;
        request.first = parameters.left(separator);
        if (separator >= 0) {
            request.second = parameters.mid(separator + 1);
        }
        if (request.first.isEmpty()) {
            return std::nullopt;
        }
        return request;
    }
    return std::nullopt;
}

void announceWtai(const Url& url, QWidget* owner) {
    const std::optional<WtaiRequest> request = parseWtai(url);
    if (!request) {
        showNotice("Attention", NoticeIcon::Warning,
                   formatMessage("Invalid WTAI URL: %s", {url.text}), owner);
        return;
    }
    QString text;
    switch (request->kind) {
        case WtaiRequest::Call:
            text = formatMessage("The handset will call to: %s", {request->first});
            break;
        case WtaiRequest::SendDtmf:
            text = formatMessage("The handset will send a DTMF sequence: %s", {request->first});
            break;
        default:
            text = formatMessage("The phonebook entry will be added: %s as '%s'",
                                 {request->first, request->second});
    }
    showNotice("WTAI URL", NoticeIcon::None, text, owner);
}
