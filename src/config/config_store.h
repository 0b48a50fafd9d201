#pragma once

#include "config/style_values.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <map>
#include <vector>

// A set of text values under dotted byte-string keys, read from a key=value file or from the
// per-user settings store, and written back with the file's other lines left as they were.
// Absent keys read as the empty text or 0: the store keeps no defaults of its own.
class ConfigStore {
public:
    // Adds the file's lines and keys to the store; fails for an unreadable file, anything but
    // a regular file, and a file larger than settings ever grow.
    bool loadFile(const QString& path);
    // Writes the known lines with every key merged in; the previous file survives a failure.
    bool saveFile(const QString& path) const;

    // The per-user store: keyPath names one set of settings of the current user. Loading
    // succeeds only when at least two entries were found, so a nearly empty store counts as
    // "no stored settings".
    bool loadUserStore(const QString& keyPath);
    bool saveUserStore(const QString& keyPath) const;

    void clear();

    QString getString(const QByteArray& key) const;
    QString getString(const QString& key) const;
    QString getString(const char* key) const { return getString(QByteArray(key)); }
    int getInt(const QByteArray& key) const;
    int getInt(const QString& key) const;
    int getInt(const char* key) const { return getInt(QByteArray(key)); }
    QString getStringAt(const char* format, int index) const;
    int getIntAt(const char* format, int index) const;

    // Styled keys (":widget/left.frame.x") fall back from the most specific file key to the
    // generic one; the first non-empty value wins, so an explicit 0 hides the generic value.
    QString getStyledString(const QByteArray& key) const;
    QString getStyledString(const QString& key) const;
    QString getStyledString(const char* key) const { return getStyledString(QByteArray(key)); }
    int getStyledInt(const QByteArray& key) const;
    int getStyledInt(const QString& key) const;
    int getStyledInt(const char* key) const { return getStyledInt(QByteArray(key)); }

    // Records whose fields are the styled values of prefix + ".x", ".left", ".line" and so on.
    PositionRecord readPosition(const QByteArray& prefix) const;
    RectRecord readRect(const QByteArray& prefix) const;
    LineRecord readLine(const QByteArray& prefix) const;
    // The same records read with the plain getters.
    PositionRecord readPositionPlain(const QByteArray& prefix) const;
    LineRecord readLinePlain(const QByteArray& prefix) const;
    // A window's rectangle, kept as prefix + ".rect.x", ".rect.y", ".rect.width", ".rect.height".
    QRect readWindowRect(const QByteArray& prefix) const;
    void writeWindowRect(const QByteArray& prefix, const QRect& rect);

    void setString(const QByteArray& key, const QString& value);
    void setString(const QString& key, const QString& value);
    void setString(const char* key, const QString& value) { setString(QByteArray(key), value); }
    void setInt(const QByteArray& key, int value);
    void setInt(const QString& key, int value);
    void setInt(const char* key, int value) { setInt(QByteArray(key), value); }
    void setStringAt(const char* format, int index, const QString& value);
    void setIntAt(const char* format, int index, int value);

    bool contains(const QByteArray& key) const { return values_.count(key) != 0; }
    const std::map<QByteArray, QString>& values() const { return values_; }
    const std::vector<QByteArray>& lines() const { return lines_; }

    // Where loadUserStore and saveUserStore keep the set named keyPath.
    static QString userStorePath(const QString& keyPath);

    // The key built from a format holding one %d.
    static QByteArray formatKey(const char* format, int index);
    // Reads an integer the way C's atoi does: blanks, a sign, digits up to the first non-digit.
    static int parseInt(const QString& text);

private:
    std::vector<QByteArray> lines_;
    std::map<QByteArray, QString> values_;
};
