// The user centre: the first load with its HUD, the cache for offline use,
// what a missing reply keeps, a refusal in the error panel, a reply about a
// user no longer signed in, the loads one after the other,
// the screens each control opens signed in and signed out, and leaving.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/account/signin/tests/account_fixture.h"
#include "app/kit/nav/ModalNavigation.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/views/ImageView.h"

using namespace account_test;

namespace {

// The two services are counted apart: the user information is asked for at each appearance, the
// order list just once, when the view loads.
constexpr const char* kUserInfoPath = "/ucenter/user/getuserinfo";
constexpr const char* kOrderListPath = "/pay/main/OrderList";
constexpr const char* kAvatar = "http://old.quvimarsk.test/avatar/10086.png";

// Keeps the navigation controller beside the centre, because the tests learn what a tap opened by
// looking at the top of that stack.
class UserCentreTest : public AccountTest {
protected:
    // The user centre presented over the feature as the root of a
    // navigation controller with a hidden bar, as the home page opens it;
    // not yet settled.
    std::shared_ptr<UserCenterViewController> presentCentre() {
        auto centre = UserCenterViewController::init();
        stack = std::dynamic_pointer_cast<ui::NavigationController>(kit::presentInNavigation(centre, feature));
        return centre;
    }

    // Set by presentCentre() and replaced at each call. It is null before the first call, so a
    // test presents the centre before it looks at pushed screens.
    std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(UserCentreTest, the_first_load_shows_the_hud_then_fills_avatar_and_name_and_keeps_the_reply) {
    signIn("10086");
    auto centre = presentCentre();
    // Read before finish(), because the HUD is up only while the first load is still out.
    EXPECT_TRUE(centre->progress()->isShowing());
    EXPECT_EQ(centre->progress()->labelText(), "正在加载...");
    finish();

    EXPECT_FALSE(centre->progress()->isShowing());
    EXPECT_EQ(centre->userName()->text(), "市民小王");
    EXPECT_EQ(sdk::imageURLOf(*centre->UserHead()), kAvatar);
    // The radius of 35 is half the side of 70, which turns the square avatar into a circle.
    EXPECT_EQ(centre->UserHead()->frame(), ui::Rect(125, 90, 70, 70));
    EXPECT_EQ(centre->UserHead()->layer().cornerRadius(), 35);
    EXPECT_EQ(centre->isreSetSecretQ(), "0");
    // Loaded when the view loaded and again as it appeared, with the sign.
    const auto bodies = bodiesFor(kUserInfoPath);
    // Two entries are expected from a single display; a load dropped as a duplicate would leave
    // one.
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].findString("uid") ? *bodies[0].findString("uid") : "", "10086");
    EXPECT_TRUE(bodies[0].findString("sign"));

    // A good reply leaves two traces: its data as the copy under "user_info_Detail", and the
    // avatar's address as "headerImage" in the record file.
    auto cached = cachedUserInfo();
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached->findString("uname"), "市民小王");
    EXPECT_EQ(*recordFile().findString("headerImage"), kAvatar);

    // Only the first load shows the HUD.
    centre->viewWillAppear(false);
    EXPECT_FALSE(centre->progress()->isShowing());
    finish();
    // Two loads from the first display and one from appearing again make three.
    EXPECT_EQ(requestsFor(kUserInfoPath).size(), 3u);
}

TEST_F(UserCentreTest, offline_it_shows_the_kept_copy_without_asking_for_the_user_information) {
    signIn("10086");
    // The copy and the network status are both in place before the centre is presented, since the
    // first load starts as the view loads.
    fnd::UserDefaults::standardUserDefaults()->setObject(
        base::Value(base::Dictionary{{"uname", "离线小王"}, {"avatar", kAvatar}, {"reset_secret_question", "1"}}),
        "user_info_Detail");
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto centre = presentCentre();
    finish();
    EXPECT_EQ(centre->userName()->text(), "离线小王");
    EXPECT_EQ(sdk::imageURLOf(*centre->UserHead()), kAvatar);
    EXPECT_FALSE(centre->progress()->isShowing());
    // The name and avatar above can therefore only have come from the kept copy.
    EXPECT_TRUE(requestsFor(kUserInfoPath).empty());
    EXPECT_EQ(requestsFor(kOrderListPath).size(), 1u) << "the bills are asked for with a signed-in user, offline too";

    // The copy's "reset_secret_question" is not taken for the server's word:
    // the security row opens the security centre.
    EXPECT_EQ(centre->isreSetSecretQ(), "(null)");
    tapWhereNamed(centre->view(), "安全中心");
    finish();
    EXPECT_EQ(topPlaceholder(*stack), "AccountSafety");
}

