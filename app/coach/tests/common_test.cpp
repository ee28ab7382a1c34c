// The verification code and the coach module's helpers.

#include <gtest/gtest.h>

#include "app/coach/core/bus_tickets_Additions.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/network/ServerSettings.h"
#include "backend/CoachOperator.h"
#include "platform/base/Cipher.h"
#include "platform/base/Digest.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/media/BarcodeReaderController.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/web/WebView.h"

namespace {

// 2024-03-01 (a Friday) at this hour and minute, UTC+8.
base::Date march1(int hour, int minute, int day = 1) {
    // 1709222400 is midnight of 1 March 2024 at UTC+8, which is 16:00 UTC on 29 February. Days are
    // added as 86400-second steps without a range check, so day 32 runs on to 1 April; the
    // comparison across a month uses that.
    return base::Date::fromTimeIntervalSince1970(1709222400.0 + (day - 1) * 86400.0 + hour * 3600.0 + minute * 60.0);
}

// Settings and the simulated network status outlive a test object, so the destructor puts both
// back and no test inherits a changed key or an offline state. The clock of `loop` stands on 1
// March 2024 until a test moves it, which the check of today's start counts on.
class CommonMgrTest : public ::testing::Test {
protected:
    ~CommonMgrTest() override {
        ServerSettings::resetToDefaults();
        sdk::Reachability::resetSimulation();
    }
    testkit::MainLoop loop;
    fnd::testing::TempAppRoot root;
};

TEST_F(CommonMgrTest, TheCodeIsLowerCaseHexOfOneCipherBlockPerSixteenBytes) {
    // Padding adds at least one byte, so a text that fills its block gets one more: 0 and 15 bytes
    // give one block, 32 digits; 16 bytes give two blocks, 64 digits; 40 bytes are filled up to
    // 48, 96 digits.
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 32}, {"123456789012345", 32}, {"1234567890123456", 64}, {std::string(40, 'x'), 96}};
    for (const auto& [text, digits] : cases) {
        const auto code = bus_tickets_CommonMgr::encrypt(text);
        ASSERT_TRUE(code) << text;
        EXPECT_EQ(code->size(), digits) << text;
        EXPECT_EQ(code->find_first_not_of("0123456789abcdef"), std::string::npos) << *code;
    }
    EXPECT_FALSE(bus_tickets_CommonMgr::encrypt(std::nullopt));
    EXPECT_FALSE(bus_tickets_CommonMgr::encrypt(std::string("\xff\xfe"))) << "not UTF-8: no GB18030 form";
}

TEST_F(CommonMgrTest, AChineseNameIsEncryptedAsItsGB18030BytesTheWayTheOperatorChecksIt) {
    const std::string name = "大连";
    const auto gb = fnd::dataUsingEncoding(name, fnd::StringEncoding::GB18030);
    ASSERT_TRUE(gb);
    EXPECT_EQ(gb->size(), 4u) << "two bytes per common character";

    const auto code = bus_tickets_CommonMgr::encrypt(name);
    ASSERT_TRUE(code);
    EXPECT_EQ(code, bus_tickets_CommonMgr::encrypt(name)) << "the same on every call";
    EXPECT_EQ(code->size(), 32u);
    // The operator's side, with its own GB18030 conversion and cipher.
    EXPECT_EQ(code, backend::CoachOperator::verificationCode(backend::CoachOperator::kDefaultKey, {"大", "连"}));
    // The two characters take 4 bytes in GB18030 and 6 in UTF-8. Either fits one block and gives
    // 32 digits, so the length cannot tell them apart; the same key over the UTF-8 bytes must give
    // a different block.
    const auto utf8Cipher = bus_tickets_CommonMgr::AESEncryptString(name, ServerSettings::value(ServerSettings::kCoachOperatorKey));
    ASSERT_TRUE(utf8Cipher);
    EXPECT_NE(code, base::digest::hex(utf8Cipher->data(), utf8Cipher->size())) << "GB18030, not UTF-8";
}

TEST_F(CommonMgrTest, TheKeyComesFromTheSettingsAndIsCutOrFilledToSixteenBytes) {
    // Taken under the default key. The same text must encrypt differently once the setting
    // changes, so a key kept from the first call would fail here.
    const auto before = bus_tickets_CommonMgr::encrypt("0201");
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kCoachOperatorKey, "ABCDEFGHIJKLMNOP"));
    EXPECT_NE(bus_tickets_CommonMgr::encrypt("0201"), before);
    EXPECT_TRUE(ServerSettings::isSecret(ServerSettings::kCoachOperatorKey));

    // Calls the cipher directly with a key that is already 16 bytes long: 5 characters plus 11
    // zero bytes in the first check, the first 16 of 19 characters in the second.
    const auto expected = [](std::string key) {
        return base::cipher::aes128EcbEncrypt(key, "text");
    };
    EXPECT_EQ(bus_tickets_CommonMgr::AESEncryptString("text", "short"), expected(std::string("short") + std::string(11, '\0')));
    EXPECT_EQ(bus_tickets_CommonMgr::AESEncryptString("text", "0123456789abcdefXYZ"), expected("0123456789abcdef"));
}

