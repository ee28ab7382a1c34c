// The dispatcher: every module code and advert prefix opens its screen (from
// the screen table, the placeholder naming it until the feature lands) in
// its form, with its analytics event and click report; the addresses it
// builds; the camera check before the code scanner.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/network/QueryString.h"
#include "app/storage/HomeAdJumpSingleton.h"
#include "app/share/ShareScreens.h"
#include "app/share/votes/VoteidViewController.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/tests/shell_fixture.h"
#include "app/shell/web/QVNewWebViewController.h"
#include "app/storage/QVDataSingleton.h"
#include "app/util/AuthBase64.h"
#include "app/util/AuthcodeKeys.h"
#include "app/util/TextURLConversions.h"
#include "platform/base/Format.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/MediaLog.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/speech/SpeechUtility.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/drivers/AlertDriver.h"

namespace {

using Form = HomePushModel::Form;
using Event = sdk::EventAnalytics::Event;

// Utility::settingSign of "42" and of the device id without "-", with the
// default salt.
constexpr const char* kSignOf42 = "cef49cd126be3516a76a79b2256826ed";
constexpr const char* kSignOfDevice = "011705b7d2fbb5857f20189c7349ccf4";

// What the dispatcher showed over the presenter.
struct Opened {
    // For a placeholder this is the class it announces, not the placeholder's own, so a table row
    // can name the real screen whether or not that screen has been built.
    std::string className;
    // Filled from a placeholder only. A built screen leaves it empty, so comparing properties
    // tells something only for screens that are still placeholders.
    base::Dictionary properties;
    // Direct means the screen itself was presented; InNavigation means it came as the root of a
    // navigation controller made for it.
    Form form = Form::Direct;
    // The controller's flag and the bar view's flag are kept apart because the dispatcher hides
    // the bar in two ways, and tests must tell which one was used. Both stay false for a screen
    // presented directly.
    bool barHiddenByController = false;
    bool barViewHidden = false;
    // Empty both when the bar has no tint and when there is no bar at all.
    std::optional<ui::Color> barTint;
};

// Fixture for the dispatcher. Tests hand a record to HomePushModel with the presenter, let the
// transitions finish, read what came up through opened(), and call closeAll() before the next
// dispatch, so that one screen can't be mistaken for another.
class DispatchTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        shell_test::ShellTest::SetUp();
        openPresenter();
    }

    // These settings are shared by the whole process and outlive a test object, so anything a
    // dispatch changes in them has to be put back here. A new test that touches another shared
    // service should add its reset to this list.
    void resetState() override {
        shell_test::ShellTest::resetState();
        media::CaptureDevice::resetForTesting();
        media::MediaLog::shared().clear();
        sdk::SpeechSetting::resetForTesting();
        sdk::SpeechUtility::destroy();
        // The bar appearance applies to every navigation bar. The test for systems before 7 leaves
        // a background image in it, which would otherwise show up in later tests.
        ui::NavigationBar::appearance() = {};
    }

    // The screen the presenter's stack presents, and how.
    std::optional<Opened> opened() const {
        // Looks only at what is presented over the stack. A screen pushed onto the stack itself
        // gives nullopt here and has to be looked for in viewControllers().
        auto shown = navigation->presentedViewController();
        if (!shown) return std::nullopt;
        Opened result;
        // The wrapping stack is recognised first and its bar read at once, because below this
        // block `shown` points at the screen inside it. A screen presented without a stack skips
        // the block and keeps the defaults of Opened.
        if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shown)) {
            result.form = Form::InNavigation;
            result.barHiddenByController = stack->isNavigationBarHidden();
            result.barViewHidden = stack->navigationBar()->isHidden();
            result.barTint = stack->navigationBar()->barTintColor();
            // The root of the stack is the screen the dispatcher chose. The stack must not be
            // empty, since front() has no answer for that.
            shown = stack->viewControllers().front();
        }
        // A built screen is not a NotBuiltYetViewController, so this cast decides whether the name
        // and properties come from the placeholder or just the name from the screen.
        if (auto placeholder = std::dynamic_pointer_cast<NotBuiltYetViewController>(shown)) {
            result.className = placeholder->screenClassName();
            result.properties = placeholder->properties();
        } else {
            result.className = shown->className();
        }
        return result;
    }

    void closeAll() {
        // Undoes both ways of opening: the presented screen is dismissed, then anything pushed is
        // popped until only the root is left. It is harmless when nothing was opened, which the
        // tables rely on for their empty cases.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        while (navigation->viewControllers().size() > 1) navigation->popViewControllerAnimated(ui::Animated::No);
        settle();
    }

    // The list holds the requests recorded so far, not those of the last dispatch, so callers
    // compare its size before and after.
    std::vector<backend::RecordedRequest> clicks() const { return requestsFor(std::string(HomePushModel::kStatisticPath)); }

    // A grid record with the code as its link and "0", the module form, as its open type. It
    // carries no id, so dispatching it sends no click report unless the test adds one.
    static base::Dictionary module(std::string code, base::Value openType = base::Value("0")) {
        return base::Dictionary{{"opentype", std::move(openType)}, {"openlink", std::move(code)}};
    }

};

