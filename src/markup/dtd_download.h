#pragma once

#include <QByteArray>

#include <atomic>

// One DTD (or one of the modules and entity sets it includes) fetched for "Use original DTD".
struct DtdDownload {
    bool ok = false;
    QByteArray data;
    QByteArray address;  // where the bytes came from after redirections
    QByteArray problem;  // why nothing came, when not ok
};

// Fetches an http or https address on the calling thread. Redirections stay on http and https,
// the size and the time are bounded, and setting `stop` ends the transfer within a moment.
DtdDownload downloadDtd(const QByteArray& address, const std::atomic<bool>& stop);
