#include "core/problem_report.h"

#include "core/notice.h"

#include <cstdlib>

namespace {

// The report keeps the length of the fixed buffer the text was always built in.
constexpr qsizetype kMaxReportLength = 1023;

}  // namespace

QString formatMessage(const QString& format, const QVariantList& values) {
    QString text;
    text.reserve(format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != '%' || i + 1 == format.size()) {
            text += c;
            continue;
        }
        const QChar conversion = format[i + 1];
        if (conversion == '%') {
            text += '%';
        } else if (conversion == 's' || conversion == 'd') {
            if (next < values.size()) {
                text += conversion == 'd' ? QString::number(values[next].toLongLong())
                                          : values[next].toString();
            }
            ++next;
        } else {
            text += c;
            continue;
        }
        ++i;
    }
    return text;
}

void reportProblem(const std::optional<QString>& source, int line, int kind, QWidget* owner,
                   const QString& format, const QVariantList& values) {
    QString text;
    if (source) {
        text = formatMessage("File %s, line %d:\n", {*source, line});
    }
    text += formatMessage(format, values);
    text.truncate(kMaxReportLength);
    const bool error = kind == kProblemError;
    showNotice(error ? "Error" : "Attention", error ? NoticeIcon::Error : NoticeIcon::Warning, text,
               owner);
}

void requireSurface(const std::optional<QString>& source, int line, int kind, QWidget* owner,
                    const QPaintDevice* surface) {
    if (surface) {
        return;
    }
    reportProblem(source, line, kind, owner, "DC=NULL");
    notifier().flush();
    std::exit(-1);
}