TEST_F(DispatchTest, every_module_code_opens_its_screen_in_its_form_with_its_event) {
    // The qrcode row needs this: without the permission the dispatcher opens no scanner, and the
    // assertion that a screen is shown would end the test there.
    media::CaptureDevice::setAuthorizationStatus(media::kMediaTypeVideo, media::AuthorizationStatus::Authorized);
    // The two tints separate codes that open the same screen: weiboquan and weibo both lead to
    // WeiBoQuanViewController, the first with the blue bar and the second with the light one.
    const ui::Color lightBar = ui::Color::grey255(248);
    const ui::Color houseBlue = ui::Color::rgb255(88, 120, 201);
    // Which of the two ways hides the bar: through the navigation controller, or on the bar view
    // alone.
    enum Bar { Controller, BarView };
    struct Case {
        const char* code;
        // Without a value the module must log no event at all, not merely a different one.
        std::optional<Event> event;
        const char* className;
        Form form;
        Bar bar;
        std::optional<ui::Color> tint;
        base::Dictionary properties;
    };
    const base::Dictionary noProperties;
    // One row for each code. Nobody is signed in here, which is why fuelGas is expected to open
    // the login screen; the signed-in case has its own test. The properties are the full set the
    // screen receives, so an extra one fails the row too.
    const std::vector<Case> cases = {
        {"news", Event{"新闻资讯", "首页", ""}, "QVInfor_MainTabBarController", Form::InNavigation, Controller, {}, noProperties},
        {"live", Event{"直播", "首页", ""}, "PZLiveMainViewController", Form::InNavigation, BarView, {}, noProperties},
        {"dianbo", Event{"点播", "首页", ""}, "DianBoMainViewController", Form::InNavigation, BarView, {}, noProperties},
        {"zhjt", Event{"路况", "更多功能", ""}, "TrafficTabBarViewController", Form::InNavigation, BarView, {}, noProperties},
        {"shop", Event{"来此购", "首页", ""}, "LMMallWebView", Form::InNavigation, Controller, {}, {}},
        {"plus", Event{"公共事务", "首页", ""}, "QVPublicCauseViewController", Form::InNavigation, Controller, {}, noProperties},
        {"cate", std::nullopt, "QVCateVC", Form::InNavigation, Controller, {}, noProperties},
        {"huodong", std::nullopt, "SubjectNewsViewController", Form::InNavigation, Controller, {}, noProperties},
        {"ditie", Event{"地铁", "更多功能", ""}, "QVSubWayViewController", Form::InNavigation, Controller, {}, noProperties},
        {"movie", std::nullopt, "QVFilmViewController", Form::InNavigation, Controller, {}, noProperties},
        {"disclose", Event{"手机爆料", "首页", ""}, "DiscloseMainViewController", Form::InNavigation, Controller, lightBar, noProperties},
        {"game", std::nullopt, "GameCenterWebViewController", Form::Direct, Controller, {}, noProperties},
        {"traffic", Event{"公交", "更多功能", ""}, "QVBusViewController", Form::InNavigation, Controller, {}, noProperties},
        {"violate", Event{"违章查询", "首页", ""}, "QVIIIegalViewController", Form::InNavigation, Controller, {}, noProperties},
        {"coach", Event{"票务购票", "首页", ""}, "QVTicketHomeViewController", Form::InNavigation, BarView, {}, noProperties},
        {"weather", Event{"天气查询", "首页", ""}, "WeatherMainViewController", Form::InNavigation, Controller, {}, noProperties},
        {"weiboquan", Event{"微博圈", "更多功能", ""}, "WeiBoQuanViewController", Form::InNavigation, Controller, houseBlue, noProperties},
        {"numbers", std::nullopt, "QDRNumMainViewController", Form::InNavigation, Controller, {}, noProperties},
        {"vote", std::nullopt, "VoteidViewController", Form::InNavigation, Controller, {}, noProperties},
        {"qrcode", std::nullopt, "ScanBarCodeController", Form::InNavigation, Controller, {}, base::Dictionary{{"showScanView", true}}},
        {"health", std::nullopt, "MutableOprationWebViewController", Form::Direct, Controller, {},
         base::Dictionary{{"requestUrl", "http://health.quvimarsk.test/"}}},
        {"weibo", Event{"微博圈", "首页", "列表"}, "WeiBoQuanViewController", Form::InNavigation, Controller, lightBar, noProperties},
        // Addresses of their own, checked byte for byte below.
        {"yingyong", Event{"应用市场", "首页", "列表"}, "QVYingYongViewController", Form::InNavigation, Controller, {},
         base::Dictionary{{"requestUrl", HomePushModel::marketAddress()}}},
        {"fuelGas", std::nullopt, "NewLoginViewController", Form::InNavigation, Controller, {},
         base::Dictionary{{"backType", std::int64_t{0}}}},
    };
    // Makes a module added to the dispatcher's table fail here until it gets a row. Only the sizes
    // are compared; a row whose code is wrong fails later, when it opens nothing or the wrong
    // screen.
    ASSERT_EQ(cases.size(), HomePushModel::moduleTable().size());
    // Raised before each use, so the first row sends 101, the second 102 and so on. A different id
    // for each row proves that the click read back belongs to this row and not to an earlier one.
    int id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Events are cleared for each row and compared as a whole list, while clicks pile up
        // across rows and are compared by count.
        sdk::EventAnalytics::resetForTesting();
        const std::size_t clicksBefore = clicks().size();
        auto record = module(c.code);
        record.set("id", ++id);
        HomePushModel::pushNextControllerWithDic(record, presenter);
        finishTransitions();

        auto shown = opened();
        // Stops the whole test, not just the row, because the lines below read through the
        // optional.
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->className, c.className);
        EXPECT_EQ(shown->form, c.form);
        // A screen presented directly has no bar of its own, so there is nothing to check for rows
        // such as game and health.
        if (c.form == Form::InNavigation) {
            // Either way the bar view is hidden; hidden as a view, the
            // controller still counts its bar as shown.
            EXPECT_EQ(shown->barHiddenByController, c.bar == Controller);
            EXPECT_TRUE(shown->barViewHidden);
            EXPECT_EQ(shown->barTint, c.tint);
        }
        // The code in this address is signed over a text that includes the time, so it can't be
        // written down in the table; only the fixed start is compared.
        if (std::string(c.code) == "shop") {
            // The signed mall address, checked in full below.
            const std::string* address = shown->properties.findString("requestUrl");
            ASSERT_TRUE(address);
            EXPECT_EQ(address->rfind("http://mall.quvimarsk.test/mobile/index.php?code=", 0), 0u);
        } else {
            // The dictionaries are compared whole, so a missing, added or differently typed value
            // fails. backType, for one, must be the number 0 and not the text "0".
            EXPECT_EQ(base::Value(shown->properties), base::Value(c.properties));
        }
        EXPECT_EQ(sdk::EventAnalytics::events(), c.event ? std::vector<Event>{*c.event} : std::vector<Event>{});

        // The click went out once, with the module's id.
        const auto sent = clicks();
        // Exactly one more than before: a second report fails as well as a missing one. It also
        // makes sure that sent.back() below has something to return.
        ASSERT_EQ(sent.size(), clicksBefore + 1);
        const base::Dictionary body = bodyOf(sent.back());
        EXPECT_EQ(sent.back().method, "POST");
        EXPECT_EQ(sent.back().role, "host.new");
        // The report's "module" field holds the record's id, not the module code, despite its
        // name.
        EXPECT_EQ(body.find("module")->intValue(), id);
        EXPECT_EQ(*body.findString("os"), "7.0");
        EXPECT_EQ(*body.findString("device"), "iPhone");
        closeAll();
    }

    // The smart-traffic screens find the speech SDK set up.
    auto speech = sdk::SpeechUtility::getUtility();
    // Checked once after the loop because the utility is a single shared object, and resetState
    // destroys it between tests. The assertion guards the reads through the pointer below.
    ASSERT_TRUE(speech);
    EXPECT_EQ(speech->appId(), "c3e90b1d");
    // The time limit is handed over as text, so it is looked up as a string.
    EXPECT_EQ(*speech->parameters().findString("timeout"), "20000");
    EXPECT_EQ(sdk::SpeechSetting::logLevel(), sdk::SpeechLogLevel::All);
    EXPECT_TRUE(sdk::SpeechSetting::isLogcatShown());
    EXPECT_EQ(sdk::SpeechSetting::logFilePath(), fnd::cachesDirectory());
}

