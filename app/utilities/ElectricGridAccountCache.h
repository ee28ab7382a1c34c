#pragma once

#include "app/storage/stores/UserAccountTable.h"

// The electricity accounts each user has bound ("ElectridAccount.db",
// table ELECTRIDTABLE). A query whose statement fails answers nothing, as
// every failed operation of the small stores does.
class ElectricGridAccountCache : public UserAccountTable {
public:
    ElectricGridAccountCache();
};
