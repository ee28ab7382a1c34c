// The share centre: the request's defaults and share mark, the texts each
// target gets by share type, the news tracking event, the success delegate,
// and the picture gallery's share request reaching the centre.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/gallery/VekTaGalleryViewController.h"
#include "app/share/QVShareCenter.h"
#include "app/network/ServerSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Window.h"

namespace {

// The page a request without a link falls back to. The expectations use it both bare and with
// "?share=1" added, and they rely on the constructor putting ServerSettings back to its defaults.
constexpr const char* kDownload = "http://old.quvimarsk.test/share/down";

// Keeps the platform of each success call as an optional, so a test can tell "called without a
// platform" (one entry holding nullopt) from "not called" (an empty list).
class SuccessRecorder : public ShareSuccessViewDelegate {
public:
    void ShareSuccessView(const std::optional<std::string>& platform) override { calls.push_back(platform); }
    std::vector<std::optional<std::string>> calls;
};

// Runs each test against a small bundle of its own and freshly reset process-wide state. The share
// client, analytics, server settings, modal stack, application and centre are all reached through
// static calls, so whatever one test leaves in them would be seen by the next; the constructor
// therefore resets them before building the window, and the destructor undoes what the test may
// have left behind.
class ShareCenterTest : public ::testing::Test {
protected:
    ShareCenterTest() {
        const std::string bundle = appRoot.path() + "/bundle";
        std::filesystem::create_directories(bundle);
        // This Info.plist supplies the display name that the tests expect as "QuviMarsk" wherever
        // a title is missing.
        std::filesystem::copy_file(std::string(QV_RESOURCES_DIR) + "/Info.plist", bundle + "/Info.plist");
        // A generated 4 by 4 picture is enough here: the gallery test loads it by this file name.
        std::ofstream(bundle + "/icon.png", std::ios::binary)
            << *ui::Image::filled(4, 4, ui::Color::whiteColor())->pngRepresentation();
        fnd::Bundle::setMainBundlePath(bundle);
        // Cleared after the bundle path is switched, so a picture cached by name under an earlier
        // bundle is not handed out for this one.
        ui::Image::clearNamedCache();
        ui::Application::resetForTesting();
        ui::ModalStack::shared().reset();
        sdk::ShareClient::shared().resetForTesting();
        sdk::AppAnalytics::resetForTesting();
        ServerSettings::resetToDefaults();
        // The reset comes before getInstance() below, so `center` is fetched from the clean state
        // and starts without an earlier test's request.
        QVShareCenter::resetForTesting();
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
        controller = ui::ViewController::create();
        window->setRootViewController(controller);
        center = QVShareCenter::getInstance();
    }
    ~ShareCenterTest() override {
        // Lets share responses that are still pending arrive while the window, controller and
        // centre exist, before the resets below take the shared state away.
        loop.settle();
        // The gallery test installs a handler in static storage. An empty one replaces it here, so
        // no later test reaches the centre through it.
        VekTaGalleryViewController::setDefaultShareHandler({});
        QVShareCenter::resetForTesting();
        sdk::ShareClient::shared().resetForTesting();
        window.reset();
        ui::ModalStack::shared().reset();
        ui::Application::resetForTesting();
        ui::Image::clearNamedCache();
        // Done in the body because appRoot, which holds the bundle directory, is destroyed only
        // after the body ends.
        fnd::Bundle::resetMainBundle();
    }

    // Opens the sheet for a request and picks `target`; what was posted.
    sdk::ShareData share(std::int64_t type, std::optional<std::string> title, std::optional<std::string> text,
                         std::optional<std::string> link, const std::string& target) {
        // This overload takes title, text, picture and link. The picture is left null, since the
        // tests using this helper look only at texts, links and events.
        center->presentSnsIconSheetView(controller, type, std::move(title), std::move(text), nullptr,
                                        std::move(link));
        // The choice posts the share at once, so the newest entry can be read without running the
        // loop. The response comes later: a test that needs the finish must call loop.settle()
        // itself. The data is returned by value and stays valid when further shares are posted.
        EXPECT_TRUE(sdk::ShareClient::shared().chooseTarget(target));
        return sdk::ShareClient::shared().postedShares().back().data;
    }

