#pragma once

// Two stores in "Votied.db": the keyed archives of vote records by vote id,
// and the one cached image (the table holds only the newest).

#include <optional>
#include <string>
#include <string_view>

#include "app/storage/stores/SmallSqliteStore.h"

class VotidCache : public SmallSqliteStore {
public:
    VotidCache();

    // Archives the object; a second insert for an id replaces the first.
    // False when the object cannot be archived.
    bool insertVotidDatas(const base::Value& object, std::string_view votidId);
    // Nothing when no row, or its archive cannot be read.
    std::optional<base::Value> queryVotidDatas(std::string_view votidId);
    bool dropTable() override;
};

class LoadImageCache : public SmallSqliteStore {
public:
    LoadImageCache();

    // The first row's image id. An empty table gets a placeholder row "0";
    // "0" also when the file cannot be opened.
    std::string hasCached();
    // Removes the row held so far and stores this image alone.
    bool insertVotidDatas(const base::Data& imageData, std::string_view imageId);
    std::optional<base::Data> queryImageDatas(std::string_view imageId);
    bool dropTable() override;
};
