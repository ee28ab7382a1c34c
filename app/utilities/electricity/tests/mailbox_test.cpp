// The electricity notice mailbox against the backend (the user id sent as
// one value, the reply kept in "Infor.plist", the text shown for long,
// short, saved and missing notices, a failure with nothing saved) and the
// fault hotline, with the goldens of both.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/utilities/electricity/ElectricityScreens.h"
#include "app/utilities/electricity/mailbox/ElectricCallViewController.h"
#include "app/utilities/electricity/mailbox/GridUserInfoCell.h"
#include "app/utilities/electricity/mailbox/PromptViewController.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// Drives the mailbox and hotline screens mostly the way the screen table hands them out: a screen
// is made by name, presented over a plain root, and the test loop runs until nothing is pending.
// The user id comes from a file in the documents directory, so a test writes that file, and a
// saved notice if it needs one, before it opens the mailbox. The mailbox then asks the test
// backend, and the tests read its label, the logged queries and the file left behind. The screen
// table and the URL recorder outlive a single test, so the fixture resets them each time.
constexpr const char* kNoticeLong = "尊敬的用户，您本月电费尚未缴纳，请该户尽快缴费，以免影响正常用电。";

class MailboxTest : public electricity_test::ElectricityTest {
protected:
    // The reset comes before the install, so the recorder starts with no URLs; the hotline test
    // compares the whole list of opened URLs and would fail on a leftover one.
    void SetUp() override {
        ElectricityTest::SetUp();
        sdk::OpenURL::reset();
        sdk::OpenURL::install();
    }
    // The names that present() registers are dropped again here, before the base class takes down
    // its own part of the set-up.
    void TearDown() override {
        ScreenTable::resetForTesting();
        sdk::OpenURL::reset();
        ElectricityTest::TearDown();
    }

    static std::string documentsFile(const char* name) { return fnd::documentsDirectory() + "/" + name; }
    // The file holds a list whose one element is the id, not a bare string. An ASSERT in a helper
    // returns from the helper only, so if the write fails the test is marked failed but still runs
    // on.
    static void writeUserId(const std::string& userId) {
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Array{base::Value(userId)}),
                                                 documentsFile(PromptViewController::kUserFile), fnd::Atomically::Yes));
    }

    // A screen made by name, presented over a plain screen, settled.
    std::shared_ptr<ui::ViewController> present(const char* className) {
        // Each call builds a new root, so a test may call this repeatedly and home then means the
        // latest one.
        home = ui::ViewController::create();
        window->setRootViewController(home);
        EXPECT_TRUE(loop.settle());
        registerElectricityScreens();
        auto screen = ScreenTable::makeScreen(className, {});
        home->presentViewController(screen, ui::Animated::No);
        EXPECT_TRUE(loop.settle());
        return screen;
    }

    // The mailbox made by name, its request answered and its text shown.
    std::shared_ptr<PromptViewController> openMailbox() {
        auto screen = std::dynamic_pointer_cast<PromptViewController>(present(PromptViewController::kClassName));
        // ASSERT_TRUE can't be used in a function that returns a value, hence the EXPECT followed
        // by an early return; callers check the result for null themselves.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        // The label doesn't exist until there is a text to show, so its appearance marks the end
        // of the request, whether that was answered or failed.
        EXPECT_TRUE(loop.runUntil([&] { return screen->messageLabel() != nullptr; }));
        EXPECT_TRUE(loop.settle());
        return screen;
    }

    // The plain screen under the one being tested. Tests use it to dismiss that screen and to see
    // that nothing is presented any more.
    std::shared_ptr<ui::ViewController> home;
};

TEST_F(MailboxTest, TheNoticeShowsTheUserIdAfterEachHuAndTheReplyIsKept) {
    writeUserId("3300001");
    auto screen = openMailbox();
    ASSERT_TRUE(screen);
    // The request count is checked before the first query is read, since indexing an empty vector
    // would be undefined.
    const auto queries = queriesFor("/Json");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].get("method").description(), "GetDeviceNotice");
    EXPECT_EQ(queries[0].get("user_id").description(), "3300001");
    EXPECT_EQ(screen->messageLabel()->text(),
              "尊敬的用户(3300001)，您本月电费尚未缴纳，请该户(3300001)尽快缴费，以免影响正常用电。");
    EXPECT_EQ(screen->messageLabel()->frame().origin, ui::Point(10, kit::statusBarOffset() + 50));
    EXPECT_EQ(screen->messageLabel()->frame().size.width, 300);
    // The height depends on how the text wraps within the 300 points, so only a lower bound is
    // checked.
    EXPECT_GT(screen->messageLabel()->frame().size.height, 30);

    // The reply is saved whole, with its "list" wrapper, which is the same shape that the tests
    // with a saved notice write by hand.
    const auto saved = fnd::dictionaryWithContentsOfFile(documentsFile(PromptViewController::kNoticeFile));
    ASSERT_TRUE(saved);
    const base::Array* list = saved->findArray("list");
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ(list->front().asDictionary()->get("targetUserId").description(), "3300001");
}

