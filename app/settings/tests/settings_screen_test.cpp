// The settings screen: its rows and what each opens, clearing the stored
// news (favourites stay; a failed clear says so), the push switch, the
// update check, the skin name, the unread badge and the download bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "app/account/record/InforResource.h"
#include "app/news/Channel.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/news/download/DownloadView.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/settings/CacheClearing.h"
#include "app/settings/SettingViewController.h"
#include "app/storage/QVDataSingleton.h"
#include "app/settings/help/AbountInfoViewController.h"
#include "app/settings/help/FAQViewController.h"
#include "app/settings/help/FeedBackViewController.h"
#include "app/settings/skins/HuanFuNewViewController.h"
#include "app/settings/skins/SkinFile.h"
#include "app/storage/DataBase.h"
#include "app/storage/DownloadManager.h"
#include "app/storage/DownloadOperation.h"
#include "app/storage/tests/OtherConnection.h"
#include "app/util/Util.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "settings_fixture.h"

using namespace settings_test;

namespace {

// Drives the settings screen inside a navigation controller, with the backend and screens that
// SettingsTest::SetUp prepares. A test usually opens the screen with openSettings, acts through
// tapRow or a touch, lets the loop settle and then reads the screen, the database or the recorded
// toasts, alerts and events. The helpers return their result or void, so a failure inside one is
// recorded there but does not by itself end the calling test.
class SettingScreenTest : public SettingsTest {
protected:
    // Builds the screen by its class name through ScreenTable, which SetUp has filled with
    // registerSettingsScreens, and hands it the value 1 under "diffFirst". Returns null when the
    // table yields no such screen, so callers check the pointer before using it.
    std::shared_ptr<SettingViewController> openSettings() {
        auto settings = std::dynamic_pointer_cast<SettingViewController>(
            ScreenTable::makeScreen("SettingViewController", base::Dictionary{{"diffFirst", std::int64_t{1}}}));
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
        // in void functions only. The plain null check below does the leaving.
        EXPECT_TRUE(settings);
        if (!settings) return nullptr;
        showInNavigation(settings);
        finishTransitions();
        return settings;
    }

    // Taps a row of the list, scrolled into view below the sections.
    bool tapRow(const std::shared_ptr<SettingViewController>& settings, long row) {
        // The largest useful offset is the content height less the visible height: content of 900
        // in a view of 500 gives 400. Content of 400 would give -100, which the max turns into 0,
        // so a short page is not scrolled at all.
        auto scroll = settings->scrollView();
        const double bottom = scroll->contentSize().height - scroll->bounds().size.height;
        scroll->setContentOffset(ui::Point(0, std::max(0.0, bottom)));
        return ui::TableDriver::tapRow(settings->myTableView(), ui::IndexPath{0, row});
    }

    // What the screen presented: the presentation goes through its stack.
    std::shared_ptr<ui::ViewController> presented(const std::shared_ptr<SettingViewController>& settings) {
        // Either controller may report the presented screen, so the settings are asked first and
        // the navigation controller second. The result is null when neither presents anything,
        // which the tests of the empty rows rely on.
        if (auto shown = settings->presentedViewController()) return shown;
        return navigation->presentedViewController();
    }

    // Channels, a subject, two news items (one a favourite) with a page.
    static void storeNews() {
        // Fills the shared database that the screen itself clears. Afterwards n1 is a plain item
        // with a stored page and n2 is a favourite of kUser, both in channel c1, so a clear has
        // one item to delete and one to keep. It can run again after a clear.
        auto db = Resource::sharedResource()->db();
        auto channel = Channel::create();
        channel->channelId = "c1";
        channel->title = "要闻";
        ASSERT_TRUE(db->saveChannelList({channel}));
        auto subject = Subject::create();
        subject->subjectId = "s1";
        subject->title = "专题";
        ASSERT_TRUE(db->saveSubjectsList({subject}));
        std::vector<std::shared_ptr<News>> items;
        for (const char* id : {"n1", "n2"}) {
            auto news = News::create();
            news->newsId = id;
            news->channelId = "c1";
            news->title = std::string("标题 ") + id;
            items.push_back(news);
        }
        // Both items go in as ordinary channel news first. Only then does n1 get its page and n2
        // its user and date, so the favourite is added through its own call and not through the
        // list save.
        ASSERT_TRUE(db->saveNewsList(items, "c1"));
        ASSERT_TRUE(db->saveNewsDetail(*items[0], "<p>page</p>"));
        items[1]->userID = kUser;
        items[1]->favoriteDate = 1709254800;
        ASSERT_TRUE(db->addNewsToFavorite(*items[1]));
    }