TEST_F(DispatchTest, the_vote_module_opens_the_built_vote_screen_once_its_maker_is_registered) {
    // The maker has to be registered before the dispatch, since the screen is created while the
    // record is being handled. Without this call the same record gives the placeholder.
    registerShareScreens();
    auto record = module("vote");
    record.set("id", 7);
    HomePushModel::pushNextControllerWithDic(record, presenter);
    finishTransitions();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(stack);
    // The cast to the real type is what matters here. opened() would report a class name for the
    // placeholder as well, so comparing names could not tell the built screen from it.
    EXPECT_TRUE(std::dynamic_pointer_cast<VoteidViewController>(stack->viewControllers().front()));
    closeAll();
}

TEST_F(DispatchTest, a_signed_in_user_gets_the_gas_page_and_a_market_address_of_their_own) {
    // The first value becomes the uid and the second the user name. The gas address sends the user
    // name as the mobile number, so a phone number is used as the name.
    signIn("42", "13800000000");
    HomePushModel::pushNextControllerWithDic(module("fuelGas"), presenter);
    finishTransitions();
    auto shown = opened();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->className, "PublicWebViewController");
    // Signed out, the same code leads to the login screen with a backType; signed in, none of that
    // may be left over, and the address already carries the user.
    EXPECT_EQ(base::Value(shown->properties),
              base::Value(base::Dictionary{{"navType", std::int64_t{1}},
                                           {"requestUrl", "http://content.quvimarsk.test/pay/umspay/order?mobile=13800000000&type=gas"}}));
    closeAll();

    HomePushModel::pushNextControllerWithDic(module("yingyong"), presenter);
    finishTransitions();
    shown = opened();
    ASSERT_TRUE(shown);
    // Calling marketAddress() again is fine for this comparison because the address contains no
    // time: with the same user, device and settings it comes out the same.
    EXPECT_EQ(*shown->properties.findString("requestUrl"), HomePushModel::marketAddress());
    // Needed beside the comparison above, which would also hold if both addresses left the user
    // out.
    EXPECT_NE(HomePushModel::marketAddress().find("uid=42&uname=13800000000&"), std::string::npos);
}