    // Members are destroyed in reverse order, so the centre, controller and window go before the
    // loop, and the temporary root goes last.
    fnd::testing::TempAppRoot appRoot;
    testkit::MainLoop loop;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> controller;
    std::shared_ptr<QVShareCenter> center;
};

TEST_F(ShareCenterTest, TheSheetOpensWithTheSevenTargetsTheAppKeyAndTheFilledInRequest) {
    // The shorter overload has no text parameter. The missing title becomes the display name and
    // the missing text then takes that title, which is why both read "QuviMarsk" below.
    center->presentSnsIconSheetView(controller, 0, std::nullopt, nullptr, std::nullopt);
    const auto& sheet = sdk::ShareClient::shared().sheet();
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->targets,
              (std::vector<std::string>{"wxsession", "wxtimeline", "sina", "qq", "qzone", "email", "sms"}));
    EXPECT_EQ(sheet->appKey, ServerSettings::value(ServerSettings::kShareAppKey));
    // Equality alone would also hold if both sides were empty; the length check rules that out.
    EXPECT_EQ(sheet->appKey.size(), 24u);
    EXPECT_EQ(sheet->shareText, "QuviMarsk");
    // No picture was passed, so the one on the sheet is the centre's own fallback.
    ASSERT_NE(sheet->shareImage, nullptr);
    EXPECT_EQ(center->shareTitle(), "QuviMarsk");
    EXPECT_EQ(center->shareText(), "QuviMarsk");
    EXPECT_EQ(center->shareLink(), std::string(kDownload) + "?share=1");
    EXPECT_EQ(center->viewController(), controller);
}

TEST_F(ShareCenterTest, TitlesTextsAndLinksGetTheirDefaultsAndTheShareMark) {
    struct Case {
        std::optional<std::string> title, text, link;
        std::string expectTitle, expectText, expectLink;
    };
    // Empty and absent differ for the text: "" stays "", while nullopt takes the title. For the
    // title both lead to the display name, and a given text is not used in its place. The share
    // mark joins with "&" when the link already has a query ("x?id=1" becomes "x?id=1&share=1")
    // and with "?" when it has none.
    const Case cases[] = {
        {"", "", "http://a.test/x?id=1", "QuviMarsk", "", "http://a.test/x?id=1&share=1"},
        {"新闻", std::nullopt, "http://a.test/x", "新闻", "新闻", "http://a.test/x?share=1"},
        {std::nullopt, "正文", std::nullopt, "QuviMarsk", "正文", std::string(kDownload) + "?share=1"},
    };
    // No target is chosen between the rounds, so each new request must fully replace the fields of
    // the one before.
    for (const Case& c : cases) {
        center->presentSnsIconSheetView(controller, 1, c.title, c.text, nullptr, c.link);
        EXPECT_EQ(center->shareTitle(), c.expectTitle);
        EXPECT_EQ(center->shareText(), c.expectText);
        EXPECT_EQ(center->shareLink(), c.expectLink);
    }
}