    // Counts the HUDs anywhere below the given view, so a test can tell none from one and would
    // also notice a second one stacked on the first.
    static std::size_t huds(const std::shared_ptr<ui::View>& root) {
        return ui::query::findAll<sdk::ProgressHUD>(root).size();
    }

    // Confirms a clear; the HUD shows for the screen's first clear only.
    void confirmClear(const std::shared_ptr<SettingViewController>& settings, std::size_t expectedHuds = 1) {
        // Walks through one whole clear: row 0 opens the action sheet, "确定" starts the work, and
        // the HUD is checked before and after the loop runs. Pass 0 for expectedHuds when this
        // screen has already cleared once. It does not look at the outcome, so it serves the
        // successful and the refused clear alike.
        ASSERT_TRUE(tapRow(settings, 0));
        auto sheet = ui::AlertDriver::top();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->kind, ui::ModalInfo::Kind::ActionSheet);
        EXPECT_EQ(sheet->buttons, (std::vector<std::string>{"确定", "取消"}));
        // Taken before the confirmation, because progressLoad() is empty once the clear has ended
        // and the checks on its text need the HUD itself.
        const auto hud = settings->progressLoad();
        EXPECT_EQ(hud != nullptr, expectedHuds == 1) << "the screen keeps its HUD until its first clear";
        ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
        // Read straight after the tap, before the loop is run again. This is the moment at which
        // the HUD must already be visible; after settling it would be gone.
        EXPECT_EQ(huds(settings->view()), expectedHuds);
        if (hud) {
            EXPECT_TRUE(hud->isShowing());
            EXPECT_EQ(hud->labelText(), "正在清除数据...");
        }
        // Running the loop until it is idle lets the clear finish, and finishTransitions gives a
        // HUD that fades out the time to leave the view tree. The count of 0 below holds only
        // after both.
        ASSERT_TRUE(loop.settle());
        finishTransitions();
        EXPECT_EQ(huds(settings->view()), 0u);
        EXPECT_FALSE(settings->progressLoad());
    }
};

}  // namespace

// The first-run value 1 is the one openSettings passes, so this shows that the screen table's
// arguments reach the screen. The interface file is named differently from the class, which is why
// its name is pinned here.
TEST_F(SettingScreenTest, ItListsNineRowsAndKeepsTheOpenersFirstRunValue) {
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->diffFirst(), 1);
    EXPECT_EQ(settings->nibName(), "SettingNextViewController");
    EXPECT_EQ(settings->myTableView()->numberOfRowsInSection(0), 9);
    for (const char* title : {"清除缓存", "新手引导", "用户帮助", "推荐给好友", "意见反馈", "关于我们"})
        EXPECT_TRUE(ui::query::findByText(settings->myTableView(), title)) << title;
    EXPECT_EQ(settings->versionLabel()->text(), "2.1");
    EXPECT_EQ(settings->dataN()->text(), "") << "the size shows only after a clear";

    // The empty rows open nothing.
    for (long row : {6L, 7L, 8L}) {
        // The tap itself must succeed, meaning the row exists and was hit. Otherwise the checks
        // below would pass simply because nothing had been touched.
        ASSERT_TRUE(tapRow(settings, row));
        finishTransitions();
    }
    // One controller on the stack is the settings screen alone, so no push happened. The next two
    // checks rule out a presentation and an alert.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(presented(settings));
    EXPECT_FALSE(ui::AlertDriver::top());
}