TEST_F(MailboxTest, WithoutAUserFileTheIdIsEmptyAndAUserIdGoesOutAsOneValue) {
    auto screen = openMailbox();
    ASSERT_TRUE(screen);
    // A missing user file doesn't hold the request back: it still goes out once, with an empty
    // user_id.
    ASSERT_EQ(queriesFor("/Json").size(), 1u);
    EXPECT_EQ(queriesFor("/Json")[0].get("user_id").description(), "");
    // "&" becomes %26 and "=" becomes %3D; left as they are, they would end the user_id value and
    // add a second method parameter to the query.
    EXPECT_EQ(PromptViewController::noticeAddress("1&method=x"),
              HttpModelObject::baseURL() + "?method=GetDeviceNotice&user_id=1%26method%3Dx");
}

TEST_F(MailboxTest, AShortNoticeShowsNoArrears) {
    writeUserId("short");
    auto screen = openMailbox();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->messageLabel()->text(), PromptViewController::kNoArrears);
}

TEST_F(MailboxTest, AFailedRequestShowsTheSavedNoticeOrWithNoneTheFailure) {
    writeUserId("refused");
    auto screen = openMailbox();
    ASSERT_TRUE(screen);
    // The user id "refused" makes the request fail, and with no saved notice to fall back on the
    // failure text is shown.
    EXPECT_EQ(screen->messageLabel()->text(), PromptViewController::kRequestFailed);
    EXPECT_FALSE(std::filesystem::exists(documentsFile(PromptViewController::kNoticeFile)));
    home->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());

    // The saved notice belongs to user "9" while the user file still says "refused", so the text
    // shows which of the two ids is used.
    const base::Dictionary notice{{"content", base::Value(std::string("户号") + kNoticeLong)},
                                  {"targetUserId", base::Value("9")}};
    ASSERT_TRUE(fnd::writePropertyListToFile(
        base::Value(base::Dictionary{{"list", base::Value(base::Array{base::Value(notice)})}}),
        documentsFile(PromptViewController::kNoticeFile), fnd::Atomically::Yes));
    screen = openMailbox();
    ASSERT_TRUE(screen);
    // rfind with position 0 can match only at the start, so this is a prefix check. The "9" after
    // each 户 is the targetUserId of the saved notice, not the id in the user file.
    EXPECT_EQ(screen->messageLabel()->text().rfind("户(9)号尊敬的用户(9)", 0), 0u);
}

// A reply that parses to a list is kept like any other, replacing the saved
// notice; read as no dictionary, it shows no notice.
TEST_F(MailboxTest, AListReplyReplacesTheSavedNoticeAndShowsNoArrears) {
    writeUserId("list");
    // The content has twelve characters, enough to be shown as a notice, so the no-arrears text
    // below must come from the reply being a list and not from a short message.
    server.route("host.grid", "GET", "/Json?method=GetDeviceNotice&user_id=list",
                 backend::Reply::json(R"([{"content": "户号一二三四五六七八九十", "targetUserId": "9"}])"));
    const base::Dictionary notice{{"content", base::Value(std::string("户号") + kNoticeLong)},
                                  {"targetUserId", base::Value("9")}};
    ASSERT_TRUE(fnd::writePropertyListToFile(
        base::Value(base::Dictionary{{"list", base::Value(base::Array{base::Value(notice)})}}),
        documentsFile(PromptViewController::kNoticeFile), fnd::Atomically::Yes));
    auto screen = openMailbox();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->messageLabel()->text(), PromptViewController::kNoArrears);
    // Read as a general property list, because the dictionary reader used elsewhere expects a
    // dictionary at the top and the kept reply is now a list.
    const auto saved = fnd::propertyListWithContentsOfFile(documentsFile(PromptViewController::kNoticeFile));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->isArray()) << "the list replaced the saved notice";
}

