#include "browser/wml_context.h"

#include "core/log_sink.h"
#include "markup/tree_access.h"
#include "net/url.h"

#include <algorithm>

namespace {

bool startsName(QChar c) {
    return c.isLetter() || c == '_';
}
bool continuesName(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

// The first length characters, without half of a surrogate pair at the end.
QString cutAt(const QString& text, qsizetype length) {
    if (length > 0 && length < text.size() && text[length - 1].isHighSurrogate()) {
        --length;
    }
    return text.left(length);
}

// A name as a message quotes it: a hostile deck's name may be as long as the deck.
QString shownName(const QString& name) {
    constexpr qsizetype kShown = 40;
    return name.size() <= kShown ? name : cutAt(name, kShown) + QStringLiteral("...");
}

void reportBound(const QString& text) {
    logSink().logTraffic(2, text);
}

}  // namespace

QString contextLine(const QString& name, const QString& value) {
    return "$(" + name + ")=" + value;
}

QString escapeValue(const QString& value) {
    return QString::fromLatin1(percentEncode(value.toUtf8()));
}

QString unescapeValue(const QString& value) {
    QByteArray bytes(value.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < value.size(); ++i) {
        bytes[i] = char(value[i].unicode() & 0xFF);
    }
    return QString::fromUtf8(percentDecode(bytes));
}

QString WmlContext::getVariable(const QString& name) const {
    const auto found = indexOfName_.constFind(name);
    return found == indexOfName_.cend() ? QString() : values_[*found];
}

std::optional<QString> WmlContext::boundedValue(const QString& name, const QString& value,
                                                qsizetype index) const {
    const qsizetype replaced = index < 0 ? 0 : names_[index].size() + values_[index].size();
    const qsizetype room = kMaxContextLength - (totalLength_ - replaced) - name.size();
    const qsizetype limit = std::min(kMaxValueLength, room);
    if (limit <= 0) {
        reportBound(QStringLiteral("WML variable '%1' is not set: the WML context is full (%2 "
                                   "characters)")
                        .arg(shownName(name))
                        .arg(kMaxContextLength));
        return std::nullopt;
    }
    if (value.size() <= limit) {
        return value;
    }
    reportBound(QStringLiteral("The value of WML variable '%1' is cut to %2 characters (it had %3)")
                    .arg(shownName(name))
                    .arg(limit)
                    .arg(value.size()));
    return cutAt(value, limit);
}

void WmlContext::setVariable(const QString& name, const QString& value) {
    const auto found = indexOfName_.constFind(name);
    const qsizetype index = found == indexOfName_.cend() ? -1 : *found;
    std::optional<QString> stored;
    if (!value.isEmpty()) {
        stored = boundedValue(name, value, index);
        if (!stored) {
            return;
        }
    }
    if (index < 0) {
        if (!stored) {
            return;
        }
        indexOfName_.insert(name, names_.size());
        names_.append(name);
        values_.append(*stored);
        totalLength_ += name.size() + stored->size();
        if (mirror_) {
            mirror_->appendLine(contextLine(name, *stored));
        }
    } else {
        if (mirror_) {
            mirror_->removeLine(int(index));
        }
        if (!stored) {
            removeAt(index);
        } else {
            totalLength_ += stored->size() - values_[index].size();
            values_[index] = *stored;
            if (mirror_) {
                mirror_->insertLine(int(index), contextLine(name, *stored));
            }
        }
    }
    if (mirror_) {
        mirror_->refreshLines();
    }
}

void WmlContext::removeAt(qsizetype index) {
    totalLength_ -= names_[index].size() + values_[index].size();
    indexOfName_.remove(names_[index]);
    names_.removeAt(index);
    values_.removeAt(index);
    for (auto it = indexOfName_.begin(); it != indexOfName_.end(); ++it) {
        if (*it > index) {
            --*it;
        }
    }
}

void WmlContext::clearContext() {
    if (mirror_) {
        mirror_->clearLines();
        mirror_->refreshLines();
    }
    names_.clear();
    values_.clear();
    indexOfName_.clear();
    totalLength_ = 0;
}

void WmlContext::setMirror(WmlContextMirror* mirror) {
    mirror_ = mirror;
}

void WmlContext::rebuildMirror() const {
    if (!mirror_) {
        return;
    }
    mirror_->clearLines();
    for (qsizetype i = 0; i < names_.size(); ++i) {
        mirror_->appendLine(contextLine(names_[i], values_[i]));
    }
    mirror_->refreshLines();
}

QString WmlContext::substitute(const QString& input) const {
    // Built into a new string in one pass: editing the input in place costs a copy of the rest
    // per reference, which a long value full of references turns into minutes.
    if (!input.contains('$')) {
        return input;
    }
    QString text;
    text.reserve(input.size());
    qsizetype room = kMaxContextLength;  // for inserted values
    bool cut = false;
    qsizetype i = 0;
    while (i < input.size()) {
        const qsizetype dollar = input.indexOf('$', i);
        if (dollar < 0 || dollar + 1 == input.size()) {
            break;
        }
        text += QStringView(input).mid(i, dollar - i);
        const QChar next = input[dollar + 1];
        if (next == '$') {
            text += '$';
            i = dollar + 2;
            continue;
        }
        QString name;
        QString conversion;
        qsizetype end = 0;  // one past the reference
        if (next == '(') {
            const qsizetype close = input.indexOf(')', dollar + 2);
            if (close < 0) {
                i = dollar;
                break;
            }
            const QStringView inside = QStringView(input).mid(dollar + 2, close - dollar - 2);
            const qsizetype colon = inside.lastIndexOf(':');
            name = (colon < 0 ? inside : inside.left(colon)).toString();
            conversion = colon < 0 ? QString() : inside.mid(colon + 1).toString();
            end = close + 1;
        } else if (startsName(next)) {
            end = dollar + 1;
            while (end < input.size() && continuesName(input[end])) {
                ++end;
            }
            name = input.mid(dollar + 1, end - dollar - 1);
        } else {
            text += '$';  // a lone "$" stays as written
            i = dollar + 1;
            continue;
        }
        QString value = getVariable(name);
        if (conversion == "escape") {
            value = escapeValue(value);
        } else if (conversion == "unesc") {
            value = unescapeValue(value);
        }
        if (value.size() > room) {
            value = cutAt(value, room);
            cut = true;
        }
        room -= value.size();
        text += value;
        i = end;
    }
    text += QStringView(input).mid(i);
    if (cut) {
        reportBound(QStringLiteral("Variable values inserted in a text are cut at %1 characters")
                        .arg(kMaxContextLength));
    }
    return text;
}

QString WmlContext::readWmlAttribute(const xmlNode* element, const char* name,
                                     Substitution substitution) const {
    if (element == nullptr || !hasAttribute(element, name)) {
        return QString();
    }
    const QString value = getAttribute(element, name);
    return substitution == Substitution::Variables ? substitute(value) : value;
}

QString WmlContext::readWmlText(const xmlNode* text, Substitution substitution) const {
    if (text == nullptr || text->content == nullptr) {
        return QString();
    }
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(text->content));
    return substitution == Substitution::Variables ? substitute(value) : value;
}
