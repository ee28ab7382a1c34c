// The skin chooser with its file and notification, and the offline
// download settings: the switch, the load button by network kind, the bar
// and clearing the history.

#include <gtest/gtest.h>

#include "app/news/Channel.h"
#include "app/news/download/DownloadView.h"
#include "app/settings/NetworkViewController.h"
#include "app/settings/SettingViewController.h"
#include "app/kit/banners/VoteidPageControl.h"
#include "app/settings/skins/HuanFuNewViewController.h"
#include "app/settings/skins/SkinFile.h"
#include "app/storage/DataBase.h"
#include "app/util/Util.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "app/storage/Resource.h"
#include "settings_fixture.h"

using namespace settings_test;

namespace {

// Opens the skin chooser and reads the skin file behind it. The file is what connects the screens:
// the chooser writes it, and the settings screen reads it when it appears, so the tests compare
// the file as well as what is shown.
class SkinsTest : public SettingsTest {
protected:
    // The chooser pushed over a screen below it, as the settings push it.
    std::shared_ptr<HuanFuNewViewController> openChooser() {
        // A plain screen goes below, because applying a skin closes the chooser by going back. As
        // the root of the stack it would have nothing to return to.
        showInNavigation(ui::ViewController::create());
        auto chooser = HuanFuNewViewController::create();
        navigation->pushViewController(chooser, ui::Animated::No);
        finishTransitions();
        return chooser;
    }

    static std::string storedSkin() {
        auto stored = fnd::dictionaryWithContentsOfFile(skin_file::path());
        const base::Value* key = stored ? stored->find("Key") : nullptr;
        return key ? key->description() : "<none>";
    }
};

class NetworkSettingsTest : public SettingsTest {
protected:
    // Makes a new screen at each call and does not wait for the loop, so a test can look at what
    // the screen shows at once and must settle the loop itself where work follows.
    std::shared_ptr<NetworkViewController> openNetwork() {
        auto screen = NetworkViewController::create();
        showInNavigation(screen);
        return screen;
    }
};

}  // namespace

TEST_F(SkinsTest, FirstUseCreatesTheFileWithTheClassicSkin) {
    auto chooser = openChooser();
    EXPECT_EQ(storedSkin(), "0");
    EXPECT_EQ(chooser->titleLabel()->text(), "经典");
    ASSERT_EQ(chooser->myArray().size(), 3u);
    // Each button's tag equals the index of its page, 0 to 2, and these are also the skin numbers
    // in the file. Reordering the pages would therefore change which skin a button stands for.
    for (int skin = 0; skin < 3; ++skin) EXPECT_EQ(chooser->myArray()[skin]->huanFuButton()->tag(), skin);
    EXPECT_EQ(chooser->pageControl()->numberOfPages(), 3);
    // Centred at (160, view height - 50), also with the view's bounds moved
    // up under the status bar.
    EXPECT_EQ(chooser->pageControl()->center(), ui::Point(160, chooser->view()->bounds().size.height - 50));
}

