#include "browser/wml_context.h"

#include "net/url.h"

namespace {

bool startsName(QChar c) {
    return c.isLetter() || c == '_';
}
bool continuesName(QChar c) {
    return c.isLetterOrNumber() || c == '_';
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
    const qsizetype index = names_.indexOf(name);
    return index < 0 ? QString() : values_[index];
}

void WmlContext::setVariable(const QString& name, const QString& value) {
    const int index = int(names_.indexOf(name));
    if (index < 0) {
        if (value.isEmpty()) {
            return;
        }
        names_.append(name);
        values_.append(value);
        if (mirror_) {
            mirror_->appendLine(contextLine(name, value));
        }
    } else {
        if (mirror_) {
            mirror_->removeLine(index);
        }
        if (value.isEmpty()) {
            names_.removeAt(index);
            values_.removeAt(index);
        } else {
            values_[index] = value;
            if (mirror_) {
                mirror_->insertLine(index, contextLine(name, value));
            }
        }
    }
    if (mirror_) {
        mirror_->refreshLines();
    }
}

void WmlContext::clearContext() {
    if (mirror_) {
        mirror_->clearLines();
        mirror_->refreshLines();
    }
    names_.clear();
    values_.clear();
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
    QString text = input;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != '$') {
            ++i;
            continue;
        }
        if (i + 1 == text.size()) {
            break;
        }
        const QChar next = text[i + 1];
        if (next == '$') {
            text.remove(i, 1);
            ++i;
            continue;
        }
        QString name;
        QString conversion;
        qsizetype end = 0;  // one past the reference
        if (next == '(') {
            const qsizetype close = text.indexOf(')', i + 2);
            if (close < 0) {
                break;
            }
            const QString inside = text.mid(i + 2, close - i - 2);
            const qsizetype colon = inside.lastIndexOf(':');
            name = colon < 0 ? inside : inside.left(colon);
            conversion = colon < 0 ? QString() : inside.mid(colon + 1);
            end = close + 1;
        } else if (startsName(next)) {
            end = i + 1;
            while (end < text.size() && continuesName(text[end])) {
                ++end;
            }
            name = text.mid(i + 1, end - i - 1);
        } else {
            ++i;  // a lone "$" stays as written
            continue;
        }
        QString value = getVariable(name);
        if (conversion == "escape") {
            value = escapeValue(value);
        } else if (conversion == "unesc") {
            value = unescapeValue(value);
        }
        text.replace(i, end - i, value);
        i += value.size();
    }
    return text;
}
