#include "markup/dtd_download.h"

#include "net/curl_handles.h"

#include <memory>

namespace {

// The DTDs of mobile markup with all their modules are far below this; a larger answer is not
// a DTD worth waiting for.
constexpr qsizetype kMaxDtdSize = 4 * 1024 * 1024;
constexpr long kConnectSeconds = 15;
constexpr long kTransferSeconds = 60;
constexpr long kMaxRedirections = 5;

struct Transfer {
    QByteArray data;
    const std::atomic<bool>* stop = nullptr;
    bool tooLarge = false;
};

size_t receive(char* bytes, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const qsizetype length = qsizetype(size * count);
    if (transfer->data.size() + length > kMaxDtdSize) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->data.append(bytes, length);
    return size * count;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<const Transfer*>(user);
    return transfer->stop->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

DtdDownload downloadDtd(const QByteArray& address, const std::atomic<bool>& stop) {
    DtdDownload result;
    const CurlLibrary& lib = curlLibrary();
    if (!lib.isLoaded()) {
        result.problem = lib.problem;
        return result;
    }
    const CurlEasy curl(lib.easyInit());
    if (!curl) {
        result.problem = "the download could not be started";
        return result;
    }
    Transfer transfer;
    transfer.stop = &stop;
    CURL* handle = curl.get();
    lib.easySetopt(handle, CURLOPT_URL, address.constData());
    lib.easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easySetopt(handle, CURLOPT_MAXREDIRS, kMaxRedirections);
    lib.easySetopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    lib.easySetopt(handle, CURLOPT_TIMEOUT, kTransferSeconds);
    lib.easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxDtdSize));
    lib.easySetopt(handle, CURLOPT_FAILONERROR, 1L);
    // Worker threads must not get signals for name-resolution time-outs.
    lib.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    lib.easySetopt(handle, CURLOPT_WRITEFUNCTION, receive);
    lib.easySetopt(handle, CURLOPT_WRITEDATA, &transfer);
    lib.easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    lib.easySetopt(handle, CURLOPT_XFERINFOFUNCTION, progress);
    lib.easySetopt(handle, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = lib.easyPerform(handle);
    if (code != CURLE_OK) {
        result.problem = transfer.tooLarge                   ? QByteArray("the file is too large")
                         : code == CURLE_ABORTED_BY_CALLBACK ? QByteArray("parsing was interrupted")
                                                             : QByteArray(lib.easyStrerror(code));
        return result;
    }
    const char* effective = nullptr;
    lib.easyGetinfo(handle, CURLINFO_EFFECTIVE_URL, &effective);
    result.ok = true;
    result.address = effective ? QByteArray(effective) : address;
    result.data = std::move(transfer.data);
    return result;
}
