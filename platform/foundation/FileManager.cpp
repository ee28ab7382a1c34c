/*
 * Turns path strings into std::filesystem and POSIX calls and folds their failures into a plain
 * result plus an optional Error. The error_code overloads used here hand failures back as values,
 * which the methods map to Cocoa codes through fail. Whole-file writes go either through
 * fileio::writeAtomically or in place through a stream, and the manager's own create and read
 * methods are thin calls to the free functions further down. The manager object holds no state,
 * while the default file mode is worked out once and then kept. The path helpers at the end work
 * on text alone and never look at the disk.
 */
#include "platform/foundation/FileManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/internal/FileIo.h"

namespace fs = std::filesystem;

namespace fnd {
namespace {

fs::path toPath(std::string_view path) { return fs::path(std::string(path)); }

// A missing path has a code of its own; whatever else stops the read, such as lacking permission,
// becomes the unknown-read code.
std::int64_t readErrorCode(const std::error_code& code) {
    return code == std::errc::no_such_file_or_directory ? Error::kFileReadNoSuchFileError : Error::kFileReadUnknownError;
}

// The result is false in each case, so a bool method can report and leave in one statement.
// Methods with an optional result call it and then return nullopt. A null error is fine, since
// report checks for it.
bool fail(Error* error, std::int64_t code, std::string_view path, std::string_view reason) {
    report(error, fileio::fileError(code, path, reason));
    return false;
}

// Every folder the application makes is its own, as in a phone's sandbox:
// settings, caches and the database stay out of other users' reach.
constexpr mode_t kFolderMode = 0700;

// Makes one level only: with the parent missing, mkdir fails with ENOENT. On success code is left
// untouched, so the caller has to pass it in clear.
void makePrivateFolder(const fs::path& path, std::error_code& code) {
    if (::mkdir(path.c_str(), kFolderMode) != 0) {
        code.assign(errno, std::generic_category());
    }
}

// Makes the folder and each missing parent, outermost first, every one of
// them private. A folder that another thread made meanwhile is fine.
void makePrivateFolders(const fs::path& path, std::error_code& code) {
    fs::path target = path.lexically_normal();
    if (!target.has_filename() && target.has_relative_path()) target = target.parent_path();  // "a/b/" is "a/b"
    std::vector<fs::path> missing;
    // Walks up from the innermost folder until one exists. With "a" present, "a/b/c" collects
    // "a/b/c" and then "a/b". When even the first part of a relative path is missing, its parent
    // is the empty path, which ends the loop.
    for (fs::path at = target; !at.empty() && !fs::exists(at, code); at = at.parent_path()) {
        missing.push_back(at);
    }
    if (code) return;
    // Goes through the list backwards because mkdir needs the parent to exist: "a/b" is made
    // before "a/b/c".
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        if (::mkdir(folder->c_str(), kFolderMode) == 0) continue;
        // Copied at once, because the is_directory check below makes a system call that may
        // overwrite errno.
        const int failure = errno;
        // An existing name counts as success only when it is a folder; with a plain file there,
        // nothing could be made below it.
        if (failure == EEXIST && fs::is_directory(*folder)) continue;
        code.assign(failure, std::generic_category());
        return;
    }
}

// 0666 narrowed by the process umask, the mode a plain new file gets. The
// umask is read from /proc rather than by umask(), which would change it for
// every thread for a moment.
mode_t defaultFileMode() {
    // The lambda runs on the first call only, and the language makes other threads wait for it. A
    // umask changed later is not noticed.
    static const mode_t mode = [] {
        // Stays in force when the status file cannot be read or has no such line, which gives
        // 0644.
        mode_t mask = 022;
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("Umask:", 0) == 0) {
                // The text after the six characters of "Umask:" is octal, and stoul skips the
                // blanks before the digits. A mask of 0027 gives 0666 & ~0027 = 0640.
                mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
                break;
            }
        }
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

}  // namespace

FileManager& FileManager::defaultManager() {
    static FileManager manager;
    return manager;
}

// Links are followed, so a link whose target is gone counts as absent. An error while looking also
// gives false.
bool FileManager::fileExistsAtPath(std::string_view path) const {
    std::error_code code;
    return !path.empty() && fs::exists(toPath(path), code);
}

bool FileManager::fileExistsAtPath(std::string_view path, bool* isDirectory) const {
    std::error_code code;
    if (path.empty()) {
        return false;
    }
    // One status call answers both questions, so existence and kind come from the same moment. The
    // out-parameter is written only when the result is true.
    auto status = fs::status(toPath(path), code);
    if (code || !fs::exists(status)) {
        return false;
    }
    if (isDirectory != nullptr) {
        *isDirectory = fs::is_directory(status);
    }
    return true;
}

