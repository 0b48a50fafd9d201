#pragma once

#include "net/http_credentials.h"

#include <QString>

#include <optional>
#include <utility>

class QWidget;

// The "Authentication required" dialog: a user name and a password (shown hidden) for a server
// or proxy that asked for them, with a warning when the password would travel unencrypted.
// Nothing when the user cancels or confirms two empty fields.
std::optional<std::pair<QString, QString>> askCredentials(QWidget* owner,
                                                          const CredentialQuestion& question);
