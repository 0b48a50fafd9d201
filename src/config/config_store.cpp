/*
 * Keeps settings as a map from byte keys to text values, fed by two file formats. loadFile reads a
 * configuration of raw name=value lines and remembers every line, so saveFile can write them back
 * with current values put on the first line of each key and new keys appended. The per-user store
 * is a separate, escaped file under the generic configuration location, loaded over the same map.
 * Both loads clamp ranged settings afterwards. Getters and setters take byte or text keys, text
 * ones reduced to one byte per character, and the "At" variants fill a %d in a key format.
 */
#include "config/config_store.h"

#include "config/safe_file.h"
#include "config/setting_ranges.h"
#include "core/local_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStringDecoder>

#include <limits>

namespace {

// Splits at LF, dropping a CR before each LF and a lone CR at the very end of the data.
std::vector<QByteArray> splitLines(QByteArray data) {
    std::vector<QByteArray> lines;
    if (data.endsWith('\r')) {
        data.chop(1);
    }
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        const bool lastLine = end < 0;
        if (lastLine) {
            end = data.size();
        }
        qsizetype lineEnd = end;
        if (!lastLine && lineEnd > start && data[lineEnd - 1] == '\r') {
            --lineEnd;
        }
        lines.push_back(data.mid(start, lineEnd - start));
        // Stepping past the last LF ends the loop, so a trailing LF gives no empty last line,
        // while "a\n\nb" gives "a", "" and "b".
        start = end + 1;
    }
    return lines;
}

// Lines defining nothing (comments, blank lines, lines without '=') yield no key.
bool splitKeyValue(const QByteArray& line, QByteArray* key, QByteArray* value) {
    // A leading '=' would be an empty key; nothing is trimmed, so blanks around the name stay part
    // of it.
    if (line.isEmpty() || line.front() == '#' || line.front() == '=') {
        return false;
    }
    // The first '=' splits, so later ones belong to the value: "a=b=c" gives key "a" and value
    // "b=c".
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) {
        return false;
    }
    *key = line.left(equals);
    *value = line.mid(equals + 1);
    return true;
}

QString decodeUtf8Value(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // Invalid UTF-8 anywhere makes the whole value empty rather than partly decoded.
    return decoder.hasError() ? QString() : text;
}

QByteArray narrowKey(const QString& key) {
    QByteArray bytes(key.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < key.size(); ++i) {
        // Only the low byte of each UTF-16 unit is kept, so characters above U+00FF lose their
        // high byte and two different text keys can meet in one byte key.
        bytes[i] = char(key[i].unicode() & 0xFF);
    }
    return bytes;
}

// The per-user store is a file of name=value lines; the escapes keep line breaks and '='
// inside names or values from splitting an entry.
QByteArray escapeStoreText(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '=':
                out += "\\e";
                break;
            default:
                out += c;
        }
    }
    return out;
}

QByteArray unescapeStoreText(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash as the very last byte is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // Any other escaped byte stands for itself: "\x" gives "x" and "\\" gives one backslash.
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 'e' ? '=' : next;
    }
    return out;
}

}  // namespace

bool ConfigStore::loadFile(const QString& path) {
    const LocalRead read = readLocalFile(path, kMaxSettingsFileBytes);
    // Any result other than Read returns false before the store changes.
    if (read.result != LocalReadResult::Read) {
        return false;
    }
    for (QByteArray& line : splitLines(read.data)) {
        QByteArray key;
        QByteArray value;
        if (splitKeyValue(line, &key, &value)) {
            // A later line of the same key overrides the earlier value.
            values_[key] = decodeUtf8Value(value);
        }
        // Every line is kept, comments and blank lines included, so saveFile can write the file
        // back in its own order.
        lines_.push_back(std::move(line));
    }
    // Clamping runs once, after all lines are read, so it sees the final value of each key.
    clampRangedSettings(*this);
    return true;
}

bool ConfigStore::saveFile(const QString& path) const {
    std::vector<QByteArray> merged = lines_;
    QHash<QByteArray, size_t> firstLineOfKey;
    for (size_t i = 0; i < merged.size(); ++i) {
        const qsizetype equals = merged[i].indexOf('=');
        // Here any line holding '=' counts as a key line, comments included: "#a=1" is taken as
        // key "#a".
        if (equals >= 0) {
            const QByteArray key = merged[i].left(equals);
            if (!firstLineOfKey.contains(key)) {
                firstLineOfKey.insert(key, i);  // only the first line of a key is rewritten
            }
        }
    }
    // Every entry of the map is written, whichever file it came from, as unescaped UTF-8.
    for (const auto& [key, value] : values_) {
        QByteArray line = key + '=' + value.toUtf8();
        const auto found = firstLineOfKey.constFind(key);
        if (found != firstLineOfKey.cend()) {
            merged[*found] = std::move(line);
        } else {
            merged.push_back(std::move(line));
        }
    }

    QByteArray bytes;
    for (const QByteArray& line : merged) {
        bytes += line;
        // Lines are always ended with CRLF, whatever the file used.
        bytes += "\r\n";
    }
    return writeWholeFile(path, bytes);
}

