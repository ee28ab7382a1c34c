#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace net {

// Process-wide settings of URL loading. Safe from any thread; a change applies
// to loads started afterwards.
//
// Certificate verification (peer and host name) is always on; nothing here
// or anywhere turns it off. A test CA can be trusted in addition to the
// system store.
class NetworkSettings {
public:
    // A PEM file of extra certificate authorities, trusted together with the
    // system store (/etc/ssl/certs). Nothing: the system store alone.
    static void setAdditionalCertificateAuthorityFile(std::optional<std::string> pemPath);
    static std::optional<std::string> additionalCertificateAuthorityFile();

    // Every request's time-out is multiplied by this (default 1), so
    // integration runs against a stalling server need not wait 50 or 60 s.
    static void setTimeoutScale(double scale);
    static double timeoutScale();

    // The most bytes of reply body a load keeps (after Content-Encoding is
    // undone), and the most a gzip or zlib body inflates to: 64 MB unless
    // set. A larger reply fails with -1103 (kURLErrorDataLengthExceedsMaximum)
    // as soon as its Content-Length or its bytes go past the limit. A request
    // may set its own (URLRequest::setMaximumReplySize), as downloads
    // streamed to a file do.
    static constexpr std::uint64_t kDefaultMaximumReplySize = 64u << 20;
    static void setMaximumReplySize(std::uint64_t bytes);
    static std::uint64_t maximumReplySize();
};

}  // namespace net