TEST_F(ShareCenterTest, EachShareTypeFillsTheTextsOfTheChosenTarget) {
    const std::string l = "http://a.test/n?share=1";
    struct Case {
        std::int64_t type;
        std::optional<std::string> title;
        std::string target;
        std::string overall;  // the e-mail and SMS text (else the sheet's default, the title)
        // Filled only when "sina" is the chosen target. The other rows expect it to stay empty.
        std::string sina;
    };
    // Spaces and line breaks are part of what is checked. For {4, "T", "sms"} the message is the
    // text "X", the marked link, the application's name and the bare download page. For {4, "T",
    // "sina"} the general text stays at the sheet's "T" and the message goes into the sina field.
    // Types 1, 2 and 5 build a sentence around the title and drop "X"; type 3 leaves out the
    // request's link. Types 1 and 5 use the same sentence and differ only in their endings, such
    // as the trailing line break of the type 5 SMS.
    const Case cases[] = {
        {4, "T", "sms", "X \n" + l + "\n 来自QuviMarsk\n " + kDownload, ""},
        {4, "T", "sina", "T", "X\n" + l + "\n@QuviMarsk"},
        {1, "T", "email", "我正在用QuviMarskAPP看“T”，你也快来下载试试吧。" + l + "\n来自QuviMarsk", ""},
        {1, "T", "sina", "T", "我正在用QuviMarskAPP看“T”，你也快来下载试试吧。\n" + l + "\nQuviMarsk"},
        {5, "T", "sms", "我正在用QuviMarskAPP看“T”，你也快来下载试试吧。" + l + "\n来自QuviMarsk\n", ""},
        {5, "T", "sina", "T", "我正在用QuviMarskAPP看“T”，你也快来下载试试吧。\n" + l + "\n@QuviMarsk"},
        {2, "T", "sina", "T", "我正在用QuviMarskAPP看爆料:\n「T」\n" + l + "  @QuviMarsk"},
        {2, "T", "email", "我正在用QuviMarskAPP看爆料:\n「T」\n" + l + "\n 来自QuviMarsk", ""},
        {3, "T", "sms", std::string("X\n 来自QuviMarsk\n ") + kDownload, ""},
        {6, "T", "email", "X \n" + l + "\n 来自QuviMarsk\n " + kDownload, ""},
        {6, "T", "sina", "T", "X\n" + l + "\n@QuviMarsk"},
        // An unknown type leaves what the sheet had.
        {7, "T", "sms", "T", ""},
    };
    for (const Case& c : cases) {
        // The text is "X" and the title "T" throughout, so an expected string shows which of the
        // two a type uses.
        const sdk::ShareData data = share(c.type, c.title, "X", "http://a.test/n", c.target);
        EXPECT_EQ(data.shareText, c.overall) << c.type << " " << c.target;
        EXPECT_EQ(data.extConfig.sinaData.shareText, c.sina) << c.type << " " << c.target;
    }
}

TEST_F(ShareCenterTest, AppTargetsGetTitlesTextsAndTheLinkByType) {
    const std::string l = "http://a.test/n?share=1";
    // The video sentence. The live one further down differs only near its end, 直播 in place of 点播,
    // so a mix-up of types 1 and 5 shows up there.
    const std::string v = "我正在用QuviMarskAPP看“T”，你也快来下载试试吧。点击下载立刻收看点播视频";
    auto news = share(4, "T", "X", "http://a.test/n", "wxsession");
    // For news, title, text and link go through unchanged, and one choice fills all four
    // application targets, not just the "wxsession" that was picked.
    const sdk::TargetShareData same{"T", "X", l};
    EXPECT_EQ(news.extConfig.wechatSessionData, same);
    EXPECT_EQ(news.extConfig.wechatTimelineData, same);
    EXPECT_EQ(news.extConfig.qqData, same);
    EXPECT_EQ(news.extConfig.qzoneData, same);
    EXPECT_EQ(news.title, "T");

    auto video = share(1, "T", "X", "http://a.test/n", "qq");
    EXPECT_EQ(video.extConfig.wechatSessionData, (sdk::TargetShareData{"T", v, l}));
    // The timeline entry carries the sentence as its title and keeps "X" as its text, whereas the
    // session entry above keeps the title and carries the sentence as its text.
    EXPECT_EQ(video.extConfig.wechatTimelineData, (sdk::TargetShareData{v, "X", l}));
    EXPECT_EQ(video.extConfig.qqData, same);
    auto live = share(5, "T", "X", "http://a.test/n", "wxsession");
    const std::string liveText = "我正在用QuviMarskAPP看“T”，你也快来下载试试吧。点击下载立刻收看直播视频";
    EXPECT_EQ(live.extConfig.wechatSessionData, (sdk::TargetShareData{"T", liveText, l}));

    auto game = share(3, "T", "X", "http://a.test/n", "wxtimeline");
    // On the timeline a type 3 share puts the text in the title's place too, so "T" does not
    // appear.
    EXPECT_EQ(game.extConfig.wechatTimelineData, (sdk::TargetShareData{"X", "X", l}));

    auto tipOff = share(2, "T", "X", "http://a.test/n", "qzone");
    EXPECT_EQ(tipOff.extConfig.qzoneData, (sdk::TargetShareData{"T", "X @QuviMarsk", l}));
    // Choosing "qzone" for a tip-off leaves the session entry default-constructed, unlike news,
    // where one choice filled them all.
    EXPECT_EQ(tipOff.extConfig.wechatSessionData, sdk::TargetShareData{});
}

