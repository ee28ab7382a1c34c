/*
 * Exercises file and folder operations, path helpers, bundles, the clearing of interrupted saves
 * and the check on who can reach the application folder. The tests work on real files below a
 * temporary application root that is removed afterwards, so they can create, damage and
 * re-permission folders freely. Process and permission cases use actual process ids, modes and
 * owners, which is why part of the last test runs only as the administrator.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Googletest builds a new fixture for each test, so each starts with its own empty root. The file
// manager is the shared default one and keeps no root of its own here; at() turns a relative name
// into a path below the root.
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
    // The temporary directory is the one path here that ends in a slash.
    EXPECT_EQ(fnd::temporaryDirectory(), at("tmp") + "/");
    bool isDirectory = false;
    // The test itself makes no folder, so this shows that the application folders come into being
    // without the caller creating them.
    EXPECT_TRUE(files.fileExistsAtPath(at("Library/Caches"), &isDirectory));
    EXPECT_TRUE(isDirectory);
}

// The permission bits in octal ("700"); "none" for a missing file.
std::string modeOf(const std::string& path) {
    // The struct keyword is needed because the function of the same name hides the type.
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return "none";
    char text[8];
    // The mask keeps the set-id and sticky bits along with the permissions, so a sticky shared
    // folder reads "1777". Four octal digits at most, plus the terminator, fit the buffer.
    std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(info.st_mode & 07777));
    return text;
}

// A root named by QV_APP_ROOT that does not exist yet: it and every folder
// made under it, parents included, are private to the user.
TEST_F(FileManagerTest, TheApplicationFolderAndItsSubfoldersAreMadePrivate) {
    const std::string fresh = at("home/QuviMarsk");
    ::setenv(std::string(fnd::ApplicationRoot::kEnvironmentVariable).c_str(), fresh.c_str(), 1);
    // Drops the root chosen by the fixture, so that the one named by the environment variable
    // takes effect. The variable has to be set before this.
    fnd::ApplicationRoot::resetToDefault();
    const std::string caches = fnd::cachesDirectory();
    // Called for its side effect, like the next line: asking for the path makes the folder, and
    // the loop below looks at both.
    fnd::documentsDirectory();
    fnd::temporaryDirectory();
    ASSERT_TRUE(files.createDirectoryAtPath(caches + "/icon_cache/a", Intermediates::Yes));
    ASSERT_TRUE(files.createDirectoryAtPath(caches + "/single", Intermediates::No));
    ::unsetenv(std::string(fnd::ApplicationRoot::kEnvironmentVariable).c_str());
    EXPECT_EQ(caches, fresh + "/Library/Caches");
    // The list includes "home", which exists only as a parent made on the way to the root. A
    // folder that was never made reads "none", so the loop checks existence too.
    for (const char* folder : {"home", "home/QuviMarsk", "home/QuviMarsk/Documents", "home/QuviMarsk/Library",
                               "home/QuviMarsk/Library/Caches", "home/QuviMarsk/tmp",
                               "home/QuviMarsk/Library/Caches/icon_cache", "home/QuviMarsk/Library/Caches/icon_cache/a",
                               "home/QuviMarsk/Library/Caches/single"}) {
        EXPECT_EQ(modeOf(at(folder)), "700") << folder;
    }
}

TEST_F(FileManagerTest, FoldersWithAndWithoutParents) {
    Error error;
    // Neither "a" nor "a/b" exists yet, and without intermediates only the last folder may be new.
    EXPECT_FALSE(files.createDirectoryAtPath(at("a/b/c"), Intermediates::No, &error));
    EXPECT_TRUE(files.createDirectoryAtPath(at("a/b/c"), Intermediates::Yes));
    EXPECT_TRUE(files.createDirectoryAtPath(at("a/b/c"), Intermediates::Yes));  // exists: fine
    // An existing folder is a success with intermediates, as above, but an error without them.
    EXPECT_FALSE(files.createDirectoryAtPath(at("a/b/c"), Intermediates::No, &error));
    EXPECT_EQ(error.code, Error::kFileWriteFileExistsError);
    EXPECT_TRUE(files.createDirectoryAtPath(at("a/d"), Intermediates::No));
    // Removes the folder with its contents, here "b/c" and "d".
    EXPECT_TRUE(files.removeItemAtPath(at("a")));
    EXPECT_FALSE(files.fileExistsAtPath(at("a")));
    EXPECT_FALSE(files.removeItemAtPath(at("a"), &error));
    EXPECT_EQ(error.code, Error::kFileNoSuchFileError);
}

// Neither copying nor moving overwrites: an existing target is refused and keeps its content. A
// caller that wants to replace a file has to remove the target first.
TEST_F(FileManagerTest, CopyFailsWhenTheTargetExistsAndKeepsIt) {
    ASSERT_TRUE(files.createFileAtPath(at("from"), base::toData("new")));
    ASSERT_TRUE(files.createFileAtPath(at("to"), base::toData("old")));
    Error error;
    EXPECT_FALSE(files.copyItemAtPath(at("from"), at("to"), &error));
    EXPECT_EQ(error.code, Error::kFileWriteFileExistsError);
    // The error names the target, which is in the way, and not the source.
    EXPECT_EQ(*error.userInfo.findString(Error::kFilePathErrorKey), at("to"));
    EXPECT_EQ(files.contentsAtPath(at("to")), base::toData("old"));
    EXPECT_TRUE(files.copyItemAtPath(at("from"), at("copy")));
    EXPECT_EQ(files.contentsAtPath(at("copy")), base::toData("new"));
    EXPECT_FALSE(files.moveItemAtPath(at("from"), at("to")));
    EXPECT_TRUE(files.moveItemAtPath(at("from"), at("moved")));
    EXPECT_FALSE(files.fileExistsAtPath(at("from")));
}

TEST_F(FileManagerTest, WholeFileWritesReplaceAndAtomicWritesLeaveNoTemporaryFile) {
    // Both ways of writing must end with the same content; they differ in how they get there.
    for (Atomically atomically : {Atomically::Yes, Atomically::No}) {
        ASSERT_TRUE(fnd::writeDataToFile(std::string_view("first version"), at("f"), atomically));
        // Shorter than the first text, so any tail left over from it would show in the comparison.
        ASSERT_TRUE(fnd::writeDataToFile(std::string_view("2nd"), at("f"), atomically));
        EXPECT_EQ(fnd::dataWithContentsOfFile(at("f")), base::toData("2nd"));
    }
    // The file lies directly in the root, and a temporary file is made beside its target, so
    // listing this one folder is enough.
    auto names = files.contentsOfDirectoryAtPath(root.path());
    ASSERT_TRUE(names);
    for (const auto& name : *names) EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;

    // A write into a missing folder fails and reports the path.
    Error error;
    EXPECT_FALSE(fnd::writeDataToFile(std::string_view("x"), at("missing/f"), Atomically::Yes, &error));
    EXPECT_EQ(error.domain, Error::kCocoaErrorDomain);
    EXPECT_FALSE(fnd::dataWithContentsOfFile(at("missing/f"), &error));
    // Reading a missing file has its own code, different from the one removeItemAtPath() reports
    // for a missing item.
    EXPECT_EQ(error.code, Error::kFileReadNoSuchFileError);
}

TEST_F(FileManagerTest, SizesAndSubpaths) {
    files.createDirectoryAtPath(at("d/e"), Intermediates::Yes);
    files.createFileAtPath(at("d/one"), base::toData("12345"));
    files.createFileAtPath(at("d/e/two"), base::toData("12"));
    EXPECT_EQ(files.attributesOfItemAtPath(at("d/one"))->size, 5u);
    EXPECT_EQ(files.attributesOfItemAtPath(at("d"))->type, fnd::FileType::Directory);
    // Paths are relative to the folder asked about, include subfolders themselves, and come
    // sorted, with a folder before its contents.
    EXPECT_EQ(files.subpathsAtPath(at("d")), (std::vector<std::string>{"e", "e/two", "one"}));
    // A missing folder gives no value, which keeps it apart from an empty folder.
    EXPECT_FALSE(files.subpathsAtPath(at("none")));
}

TEST(PathTest, PathComponents) {
    // The slash already at the end is not doubled.
    EXPECT_EQ(fnd::stringByAppendingPathComponent("/a/", "b.plist"), "/a/b.plist");
    EXPECT_EQ(fnd::lastPathComponent("/a/b.plist"), "b.plist");
    EXPECT_EQ(fnd::stringByDeletingLastPathComponent("/a/b.plist"), "/a");
    // Only the part after the last dot counts, so "tar" stays in the name.
    EXPECT_EQ(fnd::pathExtension("/a/b.tar.gz"), "gz");
    EXPECT_EQ(fnd::stringByDeletingPathExtension("/a/b.plist"), "/a/b");
    // A leading dot marks a hidden file and does not start an extension.
    EXPECT_EQ(fnd::pathExtension("/a/.hidden"), "");
}

// Reads the bundle of the test executable itself, so an Info.plist has to lie in its bundle path.
// The name can be given whole or split into name and extension, with the same result.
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
    // This test has no fixture, so it makes its own root to hold the bundle folder.
    fnd::testing::TempAppRoot root;
    std::string folder = root.path() + "/Fixture.bundle";
    FileManager::defaultManager().createDirectoryAtPath(folder, Intermediates::No);
    // The property list holds only CFBundleName. The display name therefore has to fall back to
    // it, and the identifier stays empty.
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

namespace {

// A process id that no process has now: a child that has exited and been
// waited for.
pid_t idOfAProcessThatHasEnded() {
    const pid_t child = ::fork();
    // _exit() ends the child without running exit handlers or flushing the output buffers it
    // inherited, which would print the parent's pending output twice.
    if (child == 0) ::_exit(0);
    // Waiting matters as much as the exit: until its parent collects it, an ended child still
    // occupies its process id and would look alive.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace

// An atomic save interrupted between creating its temporary file and renaming
// it leaves "<file>.tmp.<pid>.<n>.<random>": those of ended processes are
// cleared, anywhere below the folder; those of living processes, files merely
// named alike and the saved files themselves stay.
TEST_F(FileManagerTest, InterruptedSavesOfEndedProcessesAreCleared) {
    const std::string dead = std::to_string(idOfAProcessThatHasEnded());
    // The parent process serves as a living writer other than this one.
    const std::string alive = std::to_string(::getppid());
    const std::string mine = std::to_string(::getpid());
    ASSERT_TRUE(files.createDirectoryAtPath(at("Library/Preferences"), Intermediates::Yes));
    ASSERT_TRUE(files.createDirectoryAtPath(at("Documents"), Intermediates::Yes));
    // Two different depths and counters, the last with 4294967295, the largest 32-bit unsigned
    // value, as its random part.
    const std::vector<std::string> cleared = {
        "Documents/personalInfoFile.plist.tmp." + dead + ".0.123456",
        "Library/Preferences/settings.plist.tmp." + dead + ".17.4294967295",
    };
    const std::vector<std::string> kept = {
        "Documents/personalInfoFile.plist",
        "Documents/Weather.db.tmp." + alive + ".3.99",      // its writer still runs
        "Documents/Weather.db.tmp." + mine + ".4.99",       // this process's own
        "Documents/notes.tmp." + dead + ".x.1",             // not a counter
        "Documents/notes.tmp." + dead + ".1",               // no random part
        "Documents/notes.temp." + dead + ".1.2",            // another marker
    };
    // Written without the atomic mode, so preparing the files creates no temporary files of its
    // own.
    for (const auto& name : cleared) ASSERT_TRUE(fnd::writeDataToFile(std::string_view("x"), at(name), Atomically::No));
    for (const auto& name : kept) ASSERT_TRUE(fnd::writeDataToFile(std::string_view("x"), at(name), Atomically::No));

    // The count has to match exactly, so a kept file that was removed would show here as well as
    // in the loops below.
    EXPECT_EQ(fnd::removeInterruptedSaves(root.path()), cleared.size());
    for (const auto& name : cleared) EXPECT_FALSE(files.fileExistsAtPath(at(name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(files.fileExistsAtPath(at(name))) << name;
    // A folder that does not exist is not an error; there is simply nothing to remove.
    EXPECT_EQ(fnd::removeInterruptedSaves(at("missing")), 0u);

    // One file's own: only its siblings, nothing deeper or of other files.
    const std::string keychain = at("keychain.plist");
    const std::string own = keychain + ".tmp." + dead + ".1.2";
    const std::string other = at("other.plist.tmp." + dead + ".1.2");
    const std::string deeper = at("Documents/keychain.plist.tmp." + dead + ".1.2");
    for (const auto& path : {own, other, deeper}) {
        ASSERT_TRUE(fnd::writeDataToFile(std::string_view("x"), path, Atomically::No));
    }
    // Three files carry the same ended process id, but only one is a sibling named after this
    // file. "other.plist" differs in name and the third lies a folder deeper, so the count is 1.
    EXPECT_EQ(fnd::removeInterruptedSavesOf(keychain), 1u);
    EXPECT_FALSE(files.fileExistsAtPath(own));
    EXPECT_TRUE(files.fileExistsAtPath(other));
    EXPECT_TRUE(files.fileExistsAtPath(deeper));
}

// The application's folder must be the user's own and out of other users'
// reach, and so must the folders that lead to it, unless they are shared
// folders that keep each entry to its owner (/tmp).
TEST_F(FileManagerTest, AnApplicationFolderOthersOwnOrCanWriteIsRefused) {
    // Makes a folder with exactly this mode and owner and returns its path. The mode is set by a
    // separate chmod, since folders are created private. The checks are EXPECT because ASSERT
    // returns without a value, which a lambda returning a string cannot do.
    const auto folder = [&](const std::string& name, mode_t mode, uid_t owner) {
        const std::string path = at(name);
        EXPECT_TRUE(files.createDirectoryAtPath(path, Intermediates::Yes));
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        if (owner != ::geteuid()) {
            // A group of -1 leaves the group unchanged.
            EXPECT_EQ(::chown(path.c_str(), owner, static_cast<gid_t>(-1)), 0);
        }
        return path;
    };
    const uid_t me = ::geteuid();
    constexpr uid_t kSomeoneElse = 65534;
    struct Case {
        std::string root;
        bool refused;
        const char* why;
    };
    // The folders are made while this table is being filled, before any check runs. Paths with a
    // further part after folder() name a root that does not exist yet, so the folders leading to
    // it decide. A sticky shared folder is accepted on the way but refused as the root itself.
    const Case cases[] = {
        {folder("own", 0700, me) + "/QuviMarsk", false, "a private folder of the user's, root still to be made"},
        {folder("own-root", 0700, me), false, "an existing private root"},
        {folder("shared-sticky", 01777, me) + "/QuviMarsk", false, "a shared folder that keeps entries to owners"},
        {folder("open", 0777, me) + "/.local/share/QuviMarsk", true, "everyone may write on the way"},
        {folder("open-root", 0707, me), true, "everyone may write into the root"},
        {folder("sticky-root", 01777, me), true, "the root itself shared"},
    };
    for (const auto& c : cases) {
        // No reason means the folder is accepted; the text is present only on refusal.
        EXPECT_EQ(fnd::ApplicationRoot::refusalReason(c.root).has_value(), c.refused) << c.why << ": " << c.root;
    }
    // Someone else's folders: only the administrator can hand a folder over.
    if (me != 0) GTEST_SKIP() << "needs the administrator to give a folder to another user";
    // Reached only as the administrator, because the skip above returns from the test. The folder
    // is both foreign and open to everyone, and the reason has to name the ownership.
    const std::string foreign = folder("foreign", 0777, kSomeoneElse);
    const auto reason = fnd::ApplicationRoot::refusalReason(foreign + "/.local/share/QuviMarsk");
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(reason->find("belongs to another user"), std::string::npos) << *reason;
    // The mode alone would pass here, as it is closed to others; the owner is what gets it
    // refused.
    EXPECT_TRUE(fnd::ApplicationRoot::refusalReason(folder("foreign-root", 0700, kSomeoneElse)).has_value());
    // Others cannot write to this one either, but its owner could still replace what lies below
    // it, so a foreign folder on the way is refused too.
    EXPECT_TRUE(fnd::ApplicationRoot::refusalReason(folder("foreign-closed", 0755, kSomeoneElse) + "/root").has_value());
}