TEST_F(SettingScreenTest, TheSectionsStackFromTheTopEachAtItsOwnHeight) {
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    // The order of this list is the expected order from top to bottom. A section added to the
    // screen has to be entered at its place here, or the running sum below no longer fits.
    const std::vector<std::shared_ptr<ui::View>> sections = {settings->personalInfoView(), settings->personalView(),
                                                             settings->uploadView(), settings->networkView(),
                                                             settings->aboutView()};
    double y = 0;
    for (const auto& section : sections) {
        ASSERT_TRUE(section);
        EXPECT_EQ(section->superview(), settings->scrollView());
        // y is the sum of the heights so far. With heights of 100 and 80 the sections must start
        // at 0 and 100, and the third at 180, so neither a gap nor an overlap passes.
        EXPECT_EQ(section->frame().origin.y, y) << section->name();
        y += section->frame().size.height;
    }
    const ui::Rect list = settings->myTableView()->frame();
    // The list may start up to, but not including, one point above the end of the sections, or
    // anywhere below it. With sections ending at 600, a list at 599.5 passes and one at 599 fails.
    EXPECT_GT(list.origin.y, y - 1) << "the list lies below the last section";
    // The content has to end exactly where the list ends. tapRow scrolls by this height, so with a
    // shorter content the last rows could stay out of reach.
    EXPECT_EQ(settings->scrollView()->contentSize().height, list.maxY());
    EXPECT_EQ(settings->scrollView()->contentSize().width, settings->myTableView()->frame().size.width);
    EXPECT_EQ(settings->switchBtn()->frame(), ui::Rect(250, 8, 56, 31));
    EXPECT_EQ(settings->scrollView()->frame().origin.y, settings->ios7Hight() + 50);
}

// Runs through the rows on one screen, so each step has to undo what it opened, by dismissing,
// popping or cancelling, before the next row can be touched.
TEST_F(SettingScreenTest, EachRowOpensItsScreen) {
    auto settings = openSettings();
    ASSERT_TRUE(settings);

    ASSERT_TRUE(tapRow(settings, 1));
    finishTransitions();
    auto guide = std::dynamic_pointer_cast<NotBuiltYetViewController>(presented(settings));
    ASSERT_TRUE(guide) << "the guide comes from the screen table";
    EXPECT_EQ(guide->screenClassName(), "BeginnerViewController");
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();

    struct Pushed {
        long row;
        std::string className;
    };
    // These two rows push onto the stack, while rows 1 and 5 present. That is why the top
    // controller is compared here and the stack is popped to its root, instead of asking
    // presented().
    for (const Pushed& c : {Pushed{2, "FAQViewController"}, Pushed{4, "FeedBackViewController"}}) {
        ASSERT_TRUE(tapRow(settings, c.row));
        finishTransitions();
        EXPECT_EQ(navigation->topViewController()->className(), c.className);
        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        finishTransitions();
    }

    ASSERT_TRUE(tapRow(settings, 5));
    finishTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<AbountInfoViewController>(presented(settings)));
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();

    ASSERT_TRUE(tapRow(settings, 3));
    finishTransitions();
    // The comparison covers the whole record, so it also shows that the rows touched earlier in
    // this test recorded no event of their own.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"邀请好友"}));
    auto& share = sdk::ShareClient::shared();
    ASSERT_TRUE(share.isSheetPresented());
    share.cancelSheet();
    finishTransitions();

    // The sections open the skin chooser and the network settings.
    settings->openSkins();
    finishTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<HuanFuNewViewController>(navigation->topViewController()));
    navigation->popToRootViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    // tapRow left the page scrolled to its end. The download button lies in a section above the
    // list, so the page goes back to the top before the touch.
    settings->scrollView()->setContentOffset(ui::Point(0, 0));
    ASSERT_TRUE(ui::TouchDriver::tap(*settings->downloadBtn()));
    finishTransitions();
    // With no download running, the button leads to the network screen. While one runs, the same
    // button puts the progress bar over its row instead, as a later test shows.
    EXPECT_EQ(navigation->topViewController()->className(), "NetworkViewController");
}

