/*
 * Holds process-wide network settings behind one mutex. Each setter and getter locks it for a
 * single field, so values read by separate calls may come from different moments.
 */
#include "platform/net/NetworkSettings.h"

#include <mutex>

namespace net {

namespace {
struct Settings {
    std::mutex mutex;
    std::optional<std::string> caFile;
    double timeoutScale = 1.0;
    std::uint64_t maximumReplySize = NetworkSettings::kDefaultMaximumReplySize;
};
// The function-local static is created on first use, and C++ makes that initialization
// thread-safe.
Settings& settings() {
    static Settings* shared = new Settings();  // never destroyed: loads may run during exit
    return *shared;
}
}  // namespace

void NetworkSettings::setAdditionalCertificateAuthorityFile(std::optional<std::string> pemPath) {
    std::lock_guard lock(settings().mutex);
    settings().caFile = std::move(pemPath);
}

std::optional<std::string> NetworkSettings::additionalCertificateAuthorityFile() {
    std::lock_guard lock(settings().mutex);
    // Returns a copy, made before the lock is released.
    return settings().caFile;
}

void NetworkSettings::setTimeoutScale(double scale) {
    std::lock_guard lock(settings().mutex);
    // Zero, negative and NaN scales all fail the comparison and become 1.0.
    settings().timeoutScale = scale > 0 ? scale : 1.0;
}

double NetworkSettings::timeoutScale() {
    std::lock_guard lock(settings().mutex);
    return settings().timeoutScale;
}

void NetworkSettings::setMaximumReplySize(std::uint64_t bytes) {
    std::lock_guard lock(settings().mutex);
    settings().maximumReplySize = bytes;
}

std::uint64_t NetworkSettings::maximumReplySize() {
    std::lock_guard lock(settings().mutex);
    return settings().maximumReplySize;
}

}  // namespace net
