#pragma once

// A temporary application root with the repository's bundle (for
// "db_struct.sql" and Info.plist), the virtual clock of the main loop, and a
// fresh shared resource object after each test. The feature libraries whose
// records the database and the small stores keep use it too.

#include <gtest/gtest.h>

#include "app/storage/DataBase.h"
#include "app/storage/GlobalStatus.h"
#include "app/storage/Resource.h"
#include "app/storage/stores/SmallSqliteStore.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/testing/MainLoop.h"

class StorageFixture : public ::testing::Test {
protected:
    StorageFixture() { fnd::Bundle::setMainBundlePath(QV_RESOURCES_DIR); }
    ~StorageFixture() override {
        Resource::freeResource();
        GlobalStatus::reset();
        fnd::Bundle::resetMainBundle();
    }

    // Writes raw bytes into a small store's blob column, as a damaged row
    // would hold them.
    static void putRawBlob(const SmallSqliteStore& store, std::string_view sql, std::string_view bytes) {
        StoreConnection db(store.filePath());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(db.executeUpdate(sql, {base::Value(base::toData(bytes))}));
    }

    // Whole seconds of the virtual clock.
    std::int64_t nowSeconds() const { return static_cast<std::int64_t>(loop.now().timeIntervalSince1970()); }

    testkit::MainLoop loop;
    fnd::testing::TempAppRoot root;
};