bool FileManager::isReadableFileAtPath(std::string_view path) const {
    return !path.empty() && ::access(std::string(path).c_str(), R_OK) == 0;
}

bool FileManager::createDirectoryAtPath(std::string_view path, Intermediates intermediates, Error* error) const {
    if (path.empty()) {
        return fail(error, Error::kFileWriteUnknownError, path, "No path given");
    }
    std::error_code code;
    bool isDirectory = false;
    if (fileExistsAtPath(path, &isDirectory)) {
        // With intermediates an existing folder is success; without, the
        // platform reports that the file exists.
        if (isDirectory && intermediates == Intermediates::Yes) {
            return true;
        }
        // A plain file of that name ends here whatever the intermediates option says.
        return fail(error, Error::kFileWriteFileExistsError, path, "The file exists");
    }
    if (intermediates == Intermediates::Yes) {
        makePrivateFolders(toPath(path), code);
    } else {
        makePrivateFolder(toPath(path), code);
    }
    if (code) {
        return fail(error, Error::kFileWriteUnknownError, path, code.message());
    }
    return true;
}

bool FileManager::removeItemAtPath(std::string_view path, Error* error) const {
    std::error_code code;
    // symlink_status looks at the link itself, so a dangling link, which fileExistsAtPath calls
    // absent, can still be removed.
    if (path.empty() || !fs::exists(fs::symlink_status(toPath(path), code))) {
        return fail(error, Error::kFileNoSuchFileError, path, "No such file");
    }
    // A link is deleted without touching what it points to. After a failure partway, the entries
    // already deleted stay deleted.
    fs::remove_all(toPath(path), code);
    if (code) {
        return fail(error, Error::kFileWriteUnknownError, path, code.message());
    }
    return true;
}

bool FileManager::copyItemAtPath(std::string_view from, std::string_view to, Error* error) const {
    if (!fileExistsAtPath(from)) {
        return fail(error, Error::kFileReadNoSuchFileError, from, "No such file");
    }
    // Without this check, copying a folder onto an existing one would merge the two.
    if (fileExistsAtPath(to)) {
        return fail(error, Error::kFileWriteFileExistsError, to, "The file exists");
    }
    std::error_code code;
    fs::copy(toPath(from), toPath(to), fs::copy_options::recursive, code);
    if (code) {
        return fail(error, Error::kFileWriteUnknownError, to, code.message());
    }
    return true;
}

bool FileManager::moveItemAtPath(std::string_view from, std::string_view to, Error* error) const {
    if (!fileExistsAtPath(from)) {
        return fail(error, Error::kFileReadNoSuchFileError, from, "No such file");
    }
    // rename silently replaces an existing file, so the refusal has to come before it.
    if (fileExistsAtPath(to)) {
        return fail(error, Error::kFileWriteFileExistsError, to, "The file exists");
    }
    std::error_code code;
    fs::rename(toPath(from), toPath(to), code);
    // rename cannot cross file systems. There the move becomes a copy, and the source is deleted
    // only after the copy ended without error.
    if (code == std::errc::cross_device_link) {
        code.clear();
        fs::copy(toPath(from), toPath(to), fs::copy_options::recursive, code);
        if (!code) fs::remove_all(toPath(from), code);
    }
    if (code) {
        return fail(error, Error::kFileWriteUnknownError, to, code.message());
    }
    return true;
}

bool FileManager::createFileAtPath(std::string_view path, const base::Data& contents) const {
    return writeDataToFile(contents, path, Atomically::Yes);
}

std::optional<base::Data> FileManager::contentsAtPath(std::string_view path) const { return dataWithContentsOfFile(path); }

std::optional<FileAttributes> FileManager::attributesOfItemAtPath(std::string_view path, Error* error) const {
    struct stat info {};
    // lstat describes a link itself, not its target, which is what lets the SymbolicLink type be
    // reported.
    if (path.empty() || ::lstat(std::string(path).c_str(), &info) != 0) {
        fail(error, Error::kFileReadNoSuchFileError, path, "No such file");
        return std::nullopt;
    }
    FileAttributes attributes;
    if (S_ISDIR(info.st_mode)) {
        attributes.type = FileType::Directory;
    } else if (S_ISLNK(info.st_mode)) {
        attributes.type = FileType::SymbolicLink;
    } else if (S_ISREG(info.st_mode)) {
        attributes.type = FileType::Regular;
        // Only regular files get a size; the other types keep the default of 0.
        attributes.size = static_cast<std::uint64_t>(info.st_size);
    } else {
        attributes.type = FileType::Other;
    }
    // Joins whole seconds and nanoseconds: 10 s and 250000000 ns give 10.25.
    double seconds = static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
    attributes.modificationDate = base::Date::fromTimeIntervalSince1970(seconds);
    return attributes;
}