TEST_F(ShareCenterTest, ATipOffWithoutTitleOpensUnderTheDisplayNameAndItsTextsFallBackToTheCommunity) {
    const std::string l = "http://a.test/n?share=1";
    // An empty title is the display name by the time the sheet opens.
    auto opened = share(2, "", "X", "http://a.test/n", "wxtimeline");
    EXPECT_EQ(sdk::ShareClient::shared().postedShares().back().data.title, "QuviMarsk");
    // The timeline entry uses the title already replaced by the display name, so the community's
    // name does not come in on this path.
    EXPECT_EQ(opened.extConfig.wechatTimelineData, (sdk::TargetShareData{"QuviMarsk", "X", l}));

    // A title emptied after the sheet opened: the tip-off texts name the
    // community.
    center->presentSnsIconSheetView(controller, 2, "T", "X", nullptr, "http://a.test/n");
    // The centre reads its title when a target is chosen, not when the sheet opens. Emptying it in
    // between gets past the display-name default and reaches the tip-off fallback.
    center->setShareTitle(std::string());
    ASSERT_TRUE(sdk::ShareClient::shared().chooseTarget("sina"));
    const sdk::ShareData data = sdk::ShareClient::shared().postedShares().back().data;
    EXPECT_EQ(data.title, "爆料社区");
    EXPECT_EQ(data.extConfig.sinaData.shareText, "我正在用QuviMarskAPP看爆料:\n「爆料社区」\n" + l + "  @QuviMarsk");
    // The fallback is also written back into the centre's request. It can still be read here
    // because the loop has not run, so the finish has not cleared it.
    EXPECT_EQ(center->shareTitle(), "爆料社区");
}