TEST_F(SettingScreenTest, ClearingDeletesTheStoredNewsButKeepsFavourites) {
    storeNews();
    auto settings = openSettings();
    ASSERT_TRUE(settings);

    // "取消" leaves everything.
    ASSERT_TRUE(tapRow(settings, 0));
    // Cancelling must leave the data and also the HUD: the confirmClear below still expects one,
    // so a cancelled sheet does not count as the first clear.
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    ASSERT_TRUE(loop.settle());
    auto db = Resource::sharedResource()->db();
    EXPECT_EQ(db->channelList().size(), 1u);

    confirmClear(settings);
    EXPECT_EQ(settings->dataN()->text(), SettingViewController::kClearedText);
    EXPECT_TRUE(db->channelList().empty());
    EXPECT_TRUE(db->subjectList().empty());
    // Both items were stored under c1. Only n2 may come back, which shows that the clear spares a
    // favourite in the channel list too and not just in the user's list of favourites.
    auto kept = db->newsListByID("c1");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->newsId, "n2");
    EXPECT_EQ(db->favoriteNewsList(kUser).size(), 1u);
    // A fresh item carrying nothing but the id, so a page could come only from the database and
    // not from an object filled earlier.
    auto cleared = News::create();
    cleared->newsId = "n1";
    EXPECT_FALSE(db->newsDetailByNewsID(*cleared));

    // A second clear on the same screen runs without a HUD.
    storeNews();
    // The news is stored anew, so the empty channel list afterwards is the work of this second
    // clear and not left over from the first.
    confirmClear(settings, 0);
    EXPECT_TRUE(db->channelList().empty());
}

// Another connection holds the database during the clear. The screen must then keep its old size
// text and show the failure message, and the channel must still be there.
TEST_F(SettingScreenTest, AClearTheDatabaseRefusesIsReportedNotShownAsEmpty) {
    storage_test::ShortBusyTimeout shortTimeout;
    storeNews();
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    const std::string before = settings->dataN()->text();
    {
        storage_test::OtherConnection other(fnd::cachesDirectory() + "/db.sqlite");
        // In SQLite an exclusive transaction keeps other connections from writing. It begins after
        // storeNews and after the screen has opened, so the clear is what runs into the lock.
        ASSERT_TRUE(other.run("BEGIN EXCLUSIVE"));
        confirmClear(settings);
        // Released only after confirmClear has waited for the end of the clear; an earlier
        // rollback could let the clear succeed. The block also closes this connection before the
        // channels are read again below.
        EXPECT_TRUE(other.run("ROLLBACK"));
    }
    EXPECT_EQ(settings->dataN()->text(), before);
    EXPECT_EQ(sdk::Toast::lastText(), cache_clearing::kFailedMessage);
    EXPECT_EQ(Resource::sharedResource()->db()->channelList().size(), 1u);
}

// Touches the two halves of the switch in turn and checks the drawing, the stored choice and the
// registration each time, as the last part shows that the three can differ.
TEST_F(SettingScreenTest, ThePushSwitchStoresTheChoiceAndRegisters) {
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->pushShownOn()) << "a missing choice reads on";

    ASSERT_TRUE(ui::TouchDriver::tap(*settings->closePushBtn()));
    finishTransitions();
    EXPECT_FALSE(settings->pushShownOn());
    EXPECT_EQ(settings->whiteIm()->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(settings->segmentBack()->alpha(), 0.2);
    EXPECT_TRUE(settings->closePushBtn()->isSelected());
    EXPECT_FALSE(settings->openPushBtn()->isSelected());
    // Compared with an explicit false, because a missing value would read as on. Switching off
    // therefore has to write something and cannot just remove the entry.
    EXPECT_EQ(Util::personalInfoValueForKey("isOpenPush"), base::Value(false));
    auto& application = ui::Application::shared();
    EXPECT_FALSE(application.isRegisteredForRemoteNotifications());

    ASSERT_TRUE(ui::TouchDriver::tap(*settings->openPushBtn()));
    finishTransitions();
    EXPECT_TRUE(settings->pushShownOn());
    EXPECT_EQ(Util::personalInfoValueForKey("isOpenPush"), base::Value(true));
    // Fatal, because back() on an empty list is undefined. The last entry is the one that belongs
    // to the touch just made.
    ASSERT_FALSE(application.notificationRegistrations().empty());
    EXPECT_EQ(application.notificationRegistrations().back().types, SettingViewController::kPushTypes);

    EXPECT_EQ(settings->whiteIm()->frame().origin.x, 25);
    EXPECT_DOUBLE_EQ(settings->segmentBack()->alpha(), 1.0);

    // A sender of any other tag stores off and unregisters; the switch stays
    // as it was drawn.
    auto stranger = ui::Button::create(ui::Rect(0, 0, 10, 10));
    stranger->setTag(7);
    settings->pushSwitchPressed(*stranger);
    EXPECT_EQ(Util::personalInfoValueForKey("isOpenPush"), base::Value(false));
    EXPECT_FALSE(application.isRegisteredForRemoteNotifications());
    EXPECT_TRUE(settings->pushShownOn());

    // Stored off, the next settings screen opens with the switch off.
    Util::setPersonalInfoValue(base::Value(false), "isOpenPush");
    // A second screen built directly, outside the navigation stack. Calling view() loads its
    // interface, which is enough for it to read the stored choice.
    auto again = SettingViewController::create();
    again->view();
    EXPECT_FALSE(again->pushShownOn());
}