TEST_F(UserCentreTest, no_reply_keeps_the_copy_the_avatar_and_the_name_shown) {
    // Routed before the centre is presented, so that both loads of the first display lose their
    // connection.
    server.route("host.old", "POST", kUserInfoPath, backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    signIn("99999", base::Dictionary{{"headerImage", kAvatar}});
    const base::Dictionary kept{{"uname", "市民老王"}, {"avatar", kAvatar}, {"reset_secret_question", "1"}};
    fnd::UserDefaults::standardUserDefaults()->setObject(base::Value(kept), "user_info_Detail");

    auto centre = presentCentre();
    finish();
    // The whole dictionary is compared, so a copy that was only partly overwritten fails too.
    EXPECT_EQ(cachedUserInfo(), kept);
    EXPECT_EQ(*recordFile().findString("headerImage"), kAvatar);
    EXPECT_EQ(centre->userName()->text(), "市民老王");
    EXPECT_FALSE(centre->progress()->isShowing());
    // The panel may never have been made, or may have been made and taken away again; both count
    // as not shown.
    EXPECT_FALSE(centre->errorView() && centre->errorView()->superview());
    EXPECT_EQ(InforResource::signedInUserId(), "99999");
    // Without a reply the server has asked for no new questions.
    EXPECT_EQ(centre->isreSetSecretQ(), "(null)");
    tapWhereNamed(centre->view(), "安全中心");
    finish();
    EXPECT_EQ(topPlaceholder(*stack), "AccountSafety");
}

// Unlike a lost reply, a refusal is an answer: it replaces the kept copy with nothing and puts up
// the panel, yet it does not sign the user out.
TEST_F(UserCentreTest, a_refusal_shows_the_servers_message_and_keeps_the_sign_in_and_the_header) {
    // A user the service refuses, with what an earlier load left.
    signIn("99999", base::Dictionary{{"headerImage", kAvatar}});
    fnd::UserDefaults::standardUserDefaults()->setObject(
        base::Value(base::Dictionary{{"uname", "市民老王"}, {"avatar", kAvatar}, {"reset_secret_question", "1"}}),
        "user_info_Detail");

    auto centre = presentCentre();
    finish();
    EXPECT_EQ(InforResource::signedInUserId(), "99999") << "still signed in";
    // The refusal carries no "data": the kept copy goes, the record's
    // "headerImage" stays.
    EXPECT_FALSE(cachedUserInfo());
    EXPECT_EQ(*recordFile().findString("headerImage"), kAvatar);
    EXPECT_EQ(centre->isreSetSecretQ(), "(null)");
    EXPECT_FALSE(centre->progress()->isShowing());
    ASSERT_TRUE(centre->errorView() && centre->errorView()->superview());
    EXPECT_EQ(centre->errorView()->content()->text(), "用户不存在");
    EXPECT_EQ(centre->errorView()->title()->text(), "个人信息");
    // Converted to the centre's own coordinates, so the check holds whichever view the panel was
    // added to.
    EXPECT_EQ(centre->errorView()->convertRectToView(centre->errorView()->bounds(), centre->view().get()),
              ui::Rect(50, 180, 220, 150));
    // The first refusal does not cancel the second load.
    EXPECT_EQ(requestsFor(kUserInfoPath).size(), 2u) << "both loads of the first display ran";
    // Neither refusal built the header: no name was ever shown.
    EXPECT_FALSE(centre->upView());

    // A refusal after a good load leaves the header as it stood; the panel's
    // button takes the panel away.
    server.route("host.old", "POST", kUserInfoPath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"uname":"市民老王"}})"));
    // Closes the panel left by the refusals, so that a panel seen later can only come from the new
    // refusal below.
    centre->backToMainUI();
    finish();
    EXPECT_FALSE(centre->errorView() && centre->errorView()->superview());
    // Called by hand to stand for a return to the screen. It starts one more load, which meets the
    // good reply and builds the header that the refusals had not.
    centre->viewWillAppear(false);
    finish();
    ASSERT_TRUE(centre->userName());
    EXPECT_EQ(centre->userName()->text(), "市民老王");
    server.route("host.old", "POST", kUserInfoPath,
                 backend::Reply::json(R"({"errorCode":2,"errorMsg":"系统繁忙"})"));
    centre->viewWillAppear(false);
    finish();
    // The header and the panel are up together: the refusal adds its message without touching the
    // name loaded before.
    EXPECT_EQ(centre->userName()->text(), "市民老王");
    ASSERT_TRUE(centre->errorView() && centre->errorView()->superview());
    EXPECT_EQ(centre->errorView()->content()->text(), "系统繁忙");
    EXPECT_EQ(InforResource::signedInUserId(), "99999");
}

