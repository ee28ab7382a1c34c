/*
 * Fixes the file and table names, then creates the table, which the base constructor leaves
 * undone.
 */
#include "app/storage/stores/ShuiWuAccountCache.h"

ShuiWuAccountCache::ShuiWuAccountCache() : UserAccountTable(std::string(kFileName), "SHUIWUTABLE") { initTable(); }
