/*
 * Runs the input checks, version and device queries, stored identifier and small formatters of
 * Util, Utility and UnicharArray against fixed expected results. Table tests loop over local rows
 * with EXPECT macros, so a failing row is reported with its input and the remaining rows still
 * run. Version, device and identifier tests lean on process-wide state: the main bundle, the
 * device profile, the status bar, the camera flash and the keychain path. They set that state
 * before the call under test and put it back afterwards, because later tests run in the same
 * process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/util/UnicharArray.h"
#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/media/CaptureDevice.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"

namespace {

TEST(InputChecksTest, MobileNumbers) {
    struct Case {
        const char* text;
        bool valid;
    };
    // A valid text is a bare 11-digit number: a country code, an inner space or one digit more or
    // less fails it. The prefix counts too, so 145 passes while 147 and 160 do not.
    const Case cases[] = {
        {"13800138000", true},  {"15912345678", true},    {"18612345678", true},
        {"14512345678", true},  {"13312345678", true},    {"14712345678", false},
        {"1401234567", false},    // 10 digits that an operator pattern alone takes
        {"1701234567", false},
        {"138001380001", false},  // 12 digits
        {"1380013800", false},    // 10 digits
        {"+8613800138000", false}, {"8613800138000", false}, {"138 0013 8000", false},
        {"12345678901", false},    {"16012345678", false},   {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::validateUserPhone(c.text), c.valid) << c.text;
    }
}

TEST(InputChecksTest, EmailAddresses) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The last label is bounded in length: "info" with four letters passes and "comcom" with six
    // fails. A leading space fails the whole text, so nothing is trimmed before the check.
    const Case cases[] = {
        {"user.name+tag@example.com", true}, {"a@b.co", true},       {"X_Y%z@mail.example.info", true},
        {"a@b", false},                     {"@example.com", false}, {"a@example.comcom", false},
        {"a b@example.com", false},         {"张三@example.com", false}, {" a@b.co", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::isValidateEmail(c.text), c.valid) << c.text;
    }
}

TEST(InputChecksTest, NumbersAreOneIntegerAndNothingElse) {
    struct Case {
        const char* text;
        bool numeric;
    };
    // Leading spaces and one sign may come before the digits, but nothing may follow them: "1 2"
    // fails because " 2" is left over after the 1. Blank text fails for want of a digit.
    const Case cases[] = {
        {"123", true}, {"   42", true}, {"-7", true}, {"+7", true}, {"0", true},
        {"12a", false}, {"a12", false}, {"1.5", false}, {"", false}, {"  ", false}, {"1 2", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::isNumberic(c.text), c.numeric) << "'" << c.text << "'";
    }
}

// Despite its name, isValidateURL returns the address it found, or empty text when there is none.
// The scheme is optional, and the address ends where Chinese text or a space begins, so
// "打开www.baidu.com看看" gives just the middle part.
TEST(InputChecksTest, FindsTheFirstWebAddressInText) {
    struct Case {
        const char* text;
        const char* address;
    };
    const Case cases[] = {
        {"详见 http://www.example.com/news/1.html 谢谢", "http://www.example.com/news/1.html"},
        {"打开www.baidu.com看看", "www.baidu.com"},
        {"two: news.qq.com/a/1 and www.b.cn", "news.qq.com/a/1"},
        {"链接http://m.example.cn/path/页面", "http://m.example.cn/path/"},
        {"no address here", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::isValidateURL(c.text), c.address) << c.text;
    }
}

TEST(InputChecksTest, TextLengthCountsChineseAsOneAndOthersAsHalf) {
    struct Case {
        const char* text;
        int length;
    };
    // The sum of halves is rounded up: "abc" is 1.5 and gives 2, "中文字a" is 3.5 and gives 4. An
    // emoji counts as one half although it takes two UTF-16 units, so three of them make 1.5 and
    // give 2; counting units would give 3.
    const Case cases[] = {
        {"", 0}, {"a", 1}, {"ab", 1}, {"abc", 2}, {"中", 1}, {"中文字a", 4}, {"中文字ab", 4}, {"é", 1}, {"😀", 1}, {"😀😀", 1}, {"😀😀😀", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::textLength(c.text), c.length) << c.text;
    }
}

// A bundle of version 2.1, build 210, for the version checks.
class VersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, which keeps the tests of this fixture out of
        // each other's bundles.
        folder_ = std::filesystem::temp_directory_path() /
                  ("qv-util-bundle-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        // The stream is a temporary, closed at the end of this statement, so the whole property
        // list is on disk before the folder becomes the main bundle.
        std::ofstream(folder_ / "Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleShortVersionString</key><string>2.1</string>
<key>CFBundleVersion</key><string>210</string>
</dict></plist>
)";
        fnd::Bundle::setMainBundlePath(folder_.string());
    }
    void TearDown() override {
        // The main bundle is reset before its folder goes, so it is not left pointing at a deleted
        // path. The error_code overload keeps a failed removal from throwing out of TearDown.
        fnd::Bundle::resetMainBundle();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path folder_;
};

// The two functions share a name but not a value: Util gives the short version string and Utility
// the build number.
TEST_F(VersionTest, ShortAndBuildVersionsDiffer) {
    EXPECT_EQ(Util::appVersion(), "2.1");
    EXPECT_EQ(Utility::appVersion(), "210");
}

TEST_F(VersionTest, ComparesComponentsAsNumbers) {
    struct Case {
        const char* offered;
        bool newer;
    };
    const Case cases[] = {
        {"2.1.1", true}, {"2.1.0", false}, {"2.1", false},  {"2.0.9", false}, {"10.0", true},
        {"2.2", true},   {"3", true},      {"1.99", false}, {"2.1.0.1", true}, {"2.10", true},
        {"2.1a.1", true}, {"x", false},    {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::appVersionCompare(c.offered), c.newer) << c.offered;
        EXPECT_EQ(Util::appVersionCompare(c.offered), c.newer) << c.offered;
    }
}

class DeviceFactsTest : public ::testing::Test {
protected:
    // The shared application outlives each test, so an orientation set in one would otherwise
    // carry over to the next. The loop member is destroyed only after this has run.
    void TearDown() override { ui::Application::resetForTesting(); }

    testkit::MainLoop loop;
};

TEST_F(DeviceFactsTest, FactsFollowTheDeviceProfile) {
    {
        ui::ScopedDeviceProfile phone(ui::DeviceProfile::iPhone4Inch().withSystemVersion("7.1.2"));
        // The number holds major and minor only, so "7.1.2" becomes 7.1, while the text forms
        // below keep all three parts.
        EXPECT_FLOAT_EQ(Utility::iosVersion(), 7.1f);
        EXPECT_EQ(Util::systemVersion(), "7.1.2");
        EXPECT_EQ(Util::getSystemVersion(), "7.1.2");
        EXPECT_EQ(Util::getSystemName(), "iPhone OS");
        EXPECT_TRUE(Util::isMultitaskingSupported());
    }
    {
        auto older = ui::DeviceProfile::iPhone35Inch().withSystemVersion("6.0");
        // Multitasking is a setting of its own in the profile, and it is changed before the
        // profile is put in force.
        older.multitaskingSupported = false;
        ui::ScopedDeviceProfile phone(older);
        EXPECT_FLOAT_EQ(Utility::iosVersion(), 6.0f);
        EXPECT_EQ(Util::systemVersion(), "6.0");
        EXPECT_FALSE(Util::isMultitaskingSupported());
    }
    // The flash is the camera's: none until the device says it has one.
    EXPECT_FALSE(Utility::flashIsAvailable());
    media::CaptureDevice::setFlashAvailable(true);
    EXPECT_TRUE(Utility::flashIsAvailable());
    // TearDown resets only the application, so the capture device has to be put back here.
    media::CaptureDevice::resetForTesting();
}

TEST_F(DeviceFactsTest, PortraitFollowsTheStatusBar) {
    auto& application = ui::Application::shared();
    const struct {
        ui::InterfaceOrientation orientation;
        bool portrait;
    } cases[] = {
        {ui::InterfaceOrientation::Portrait, true},
        {ui::InterfaceOrientation::PortraitUpsideDown, true},
        {ui::InterfaceOrientation::LandscapeLeft, false},
        {ui::InterfaceOrientation::LandscapeRight, false},
    };
    for (const auto& c : cases) {
        application.setStatusBarOrientation(c.orientation);
        EXPECT_EQ(Util::isDevicePortrait(), c.portrait) << static_cast<int>(c.orientation);
    }
}

// A fresh install: the first read makes the identifier and keeps it, and
// the next launch (user defaults read again from disk) finds the same one.
TEST(DeviceIdentifierTest, TheFirstReadMakesTheUuidAndTheNextLaunchFindsTheSameOne) {
    fnd::testing::TempAppRoot root;
    const std::string first = Utility::macaddress();
    // A UUID in text form has 32 hexadecimal digits and 4 hyphens. Despite its name, macaddress
    // gives this stored identifier, the same one deviceUUID returns below.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(fnd::UserDefaults::standardUserDefaults()->stringForKey("UUID"), first);

    fnd::testing::TempAppRoot::simulateRestart();
    fnd::Keychain::resetPath();
    EXPECT_EQ(Utility::macaddress(), first);
    EXPECT_EQ(Utility::deviceUUID(), first);
}

TEST(DeviceIdentifierTest, IsEmptyWhileTheKeychainCannotKeepItAndMadeOnceItCan) {
    fnd::testing::TempAppRoot root;
    // With a regular file named "blocker" in the way, no folder of that name can exist, so the
    // keychain file cannot be written. Unlike permission bits, this also holds when the tests run
    // as root.
    std::ofstream(root.path() + "/blocker") << "a file where the keychain's folder would go";
    fnd::Keychain::setPath(root.path() + "/blocker/keychain.plist");
    // An identifier that cannot be kept is not handed out, nor left in user defaults; otherwise
    // callers could see one that changes later.
    EXPECT_EQ(Utility::macaddress(), "");
    EXPECT_FALSE(fnd::UserDefaults::standardUserDefaults()->objectForKey("UUID"));

    // The earlier failure is not remembered: once the path works again, the next read makes the
    // identifier.
    fnd::Keychain::resetPath();
    EXPECT_EQ(Utility::macaddress().size(), 36u);
}

TEST(SmallFactsTest, GuidsAreNewEachTime) {
    const std::string first = Utility::stringWithGUID();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first[8], '-');
    EXPECT_NE(first, Utility::stringWithGUID());
}

TEST(SmallFactsTest, DoublesAreEqualWithinATenBillionth) {
    // The sum 0.1 + 0.2 misses 0.3 by about 5.6e-17, far inside the tolerance. The next two rows
    // lie on either side of 1e-10.
    EXPECT_TRUE(Util::isEqualDouble(0.1 + 0.2, 0.3));
    EXPECT_TRUE(Util::isEqualDouble(1.0, 1.0 + 5e-11));
    EXPECT_FALSE(Util::isEqualDouble(1.0, 1.0 + 2e-10));
}

TEST(SmallFactsTest, DistancesInMetresOrKilometres) {
    const struct {
        int metres;
        const char* text;
    } cases[] = {
        {0, "0米"}, {999, "999米"}, {1000, "1000米"}, {1001, "1.0公里"}, {1049, "1.0公里"}, {2500, "2.5公里"},
        {12345, "12.3公里"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::lengthDesc(c.metres), c.text) << c.metres;
    }
}

TEST(UnicharArrayTest, StopsAtTheFirstZeroOrOneUnitPastMaxLength) {
    // Joined from three pieces because a literal holding the zero would be cut off there when
    // converted from a pointer.
    const std::u16string buffer = std::u16string(u"abc") + u'\0' + u"def";
    const struct {
        std::size_t maxLength;
        const char* text;
    } cases[] = {
        {10, "abc"}, {4, "abc"}, {3, "abc"}, {2, "abc"}, {1, "ab"}, {0, "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnicharArray::stringWithUnichars(buffer, c.maxLength), c.text) << c.maxLength;
    }
    // Without a zero unit the text holds maxLength + 1 units, and never
    // reads past the buffer.
    EXPECT_EQ(UnicharArray::stringWithUnichars(u"中文字符", 2), "中文字");
    EXPECT_EQ(UnicharArray::stringWithUnichars(u"ab", 100), "ab");
}

}  // namespace
