#include "app/account/InforResource.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"

namespace {

// A stored value as text: texts as they are, numbers in their text form.
// The writers store texts; a number written by some other path still reads.
std::optional<std::string> textOf(const base::Value* value) {
    if (value == nullptr || value->isNull()) return std::nullopt;
    if (const std::string* text = value->asString()) return *text;
    if (value->isNumber()) return value->description();
    return std::nullopt;
}

}  // namespace

std::shared_ptr<PersonalInfo> InforResource::getPersonalInfo() {
    auto file = fnd::dictionaryWithContentsOfFile(dataFilePath(kPersonalInfoFileName));
    if (!file) return nullptr;
    auto userId = textOf(file->find("userId"));
    if (!userId) return nullptr;
    auto info = std::make_shared<PersonalInfo>();
    info->setUserId(std::move(*userId));
    info->setNickname(textOf(file->find("nickname")));
    return info;
}

std::string InforResource::dataFilePath(std::string_view fileName) {
    auto folders = fnd::searchPathForDirectoriesInDomains(fnd::SearchPathDirectory::Documents);
    std::string folder = folders.empty() ? fnd::documentsDirectory() : folders.front();
    return fnd::stringByAppendingPathComponent(folder, fileName);
}