TEST_F(SettingScreenTest, TheUpdateAlertAppearsOnlyForANewerVersion) {
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    // Answers with version 2.1, the same text the version label shows in the first test. An equal
    // version must not count as newer.
    server.route("host.new", "GET", "/main/startup/getconfig",
                 backend::Reply::json(R"({"code":0,"data":{"app":{"version":"2.1","url":"https://apps.test/a"}}})"));
    settings->checkUpdateVersion();
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(houseAlert()) << "the running version is not newer";

    // Routing the same path again replaces the answer, so the second check on the same screen sees
    // 9.0. The news part is there to show that the addresses in it are stored by the same request.
    server.route("host.new", "GET", "/main/startup/getconfig",
                 backend::Reply::json(R"({"code":0,"data":{"app":{"version":"9.0","url":"https://apps.test/a"},)"
                                      R"("news":{"regular_uri":"r/","subject_uri":"s/"}}})"));
    settings->checkUpdateVersion();
    ASSERT_TRUE(loop.settle());
    auto alert = houseAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleLabel()->text(), SettingViewController::kUpdateTitle);
    EXPECT_EQ(alert->messageLabel()->text(), SettingViewController::kUpdateMessage);
    EXPECT_EQ(QVDataSingleton::getInstance().subjectURI(), "s/");
    // The second button is the one that opens the address from the answer. at() throws if the
    // alert has fewer than two buttons, where an index would read past the end.
    alert->buttonClicked(*alert->buttons().at(1));
    EXPECT_EQ(ui::Application::shared().openedURLs(), (std::vector<std::string>{"https://apps.test/a"}));
}

TEST_F(SettingScreenTest, ConfigValuesOfAnotherKindAreKeptAsNone) {
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    // A whole number, a fraction, an array, an object and null. Each is pasted unquoted into all
    // four fields, so "12" yields "version":12 and not a string, and none of the fields holds
    // text.
    for (const std::string value : {"12", "9.5", "[\"9.0\"]", R"({"a":"9.0"})", "null"}) {
        SCOPED_TRACE(value);
        server.route("host.new", "GET", "/main/startup/getconfig",
                     backend::Reply::json(R"({"code":0,"data":{"app":{"version":)" + value + R"(,"url":)" + value +
                                          R"(},"news":{"regular_uri":)" + value + R"(,"subject_uri":)" + value + "}}}"));
        settings->checkUpdateVersion();
        ASSERT_TRUE(loop.settle());
        auto& shared = QVDataSingleton::getInstance();
        // The stored values must be empty and not a converted text. If 12 were turned into "12",
        // it could be compared as a version above 2.1 and raise the alert.
        EXPECT_EQ(shared.appVersion(), std::nullopt);
        EXPECT_EQ(shared.appURL(), std::nullopt);
        EXPECT_EQ(shared.newsURI(), std::nullopt);
        EXPECT_EQ(shared.subjectURI(), std::nullopt);
        EXPECT_FALSE(houseAlert()) << "no version, so no newer one";
    }
}

TEST_F(SettingScreenTest, TheUpdateAnswerArrivesAfterTheSettingsHaveGone) {
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    server.route("host.new", "GET", "/main/startup/getconfig",
                 backend::Reply::json(R"({"code":0,"data":{"app":{"version":"9.0","url":"https://apps.test/b"}}})"));
    // The request is started but the loop is not run yet, so the answer cannot be handled before
    // the screen has been let go below.
    settings->checkUpdateVersion();
    const std::weak_ptr<SettingViewController> gone = settings;
    // Replacing the stack drops the navigation controller's hold on the screen, and the reset
    // drops the test's own. The weak pointer then tells whether anything else still keeps it
    // alive.
    navigation->setViewControllers({ui::ViewController::create()});
    settings.reset();
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(QVDataSingleton::getInstance().appURL(), "https://apps.test/b");
    auto alert = houseAlert();
    ASSERT_TRUE(alert) << "the house alert does not need the screen that asked";
    EXPECT_EQ(alert->titleLabel()->text(), SettingViewController::kUpdateTitle);
}

TEST_F(SettingScreenTest, TheSkinNameFollowsTheFile) {
    struct Case {
        const char* stored;  // nullptr: no file
        const char* shown;
    };
    // The missing file and "3" both show "经典" for different reasons: a new file starts with the
    // classic skin, while 3 has no name and leaves the label as it was.
    for (const Case& c : {Case{nullptr, "经典"}, Case{"1", "可爱"}, Case{"2", "油彩"}, Case{"3", "经典"}}) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        if (c.stored) {
            ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Dictionary{{"Key", c.stored}}),
                                                     skin_file::path(), fnd::Atomically::Yes));
        } else {
            // Removes what an earlier screen may have written, since a reader creates the file.
            // The result is ignored because a file that is already absent suits the case.
            std::remove(skin_file::path().c_str());
        }
        auto settings = SettingViewController::create();
        settings->view();
        // Gives the label a known text first. "1" and "2" must replace it, and "3" must leave it,
        // so the expected text does not depend on what the interface file contains.
        settings->colorLabel()->setText("经典");
        settings->viewWillAppear(false);
        EXPECT_EQ(settings->colorLabel()->text(), c.shown) << "a number without a name keeps the text";
        EXPECT_TRUE(fnd::dictionaryWithContentsOfFile(skin_file::path())) << "a reader creates the file";
    }
}