TEST_F(SkinsTest, AViewLoadedAgainListsItsOwnThreePages) {
    auto chooser = openChooser();
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    finishTransitions();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(chooser->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(chooser->isViewLoaded());
    // Three and not six: the list has to be started afresh when the view loads again. The loop
    // below then checks that the pages lie in the new scroll view and are not left from the
    // unloaded one.
    ASSERT_EQ(chooser->myArray().size(), 3u);
    for (const auto& page : chooser->myArray()) EXPECT_EQ(page->superview(), chooser->pagesView());
}

TEST_F(SkinsTest, ApplyingAnotherSkinWritesItNotifiesOnceAndCloses) {
    auto chooser = openChooser();
    // Created after the chooser has opened, so it counts only what applying a skin sends and
    // nothing from the opening.
    fnd::testing::NotificationRecorder changes(skin_file::kThemeDidChangeNotification);
    ASSERT_TRUE(ui::TouchDriver::tap(*chooser->myArray()[0]->huanFuButton()));
    finishTransitions();
    EXPECT_EQ(changes.count(), 0u) << "the chosen skin changes nothing";
    EXPECT_EQ(navigation->topViewController(), chooser);

    // Brings the third page into view before the touch. With pages 320 wide the offset is 2 * 320
    // = 640.
    chooser->pagesView()->setContentOffset(ui::Point(2 * chooser->pagesView()->bounds().size.width, 0));
    ASSERT_TRUE(ui::TouchDriver::tap(*chooser->myArray()[2]->huanFuButton()));
    finishTransitions();
    EXPECT_EQ(storedSkin(), "2");
    EXPECT_EQ(changes.count(), 1u);
    EXPECT_NE(navigation->topViewController(), chooser);

    // Loads a settings screen and calls viewWillAppear by hand, which is where it reads the file.
    // It shows that the number written here has its name there.
    auto settings = SettingViewController::create();
    settings->view();
    settings->viewWillAppear(false);
    EXPECT_EQ(settings->colorLabel()->text(), "油彩");
}

TEST_F(SkinsTest, TheTitleNamesTheChosenSkinWhilePagesTurn) {
    // Written before the chooser opens, since both the title and the first page are taken from the
    // stored skin.
    skin_file::writeSkin(1);
    auto chooser = openChooser();
    EXPECT_EQ(chooser->titleLabel()->text(), "可爱");
    EXPECT_EQ(chooser->pagesView()->contentOffset().x, chooser->pagesView()->bounds().size.width)
        << "it opens on the chosen skin's page";
    // A finger swipes to the next page, then back two pages; the page
    // control follows, the title keeps the skin in use.
    for (const double velocity : {1500.0, -1500.0, -1500.0}) {
        ui::ScrollDriver::swipe(chooser->pagesView(), ui::Point(velocity, 0));
        // Gives the swipe time to come to rest on a page. The page number is worked out from the
        // offset below, and halfway between two pages it would depend on the rounding.
        loop.advance(2);
        EXPECT_EQ(chooser->titleLabel()->text(), "可爱");
        // The expected page is the offset divided by the page width and rounded: 320 / 320 gives
        // 1. Comparing with the real offset keeps the check right at the first and last page as
        // well.
        EXPECT_EQ(chooser->pageControl()->currentPage(),
                  std::lround(chooser->pagesView()->contentOffset().x / chooser->pagesView()->bounds().size.width));
    }
}

TEST_F(SkinsTest, ANumberWithoutANameKeepsTheTitlesAndTheFileIsKeptAsRead) {
    // 5 lies outside the three skins, and "note" is an entry the chooser has no use for. Both must
    // survive the reading, so opening the chooser neither corrects nor trims the file.
    ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Dictionary{{"Key", "5"}, {"note", "kept"}}),
                                             skin_file::path(), fnd::Atomically::Yes));
    auto chooser = openChooser();
    EXPECT_EQ(chooser->titleLabel()->text(), HuanFuNewViewController::kTitle);
    EXPECT_EQ(base::Value(chooser->huanFuDic()), base::Value(base::Dictionary{{"Key", "5"}, {"note", "kept"}}));

    auto settings = SettingViewController::create();
    settings->view();
    settings->colorLabel()->setText("earlier");
    settings->viewWillAppear(false);
    EXPECT_EQ(settings->colorLabel()->text(), "earlier") << "a number without a name leaves the text as it was";

    // Skin 0 is not the chosen one here: applying it writes "0".
    fnd::testing::NotificationRecorder changes(skin_file::kThemeDidChangeNotification);
    ASSERT_TRUE(ui::TouchDriver::tap(*chooser->myArray()[0]->huanFuButton()));
    finishTransitions();
    // Going from "5" to "0" counts as a change, unlike the touch on skin 0 in the earlier test,
    // where 0 was already stored. Hence one notification here and none there.
    EXPECT_EQ(storedSkin(), "0");
    EXPECT_EQ(changes.count(), 1u);
}

TEST_F(SkinsTest, Golden) {
    openChooser();
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(render::snapshotScreen("skin_chooser", goldenOptions()));
}

TEST_F(NetworkSettingsTest, TheSwitchStoresTheChoiceAndRestartsTheDownloader) {
    auto screen = openNetwork();
    EXPECT_EQ(screen->nibName(), NetworkViewController::kTallNibName) << "the interface of the 568-point screen";
    EXPECT_FALSE(screen->downloadSwitch()->isOn()) << "a missing choice reads off";
    // A downloader last taken for the launch's automatic start, and a
    // cellular network: the switch's run is no automatic one and starts.
    auto downloader = Download::sharedInstance(true);
    // The automatic start and the cellular network are set up together, so the download that runs
    // after the switch shows that the earlier automatic mark was dropped.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::ReachableViaWWAN);

    // Sets the position and then calls the handler directly, which reads the new position. The
    // order matters: called first, the handler would still see the switch off.
    screen->downloadSwitch()->setOn(true);
    screen->switchPressed();
    EXPECT_EQ(Util::personalInfoValueForKey("isDownLoad"), base::Value(true));
    EXPECT_FALSE(Download::automaticStart());
    EXPECT_TRUE(downloader->isDownloading());
    EXPECT_TRUE(screen->downloadView());

    screen->downloadSwitch()->setOn(false);
    screen->switchPressed();
    EXPECT_EQ(Util::personalInfoValueForKey("isDownLoad"), base::Value(false));
    EXPECT_FALSE(downloader->isDownloading());
    // Lets whatever the stopped download left in the loop finish before the test ends.
    ASSERT_TRUE(loop.settle());
}

