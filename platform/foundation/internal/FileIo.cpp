/*
 * Replaces files as a whole by writing a temporary sibling and renaming it over the target, and
 * removes such siblings when a process has left them behind. The two halves meet in the name,
 * "<path>.tmp.<process id>.<counter>.<random>": the writer puts its process id there, and the
 * cleaners read it back to see whether that process still runs. A change to the name's form must
 * therefore be made in the writer, the parser and the prefix used for a single file.
 */
#include "platform/foundation/internal/FileIo.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <limits>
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
    // The counter is shared by the threads and so is atomic, while each thread has its own
    // generator and needs no lock for it.
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    return std::string(path) + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++) + "." +
           std::to_string(random());
}

// write() may take fewer bytes than offered: if 4 of 10 are accepted, the loop goes on with the
// remaining 6. A call interrupted by a signal is repeated.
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

// The temporary file lies beside the target because rename() replaces atomically only within one
// file system. The data is synced before the rename, so the target's name is not given to contents
// the disk has yet to receive. Errors name the target, not the temporary file.
bool writeAtomically(std::string_view path, std::string_view bytes, mode_t mode, Error* error) {
    std::string temporary = temporarySiblingPath(path);
    // O_EXCL makes the call fail if the name is already taken, so an existing file is not
    // overwritten.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        report(error, fileError(Error::kFileWriteUnknownError, path, std::strerror(errno)));
        return false;
    }
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // The mode given to open() is narrowed by the umask; make it exact.
    written = written && ::fchmod(fd, mode) == 0;
    // close() stands first so that it runs even after a failed step; the other way round, && would
    // skip it and leak the descriptor.
    written = (::close(fd) == 0) && written;
    if (!written || ::rename(temporary.c_str(), std::string(path).c_str()) != 0) {
        // Reported before the unlink, which could change errno.
        report(error, fileError(Error::kFileWriteUnknownError, path, std::strerror(errno)));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

namespace {

bool allDigits(std::string_view text) {
    return !text.empty() && text.size() <= 20 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process still runs (or belongs to someone we may not signal).
bool processIsAlive(pid_t pid) {
    if (pid == ::getpid()) return true;
    // Signal 0 delivers nothing and only tests for the process. Just ESRCH means it is gone; a
    // refusal for lack of permission still proves that it exists.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

// Reading from the end lets the target's own name contain dots. "a.plist.tmp.412.7.99" yields
// "99", "7", "412" and "tmp", leaving "a.plist", so the owner is 412. A name with nothing before
// ".tmp" is refused.
std::optional<pid_t> temporaryFileOwner(std::string_view name) {
    // From the end: the random part, the counter, the process id, "tmp".
    std::string_view parts[4];
    std::string_view rest = name;
    for (auto& part : parts) {
        const auto dot = rest.rfind('.');
        if (dot == std::string_view::npos || dot == 0) return std::nullopt;
        part = rest.substr(dot + 1);
        rest = rest.substr(0, dot);
    }
    if (parts[3] != "tmp" || !allDigits(parts[0]) || !allDigits(parts[1]) || !allDigits(parts[2])) return std::nullopt;
    const unsigned long long pid = std::stoull(std::string(parts[2]));
    // 0 is refused because kill() takes it as the caller's process group, and a value too large
    // for pid_t would not survive the cast.
    if (pid == 0 || pid > static_cast<unsigned long long>(std::numeric_limits<pid_t>::max())) return std::nullopt;
    return static_cast<pid_t>(pid);
}

std::size_t removeAbandonedTemporaryFiles(std::string_view folder) {
    namespace fs = std::filesystem;
    std::size_t removed = 0;
    // This error ends the walk, whereas the separate ones inside the loop affect just the entry at
    // hand.
    std::error_code error;
    fs::recursive_directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code statError;
        // is_regular_file follows symbolic links, so links need their own test to be left alone.
        if (!it->is_regular_file(statError) || it->is_symlink(statError)) continue;
        const auto owner = temporaryFileOwner(it->path().filename().string());
        // A file of the current process counts as in use, since another thread may be writing it.
        if (!owner || processIsAlive(*owner)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

// Looks through the target's own folder without descending, and considers just the names that
// begin with the target's name and ".tmp.".
std::size_t removeAbandonedTemporaryFilesOf(std::string_view file) {
    namespace fs = std::filesystem;
    const fs::path target{std::string(file)};
    const std::string prefix = target.filename().string() + ".tmp.";
    std::size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code statError;
        if (name.rfind(prefix, 0) != 0 || !it->is_regular_file(statError) || it->is_symlink(statError)) continue;
        const auto owner = temporaryFileOwner(name);
        if (!owner || processIsAlive(*owner)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

// Copies instead of moving, so the original stays in place until a new file is renamed over it. An
// earlier copy is replaced, and a failure is ignored so that the save can go on.
void preserveDamagedFile(std::string_view path) {
    std::error_code ignored;
    std::filesystem::copy_file(std::filesystem::path(path), std::filesystem::path(std::string(path) + ".damaged"),
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

}  // namespace fnd::fileio