std::optional<std::vector<std::string>> FileManager::contentsOfDirectoryAtPath(std::string_view path, Error* error) const {
    std::error_code code;
    fs::directory_iterator it(toPath(path), code);
    if (code) {
        fail(error, readErrorCode(code), path, code.message());
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const auto& entry : it) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so sorting makes the result repeatable. The
    // comparison is bytewise: "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::vector<std::string>> FileManager::subpathsAtPath(std::string_view path) const {
    std::error_code code;
    fs::recursive_directory_iterator it(toPath(path), code);
    if (code) {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    // The iterator descends into subfolders by itself but, with its default options, not through
    // links to folders.
    for (auto end = fs::recursive_directory_iterator(); it != end; it.increment(code)) {
        if (code) break;
        paths.push_back(fs::relative(it->path(), toPath(path), code).string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<base::Data> dataWithContentsOfFile(std::string_view path, Error* error) {
    std::error_code code;
    // A folder is turned away here as no such file, because opening one as a stream can succeed
    // and fail only on reading.
    if (path.empty() || !fs::is_regular_file(toPath(path), code)) {
        fail(error, Error::kFileReadNoSuchFileError, path, "No such file");
        return std::nullopt;
    }
    std::ifstream in(toPath(path), std::ios::binary);
    if (!in) {
        fail(error, Error::kFileReadUnknownError, path, std::strerror(errno));
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration. The iterators
    // take raw bytes, blanks included, and an empty file gives empty Data rather than nothing.
    base::Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        fail(error, Error::kFileReadUnknownError, path, "Read failed");
        return std::nullopt;
    }
    return bytes;
}

bool writeDataToFile(std::string_view bytes, std::string_view path, Atomically atomically, Error* error) {
    if (path.empty()) {
        return fail(error, Error::kFileWriteUnknownError, path, "No path given");
    }
    if (atomically == Atomically::Yes) {
        return fileio::writeAtomically(path, bytes, defaultFileMode(), error);
    }
    std::ofstream out(toPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show only here; the check therefore follows
    // it. A failed open is caught there too, since the stream stays failed through the write.
    out.close();
    if (!out) {
        return fail(error, Error::kFileWriteUnknownError, path, "Write failed");
    }
    return true;
}

bool writeDataToFile(const base::Data& data, std::string_view path, Atomically atomically, Error* error) {
    return writeDataToFile(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), path, atomically,
                           error);
}

std::size_t removeInterruptedSaves(std::string_view folder) { return fileio::removeAbandonedTemporaryFiles(folder); }
std::size_t removeInterruptedSavesOf(std::string_view file) { return fileio::removeAbandonedTemporaryFilesOf(file); }

// Exactly one slash joins the parts: "/a/" and "/b" give "/a/b", and "/" with "b" gives "/b". An
// empty path gives the component without its leading slashes.
std::string stringByAppendingPathComponent(std::string_view path, std::string_view component) {
    std::string result(path);
    while (!component.empty() && component.front() == '/') component.remove_prefix(1);
    if (result.empty()) return std::string(component);
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    if (component.empty()) return result;
    if (result.back() != '/') result += '/';
    return result + std::string(component);
}

// Trailing slashes don't count: "/a/b/" gives "b". The root is its own last component, "/".
std::string lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos || path.size() == 1) return std::string(path);
    return std::string(path.substr(slash + 1));
}

// "/a/b/" gives "/a", "/a" gives "/", and a bare name such as "a" gives an empty string.
std::string stringByDeletingLastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string pathExtension(std::string_view path) {
    std::string last = lastPathComponent(path);
    auto dot = last.rfind('.');
    // A dot in front marks a hidden file, not an extension: ".profile" has none, while "x.tar.gz"
    // has "gz".
    if (dot == std::string::npos || dot == 0) return {};
    return last.substr(dot + 1);
}

std::string stringByDeletingPathExtension(std::string_view path) {
    std::string extension = pathExtension(path);
    std::string trimmed(path);
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    if (extension.empty()) return trimmed;
    // The extra 1 is the dot: "a/b.txt" has 7 characters, and 7 - 3 - 1 leaves "a/b".
    return trimmed.substr(0, trimmed.size() - extension.size() - 1);
}

}  // namespace fnd
