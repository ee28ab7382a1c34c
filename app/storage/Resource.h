#pragma once

// The process-wide owner of the application database, the reader's article
// font level (kept in "r.plist" in the documents folder) and the city the
// device is in. Created on first use under a lock; freeResource() lets it
// go (closing the database and saving "r.plist").

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

class City;
class DataBase;

class Resource : public base::Object, public std::enable_shared_from_this<Resource> {
public:
    static constexpr std::string_view kFileName = "r.plist";
    static constexpr std::string_view kFontLevelKey = "kFontLevel";
    static constexpr std::string_view kCityNotification = "KGetCityNameFinished";
    // Point sizes by font level 0 to 5.
    static constexpr std::array<std::int64_t, 6> kFontSizes = {16, 18, 20, 22, 24, 14};

    static std::shared_ptr<Resource> sharedResource();
    static void freeResource();
    static void saveResource();
    static bool isNull();

    ~Resource() override;

    std::string className() const override { return "Resource"; }

    // The contents of "r.plist".
    const base::Dictionary& dic() const { return dic_; }
    const std::shared_ptr<DataBase>& db() const { return db_; }
    void setDb(std::shared_ptr<DataBase> db) { db_ = std::move(db); }

    const std::shared_ptr<City>& city() const { return city_; }
    // Keeps the city and posts "KGetCityNameFinished" (object: this, no
    // details) on the calling thread. The shell sets it on the main thread,
    // where the observers are screens.
    void setCity(std::shared_ptr<City> city);
    // Posts `name` with this object as sender, on the calling thread.
    void postNote(std::string_view name);

    // Steps the level 0 → 1 → … → 5 → 0; written by saveData().
    void changeFontSize();
    // The point size of the level; 16 for a level outside 0 to 5.
    std::int64_t fontSize() const;
    std::int64_t fontLevel() const { return fontLevel_; }
    // Writes the level to "r.plist" atomically.
    void saveData();

protected:
    Resource();

private:
    base::Dictionary dic_;
    std::shared_ptr<City> city_;
    std::shared_ptr<DataBase> db_;
    std::int64_t fontLevel_ = 0;
};