// The reply is held at the server while the sign-in changes and then let go, so that it arrives
// about a user who is gone. Neither its data nor its refusal may show.
TEST_F(UserCentreTest, a_reply_about_a_user_no_longer_signed_in_is_dropped_for_whoever_is_signed_in_now) {
    struct Case {
        const char* name;
        const char* heldReply;  // the reply about 99999, held until the change
        bool anotherSignsIn;    // else 99999 signs out
        const char* shownName;
    };
    const std::string goodReply = R"({"errorCode":0,"errorMsg":"","data":)"
                                  R"({"uname":"市民老王","avatar":"http://old.quvimarsk.test/avatar/99999.png"}})";
    const std::string refusal = R"({"errorCode":1,"errorMsg":"用户不存在"})";
    // A good reply could put the wrong name and avatar on screen, a refusal could put up a panel;
    // hence both are tried against a new user.
    const Case cases[] = {
        {"another user, a good reply", goodReply.c_str(), true, "市民小王"},
        {"another user, a refusal", refusal.c_str(), true, "市民小王"},
        {"signed out, a good reply", goodReply.c_str(), false, "未登录"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler holds these by reference, so no request may still be running when the round
        // that owns them ends.
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
        bool released = false;
        server.handle("host.old", "POST", kUserInfoPath, [&](const backend::RecordedRequest& request) {
            // Only a request about 99999 is held. One about 10086 is answered at once, so the new
            // user's own load is not caught in the same wait.
            if (request.body.find("99999") == std::string::npos) {
                return backend::Reply::json(
                    std::string(R"({"errorCode":0,"errorMsg":"","data":{"uname":"市民小王","avatar":")") + kAvatar +
                    "\"}}");
            }
            std::unique_lock lock(mutex);
            // Tells the test that the request has arrived. The wait below gives up the lock, so
            // the test can set released; that flag then stays true, and a later request about
            // 99999 in the same round passes straight through.
            reached = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
            return backend::Reply::json(c.heldReply);
        });
        signIn("99999");
        // With the old copy gone, any copy found at the end was written by a reply in this round.
        fnd::UserDefaults::standardUserDefaults()->removeObjectForKey("user_info_Detail");
        server.clearLog();

        auto centre = presentCentre();
        bool arrived = false;
        {
            std::unique_lock lock(mutex);
            // The 30 seconds only bound a failing run: if no request comes, arrived ends up false
            // and the test goes on to release the handler.
            arrived = changed.wait_for(lock, std::chrono::seconds(30), [&] { return reached; });
        }
        // The change falls between the server receiving the request and answering it, which is the
        // moment under test.
        if (c.anotherSignsIn) {
            signIn("10086");
        } else {
            ASSERT_TRUE(InforResource::logOut());
        }
        {
            // Set under the lock, so the handler cannot miss the change between testing the flag
            // and going to sleep.
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        // Checked only after the release, since giving up at the wait itself could leave a late
        // request held with nobody to let it go.
        ASSERT_TRUE(arrived);
        finish();

        EXPECT_FALSE(centre->errorView() && centre->errorView()->superview());
        EXPECT_FALSE(centre->progress()->isShowing());
        ASSERT_TRUE(centre->userName());
        EXPECT_EQ(centre->userName()->text(), c.shownName);
        const auto cached = cachedUserInfo();
        // Dropping the reply is not enough when someone else has signed in: the last request must
        // ask about 10086, and that answer must fill the screen, the copy and the record.
        if (c.anotherSignsIn) {
            EXPECT_EQ(InforResource::signedInUserId(), "10086");
            ASSERT_TRUE(cached);
            EXPECT_EQ(*cached->findString("uname"), "市民小王");
            EXPECT_EQ(*recordFile().findString("headerImage"), kAvatar);
            EXPECT_EQ(*bodiesFor(kUserInfoPath).back().findString("uid"), "10086");
        } else {
            EXPECT_FALSE(cached) << "the signed-out device keeps no one's copy";
            EXPECT_EQ(recordFile().find("headerImage"), nullptr);
            // The log was cleared after the sign-in, so these two are the loads of this display;
            // signing out adds no further request.
            EXPECT_EQ(requestsFor(kUserInfoPath).size(), 2u);
        }
        feature->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

TEST_F(UserCentreTest, a_reply_without_an_avatar_removes_the_records_header_image) {
    // The record starts with an avatar, so its absence below is the reply's doing.
    signIn("10088", base::Dictionary{{"headerImage", kAvatar}});
    auto centre = presentCentre();
    finish();
    EXPECT_EQ(centre->userName()->text(), "市民小张");
    EXPECT_EQ(recordFile().find("headerImage"), nullptr);
    // No address is set, but the view still has an image, so the avatar's place does not stay
    // blank.
    EXPECT_EQ(sdk::imageURLOf(*centre->UserHead()), "");
    EXPECT_TRUE(centre->UserHead()->image());
}

TEST_F(UserCentreTest, the_name_shows_uname_as_given_and_the_signed_out_text_only_without_one) {
    struct Case {
        const char* data;
        const char* shown;
    };
    // An empty uname is a name and is shown empty; a missing key and a null both count as no name
    // and bring up the signed-out text.
    for (const Case& c : {Case{R"({"uname":"市民"})", "市民"}, Case{R"({"uname":""})", ""},
                          Case{R"({"avatar":""})", "未登录"}, Case{R"({"uname":null})", "未登录"}}) {
        SCOPED_TRACE(c.data);
        server.route("host.old", "POST", kUserInfoPath,
                     backend::Reply::json(std::string(R"({"errorCode":0,"errorMsg":"","data":)") + c.data + "}"));
        signIn("10086");
        auto centre = presentCentre();
        finish();
        EXPECT_EQ(centre->userName()->text(), c.shown);
        // The signed-out text speaks only of the missing name: the user is still signed in.
        EXPECT_EQ(InforResource::signedInUserId(), "10086");
        feature->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

TEST_F(UserCentreTest, an_accepted_reply_toasts_its_message_only_when_it_is_non_empty_text) {
    struct Case {
        const char* errorMsg;
        std::vector<std::string> toasts;
    };
    // errorMsg is pasted into the reply as raw JSON, so the quotes belong to the value: the second
    // case is an empty string, while 5 is a number and null is no text. The first case toasts
    // twice because both loads are answered.
    for (const Case& c : {Case{R"("欢迎回来")", {"欢迎回来", "欢迎回来"}}, Case{R"("")", {}},
                          Case{"5", {}}, Case{"null", {}}}) {
        SCOPED_TRACE(c.errorMsg);
        server.route("host.old", "POST", kUserInfoPath,
                     backend::Reply::json(std::string(R"({"errorCode":0,"errorMsg":)") + c.errorMsg +
                                          R"(,"data":{"uname":"市民"}})"));
        signIn("10086");
        // Cleared before the centre is presented, so that the list compared below holds this
        // round's toasts alone.
        sdk::Toast::clearRecord();
        auto centre = presentCentre();
        finish();
        // Both loads of the first display are answered and go on to fill the centre.
        EXPECT_EQ(sdk::Toast::shownTexts(), c.toasts);
        EXPECT_EQ(centre->userName()->text(), "市民");
        feature->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

TEST_F(UserCentreTest, the_two_loads_of_the_first_display_run_one_after_the_other) {
    // Each load is held until the other arrives or a moment has passed: two
    // loads at once would meet here.
    std::mutex mutex;
    std::condition_variable arrived;
    int inFlight = 0;
    int mostAtOnce = 0;
    server.handle("host.old", "POST", kUserInfoPath, [&](const backend::RecordedRequest&) {
        std::unique_lock lock(mutex);
        // One after the other, the count goes 1, 0, 1, 0 and the maximum stays 1. Were both loads
        // out together, the second would raise it to 2.
        mostAtOnce = std::max(mostAtOnce, ++inFlight);
        arrived.notify_all();
        // Waiting gives up the mutex, which is what lets a second request in to be counted. With a
        // lone request the 300 milliseconds simply run out.
        arrived.wait_for(lock, std::chrono::milliseconds(300), [&] { return inFlight > 1; });
        --inFlight;
        return backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"uname":"市民小王"}})");
    });
    signIn("10086");
    auto centre = presentCentre();
    finish();
    // Without this check a single load would also give a maximum of 1 and prove nothing.
    EXPECT_EQ(requestsFor(kUserInfoPath).size(), 2u);
    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_EQ(centre->userName()->text(), "市民小王");
}

TEST_F(UserCentreTest, the_security_row_opens_the_question_reset_only_when_the_server_asks_for_it) {
    struct Case {
        std::string uid;
        std::string opens;
    };
    // The two users differ in what the backend replies about them: for 10087 the security row
    // leads to the question reset, for 10086 to the security centre.
    for (const auto& c : std::vector<Case>{{"10087", "OneSefetViewController"}, {"10086", "AccountSafety"}}) {
        SCOPED_TRACE(c.uid);
        signIn(c.uid);
        auto centre = presentCentre();
        finish();
        tapWhereNamed(centre->view(), "安全中心");
        finish();
        EXPECT_EQ(topPlaceholder(*stack), c.opens);
        // Uncovers the centre again, because the next tap is aimed at a row of its view.
        stack->popViewControllerAnimated(ui::Animated::No);
        tapWhereNamed(centre->view(), "我的收藏");
        finish();
        EXPECT_EQ(topPlaceholder(*stack), "MyCollectingViewController");
        stack->popViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(ui::TouchDriver::tap(*centre->UserHead()));
        finish();
        EXPECT_EQ(topPlaceholder(*stack), "PersonalDataViewController");
        feature->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

TEST_F(UserCentreTest, signed_out_the_rows_and_the_avatar_push_sign_in_and_settings_still_opens) {
    // Two ways of having no user: no record at all, and a record whose id is the text "(null)",
    // which must count as nobody.
    for (const std::string& uid : {std::string(), std::string("(null)")}) {
        SCOPED_TRACE("userId \"" + uid + "\"");
        if (uid.empty()) {
            // Deletes the whole record, so that nothing from an earlier sign-in can be read back.
            std::remove(InforResource::dataFilePath(InforResource::kPersonalInfoFileName).c_str());
        } else {
            signIn(uid);
        }
        auto centre = presentCentre();
        finish();
        EXPECT_EQ(centre->userName()->text(), "未登录");
        EXPECT_TRUE(requestsFor(kUserInfoPath).empty());
        EXPECT_TRUE(requestsFor(kOrderListPath).empty());

        // The last entry is the name of the avatar's view, the others are the texts of the rows;
        // the same helper finds both.
        for (const char* control : {"安全中心", "我的收藏", "我的账单", "UserHead"}) {
            SCOPED_TRACE(control);
            tapWhereNamed(centre->view(), control);
            finish();
            auto login = std::dynamic_pointer_cast<NewLoginViewController>(stack->topViewController());
            ASSERT_TRUE(login);
            // The sign-in is told to pop, not dismiss, when it is done, since it was pushed onto
            // the centre's own stack.
            EXPECT_EQ(login->backType(), NewLoginViewController::kBackPop);
            EXPECT_FALSE(login->isComeFromTraffic());
            // Its back button pops back to the user centre.
            tapNamed(login->view(), "back");
            finish();
            EXPECT_EQ(stack->topViewController(), centre);
        }

        // Settings needs no user, so this control opens its own screen where the others led to
        // sign-in.
        tapNamed(centre->view(), "more");
        finish();
        EXPECT_EQ(topPlaceholder(*stack), "SettingViewController");
        auto settings = std::dynamic_pointer_cast<NotBuiltYetViewController>(stack->topViewController());
        EXPECT_EQ(settings->properties().find("diffFirst")->intValue(), 0);

        // The back button closes the whole presented stack.
        stack->popToRootViewControllerAnimated(ui::Animated::No);
        tapNamed(centre->view(), "back");
        finish();
        EXPECT_EQ(feature->presentedViewController(), nullptr);
    }
}

TEST_F(UserCentreTest, the_bills_row_pushes_the_bill_list_with_the_list_fetched_as_the_view_loaded) {
    struct Case {
        const char* uid;
        std::size_t bills;
    };
    // The backend lists three bills for any user but 30200, who has none;
    // the service knows both users.
    server.route("host.old", "POST", kUserInfoPath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"uname":"市民"}})"));
    for (const Case& c : {Case{"10086", 3}, Case{"30200", 0}}) {
        SCOPED_TRACE(c.uid);
        signIn(c.uid);
        // Cleared for each user, so the single request counted below belongs to this display.
        server.clearLog();
        auto centre = presentCentre();
        finish();
        const auto requests = requestsFor(kOrderListPath);
        ASSERT_EQ(requests.size(), 1u);
        // The query is compared whole, so nothing but the uid may be sent with it.
        EXPECT_EQ(requests[0].query(), std::string("uid=") + c.uid);
        // The list is already held before the row is tapped; the pushed screen is then given the
        // same number of bills without a request of its own.
        EXPECT_EQ(centre->orderList().size(), c.bills);

        tapWhereNamed(centre->view(), "我的账单");
        finish();
        EXPECT_EQ(topPlaceholder(*stack), "QVOnlineOrderViewController");
        auto list = std::dynamic_pointer_cast<NotBuiltYetViewController>(stack->topViewController());
        const base::Array* given = list->properties().findArray("orderList");
        // With no bills the screen still gets a list, an empty one, and not a missing property.
        ASSERT_TRUE(given);
        ASSERT_EQ(given->size(), c.bills);
        if (c.bills > 0) {
            EXPECT_EQ(*(*given)[0].asDictionary()->findString("ordertitle"), "水费缴纳");
        }
        // Appearing again does not fetch the list again.
        stack->popViewControllerAnimated(ui::Animated::No);
        finish();
        EXPECT_EQ(requestsFor(kOrderListPath).size(), 1u);
        feature->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

TEST_F(UserCentreTest, a_view_loaded_again_under_a_pushed_screen_shows_the_avatar_and_name_again) {
    signIn("10086");
    auto centre = presentCentre();
    finish();
    // The security centre covers the user centre, whose view goes at a
    // memory warning.
    tapWhereNamed(centre->view(), "安全中心");
    finish();
    ASSERT_EQ(topPlaceholder(*stack), "AccountSafety");
    // Only a view that is not on screen is let go, which is why another screen has to cover the
    // centre first.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(centre->isViewLoaded());
    stack->popViewControllerAnimated(ui::Animated::No);
    finish();
    ASSERT_TRUE(centre->isViewLoaded());

    ASSERT_TRUE(centre->UserHead() && centre->userName());
    // The avatar and the name must hang in the newly loaded view. Had they stayed in the old one,
    // they would still exist and hold the right values, but nobody would see them.
    EXPECT_TRUE(centre->UserHead()->isDescendantOfView(centre->view().get()));
    EXPECT_TRUE(centre->userName()->isDescendantOfView(centre->view().get()));
    EXPECT_EQ(centre->userName()->text(), "市民小王");
    EXPECT_EQ(sdk::imageURLOf(*centre->UserHead()), kAvatar);
    // The avatar found by name is the very object the centre holds, so a later change to it
    // reaches the one on screen.
    EXPECT_EQ(ui::query::find<ui::ImageView>(centre->view(), "UserHead"), centre->UserHead());
}

TEST_F(UserCentreTest, the_screen_table_and_initWithNibName_make_the_user_centre_built_in_code) {
    // Comes first, because the table can only make screens that have been registered.
    registerAccountScreens();
    auto made = ScreenTable::makeScreen("UserCenterViewController");
    EXPECT_TRUE(std::dynamic_pointer_cast<UserCenterViewController>(made));

    // The name given here does not lead to an interface file: the view and its header must exist
    // all the same.
    auto named = UserCenterViewController::initWithNibName("UserCenterViewController");
    ASSERT_TRUE(named);
    ASSERT_TRUE(named->view());
    ASSERT_TRUE(named->userName());
    // Nobody is signed in here, so the header is built at once with the signed-out text, without
    // waiting for a reply.
    EXPECT_EQ(named->userName()->text(), "未登录");
    EXPECT_EQ(named->startHight(), 265);
}

}  // namespace
