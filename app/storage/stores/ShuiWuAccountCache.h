#pragma once

#include "app/storage/stores/UserAccountTable.h"

// The water accounts a user has named on this device ("ShuiWuAccount.db",
// table SHUIWUTABLE), filed under the user key (the user's id, or
// "未登录" while nobody is signed in).
class ShuiWuAccountCache : public UserAccountTable {
public:
    static constexpr std::string_view kFileName = "ShuiWuAccount.db";

    ShuiWuAccountCache();
};
