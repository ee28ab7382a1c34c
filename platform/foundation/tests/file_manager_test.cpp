#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/stat.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/testing/TempAppRoot.h"

namespace {

using fnd::Atomically;
using fnd::Error;
using fnd::FileManager;
using fnd::Intermediates;
using fnd::stringByAppendingPathComponent;

class FileManagerTest : public ::testing::Test {
protected:
    fnd::testing::TempAppRoot root;
    FileManager& files = FileManager::defaultManager();
    std::string at(std::string_view name) { return stringByAppendingPathComponent(root.path(), name); }
};

TEST_F(FileManagerTest, ApplicationFoldersLieUnderTheChosenRoot) {
    EXPECT_EQ(fnd::homeDirectory(), root.path());
    EXPECT_EQ(fnd::searchPathForDirectoriesInDomains(fnd::SearchPathDirectory::Documents),
              std::vector<std::string>{at("Documents")});
    EXPECT_EQ(fnd::cachesDirectory(), at("Library/Caches"));
    EXPECT_EQ(fnd::temporaryDirectory(), at("tmp") + "/");
    bool isDirectory = false;
    EXPECT_TRUE(files.fileExistsAtPath(at("Library/Caches"), &isDirectory));
    EXPECT_TRUE(isDirectory);
}

// The permission bits in octal ("700"); "none" for a missing file.
std::string modeOf(const std::string& path) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return "none";
    char text[8];
    std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(info.st_mode & 07777));
    return text;
}

// A root named by QV_APP_ROOT that does not exist yet: it and every folder
// made under it, parents included, are private to the user.
TEST_F(FileManagerTest, TheApplicationFolderAndItsSubfoldersAreMadePrivate) {
    const std::string fresh = at("home/QuviMarsk");
    ::setenv(std::string(fnd::ApplicationRoot::kEnvironmentVariable).c_str(), fresh.c_str(), 1);
    fnd::ApplicationRoot::resetToDefault();
    const std::string caches = fnd::cachesDirectory();
    fnd::documentsDirectory();
    fnd::temporaryDirectory();
    ASSERT_TRUE(files.createDirectoryAtPath(caches + "/icon_cache/a", Intermediates::Yes));
    ASSERT_TRUE(files.createDirectoryAtPath(caches + "/single", Intermediates::No));
    ::unsetenv(std::string(fnd::ApplicationRoot::kEnvironmentVariable).c_str());
    EXPECT_EQ(caches, fresh + "/Library/Caches");
    for (const char* folder : {"home", "home/QuviMarsk", "home/QuviMarsk/Documents", "home/QuviMarsk/Library",
                               "home/QuviMarsk/Library/Caches", "home/QuviMarsk/tmp",
                               "home/QuviMarsk/Library/Caches/icon_cache", "home/QuviMarsk/Library/Caches/icon_cache/a",
                               "home/QuviMarsk/Library/Caches/single"}) {
        EXPECT_EQ(modeOf(at(folder)), "700") << folder;
    }
}

TEST_F(FileManagerTest, FoldersWithAndWithoutParents) {
    Error error;
    EXPECT_FALSE(files.createDirectoryAtPath(at("a/b/c"), Intermediates::No, &error));
    EXPECT_TRUE(files.createDirectoryAtPath(at("a/b/c"), Intermediates::Yes));
    EXPECT_TRUE(files.createDirectoryAtPath(at("a/b/c"), Intermediates::Yes));  // exists: fine
    EXPECT_FALSE(files.createDirectoryAtPath(at("a/b/c"), Intermediates::No, &error));
    EXPECT_EQ(error.code, Error::kFileWriteFileExistsError);
    EXPECT_TRUE(files.createDirectoryAtPath(at("a/d"), Intermediates::No));
    EXPECT_TRUE(files.removeItemAtPath(at("a")));
    EXPECT_FALSE(files.fileExistsAtPath(at("a")));
    EXPECT_FALSE(files.removeItemAtPath(at("a"), &error));
    EXPECT_EQ(error.code, Error::kFileNoSuchFileError);
}

TEST_F(FileManagerTest, CopyFailsWhenTheTargetExistsAndKeepsIt) {
    ASSERT_TRUE(files.createFileAtPath(at("from"), base::toData("new")));
    ASSERT_TRUE(files.createFileAtPath(at("to"), base::toData("old")));
    Error error;
    EXPECT_FALSE(files.copyItemAtPath(at("from"), at("to"), &error));
    EXPECT_EQ(error.code, Error::kFileWriteFileExistsError);
    EXPECT_EQ(*error.userInfo.findString(Error::kFilePathErrorKey), at("to"));
    EXPECT_EQ(files.contentsAtPath(at("to")), base::toData("old"));
    EXPECT_TRUE(files.copyItemAtPath(at("from"), at("copy")));
    EXPECT_EQ(files.contentsAtPath(at("copy")), base::toData("new"));
    EXPECT_FALSE(files.moveItemAtPath(at("from"), at("to")));
    EXPECT_TRUE(files.moveItemAtPath(at("from"), at("moved")));
    EXPECT_FALSE(files.fileExistsAtPath(at("from")));
}

