// Util's paths of the application's files and its single-key access to the
// personal-information file (the signed-in user and the user's switches).
#include "app/util/Util.h"

#include "app/account/record/InforResource.h"
#include "platform/base/Format.h"
#include "platform/base/Random.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"

namespace {

// Reading and writing both take the path from here, so they meet in the same file.
std::string personalInfoFilePath() {
    return InforResource::dataFilePath(InforResource::kPersonalInfoFileName);
}

}  // namespace

std::optional<std::string> Util::documentFilePath(std::string_view fileName) {
    if (fileName.empty()) return std::nullopt;
    auto folders = fnd::searchPathForDirectoriesInDomains(fnd::SearchPathDirectory::Documents);
    // The search may return no folder, and front() on an empty list is undefined, so this check
    // must stay ahead of it.
    if (folders.empty()) return std::nullopt;
    return fnd::stringByAppendingPathComponent(folders.front(), fileName);
}

std::optional<std::string> Util::bundleFilePath(std::string_view fileName) {
    auto bundle = fnd::Bundle::mainBundle();
    if (!bundle || fileName.empty()) return std::nullopt;
    return bundle->pathForResource(fileName);
}

std::string Util::pathForTemporaryFileWithPrefix(std::string_view prefix) {
    // The fresh UUID makes each call give a different path, even for the same prefix; no file is
    // created here, so the caller must keep the returned text.
    return fnd::stringByAppendingPathComponent(fnd::temporaryDirectory(),
                                               base::format("%@-%@", prefix, base::uuidString()));
}

std::optional<base::Value> Util::personalInfoValueForKey(std::string_view key) {
    // The file is read again on each call, so a value stored by setPersonalInfoValue is seen
    // without any cache to refresh.
    auto values = fnd::dictionaryWithContentsOfFile(personalInfoFilePath());
    if (!values) return std::nullopt;
    const base::Value* value = values->find(key);
    if (!value) return std::nullopt;
    return *value;
}

bool Util::isSecretKey(std::string_view key) { return InforResource::isSecretKey(key); }

void Util::setPersonalInfoValue(std::optional<base::Value> value, std::string_view key) {
    // Refused before the file is touched, so a secret key can be neither stored nor removed
    // through this method.
    if (isSecretKey(key)) return;
    const std::string path = personalInfoFilePath();
    base::Dictionary values;
    if (fnd::FileManager::defaultManager().fileExistsAtPath(path)) {
        auto existing = fnd::dictionaryWithContentsOfFile(path);
        // Going on with an empty dictionary would replace the whole file with this single key.
        if (!existing) return;
        values = std::move(*existing);
    } else if (!value) {
        // Removing a key from a file that does not exist needs no work, and leaving here avoids
        // creating an empty file.
        return;
    }
    if (value) values.set(std::string(key), std::move(*value));
    else values.erase(key);
    // The whole dictionary is written back, which is why the existing entries had to be loaded
    // first.
    InforResource::writePersonalInfoFile(values);
}
