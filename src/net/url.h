#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// An address as shown to the user plus its parts. File addresses hold a POSIX path:
// file:///home/u/a.wml has the path /home/u/a.wml.
struct Url {
    enum Scheme : int { None = 0, Http = 1, Https = 2, File = 3, Wtai = 4 };

    QString text;
    int scheme = None;
    QString host;
    int port = 0;
    QString path;
    QString query;
    QString fragment;

    // Reads a typed or linked address; text without a known scheme is taken as http.
    static Url parse(const QString& text);
    static Url fromParts(int scheme, const QString& host, int port, const QString& path,
                         const QString& query, const QString& fragment);
    // A file address of an absolute local path.
    static Url fromLocalPath(const QString& path);

    // Sets text from the parts.
    void compose();
    // The composed address without query and fragment.
    QString baseText() const;
    void setFragment(const QString& fragment);

    bool operator==(const Url&) const = default;
};

// 1 to 4 when text begins with that scheme's prefix (exact case), otherwise 0.
int schemeIndex(const QString& text);
int defaultPort(int scheme);

// A reference (link, image, task, redirection) resolved against the address it appears in.
Url resolve(const Url& base, const QString& reference);
QString removeDotSegments(QString path);

QByteArray percentDecode(const QByteArray& bytes);
QByteArray percentEncode(const QByteArray& bytes);
// The text converted to the code page, percent-encoded, and widened back byte by byte.
QString encodeText(const QString& text, int codePage);

struct WtaiRequest {
    enum Kind : int { Call = 1, SendDtmf = 2, AddPhonebookEntry = 3 };
    int kind = Call;
    QString first;
    QString second;
};

std::optional<WtaiRequest> parseWtai(const Url& url);
// The notice the handset's telephony request gets instead of a load.
void announceWtai(const Url& url, class QWidget* owner);