TEST_F(NetworkSettingsTest, TheLoadButtonWarnsByNetworkKind) {
    // One row for each kind of network: no network gives an alert and no download, cellular a
    // toast and a download, and WiFi a download without a word.
    struct Case {
        sdk::NetworkStatus status;
        bool alert;
        bool toast;
        bool downloads;
    };
    for (const Case& c : {Case{sdk::NetworkStatus::NotReachable, true, false, false},
                          Case{sdk::NetworkStatus::ReachableViaWWAN, false, true, true},
                          Case{sdk::NetworkStatus::ReachableViaWiFi, false, false, true}}) {
        SCOPED_TRACE(sdk::networkStatusName(c.status));
        // The cellular case leaves its message in the record, and WiFi comes after it. Without
        // clearing, WiFi would seem to have warned too.
        sdk::Toast::clearRecord();
        sdk::Reachability::setSimulatedStatus(c.status);
        auto screen = openNetwork();
        screen->networkBtnPressed();
        auto alert = ui::AlertDriver::top();
        EXPECT_EQ(alert.has_value(), c.alert);
        if (alert) {
            EXPECT_EQ(alert->message, NetworkViewController::kNoNetworkMessage);
            // Closes the alert, so that top() in the next case does not find this one again.
            ui::AlertDriver::tapButton("确定");
        }
        EXPECT_EQ(sdk::Toast::lastText() == NetworkViewController::kCellularMessage, c.toast);
        auto downloader = Download::sharedInstance(false);
        EXPECT_EQ(downloader->isDownloading(), c.downloads);
        EXPECT_EQ(screen->downloadView() != nullptr, c.downloads);
        // The downloader is shared between the cases. Left running, it would make the next screen
        // show its bar on opening, before the button is pressed.
        downloader->cancelDownload();
        ASSERT_TRUE(loop.settle());
    }
}

TEST_F(NetworkSettingsTest, OpeningDuringADownloadShowsTheBarAtOnce) {
    // The bar is the first object of the interface file "DownloadView",
    // loaded with the screen as owner.
    auto owners = std::make_shared<std::vector<ui::Responder*>>();
    // The builder holds its own share of the owner list, and the bar gets a name of its own, so
    // the test can tell that the bar came from here and not from a plain create().
    ui::NibRegistry::add(DownloadView::kInterfaceFileName, [owners](ui::Responder* owner) {
        owners->push_back(owner);
        auto bar = DownloadView::create();
        bar->setName("fromInterfaceFile");
        return std::vector<std::shared_ptr<ui::View>>{bar};
    });
    struct Unregister {
        ~Unregister() { ui::NibRegistry::remove(DownloadView::kInterfaceFileName); }
    } unregister;
    // Set before the screen is opened, because the bar is expected from the opening itself,
    // without a press on any button.
    Download::sharedInstance(false)->setIsDownloading(true);
    auto screen = openNetwork();
    auto bar = screen->downloadView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->name(), "fromInterfaceFile");
    // Here the screen is the owner, while the settings screen loads the same interface file with
    // none. The list has one entry, so the file is loaded once.
    EXPECT_EQ(*owners, (std::vector<ui::Responder*>{screen.get()}));
    EXPECT_EQ(bar->frame(), ui::Rect(10, 92, 310, 40));
    Download::sharedInstance(false)->setIsDownloading(false);
}

TEST_F(NetworkSettingsTest, ClearingTheHistoryAsksFirst) {
    auto db = Resource::sharedResource()->db();
    auto channel = Channel::create();
    channel->channelId = "c1";
    // One stored channel is enough to tell the outcomes apart: it must still be there after "取消"
    // and be gone after "确定".
    ASSERT_TRUE(db->saveChannelList({channel}));
    auto screen = openNetwork();

    for (long row : {2L, 3L}) ASSERT_TRUE(ui::TableDriver::tapRow(screen->myTableView(), ui::IndexPath{0, row}));
    EXPECT_FALSE(ui::AlertDriver::top()) << "the quality entries do nothing";

    ASSERT_TRUE(ui::TableDriver::tapRow(screen->myTableView(), ui::IndexPath{0, 4}));
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(db->channelList().size(), 1u);

    ASSERT_TRUE(ui::TableDriver::tapRow(screen->myTableView(), ui::IndexPath{0, 4}));
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    ASSERT_TRUE(loop.settle());
    // Gives the HUD time to leave the view after the clear has ended, so the search below finds
    // none.
    finishTransitions();
    EXPECT_TRUE(ui::query::findAll<sdk::ProgressHUD>(screen->view()).empty());
    EXPECT_TRUE(db->channelList().empty());
}
