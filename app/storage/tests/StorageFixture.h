#pragma once

// A temporary application root with the repository's bundle (for
// "db_struct.sql" and Info.plist), the virtual clock of the main loop, and a
// fresh shared resource object after each test.

#include <gtest/gtest.h>

#include "app/storage/DataBase.h"
#include "app/storage/GlobalStatus.h"
#include "app/storage/Resource.h"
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

    // Whole seconds of the virtual clock.
    std::int64_t nowSeconds() const { return static_cast<std::int64_t>(loop.now().timeIntervalSince1970()); }

    testkit::MainLoop loop;
    fnd::testing::TempAppRoot root;
};