// Dispatching and counting are separate: a record that opens nothing is still counted if it has an
// id, and one that opens a screen is not counted without one.
TEST_F(DispatchTest, records_that_name_nothing_open_nothing_and_only_records_with_an_id_are_counted) {
    struct Case {
        const char* name;
        base::Dictionary record;
        std::optional<std::string> opens;  // the class, or nothing
    };
    // The two large numbers catch an open type cut down to 32 bits. 4294967297 would become 1 and
    // open the web address, and 4294967296 would become 0 and open the news tabs; each link is
    // chosen so that such a cut would show a screen. The last rows show that text and number are
    // both accepted for the open type.
    const std::vector<Case> cases = {
        {"an unknown code", module("radio"), std::nullopt},
        {"a code in other letters", module("News"), std::nullopt},
        {"opentype 2", module("news", base::Value("2")), std::nullopt},
        {"opentype -1", module("news", base::Value(std::int64_t{-1})), std::nullopt},
        {"opentype 2^32 + 1 as a number", module("http://content.quvimarsk.test/webapp/mine.html",
                                                 base::Value(std::int64_t{4294967297})), std::nullopt},
        {"opentype 2^32 as a number", module("news", base::Value(std::int64_t{4294967296})), std::nullopt},
        {"a one-character link", module("h", base::Value("1")), std::nullopt},
        {"an empty link", module("", base::Value("1")), std::nullopt},
        {"a record without a link", base::Dictionary{{"opentype", "1"}}, std::nullopt},
        {"opentype 1 as text", module("http://content.quvimarsk.test/webapp/mine.html", base::Value("1")),
         "QVNewWebViewController"},
        {"opentype 1 as a number", module("http://content.quvimarsk.test/webapp/mine.html", base::Value(std::int64_t{1})),
         "QVNewWebViewController"},
        {"opentype 0 as a number", module("news", base::Value(std::int64_t{0})), "QVInfor_MainTabBarController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each record goes out twice, without and with an id, to show that the id changes the
        // count of clicks and not what opens.
        for (bool withId : {false, true}) {
            const std::size_t before = clicks().size();
            // A copy, so the id is added for this pass only and the table stays as written.
            auto record = c.record;
            if (withId) record.set("id", "9");
            HomePushModel::pushNextControllerWithDic(record, presenter);
            finishTransitions();
            auto shown = opened();
            EXPECT_EQ(shown ? std::optional<std::string>(shown->className) : std::nullopt, c.opens);
            // The click is reported before and whatever the dispatch does.
            EXPECT_EQ(clicks().size(), before + (withId ? 1 : 0));
            closeAll();
        }
    }
    // The web link opens the hybrid container itself, presented directly.
    HomePushModel::pushNextControllerWithDic(module("http://content.quvimarsk.test/webapp/mine.html", base::Value("1")),
                                             presenter);
    finishTransitions();
    // The cast is made on the presented controller itself. If the page were wrapped in a
    // navigation controller, it would fail, so this checks the form as well as the class.
    auto page = std::dynamic_pointer_cast<QVNewWebViewController>(navigation->presentedViewController());
    ASSERT_TRUE(page);
    // The title comes from the loaded page, so it must not be read before the load has finished.
    waitForPage(*page);
    EXPECT_EQ(page->webview()->pageTitle(), "我的服务");
}

// Each prefix is sent once as a detail and once as a list. Besides the screen, the test watches
// the shared jump type, which tells the news tabs and the tip-off screen where to start.
TEST_F(DispatchTest, every_advert_prefix_opens_its_detail_or_its_list) {
    constexpr Form N = Form::InNavigation;
    constexpr Form D = Form::Direct;
    struct Opens {
        const char* className;  // "" for nothing
        Form form;
    };
    struct Case {
        const char* module;
        Opens detail;
        Opens list;
        // Empty when the list leaves the jump type at its default. It is not consulted for a
        // detail, which must leave the default alone in every row.
        std::optional<std::int64_t> listJumpType;  // the jump type a list sets
    };
    // The form given here is never compared, because the form is checked only when a screen is
    // presented.
    const Opens nothing{"", D};
    // Five prefixes share this list screen, and the jump type is what sets them apart: news and
    // newsflash give 0, video 1, imgnews 2 and topic 3.
    const Opens newsTabs{"QVInfor_MainTabBarController", N};
    const std::vector<Case> cases = {
        {"news", {"NewsDetailViewController", D}, newsTabs, 0},
        {"newsflash", {"NewsDetailViewController", D}, newsTabs, 0},
        {"video", {"VideoNewsDetailViewController", D}, newsTabs, 1},
        {"imgnews", {"ImageGelleryController", D}, newsTabs, 2},
        {"topic", {"SubjectListViewController", D}, newsTabs, 3},
        {"vote", {"QVLiveDetailViewController", N}, {"QVLiveDetailViewController", N}, std::nullopt},
        {"live", nothing, nothing, std::nullopt},
        // The tip-off detail is pushed onto the presenter's own stack.
        {"disclose", {"Disclose_ListDetailViewController", N}, {"DiscloseMainViewController", N}, 5},
        {"traffic", {"QVBusViewController", N}, {"QVBusViewController", N}, std::nullopt},
        {"violate", {"QVIIIegalViewController", N}, {"QVIIIegalViewController", N}, std::nullopt},
        {"coach", nothing, {"QVTicketHomeViewController", N}, std::nullopt},
        {"webview", {"QVNewWebViewController", D}, {"QVNewWebViewController", D}, std::nullopt},
        {"health", {"MutableOprationWebViewController", D}, {"MutableOprationWebViewController", D}, std::nullopt},
        {"plus", {"QVPublicCauseViewController", N}, {"QVPublicCauseViewController", N}, std::nullopt},
        {"zhjt", {"TrafficTabBarViewController", N}, {"TrafficTabBarViewController", N}, std::nullopt},
        {"gas", {"NewLoginViewController", N}, {"NewLoginViewController", N}, std::nullopt},
        {"numbers", {"QDRNumMainViewController", N}, {"QDRNumMainViewController", N}, std::nullopt},
        {"huodong", {"SubjectNewsViewController", N}, {"SubjectNewsViewController", N}, std::nullopt},
        {"ditie", {"QVSubWayViewController", N}, {"QVSubWayViewController", N}, std::nullopt},
        {"yingyong", {"QVYingYongViewController", N}, {"QVYingYongViewController", N}, std::nullopt},
        {"weather", nothing, nothing, std::nullopt},
    };
    // The same item goes with every row. Each prefix takes the values it needs from it, such as
    // the id that becomes discloseId in the tip-off detail.
    const base::Dictionary parma{{"id", "77"}, {"title", "标题"}, {"link", "http://m.quvimarsk.test/news/77.html"},
                                 {"programScheduleId", "5"}};
    for (const auto& c : cases) {
        for (const char* action : {"detail", "list"}) {
            SCOPED_TRACE(std::string(c.module) + " " + action);
            const bool detail = std::string(action) == "detail";
            const Opens& expected = detail ? c.detail : c.list;
            // The jump type sits in a singleton and stays until it is set again. Without this line
            // the 1 left by the video list would still be there for the imgnews detail, which
            // expects the default.
            HomeAdJumpSingleton::getInstance().setCurrentJumpType(HomeAdJumpSingleton::kHomeDefaultJumpType);
            // Every record has a web address, though not every prefix uses it. The webview rows
            // depend on it: without one that prefix opens no page, as a later test shows.
            const base::Dictionary record{
                {"title", "广告"},
                {"link_data", base::Dictionary{{"module", c.module}, {"action", action}, {"parma", parma},
                                               {"weburl", "http://content.quvimarsk.test/webapp/mine.html"}}}};
            HomePushModel::pushAdControllerWithDic(record, presenter);
            finishTransitions();

            std::string shown;
            // More than the root on the stack means the dispatcher pushed instead of presenting.
            // This has to be looked at first, because opened() sees presented screens only.
            if (navigation->viewControllers().size() > 1) {
                auto pushed = std::dynamic_pointer_cast<NotBuiltYetViewController>(navigation->topViewController());
                ASSERT_TRUE(pushed);
                shown = pushed->screenClassName();
                EXPECT_EQ(*pushed->properties().findString("discloseId"), "77");
                EXPECT_FALSE(navigation->presentedViewController()) << "pushed, not presented";
            } else if (auto screen = opened()) {
                shown = screen->className;
                EXPECT_EQ(screen->form, expected.form);
            }
            // `shown` stays empty when nothing was pushed or presented, which matches the "" of
            // the rows that expect nothing.
            EXPECT_EQ(shown, expected.className);
            // A value is expected only for a list that names one. For disclose the list must leave
            // 5 and the detail the default; for traffic both must leave the default.
            const std::int64_t jumpType = !detail && c.listJumpType ? *c.listJumpType
                                                                    : HomeAdJumpSingleton::kHomeDefaultJumpType;
            EXPECT_EQ(HomeAdJumpSingleton::getInstance().currentJumpType(), jumpType);
            EXPECT_TRUE(clicks().empty()) << "built module records carry no id";
            closeAll();
        }
    }
}

// The screens take the same item under different keys, so a detail is right only if both the outer
// key and the name given to the id fit that screen.
TEST_F(DispatchTest, detail_screens_get_the_adverts_item_under_their_setters_names) {
    const base::Dictionary parma{{"id", "77"}, {"title", "标题"}, {"link", "http://m.quvimarsk.test/news/77.html"},
                                 {"programScheduleId", "5"}};
    // What is left of the advert's values once the id has been taken out. The id is handed over
    // under another name, newsId or subjectId, and programScheduleId must not reach these screens
    // at all.
    const base::Dictionary item{{"title", "标题"}, {"link", "http://m.quvimarsk.test/news/77.html"}};
    // Returns a new dictionary with one more entry and leaves the argument alone. The given key is
    // put in first, so an entry of the same name in the dictionary would replace it; none of the
    // calls here has such a clash.
    auto with = [](base::Dictionary dictionary, const char* key, const char* value) {
        base::Dictionary result{{key, value}};
        for (const auto& [k, v] : dictionary) result.set(k, v);
        return result;
    };
    struct Case {
        const char* module;
        base::Dictionary properties;
    };
    // The vote row is the odd one: its screen gets the two ids as a programme and a numeric
    // detailType, without the title and link.
    const std::vector<Case> cases = {
        {"news", base::Dictionary{{"news", with(item, "newsId", "77")}}},
        {"video", base::Dictionary{{"currentVideoNews", with(item, "newsId", "77")}}},
        {"imgnews", base::Dictionary{{"imageNews", with(item, "newsId", "77")}}},
        {"topic", base::Dictionary{{"subject", with(item, "subjectId", "77")}}},
        {"vote", base::Dictionary{{"program", base::Dictionary{{"programId", "77"}, {"programScheduleId", "5"}}},
                                  {"detailType", std::int64_t{3}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        HomePushModel::pushAdControllerWithDic(
            base::Dictionary{{"link_data", base::Dictionary{{"module", c.module}, {"action", "detail"}, {"parma", parma}}}},
            presenter);
        finishTransitions();
        auto shown = opened();
        ASSERT_TRUE(shown);
        // Whole dictionaries again, so a raw "id" or a programScheduleId left in a news item would
        // fail the row.
        EXPECT_EQ(base::Value(shown->properties), base::Value(c.properties));
        closeAll();
    }
    // A subject advert without an id hands over a subject without one, so
    // the subject screen reports no click for it.
    HomePushModel::pushAdControllerWithDic(
        base::Dictionary{{"link_data",
                          base::Dictionary{{"module", "topic"},
                                           {"action", "detail"},
                                           {"parma", base::Dictionary{{"title", "标题"},
                                                                      {"link", "http://m.quvimarsk.test/news/77.html"}}}}}},
        presenter);
    finishTransitions();
    ASSERT_TRUE(opened());
    // The comparison with the bare item means the subjectId key must be absent, not present with
    // an empty value.
    EXPECT_EQ(base::Value(opened()->properties), base::Value(base::Dictionary{{"subject", item}}));
    closeAll();
    // The programme's bar is hidden as a view.
    HomePushModel::pushAdControllerWithDic(
        base::Dictionary{{"link_data", base::Dictionary{{"module", "vote"}, {"action", "detail"}, {"parma", parma}}}},
        presenter);
    finishTransitions();
    EXPECT_TRUE(opened()->barViewHidden);
    EXPECT_FALSE(opened()->barHiddenByController);
}

TEST_F(DispatchTest, adverts_without_link_data_or_a_known_prefix_open_nothing_and_a_list_jump_type_stays) {
    // The records go from missing to nearly right: no link_data, link_data as text, an empty one,
    // an unknown module, and "xnews", which contains a known prefix but doesn't start with it. The
    // last two name a known module but give no address or a null one.
    for (const auto& record : {base::Dictionary{}, base::Dictionary{{"link_data", "news"}},
                               base::Dictionary{{"link_data", base::Dictionary{}}},
                               base::Dictionary{{"link_data", base::Dictionary{{"module", "radio"}}}},
                               base::Dictionary{{"link_data", base::Dictionary{{"module", "xnews"}}}},
                               // A web advert without an address opens no page.
                               base::Dictionary{{"link_data", base::Dictionary{{"module", "webview"}, {"action", "detail"}}}},
                               base::Dictionary{{"link_data", base::Dictionary{{"module", "webview"}, {"weburl", base::Value()}}}}}) {
        HomePushModel::pushAdControllerWithDic(record, presenter);
        finishTransitions();
        EXPECT_FALSE(opened()) << base::Value(record).description();
    }
    // These pin the numbers the dispatcher works with, so changing the order of its prefixes shows
    // up here. Letter case counts: "Video" gets 0 although "video" is a known prefix.
    EXPECT_EQ(HomePushModel::getAdPushNum("newsflash"), 1);
    EXPECT_EQ(HomePushModel::getAdPushNum("yingyong"), 19);
    EXPECT_EQ(HomePushModel::getAdPushNum("Video"), 0);
    // With the same second argument, only the exact spelling "detail" gives 2; "Detail" falls back
    // to 1.
    EXPECT_EQ(HomePushModel::getAdPushDetailNum("detail", 1), 2);
    EXPECT_EQ(HomePushModel::getAdPushDetailNum("Detail", 1), 1);

    // A video list leaves the news tabs on the video tab for later openings
    // from the grid, until something sets it again.
    HomePushModel::pushAdControllerWithDic(
        base::Dictionary{{"link_data", base::Dictionary{{"module", "video"}, {"action", "list"}}}}, presenter);
    finishTransitions();
    closeAll();
    // The grid opens the same news tabs without touching the jump type, so the 1 set by the video
    // list above is still in place when it is read below.
    HomePushModel::pushNextControllerWithDic(module("news"), presenter);
    finishTransitions();
    EXPECT_EQ(HomeAdJumpSingleton::getInstance().currentJumpType(), 1);
}

// The addresses are compared in full, so the order of the parameters matters as well as their
// values. The steps build on each other: the user signed in halfway is still signed in for the
// mall address at the end.
TEST_F(DispatchTest, the_market_mall_and_gas_addresses_carry_each_value_encoded_on_its_own) {
    // Without a user: uid "0", an empty name, the sign over the device id.
    EXPECT_EQ(HomePushModel::marketAddress(),
              std::string("http://api.quvimarsk.test/appmarket/main/index?uid=0&uname=&deviceid=0A1B2C3D4E5F60718293A4B5C6D7E8F9"
                          "&platform=1&version=1.1&sign=") +
                  kSignOfDevice + "&lat=29.874556&lng=121.550357");
    // Without a user the mobile parameter stays in the address with an empty value; it is not
    // dropped.
    EXPECT_EQ(HomePushModel::gasAddress(), "http://content.quvimarsk.test/pay/umspay/order?mobile=&type=gas");

    // A name with the query's own characters stays one value.
    signIn("42", "a&b=c d");
    EXPECT_EQ(HomePushModel::marketAddress(),
              std::string("http://api.quvimarsk.test/appmarket/main/index?uid=42&uname=a%26b%3Dc%20d"
                          "&deviceid=0A1B2C3D4E5F60718293A4B5C6D7E8F9&platform=1&version=1.1&sign=") +
                  kSignOf42 + "&lat=29.874556&lng=121.550357");
    EXPECT_EQ(HomePushModel::gasAddress(), "http://content.quvimarsk.test/pay/umspay/order?mobile=a%26b%3Dc%20d&type=gas");

    // The city's position is a setting.
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kCityDefaultLatitude, "30.000001"));
    EXPECT_NE(HomePushModel::marketAddress().find("&lat=30.000001&lng="), std::string::npos);

    // The mall's "code=" is the signed login text, which decodes with the
    // web login key.
    const std::string mall = HomePushModel::mallAddress();
    const std::string prefix = "http://mall.quvimarsk.test/mobile/index.php?code=";
    ASSERT_EQ(mall.rfind(prefix, 0), 0u) << mall;
    const std::string code = mall.substr(prefix.size());
    // These characters would be misread in a query: "+" can stand for a space, and "&" would end
    // the value. Finding none of them shows that the signed text was encoded as a whole.
    EXPECT_EQ(code.find_first_of("+/=&"), std::string::npos) << "the code is percent-encoded whole";
    // Decoding runs in the reverse order of building: first the percent encoding is removed, then
    // the signed text is opened with the key.
    auto encoded = VekEncodingAdditon::URLDecodedString001(code);
    ASSERT_TRUE(encoded);
    auto text = AuthBase64::authCodeDecoded(*encoded, AuthcodeKeys::webLoginKey());
    ASSERT_TRUE(text);
    // The login text holds the time with the six decimals that %lf prints. The exact comparison
    // below therefore needs the clock to read the same here as when mallAddress() was called.
    const std::string time = base::format("%lf", rt::now().timeIntervalSince1970());
    // Inside the signed text the name stands as it is, "a&b=c d", because the encoding is applied
    // around the finished text and not to each value in it.
    EXPECT_EQ(*text, "uid=42&phone=a&b=c d&cityid=330200&referer=http://mall.quvimarsk.test/mobile/index.php&time=" +
                         time + "&deviceid=" + kDeviceUUIDDigest);
    EXPECT_FALSE(AuthBase64::authCodeDecoded(*encoded, AuthcodeKeys::cashierTokenKey())) << "only that key opens it";
}

// Each status must lead to its own mix of scanner, question and alert. Checking all three in every
// row also catches an unwanted extra, such as an alert on top of the system's question.
TEST_F(DispatchTest, the_code_scanner_waits_for_the_camera_permission) {
    using media::AuthorizationStatus;
    struct Case {
        AuthorizationStatus status;
        bool opensScanner;
        bool asks;
        bool alerts;
    };
    // Not determined asks the user and opens nothing yet, authorized opens the scanner, denied
    // shows the alert pointing to the settings, and restricted does nothing visible.
    const std::vector<Case> cases = {
        {AuthorizationStatus::NotDetermined, false, true, false},
        {AuthorizationStatus::Authorized, true, false, false},
        {AuthorizationStatus::Denied, false, false, true},
        {AuthorizationStatus::Restricted, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        media::CaptureDevice::resetForTesting();
        // The question is detected through this log, so an entry left by the first row would make
        // the later ones look as if they had asked too.
        media::MediaLog::shared().clear();
        // Set after the reset, which would otherwise undo it.
        media::CaptureDevice::setAuthorizationStatus(media::kMediaTypeVideo, c.status);
        HomePushModel::pushNextControllerWithDic(module("qrcode"), presenter);
        finishTransitions();
        auto shown = opened();
        EXPECT_EQ(shown.has_value(), c.opensScanner);
        if (shown) {
            EXPECT_EQ(shown->className, "ScanBarCodeController");
            EXPECT_EQ(shown->form, Form::InNavigation);
        }
        EXPECT_EQ(!media::MediaLog::shared().events("camera").empty(), c.asks);
        auto alert = ui::AlertDriver::top();
        EXPECT_EQ(alert.has_value(), c.alerts);
        if (alert) {
            EXPECT_EQ(alert->title, "提示");
            EXPECT_EQ(alert->message, "请到设置开启允许访问相机");
            EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
            // The alert has to be closed before the next row: the restricted case expects none,
            // and would find this one still on top.
            ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
        }
        closeAll();
    }
    // The user's answer to the question opens nothing: they tap again.
    EXPECT_EQ(media::CaptureDevice::authorizationStatusForMediaType(media::kMediaTypeVideo),
              AuthorizationStatus::Restricted);
}

TEST_F(DispatchTest, before_system_7_the_scanner_opens_at_once_and_styled_codes_change_every_bars_background) {
    useDevice(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    window->setRootViewController(navigation);
    settle();
    HomePushModel::pushNextControllerWithDic(module("qrcode"), presenter);
    finishTransitions();
    ASSERT_TRUE(opened());
    EXPECT_EQ(opened()->className, "ScanBarCodeController");
    // Together with the screen above, this shows that on the older system the scanner doesn't go
    // through the camera check that the previous test covers.
    EXPECT_TRUE(media::MediaLog::shared().events("camera").empty()) << "no permission is asked";
    closeAll();

    struct Case {
        const char* code;
        const char* image;
    };
    // Here weiboquan and weibo share one image, although from system 7 on their bars have
    // different tints.
    for (const Case& c : {Case{"disclose", "Public_navDetail_Image"}, Case{"weiboquan", "Public-NarBar-Image"},
                          Case{"weibo", "Public-NarBar-Image"}}) {
        SCOPED_TRACE(c.code);
        // The appearance keeps its image until it is replaced. Without clearing it, weibo would
        // pass on the image that weiboquan left behind.
        ui::NavigationBar::appearance() = {};
        HomePushModel::pushNextControllerWithDic(module(c.code), presenter);
        finishTransitions();
        ASSERT_TRUE(opened());
        // The same codes set a tint on the newer system, so this makes sure that the two ways of
        // styling are not mixed.
        EXPECT_FALSE(opened()->barTint) << "no tint before system 7";
        // Read from the shared appearance and not from the opened bar: on this system the style is
        // set for every bar in the app, not just for the one being shown.
        const ui::ImagePtr& background = ui::NavigationBar::appearance().backgroundImage;
        ASSERT_TRUE(background);
        // Only part of the name is looked for, so anything the image name has around it doesn't
        // matter.
        EXPECT_NE(background->name().find(c.image), std::string::npos) << background->name();
        closeAll();
    }
}

}  // namespace

namespace {

// `quvimarsk --snapshot OUT.png --open news` through the run script: the
// news tabs' placeholder over the home page, since the news feature has not
// installed its screen yet.
TEST(DispatchRunTest, the_snapshot_mode_opens_a_module_over_the_home_page) {
    // Runs the app itself with the command-line option, so it covers the way from the argument to
    // the opened screen that the fixture's direct calls skip. No image means the run failed, and
    // there is nothing to compare.
    auto image = shell_test::runAppSnapshot("open_news", "--open news");
    ASSERT_TRUE(image);
    // The stored picture shows the placeholder, so it has to be renewed when the news feature
    // installs its own screen.
    const auto result = render::matchGolden(*image, "dispatch_open_news", shell_test::shellGoldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
