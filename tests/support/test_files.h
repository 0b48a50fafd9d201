#pragma once

// Files a test writes for the program to read.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Writes bytes to name in dir and answers its path; empty when it cannot be written.
inline QString writeTestFile(const QTemporaryDir& dir, const QString& name,
                             const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

// An XHTML page of the body, styled by the sheet in its head.
inline QByteArray xhtmlPageBytes(const QString& sheet, const QString& body) {
    return ("<?xml version=\"1.0\"?>\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title>"
            "<style type=\"text/css\">" +
            sheet + "</style></head><body>" + body + "</body></html>")
        .toUtf8();
}