TEST_F(SettingScreenTest, ATouchOnTheNoticesRowShowsTheUnreadCountOfASignedInUser) {
    signIn(kUser);
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(loop.settle());
    // Showing the screen asks nothing; the notices row does.
    EXPECT_TRUE(callsOf("GetMyNotice").empty());
    EXPECT_TRUE(settings->privateNumImage()->isHidden());
    // The badge and its count stand in the notices row itself.
    EXPECT_EQ(settings->privateNumImage()->frame(), ui::Rect(100, 7, 27, 28));
    EXPECT_EQ(settings->privateNumLab()->frame(), ui::Rect(100, 5, 27, 28));
    // The image and the label have different types, so both are cast to the common view type to go
    // through the same checks. The parent must be a row of kRowHeight, and the parent of that row
    // the personal section.
    for (const std::shared_ptr<ui::View>& badge : {std::static_pointer_cast<ui::View>(settings->privateNumImage()),
                                                  std::static_pointer_cast<ui::View>(settings->privateNumLab())}) {
        ASSERT_TRUE(badge->superview());
        EXPECT_EQ(badge->superview()->frame().size.height, SettingViewController::kRowHeight);
        EXPECT_EQ(badge->superview()->superview(), settings->personalInfoView());
    }
    auto row = ui::query::find<ui::Button>(settings->personalInfoView(), "私信通知");
    ASSERT_TRUE(row);
    ASSERT_TRUE(ui::TouchDriver::tap(*row));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(settings->privateNumLab()->text(), "3");
    EXPECT_FALSE(settings->privateNumImage()->isHidden());
    const auto calls = callsOf("GetMyNotice");
    // Exactly one request for one touch. Together with the empty list before it, this shows that
    // the touch, and not the opening of the screen, asked for the count.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(fieldOf(calls[0], "userId"), kUser);
    EXPECT_EQ(fieldOf(calls[0], "numPerPage"), "10");

    // The unread count is 0 while the total is 12. The badge must follow the unread count: taking
    // the total would show "12" instead of hiding it.
    answer("GetMyNotice", R"({"errorCode":0,"list2":{"noreadCount":"0","totalCount":"12"}})");
    settings->setPrivateInfoNum();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(settings->privateNumLab()->text(), "");
    EXPECT_TRUE(settings->privateNumImage()->isHidden());
}