TEST_F(CommonMgrTest, HexRepresentationGroupsFourBytesAndBreaksLinesAfterSixteen) {
    std::string bytes;
    for (int i = 0; i < 20; ++i) bytes += static_cast<char>(i == 19 ? 0xAB : i);
    // A space follows each group of four bytes, except that the group ending a line of sixteen is
    // followed by the line break. The last group, bytes 17 to 20, therefore keeps a trailing
    // space.
    EXPECT_EQ(bus_tickets_Data::hexRepresentationWithSpaces_AS(bytes, bus_tickets_Data::Spaces::Yes),
              "00010203 04050607 08090A0B 0C0D0E0F\n101112AB ");
    EXPECT_EQ(bus_tickets_Data::hexRepresentationWithSpaces_AS(bytes.substr(16), bus_tickets_Data::Spaces::No),
              "101112AB");
    EXPECT_EQ(bus_tickets_Data::hexRepresentationWithSpaces_AS("", bus_tickets_Data::Spaces::Yes), "");
}

TEST_F(CommonMgrTest, OperatorDatesAndTimesAreNormalisedOrRefused) {
    // Hour and minute may each have one digit and are filled to two, so 8:5 becomes 08:05. Seconds
    // are refused, not cut off, and text that is no time gives no value rather than a default.
    const std::pair<std::string, std::optional<std::string>> times[] = {
        {"8:05", "08:05"}, {"08:05", "08:05"}, {"23:59", "23:59"}, {"8:5", "08:05"}, {"08:05:30", std::nullopt},
        {"", std::nullopt}, {"noon", std::nullopt}};
    for (const auto& [text, expected] : times) EXPECT_EQ(bus_tickets_CommonMgr::normalizeBusTime(text), expected) << text;
    const std::pair<std::string, std::optional<std::string>> dates[] = {
        {"2024-03-15", "2024-03-15"}, {"2024-3-1", "2024-03-01"}, {"2024/03/15", std::nullopt},
        {"20240315", std::nullopt}};
    for (const auto& [text, expected] : dates) EXPECT_EQ(bus_tickets_CommonMgr::normalizeBusDate(text), expected) << text;

    EXPECT_EQ(bus_tickets_CommonMgr::dateFromDisplayDate("2024-03-15", "08:30"), march1(8, 30, 15));
    EXPECT_FALSE(bus_tickets_CommonMgr::dateFromDisplayDate("2024-03-15", "08:30:00"));
    EXPECT_FALSE(bus_tickets_CommonMgr::dateFromDisplayDate("", ""));
}

TEST_F(CommonMgrTest, WeekdaysAndDayComparisons) {
    const std::pair<int, std::string> weekdays[] = {{1, "星期五"}, {2, "星期六"}, {3, "星期日"}, {4, "星期一"}};
    for (const auto& [day, name] : weekdays) {
        EXPECT_EQ(bus_tickets_CommonMgr::getWeekDayFromDate(march1(12, 0, day)), name) << day;
    }
    // The calendar day at UTC+8 decides, not the time between the two. The first pair is almost 24
    // hours apart and still equal, though in UTC it falls on 29 February and 1 March; the third
    // pair is two minutes apart and differs.
    EXPECT_EQ(bus_tickets_Date::compareDatePart(march1(23, 59), march1(0, 1)), 0);
    EXPECT_EQ(bus_tickets_Date::compareDatePart(march1(0, 1), march1(0, 0, 2)), -1);
    EXPECT_EQ(bus_tickets_Date::compareDatePart(march1(0, 1, 2), march1(23, 59)), 1);
    EXPECT_EQ(bus_tickets_Date::compareDatePart(march1(0, 0, 31), march1(0, 0, 32)), -1) << "across a month";
}

TEST_F(CommonMgrTest, LocalAndGlobalDatesAndTheStartsOfTodayAndThisMonth) {
    const base::Date now = march1(9, 0);
    // Both shift the instant itself by eight hours: 09:00 becomes 17:00 or 01:00. The result is a
    // different moment, not the same one shown in another zone.
    EXPECT_EQ(bus_tickets_Date::toLocalDate(now), now + 8 * 3600);
    EXPECT_EQ(bus_tickets_Date::toGlobalDate(now), now - 8 * 3600);
    // Today comes from the loop's virtual clock: moving it to the 15th at 10:30 moves the start of
    // the day, while the start of the month stays at the 1st.
    EXPECT_EQ(bus_tickets_Date::dateOnly(), march1(0, 0));
    loop.setNow(march1(10, 30, 15));
    EXPECT_EQ(bus_tickets_Date::dateOnly(), march1(0, 0, 15));
    EXPECT_EQ(bus_tickets_Date::firstOfCurrentMonth(), march1(0, 0));
}