TEST_F(MailboxTest, ASavedNoticeWhoseContentIsNoTextShowsNoArrears) {
    writeUserId("refused");
    // A list written out is long enough to pass for a notice.
    const base::Dictionary notice{
        {"content", base::Value(base::Array{base::Value("户号一二三四五六七八九十"), base::Value("户")})},
        {"targetUserId", base::Value("9")}};
    ASSERT_TRUE(fnd::writePropertyListToFile(
        base::Value(base::Dictionary{{"list", base::Value(base::Array{base::Value(notice)})}}),
        documentsFile(PromptViewController::kNoticeFile), fnd::Atomically::Yes));
    auto screen = openMailbox();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->messageLabel()->text(), PromptViewController::kNoArrears);
    // The list must not be turned into text on the way: the message stays empty, which
    // displayText() shows as no arrears.
    EXPECT_EQ(screen->resultStr(), "");
}

TEST_F(MailboxTest, TheTextShownForAMessage) {
    struct Case {
        std::string message;
        std::string userId;
        std::string shown;
    };
    // The limit lies between ten and eleven characters, counted as characters and not bytes: the
    // ten-character case is already 30 bytes in UTF-8 and still shows no arrears. The fourth case
    // has a 户 inside the id itself, which must not get an id of its own. The last has two 户 side
    // by side and an empty id, so each gets an empty pair of brackets.
    for (const Case& c : {Case{"", "1", PromptViewController::kNoArrears},
                          Case{"本月已缴清", "1", PromptViewController::kNoArrears},
                          Case{"一二三四五六七八九十", "1", PromptViewController::kNoArrears},
                          Case{"一二三四五六七八九十户", "户1", "一二三四五六七八九十户(户1)"},
                          Case{"户户一二三四五六七八九", "", "户()户()一二三四五六七八九"}}) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(PromptViewController::displayText(c.message, c.userId), c.shown);
    }
}

TEST_F(MailboxTest, ASetMessageIsShownWithoutARequestAndBackDismisses) {
    home = ui::ViewController::create();
    window->setRootViewController(home);
    ASSERT_TRUE(loop.settle());
    auto screen = PromptViewController::create();
    // The message has to be set before the screen is presented, as it is the text already in place
    // that spares the request.
    screen->setResultStr(kNoticeLong);
    home->presentViewController(screen, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(screen->messageLabel());
    EXPECT_TRUE(queriesFor("/Json").empty());
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backButton()));
    // Lets the dismissal's animation run out on the test clock before the loop is settled and the
    // presenter is checked.
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

TEST_F(MailboxTest, TheMailboxLooksRight) {
    writeUserId("3300001");
    ASSERT_TRUE(openMailbox());
    EXPECT_TRUE(render::snapshotScreen("electricity_mailbox", goldenOptions()));
}

TEST_F(MailboxTest, PresentedOverAPlainScreenTheyStayInPortrait) {
    for (const char* className : {PromptViewController::kClassName, ElectricCallViewController::kClassName}) {
        SCOPED_TRACE(className);
        auto screen = present(className);
        ASSERT_TRUE(screen);
        // Starting from portrait, each turn has to be refused; one accepted turn would also change
        // the orientations compared after the loop.
        for (auto turn : {ui::InterfaceOrientation::LandscapeLeft, ui::InterfaceOrientation::LandscapeRight,
                          ui::InterfaceOrientation::PortraitUpsideDown}) {
            EXPECT_FALSE(ui::ViewController::rotateTo(turn));
        }
        EXPECT_EQ(screen->interfaceOrientation(), ui::InterfaceOrientation::Portrait);
        EXPECT_EQ(home->interfaceOrientation(), ui::InterfaceOrientation::Portrait);
    }
}

TEST_F(MailboxTest, TheHotlineOffersACallTo95598AndLooksRight) {
    auto screen = std::dynamic_pointer_cast<ElectricCallViewController>(present(ElectricCallViewController::kClassName));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->callButton()->frame(), ui::Rect(55, 365, 210, 40));
    EXPECT_TRUE(render::snapshotScreen("electricity_fault_hotline", goldenOptions()));
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->callButton()));
    // Comparing the whole list shows that one tap opens exactly one URL. The screen stays up after
    // the call is offered, so the back button can still be tapped.
    EXPECT_EQ(sdk::OpenURL::openedURLs(), std::vector<std::string>{"telprompt:95598"});
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backButton()));
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

TEST_F(MailboxTest, TheGridUserCellKeepsTheStyleItIsMadeWith) {
    auto cell = GridUserInfoCell::create(ui::TableViewCellStyle::Subtitle, "user");
    EXPECT_EQ(cell->style(), ui::TableViewCellStyle::Subtitle);
    EXPECT_EQ(cell->reuseIdentifier(), "user");
    // The detail label belongs to the subtitle style, so its presence shows that the style reached
    // the base cell and was not replaced by a default one.
    EXPECT_TRUE(cell->detailTextLabel());
    cell->setSelected(true);
    EXPECT_TRUE(cell->isSelected());
}

}  // namespace