TEST_F(SettingScreenTest, NoUserHidesTheBadgeAndAnUnreachableServerIsNamed) {
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    // Shown by hand first, so that finding it hidden afterwards proves the call hid it. It starts
    // hidden, and without this line the check could not fail.
    settings->privateNumImage()->setHidden(false);
    settings->setPrivateInfoNum();
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(callsOf("GetMyNotice").empty());
    EXPECT_TRUE(settings->privateNumImage()->isHidden());

    signIn(kUser);
    // With the server stopped, the request of the signed-in user cannot connect. Signing in comes
    // first, because without a user no request is made and no alert would appear.
    server.stop();
    settings->setPrivateInfoNum();
    ASSERT_TRUE(loop.settle());
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "");
    EXPECT_EQ(alert->message, SettingViewController::kNoConnectionMessage);
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"OK"}));
}

TEST_F(SettingScreenTest, UnloadingTheViewCancelsTheUnreadCountStillOnItsWay) {
    signIn(kUser);
    server.route("host.old", "POST", "/Json?method=GetMyNotice", backend::Reply{.fault = backend::Fault::Hang});
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    settings->setPrivateInfoNum();
    // Waits until the request has reached the server, at most five seconds. Before that, a
    // cancelled operation would not show that a running one is stopped.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    // Kept in a local list, so the same operation can be asked again after the view has gone,
    // whatever the manager then lists as pending.
    const auto pending = DownloadManager::defaultManager()->pendingOperations();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_FALSE(pending[0]->isCancelled());

    // Covered by another screen, the settings' view goes at a memory warning.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    // finishTransitions cannot be used here: it waits for the loop to become idle, and the held
    // request prevents that. Time is advanced for the push alone, and the loop is settled with
    // work left over.
    loop.advance(1);
    ASSERT_TRUE(loop.settleLeaving(2)) << "the request is held at the server";
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(settings->isViewLoaded());
    EXPECT_TRUE(pending[0]->isCancelled());
    server.stop();  // lets the held request end

    navigation->popViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(settings->isViewLoaded());
    EXPECT_TRUE(settings->privateNumImage()->isHidden());
}

TEST_F(SettingScreenTest, WhileADownloadRunsTheOfflineRowShowsTheBarOverItself) {
    // Only the flag is set; no download is started. It is enough for the screen to take the path
    // of a running download, and it is cleared again at the end of the test.
    auto downloader = Download::sharedInstance(false);
    downloader->setIsDownloading(true);
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(ui::query::find<DownloadView>(settings->networkView()));
    // The bar is the first object of its interface file, loaded without an owner.
    std::vector<ui::Responder*> owners;
    // Stands in for the interface file and notes the owner it is loaded with. The builder refers
    // to the local list, so it must not stay registered beyond this test.
    ui::NibRegistry::add(DownloadView::kInterfaceFileName, [&owners](ui::Responder* owner) {
        owners.push_back(owner);
        return std::vector<std::shared_ptr<ui::View>>{DownloadView::create()};
    });
    // Removes the builder on every way out, a failed assertion included. Declared after the list,
    // it is destroyed before it, so the registry never holds a reference to a dead list.
    struct Forget {
        ~Forget() { ui::NibRegistry::remove(DownloadView::kInterfaceFileName); }
    } forget;
    ASSERT_TRUE(ui::TouchDriver::tap(*settings->downloadBtn()));
    auto bar = ui::query::find<DownloadView>(settings->networkView());
    ASSERT_TRUE(bar);
    EXPECT_EQ(owners, std::vector<ui::Responder*>{nullptr});
    EXPECT_EQ(bar->frame(), ui::Rect(0, 10, 320, 50)) << "over the row";
    // The last subview is drawn on top, so this is what puts the bar over the row's own controls
    // and not behind them.
    EXPECT_EQ(settings->networkView()->subviews().back(), bar);
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "the settings stay";
    downloader->setIsDownloading(false);
}

TEST_F(SettingScreenTest, Golden) {
    // Sets the push choice, the size text and the badge by hand, so the picture shows these parts
    // filled without a clear or a request having to run first.
    Util::setPersonalInfoValue(base::Value(true), "isOpenPush");
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    settings->dataN()->setText(SettingViewController::kClearedText);
    settings->privateNumLab()->setText("3");
    settings->privateNumImage()->setHidden(false);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(render::snapshotScreen("settings", goldenOptions()));
}
