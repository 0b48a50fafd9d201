#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class QPaintDevice;
class QWidget;

// The kind value that makes a problem an error; every other kind is a warning.
constexpr int kProblemError = 2;
constexpr int kProblemWarning = 1;

// Fills %s and %d placeholders in order with the values ("%%" gives "%").
QString formatMessage(const QString& format, const QVariantList& values);

// Shows a problem the user must see at once: "Error" for kind 2, "Attention" otherwise,
// headed by the source unit and line when a source is given. The text is cut to 1023 units.
void reportProblem(const std::optional<QString>& source, int line, int kind, QWidget* owner,
                   const QString& format, const QVariantList& values = {});

// Guards drawing code: reports "DC=NULL" and ends the program with status -1 when the
// surface could not be made.
void requireSurface(const std::optional<QString>& source, int line, int kind, QWidget* owner,
                    const QPaintDevice* surface);
