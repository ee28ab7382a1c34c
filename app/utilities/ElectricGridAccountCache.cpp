/*
 * Names the database and table for UserAccountTable, then runs initTable.
 */
#include "app/utilities/ElectricGridAccountCache.h"

ElectricGridAccountCache::ElectricGridAccountCache() : UserAccountTable("ElectridAccount.db", "ELECTRIDTABLE", FailedQuery::GivesNothing) {
    initTable();
}
