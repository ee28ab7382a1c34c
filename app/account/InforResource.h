#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/account/PersonalInfo.h"

// Class-level access to the personal-information file
// "personalInfoFile.plist" in the documents folder: a user is signed in
// exactly when the file exists and holds a "userId" value.
class InforResource {
public:
    static constexpr std::string_view kPersonalInfoFileName = "personalInfoFile.plist";

    // The signed-in user, read afresh from the file at each call; nothing
    // when the file is missing, is not a dictionary, or has no "userId".
    static std::shared_ptr<PersonalInfo> getPersonalInfo();

    // The path of a file of that name in the documents folder. Creates no
    // file and cannot fail.
    static std::string dataFilePath(std::string_view fileName);
};
