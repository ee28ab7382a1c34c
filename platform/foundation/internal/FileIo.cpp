#include "platform/foundation/internal/FileIo.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fnd::fileio {
namespace {

// A name no other writer uses at the same time: process id, a counter and a
// random part.
std::string temporarySiblingPath(std::string_view path) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    return std::string(path) + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++) + "." +
           std::to_string(random());
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

Error fileError(std::int64_t code, std::string_view path, std::string_view reason) {
    base::Dictionary info;
    info.set(std::string(Error::kFilePathErrorKey), std::string(path));
    info.set(std::string(Error::kLocalizedDescriptionKey), std::string(reason) + ": " + std::string(path));
    return Error(std::string(Error::kCocoaErrorDomain), code, std::move(info));
}

bool writeAtomically(std::string_view path, std::string_view bytes, mode_t mode, Error* error) {
    std::string temporary = temporarySiblingPath(path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        report(error, fileError(Error::kFileWriteUnknownError, path, std::strerror(errno)));
        return false;
    }
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // The mode given to open() is narrowed by the umask; make it exact.
    written = written && ::fchmod(fd, mode) == 0;
    written = (::close(fd) == 0) && written;
    if (!written || ::rename(temporary.c_str(), std::string(path).c_str()) != 0) {
        report(error, fileError(Error::kFileWriteUnknownError, path, std::strerror(errno)));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void preserveDamagedFile(std::string_view path) {
    std::error_code ignored;
    std::filesystem::copy_file(std::filesystem::path(path), std::filesystem::path(std::string(path) + ".damaged"),
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

}  // namespace fnd::fileio
