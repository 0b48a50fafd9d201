#include "browser/wml_context.h"

#include "markup/tree_access.h"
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
    // Built into a new string in one pass: editing the input in place costs a copy of the rest
    // per reference, which a long value full of references turns into minutes.
    if (!input.contains('$')) {
        return input;
    }
    QString text;
    text.reserve(input.size());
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
        text += value;
        i = end;
    }
    text += QStringView(input).mid(i);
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