TEST_F(ShareCenterTest, ABundleWithoutADisplayNameLeavesTheTitleEmptySoATipOffSharesUnderTheCommunity) {
    // Only "CFBundleDisplayName" names the application; "CFBundleName" does
    // not stand in for it.
    const std::string bundle = appRoot.path() + "/unnamed";
    std::filesystem::create_directories(bundle);
    std::ofstream(bundle + "/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleName</key>\n\t<string>QuviMarsk</string>\n</dict>\n</plist>\n";
    // Replaces the fixture's bundle after the centre was created. The expectations hold only if
    // the display name is looked up when a request is presented or shared, not once at creation.
    fnd::Bundle::setMainBundlePath(bundle);
    const std::string l = "http://a.test/n?share=1";

    center->presentSnsIconSheetView(controller, 2, "", nullptr, "http://a.test/n");
    // The title is present but empty, not nullopt: the default was applied and found no name.
    EXPECT_EQ(center->shareTitle(), "");
    EXPECT_EQ(sdk::ShareClient::shared().sheet()->shareText, "");
    ASSERT_TRUE(sdk::ShareClient::shared().chooseTarget("sms"));
    const sdk::ShareData tipOff = sdk::ShareClient::shared().postedShares().back().data;
    EXPECT_EQ(tipOff.title, "爆料社区");
    // "QuviMarsk" still appears in this message although the bundle has no display name, so it is
    // fixed wording here. The news text below takes the name from the bundle and ends in a bare
    // "@".
    EXPECT_EQ(tipOff.shareText, "我正在用QuviMarskAPP看爆料:\n「爆料社区」\n" + l + "\n 来自QuviMarsk");

    // The texts that name the application name nothing.
    EXPECT_EQ(share(4, "T", "X", "http://a.test/n", "sina").extConfig.sinaData.shareText, "X\n" + l + "\n@");
}

TEST_F(ShareCenterTest, MessagesWithoutALinkShowTheMarkedDownloadPageThenTheBareOne) {
    const std::string d = kDownload;
    struct Case {
        std::int64_t type;
        std::string expect;
    };
    // For types 4 and 6 the missing link was already replaced by the download page, so its marked
    // form stands where the request's link would be. The page that closes the message has no mark.
    const Case cases[] = {
        {4, "X \n" + d + "?share=1\n 来自QuviMarsk\n " + d},
        {6, "X \n" + d + "?share=1\n 来自QuviMarsk\n " + d},
        // The game centre's message carries only the bare page.
        {3, "X\n 来自QuviMarsk\n " + d},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(share(c.type, "T", "X", std::nullopt, "sms").shareText, c.expect) << c.type;
    }
}

TEST_F(ShareCenterTest, NewsLinksToTheContentPlatformAreSharedAsApplicationLinks) {
    // Only the host changes: "news.content.quvimarsk.test" becomes "m.quvimarsk.test", the path
    // "/a/1.html" is kept and the share mark is added.
    auto data = share(4, "T", "X", "http://news.content.quvimarsk.test/a/1.html", "qq");
    EXPECT_EQ(data.extConfig.qqData.url, "http://m.quvimarsk.test/a/1.html?share=1");
}

TEST_F(ShareCenterTest, OnlyTypeZeroTracksTheTargetChosen) {
    // The event takes its name from the request's title and its category from the chosen target:
    // "sms" gives 分享_短信 and "wxtimeline" gives 分享_朋友圈. The type 4 share has the same title, so it
    // would show up as a third event if it were tracked.
    share(0, "头条", "X", std::nullopt, "sms");
    share(0, "头条", "X", std::nullopt, "wxtimeline");
    share(4, "头条", "X", std::nullopt, "sms");
    std::vector<sdk::AppAnalytics::Record> events;
    // The records can hold other kinds besides events, so they are filtered before counting.
    for (const auto& r : sdk::AppAnalytics::records()) {
        if (r.kind == "event") events.push_back(r);
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "头条");
    EXPECT_EQ(events[0].label, "图文新闻页");
    EXPECT_EQ(events[0].category, "分享_短信");
    EXPECT_EQ(events[1].category, "分享_朋友圈");
}

TEST_F(ShareCenterTest, AFinishedTypeFourShareWithCode200TellsTheSuccessDelegateAndEveryFinishClears) {
    auto recorder = std::make_shared<SuccessRecorder>();
    center->setSuccessdelegate(recorder);
    center->setPlantformSt("sina");
    struct Case {
        std::int64_t type;
        int code;
        bool told;
    };
    // Each failing condition is tried alone: type 4 with another code, then code 200 with another
    // type. Neither may reach the delegate.
    for (const Case c : {Case{4, 200, true}, Case{4, 510, false}, Case{0, 200, false}}) {
        recorder->calls.clear();
        // Set before the share is posted, so that it applies to that share's response.
        sdk::ShareClient::shared().setNextResponseCode(c.code);
        share(c.type, "T", "X", std::nullopt, "sina");
        // The response is delivered by the loop. Before this the delegate has heard nothing and
        // the request is still in place.
        loop.settle();
        EXPECT_EQ(recorder->calls.size(), c.told ? 1u : 0u) << c.type << " " << c.code;
        // Checked in every round, so a failed share has to clear the presenter, title and link
        // just as a successful one does.
        EXPECT_EQ(center->viewController(), nullptr);
        EXPECT_FALSE(center->shareTitle().has_value());
        EXPECT_FALSE(center->shareLink().has_value());
        // The type is not part of what a finish clears, and neither is the platform set before the
        // loop, which is read again after three finishes.
        EXPECT_EQ(center->shareType(), c.type);
    }
    EXPECT_EQ(center->plantformSt(), "sina");
}

TEST_F(ShareCenterTest, ASuccessTellsNothingUnlessACallerSetItAndAGoneDelegateHearsNothing) {
    auto recorder = std::make_shared<SuccessRecorder>();
    center->setSuccessdelegate(recorder);
    share(4, "T", "X", std::nullopt, "sina");
    loop.settle();
    // One call holding nullopt: the delegate is told, but the chosen target "sina" is not passed
    // in place of a platform nobody set.
    EXPECT_EQ(recorder->calls, std::vector<std::optional<std::string>>{std::nullopt});

    // The delegate is not kept alive by the centre: once its owner lets it
    // go, a success only clears the request.
    std::weak_ptr<SuccessRecorder> gone = recorder;
    recorder.reset();
    EXPECT_TRUE(gone.expired());
    share(4, "T", "X", std::nullopt, "sina");
    loop.settle();
    // The expired delegate reads back as null, and the finish still goes on to clear the title.
    EXPECT_EQ(center->Successdelegate(), nullptr);
    EXPECT_FALSE(center->shareTitle().has_value());
}

// The gallery reaches the centre through the share handler the sharing
// subsystem installs at launch.
class GallerySource : public VekTaGalleryViewControllerDelegate {
public:
    int numberOfPhotosForPhotoGallery(ui::ViewController&) override { return 1; }
    int photoGallerySourceTypeForPhotoAtIndex(ui::ViewController&, std::size_t) override { return 1; }
    std::string photoGalleryFilePathForPhotoSizeAtIndex(ui::ViewController&, VekTaGalleryPhoto::Size,
                                                        std::size_t) override {
        // The picture the fixture wrote into its bundle, so the gallery's single photo has a real
        // file to load.
        return "icon.png";
    }
};

TEST_F(ShareCenterTest, TheGallerysShareNotificationOpensTheSheetWithItsCurrentPicture) {
    VekTaGalleryViewController::setDefaultShareHandler([](const GalleryShareRequest& r) {
        // The gallery's request is passed on without a text, so the sheet's text falls back to the
        // title.
        QVShareCenter::getInstance()->presentSnsIconSheetView(r.presenter, r.shareType, r.title, r.image, r.link);
    });
    auto source = std::make_shared<GallerySource>();
    auto gallery = VekTaGalleryViewController::initWithPhotoSource(source);
    window->setRootViewController(gallery);
    // Gives the gallery time to load its photo. The handler needs the full-size picture, and the
    // two assertions below guard the pointers used later.
    loop.settle();
    ASSERT_NE(gallery->currentPhoto(), nullptr);
    ASSERT_NE(gallery->currentPhoto()->fullsize(), nullptr);

    // "key" and "title" differ on purpose: the sheet must show the "title" value. "imageURL" names
    // a picture that is not fetched here, since the sheet has to carry the one the gallery already
    // shows.
    base::Dictionary info;
    info.set("key", base::Value("图集"));
    info.set("imageURL", base::Value("http://a.test/1.png"));
    info.set("sharelink", base::Value("http://m.quvimarsk.test/pic?id=3"));
    info.set("title", base::Value("图集标题"));
    fnd::NotificationCenter::defaultCenter().postNotificationName("showShareView", {}, base::Value(info));

    // Read straight after posting, with no loop run: the notification, the handler and the sheet
    // opening all happen within the post.
    const auto& sheet = sdk::ShareClient::shared().sheet();
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->controller.lock(), gallery);
    EXPECT_EQ(sheet->shareText, "图集标题");
    EXPECT_EQ(sheet->shareImage, gallery->currentPhoto()->fullsize());
    EXPECT_EQ(center->shareType(), 0);
    // This link already has a query, so the mark is joined with "&".
    EXPECT_EQ(center->shareLink(), "http://m.quvimarsk.test/pic?id=3&share=1");
    ASSERT_TRUE(sdk::ShareClient::shared().chooseTarget("sms"));
    // The request arrived as type 0, the type whose chosen target is tracked.
    EXPECT_EQ(sdk::AppAnalytics::records().back().category, "分享_短信");
    // The window outlives this test body, so the gallery is taken out of it before the local
    // pointers to the gallery and its source go out of scope.
    window->setRootViewController(nullptr);
}

}  // namespace