QString ConfigStore::userStorePath(const QString& keyPath) {
    QString relative = keyPath;
    // Backslashes become '/', so a backslash-separated key path turns into nested directories
    // under the configuration location.
    relative.replace('\\', '/');
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
           relative + "/settings.cfg";
}

bool ConfigStore::loadUserStore(const QString& keyPath) {
    const LocalRead read = readLocalFile(userStorePath(keyPath), kMaxSettingsFileBytes);
    if (read.result != LocalReadResult::Read) {
        return false;
    }
    int entries = 0;
    for (const QByteArray& line : splitLines(read.data)) {
        if (line.isEmpty() || line.front() == '#') {
            continue;
        }
        ++entries;
        const qsizetype equals = line.indexOf('=');
        // Lines without '=' or with an empty name are skipped but still counted as entries.
        if (equals <= 0) {
            continue;  // not a text entry: counted, not loaded
        }
        values_[unescapeStoreText(line.left(equals))] =
            decodeUtf8Value(unescapeStoreText(line.mid(equals + 1)));
    }
    clampRangedSettings(*this);
    // A store with only one entry line loads it but reports false.
    return entries >= 2;
}

bool ConfigStore::saveUserStore(const QString& keyPath) const {
    const QString path = userStorePath(keyPath);
    // The store's directory is created first; if that fails, nothing is written.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    // The header starts with '#', so loadUserStore skips it when reading back.
    QByteArray bytes = "# Zembra settings of this user, one name=value per line.\n";
    for (const auto& [key, value] : values_) {
        // Empty keys and keys whose first byte is 0x80 or above are not written.
        if (key.isEmpty() || static_cast<unsigned char>(key.front()) >= 0x80) {
            continue;
        }
        // Both sides are escaped, so a key "a=b" is written "a\eb" and cannot split at the wrong
        // '='.
        bytes += escapeStoreText(key) + '=' + escapeStoreText(value.toUtf8()) + '\n';
    }
    return writeWholeFile(path, bytes);
}

void ConfigStore::clear() {
    lines_.clear();
    values_.clear();
}

QString ConfigStore::getString(const QByteArray& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? QString() : found->second;
}

QString ConfigStore::getString(const QString& key) const {
    return getString(narrowKey(key));
}

int ConfigStore::getInt(const QByteArray& key) const {
    return parseInt(getString(key));
}

int ConfigStore::getInt(const QString& key) const {
    return getInt(narrowKey(key));
}

QString ConfigStore::getStringAt(const char* format, int index) const {
    return getString(formatKey(format, index));
}

int ConfigStore::getIntAt(const char* format, int index) const {
    return getInt(formatKey(format, index));
}

void ConfigStore::setString(const QByteArray& key, const QString& value) {
    values_[key] = value;
}

void ConfigStore::setString(const QString& key, const QString& value) {
    setString(narrowKey(key), value);
}

void ConfigStore::setInt(const QByteArray& key, int value) {
    setString(key, QString::number(value));
}

void ConfigStore::setInt(const QString& key, int value) {
    setInt(narrowKey(key), value);
}

void ConfigStore::setStringAt(const char* format, int index, const QString& value) {
    setString(formatKey(format, index), value);
}

void ConfigStore::setIntAt(const char* format, int index, int value) {
    setInt(formatKey(format, index), value);
}

QByteArray ConfigStore::formatKey(const char* format, int index) {
    QByteArray key(format);
    const qsizetype placeholder = key.indexOf("%d");
    // Only the first "%d" is replaced, and a format without one comes back unchanged:
    // "menu.%d.title" with 3 gives "menu.3.title".
    if (placeholder >= 0) {
        key.replace(placeholder, 2, QByteArray::number(index));
    }
    return key;
}

int ConfigStore::parseInt(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isBlank = [](QChar c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    // Parsing skips leading whitespace, takes one sign, then digits, and stops at the first
    // non-digit, so "12px" gives 12 and "" or "abc" gives 0.
    while (i < n && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Saturates instead of overflowing on absurdly long digit runs.
    constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 magnitude = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping at INT_MAX + 1 lets "-99999999999" give INT_MIN, while positive results are
        // capped at INT_MAX, so "99999999999" gives 2147483647.
        magnitude = std::min(kLimit, magnitude * 10 + (text[i].unicode() - '0'));
    }
    if (negative) {
        return int(-magnitude);
    }
    return int(std::min<qint64>(magnitude, std::numeric_limits<int>::max()));
}
