#include "app/certificate_dialog.h"

#include "net/tls_verification.h"

#include <QMessageBox>

bool askToTrustCertificate(QWidget* owner, const CertificateQuestion& question) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Attention"),
                    QStringLiteral("The certificate of %1:%2 cannot be trusted: %3.\n\n"
                                   "SHA-256 fingerprint:\n%4\n\n"
                                   "Trust this certificate for %1:%2 until Zembra ends?")
                        .arg(question.host)
                        .arg(question.port)
                        .arg(question.problem, readableFingerprint(question.fingerprint)),
                    QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
