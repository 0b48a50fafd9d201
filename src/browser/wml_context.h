#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

#include <libxml/tree.h>

// Receives the context as lines "$(name)=value", in context order, for the developer's view.
class WmlContextMirror {
public:
    virtual ~WmlContextMirror() = default;
    virtual void clearLines() = 0;
    virtual void appendLine(const QString& line) = 0;
    virtual void removeLine(int index) = 0;
    virtual void insertLine(int index, const QString& line) = 0;
    virtual void refreshLines() = 0;
};

// Whether a value read from the deck has its variable references replaced.
enum class Substitution { None, Variables };

// The WML variables of the browser. Names are unique and case-sensitive; no stored value is
// empty, because setting the empty value removes the variable.
//
// Bounded against decks that grow a variable from itself (a timer refreshing the card with
// x="$(x)$(x)"): real decks keep short values, so a value is cut at kMaxValueLength characters
// and the whole context (names and values) at kMaxContextLength, and a substituted text takes
// at most kMaxContextLength characters of inserted values. Each cut is reported in the traffic
// view.
class WmlContext {
public:
    static constexpr qsizetype kMaxValueLength = 64 * 1024;
    static constexpr qsizetype kMaxContextLength = 1024 * 1024;

    QString getVariable(const QString& name) const;
    void setVariable(const QString& name, const QString& value);
    void clearContext();

    // Replaces the variable references of text ($name, $(name), $(name:escape),
    // $(name:unesc); "$$" is a dollar sign). Inserted values are never scanned again.
    QString substitute(const QString& text) const;

    // An attribute's value, or the empty text when it is absent (then never substituted).
    QString readWmlAttribute(const xmlNode* element, const char* name,
                             Substitution substitution) const;
    // The content of a text or CDATA node.
    QString readWmlText(const xmlNode* text, Substitution substitution) const;

    const QStringList& names() const { return names_; }
    const QStringList& values() const { return values_; }

    // The mirror (not owned) gets every change; nullptr detaches it.
    void setMirror(WmlContextMirror* mirror);
    // Sends every line again, as after the view was cleared by a new load.
    void rebuildMirror() const;
    // Characters of all names and values.
    qsizetype totalLength() const { return totalLength_; }

private:
    void removeAt(qsizetype index);
    // The value as it may be stored under name, cut to the bounds (reported); none when the
    // context has no room left.
    std::optional<QString> boundedValue(const QString& name, const QString& value,
                                        qsizetype index) const;

    QStringList names_;
    QStringList values_;
    // Position of each name in names_: decks may set thousands of variables.
    QHash<QString, qsizetype> indexOfName_;
    qsizetype totalLength_ = 0;
    WmlContextMirror* mirror_ = nullptr;
};

QString contextLine(const QString& name, const QString& value);
// The value as UTF-8 bytes, percent-encoded.
QString escapeValue(const QString& value);
// Percent-decodes the low bytes of the value and reads them as UTF-8.
QString unescapeValue(const QString& value);