TEST_F(CommonMgrTest, OnlyAPhoneWithAScreenOfFiveHundredPointsIsTall) {
    // The limit is inclusive, as the profile set to exactly 500 points shows. The iPad is well
    // above the limit and still not tall, so the kind of device counts too.
    const std::pair<ui::DeviceProfile, bool> cases[] = {
        {ui::DeviceProfile::iPhone35Inch(), false},
        {ui::DeviceProfile::iPhone4Inch(), true},
        {ui::DeviceProfile::iPhone47Inch(), true},
        {ui::DeviceProfile::iPhone4Inch().withScreenSize({320, 500}), true},
        {ui::DeviceProfile::iPad(), false},
    };
    for (const auto& [profile, tall] : cases) {
        ui::ScopedDeviceProfile scoped(profile);
        EXPECT_EQ(bus_tickets_CommonMgr::isTallDevice(), tall) << profile.screenSize.height << " " << profile.model;
    }
}

// The picture carries the travel number's Code 128 bars, which a barcode
// reader reads back, with the number as a caption under them.
TEST_F(CommonMgrTest, TheBarcodePictureHasTheBarsAReaderReadsAndItsCaption) {
    struct Case {
        const char* content;
        bus_tickets_CommonMgr::ShowText showText;
    };
    const Case cases[] = {{"123456789012", bus_tickets_CommonMgr::ShowText::Yes},
                          {"901018800001", bus_tickets_CommonMgr::ShowText::No},
                          {"DL2024030101", bus_tickets_CommonMgr::ShowText::Yes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // The size is in points and the scale is 2, so the bitmap measures 600 by 200 pixels; the
        // pixel checks further down count in those.
        const auto image = bus_tickets_CommonMgr::generateCode128WithContent(c.content, 300, 100, c.showText);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), ui::Size(300, 100));
        EXPECT_EQ(image->scale(), 2);
        media::ImageScanner scanner;
        const auto symbols = scanner.scanImage(*image);
        ASSERT_EQ(symbols.size(), 1u) << "the reader finds one code";
        EXPECT_EQ(symbols[0].type, media::Symbology::Code128);
        EXPECT_EQ(symbols[0].data, c.content);
    }
    // The three-value form is the picture without the caption.
    const auto bars = bus_tickets_CommonMgr::generateCode128WithContent("901018800001", 300, 100);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->size(), ui::Size(300, 100));
    const auto barSymbols = media::ImageScanner().scanImage(*bars);
    ASSERT_EQ(barSymbols.size(), 1u);
    EXPECT_EQ(barSymbols[0].data, "901018800001");

    const auto image = bus_tickets_CommonMgr::generateCode128WithContent("123456789012", 300, 100,
                                                                        bus_tickets_CommonMgr::ShowText::Yes);
    EXPECT_EQ(image->pixelAt(10, 10), (ui::Rgba{255, 255, 255, 255})) << "the white strip at the top";
    int inked = 0;
    // Rows 160 to 199 are the lowest 20 points. The strip is transparent where nothing is drawn,
    // as the next check shows at column 20, so alpha tells ink from background; the limit of 128
    // leaves out faint glyph edges.
    for (int y = 160; y < 200; ++y) {
        for (int x = 0; x < 600; ++x) inked += image->pixelAt(x, y).a > 128 ? 1 : 0;
    }
    EXPECT_GT(inked, 50) << "the caption near the bottom";
    int outside = 0;
    for (int y = 160; y < 200; ++y) outside += image->pixelAt(20, y).a > 0 ? 1 : 0;
    EXPECT_EQ(outside, 0) << "centred: nothing at the left edge";
    EXPECT_EQ(image->pixelAt(20, 100), (ui::Rgba{255, 255, 255, 255})) << "the quiet zone before the bars";
}

TEST_F(CommonMgrTest, ColourImagesWebScrollViewsAndTheDocumentsFolder) {
    const auto red = bus_tickets_Image::imageWithColor(ui::Color::redColor(), ui::Size(4, 3));
    ASSERT_TRUE(red);
    EXPECT_EQ(red->size(), ui::Size(4, 3));
    EXPECT_EQ(red->scale(), 1);
    // At scale 1 points and pixels agree, so (3, 2) is the far corner of the 4 by 3 picture: the
    // colour reaches the edge.
    EXPECT_EQ(red->pixelAt(3, 2), (ui::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(bus_tickets_Image::imageWithColor(ui::Color::blueColor())->size(), ui::Size(1, 1));

    const auto webView = web::WebView::create(ui::Rect(0, 0, 320, 400));
    EXPECT_EQ(bus_tickets_CommonMgr::scrollViewFromWebView(webView), webView->scrollView());
    {
        ui::ScopedDeviceProfile old(ui::DeviceProfile::iPhone4Inch().withSystemVersion("4.3"));
        EXPECT_EQ(bus_tickets_CommonMgr::scrollViewFromWebView(webView), webView->scrollView());
    }
    EXPECT_FALSE(bus_tickets_CommonMgr::scrollViewFromWebView(nullptr));
    EXPECT_EQ(bus_tickets_CommonMgr::documentPath(), fnd::documentsDirectory());

    EXPECT_TRUE(bus_tickets_CommonMgr::networkAvailable());
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    EXPECT_FALSE(bus_tickets_CommonMgr::networkAvailable());
}

}  // namespace
