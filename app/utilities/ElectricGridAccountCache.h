#pragma once

#include "app/storage/stores/UserAccountTable.h"

// The electricity accounts each user has bound ("ElectridAccount.db",
// table ELECTRIDTABLE).
class ElectricGridAccountCache : public UserAccountTable {
public:
    ElectricGridAccountCache();
};
