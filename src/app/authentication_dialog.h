#pragma once

#include <QString>

#include <optional>
#include <utility>

class QWidget;

// The "Authentication required" dialog: a user name and a password (shown hidden) for a server
// that asked for them. Nothing when the user cancels or confirms two empty fields.
std::optional<std::pair<QString, QString>> askCredentials(QWidget* owner, const QString& host);
