#pragma once

#include "net/http_client.h"

class QWidget;

// Asks whether a server certificate that failed verification is to be accepted for the rest of
// this run, showing why it failed and its fingerprint. True only for an explicit Yes.
bool askToTrustCertificate(QWidget* owner, const CertificateQuestion& question);