TEST_F(FileManagerTest, WholeFileWritesReplaceAndAtomicWritesLeaveNoTemporaryFile) {
    for (Atomically atomically : {Atomically::Yes, Atomically::No}) {
        ASSERT_TRUE(fnd::writeDataToFile(std::string_view("first version"), at("f"), atomically));
        ASSERT_TRUE(fnd::writeDataToFile(std::string_view("2nd"), at("f"), atomically));
        EXPECT_EQ(fnd::dataWithContentsOfFile(at("f")), base::toData("2nd"));
    }
    auto names = files.contentsOfDirectoryAtPath(root.path());
    ASSERT_TRUE(names);
    for (const auto& name : *names) EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;

    // A write into a missing folder fails and reports the path.
    Error error;
    EXPECT_FALSE(fnd::writeDataToFile(std::string_view("x"), at("missing/f"), Atomically::Yes, &error));
    EXPECT_EQ(error.domain, Error::kCocoaErrorDomain);
    EXPECT_FALSE(fnd::dataWithContentsOfFile(at("missing/f"), &error));
    EXPECT_EQ(error.code, Error::kFileReadNoSuchFileError);
}

TEST_F(FileManagerTest, SizesAndSubpaths) {
    files.createDirectoryAtPath(at("d/e"), Intermediates::Yes);
    files.createFileAtPath(at("d/one"), base::toData("12345"));
    files.createFileAtPath(at("d/e/two"), base::toData("12"));
    EXPECT_EQ(files.attributesOfItemAtPath(at("d/one"))->size, 5u);
    EXPECT_EQ(files.attributesOfItemAtPath(at("d"))->type, fnd::FileType::Directory);
    EXPECT_EQ(files.subpathsAtPath(at("d")), (std::vector<std::string>{"e", "e/two", "one"}));
    EXPECT_FALSE(files.subpathsAtPath(at("none")));
}

TEST(PathTest, PathComponents) {
    EXPECT_EQ(fnd::stringByAppendingPathComponent("/a/", "b.plist"), "/a/b.plist");
    EXPECT_EQ(fnd::lastPathComponent("/a/b.plist"), "b.plist");
    EXPECT_EQ(fnd::stringByDeletingLastPathComponent("/a/b.plist"), "/a");
    EXPECT_EQ(fnd::pathExtension("/a/b.tar.gz"), "gz");
    EXPECT_EQ(fnd::stringByDeletingPathExtension("/a/b.plist"), "/a/b");
    EXPECT_EQ(fnd::pathExtension("/a/.hidden"), "");
}

TEST(BundleTest, MainBundleCarriesTheApplicationInformation) {
    auto bundle = fnd::Bundle::mainBundle();
    EXPECT_FALSE(bundle->shortVersion().empty());
    EXPECT_FALSE(bundle->buildVersion().empty());
    EXPECT_TRUE(bundle->bundleIdentifier().has_value());
    EXPECT_FALSE(bundle->displayName().empty());
    EXPECT_EQ(bundle->pathForResource("Info.plist"), bundle->bundlePath() + "/Info.plist");
    EXPECT_EQ(bundle->pathForResource("Info", "plist"), bundle->bundlePath() + "/Info.plist");
    EXPECT_FALSE(bundle->pathForResource("info.plist"));  // names are case-sensitive
    EXPECT_FALSE(bundle->pathForResource(""));
    EXPECT_FALSE(fnd::ProcessInfo::processInfo().processName().empty());
}

TEST(BundleTest, DisplayNameFallsBackToTheBundleName) {
    fnd::testing::TempAppRoot root;
    std::string folder = root.path() + "/Fixture.bundle";
    FileManager::defaultManager().createDirectoryAtPath(folder, Intermediates::No);
    fnd::writeDataToFile(std::string_view(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleName</key><string>名字</string></dict></plist>)"),
                         folder + "/Info.plist", Atomically::Yes);
    auto bundle = fnd::Bundle::bundleWithPath(folder);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->displayName(), "名字");
    EXPECT_FALSE(bundle->bundleIdentifier());
    EXPECT_FALSE(fnd::Bundle::bundleWithPath(root.path() + "/None.bundle"));
}

}  // namespace
