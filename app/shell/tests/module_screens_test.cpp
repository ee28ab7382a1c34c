// The shell's module screens against the local backend: the phone-number
// directory (categories, the numbers of one, a number's detail, calling)
// and the food guide (its pages, a tap into the news detail).

#include <gtest/gtest.h>

#include <algorithm>

#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/news/News.h"
#include "app/shell/ShellScreens.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/directory/PhoneCaller.h"
#include "app/shell/directory/QDRAllNumViewController.h"
#include "app/shell/directory/QDRNumDetailViewController.h"
#include "app/shell/directory/QDRNumMainViewController.h"
#include "app/shell/food/QVCateVC.h"
#include "app/shell/food/QVPZCateV.h"
#include "app/shell/tests/shell_fixture.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/web/ExternalURLHandler.h"

namespace {

// Drives the directory and food screens through the paths a user takes, against the local backend.
// openModule makes a screen by class name, puts it at the root of a navigation stack of its own
// and presents that stack; tapRow then moves on and top reads what lies uppermost. The tests
// compare labels, recorded requests, toasts and snapshots with what the backend served.
// moduleStack is shared by these helpers, so openModule comes before any call of top. Since a tap
// ends the transition but not the new screen's request, settle comes before its rows are read.
class ModuleScreensTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        shell_test::ShellTest::SetUp();
        // Screens are made here by class name, for openModule as well as for the home page's
        // codes, so the table has to be filled before either is used.
        registerShellScreens();
        // The toast record is static and outlives a test. Cleared here, lastText() speaks for this
        // test.
        sdk::Toast::clearRecord();
        // Addresses handed to the system are collected in handedOff, where a test can read them.
        // The handler captures this fixture, which is why TearDown takes it away again.
        web::ExternalURLHandler::set([this](const std::string& url) { handedOff.push_back(url); });
    }
    void TearDown() override {
        // Goes first, while the fixture is still whole: the handler holds a pointer to it and is
        // stored statically.
        web::ExternalURLHandler::set({});
        shell_test::ShellTest::TearDown();
    }

    // Opens a module's screen as the home page does: the root of its own
    // navigation stack, presented over the home page's stack.
    template <class Screen>
    std::shared_ptr<Screen> openModule(const std::string& className) {
        // Sets up presenter, which presents the stack below, so it cannot come later.
        openPresenter();
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenTable::makeScreen(className));
        // A non-fatal check, because gtest's ASSERT macros need a function returning void and this
        // one returns the screen.
        EXPECT_NE(screen, nullptr);
        moduleStack = ui::NavigationController::create(screen);
        moduleStack->setNavigationBarHidden(true);
        presenter->presentViewController(moduleStack, ui::Animated::No);
        // After this the screen's first request has been answered, so callers can count its rows
        // straight away.
        settle();
        return screen;
    }
    template <class Screen>
    std::shared_ptr<Screen> top() const {
        // Null when the uppermost screen is of another class, for instance when a tap pushed
        // nothing. Callers assert on it before going further.
        return std::dynamic_pointer_cast<Screen>(moduleStack->topViewController());
    }
    void tapRow(const std::shared_ptr<ui::TableView>& table, long row) {
        // Both directory tables and the food list keep their rows in section 0. A failed ASSERT
        // leaves this helper but not the calling test, so the calling test's own check of the new
        // screen still matters.
        ASSERT_TRUE(ui::TableDriver::tapRow(table, ui::IndexPath{0, row}));
        finishTransitions();
    }
    static std::string labelText(const std::shared_ptr<ui::View>& in, const std::string& name) {
        auto label = ui::query::find<ui::Label>(in, name);
        return label ? label->text() : "<none>";
    }
    std::string rowLabel(const std::shared_ptr<ui::TableView>& table, long row, const std::string& name) {
        return labelText(table->cellForRowAtIndexPath(ui::IndexPath{0, row}), name);
    }

    // Null until openModule has run. A test that pushes its screen onto navigation directly leaves
    // it so.
    std::shared_ptr<ui::NavigationController> moduleStack;
    std::vector<std::string> handedOff;
};

// A home page entry with opentype "0" names its module by a short code in openlink. Each code must
// present a new navigation stack whose root is the matching screen: "numbers" the directory,
// "cate" the food guide.
TEST_F(ModuleScreensTest, TheHomePagesModuleCodesOpenTheBuiltScreens) {
    for (const auto& [code, className] : std::vector<std::pair<std::string, std::string>>{
             {"numbers", "QDRNumMainViewController"}, {"cate", "QVCateVC"}}) {
        SCOPED_TRACE(code);
        openPresenter();
        HomePushModel::pushNextControllerWithDic(base::Dictionary{{"opentype", "0"}, {"openlink", code}}, presenter);
        finishTransitions();
        // The stack is presented from presenter but looked up on navigation, the container that
        // holds it. The other tests dismiss it and check that it is gone there too.
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->viewControllers().front()->className(), className);
        // The next code is to present a stack of its own, so the way is cleared before the next
        // round.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        settle();
    }
}

// ---- the phone-number directory ----

TEST_F(ModuleScreensTest, TheDirectoryLeadsFromCategoriesToNumbersToADetail) {
    auto categories = openModule<QDRNumMainViewController>("QDRNumMainViewController");
    ASSERT_EQ(requestsFor("/mnumber/main/list").size(), 1u);
    // The category list is asked for without parameters; the list of numbers below sends the id of
    // the tapped category.
    EXPECT_EQ(bodyOf(requestsFor("/mnumber/main/list")[0]), base::Dictionary());
    EXPECT_EQ(categories->titleLabel()->text(), "号码通");
    EXPECT_EQ(categories->leftButton()->backgroundImageForState(ui::ControlState::Highlighted),
              ui::Image::imageNamed("Public-BackBtnOn.png"));
    ASSERT_EQ(categories->arrayData().size(), 4u);
    EXPECT_EQ(rowLabel(categories->mainTableView(), 0, "title"), "政务服务");
    auto result = render::snapshotScreen("directory_categories", shell_test::shellGoldenOptions());
    EXPECT_TRUE(result.passed) << result.message;

    tapRow(categories->mainTableView(), 0);
    auto numbers = top<QDRAllNumViewController>();
    ASSERT_NE(numbers, nullptr);
    // tapRow has only finished the push. The sublist is asked for by the pushed screen, and its
    // rows are there after this.
    settle();
    // The title is that of the tapped category, handed over by the first screen and not taken from
    // the sublist reply.
    EXPECT_EQ(numbers->titleLabel()->text(), "政务服务");
    ASSERT_EQ(requestsFor("/mnumber/main/sublist").size(), 1u);
    // Row 0 of the categories has the id "1", which travels on as pid.
    EXPECT_EQ(bodyOf(requestsFor("/mnumber/main/sublist")[0]), (base::Dictionary{{"pid", "1"}}));
    ASSERT_EQ(numbers->mainArray().size(), 3u);
    EXPECT_EQ(rowLabel(numbers->myTableView(), 0, "tell"), "热线电话:12345");
    // The light bar has the dark back arrow, which shows on it.
    EXPECT_EQ(numbers->leftButton()->backgroundImageForState(ui::ControlState::Normal),
              ui::Image::imageNamed("Public_navDetailBack_Image.png"));
    result = render::snapshotScreen("directory_numbers", shell_test::shellGoldenOptions());
    EXPECT_TRUE(result.passed) << result.message;

    tapRow(numbers->myTableView(), 0);
    auto detail = top<QDRNumDetailViewController>();
    ASSERT_NE(detail, nullptr);
    settle();
    EXPECT_EQ(detail->titleLabel()->text(), "详情");
    // The bare number, where the row of the list before showed the same one behind its "热线电话:"
    // prefix.
    EXPECT_EQ(labelText(detail->mainView(), "tell"), "12345");
    result = render::snapshotScreen("directory_detail", shell_test::shellGoldenOptions());
    EXPECT_TRUE(result.passed) << result.message;

    // Back twice, then back closes the stack the home page presented.
    for (int level = 0; level < 2; ++level) {
        // The stack holds categories, numbers and detail, so two pops leave the categories as
        // root. From there going back means dismissing the whole stack, which the root's own left
        // button has to do.
        moduleStack->popViewControllerAnimated(ui::Animated::No);
        settle();
    }
    categories->leftButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    finishTransitions();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

// Three texts go through the same layout: none, one line, and one long enough to wrap. Without
// text the block is 50 high and its label 30; the other two are checked by how label and block
// relate, so the test does not depend on font metrics.
TEST_F(ModuleScreensTest, TheIntroductionBlockGrowsWithItsTextAndKeepsItsLeastHeight) {
    const std::string longText(400, 'x');
    struct Case {
        std::string intro;
        double blockHeight;  // nothing to compare when 0: taller than the least
        double labelHeight;
    };
    for (const Case& c : {Case{"", 50, 30}, Case{"一行字。", 0, 0}, Case{longText, 0, 0}}) {
        // The trace shows bytes, not characters: 0, 12 for the four UTF-8 characters of the short
        // text, and 400.
        SCOPED_TRACE(c.intro.size());
        auto detail = QDRNumDetailViewController::create();
        // The entry is set before view() is called, since that call loads the view and the heights
        // come from the text.
        detail->setAllDic(base::Dictionary{{"title", "t"}, {"tell", "1"}, {"intro", c.intro}});
        detail->view();
        auto block = ui::query::find<ui::View>(detail->mainView(), "introduction");
        auto label = ui::query::find<ui::Label>(block, "intro");
        // Both are dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(block && label);
        EXPECT_EQ(block->frame().origin.y, QDRNumDetailViewController::kIntroTop);
        if (c.blockHeight > 0) {
            EXPECT_EQ(block->frame().size.height, c.blockHeight);
            EXPECT_EQ(label->frame().size.height, c.labelHeight);
        } else {
            // The label is the text's height plus 20, and the block holds it.
            EXPECT_EQ(block->frame().size.height, label->frame().maxY());
            EXPECT_GE(label->frame().size.height, 30);
        }
        // The scrolled content ends 40 below the block. Without text that is kIntroTop + 50 + 40,
        // and it moves down with a taller block.
        EXPECT_EQ(detail->mainView()->contentSize().height, block->frame().maxY() + 40);
    }
}

// One entry with an empty logo address is followed through the three screens. The two lists show
// the placeholder picture, while the detail keeps its image view in place with no image in it.
TEST_F(ModuleScreensTest, OnlyTheListRowsHoldThePlaceholderWhileTheirLogoIsMissing) {
    const std::string entry = R"({"id":"1","title":"t","tell":"1","intro":"i","logo":""})";
    // Both lists are replaced, because the numbers come from a request of their own and not from
    // the category's entry.
    server.route("host.new", "POST", "/mnumber/main/list", shell_test::envelopeReply("[" + entry + "]"));
    server.route("host.new", "POST", "/mnumber/main/sublist", shell_test::envelopeReply("[" + entry + "]"));
    const auto placeholder = ui::Image::imageNamed("default_174_130.png");
    auto logoIn = [](const std::shared_ptr<ui::View>& in) { return ui::query::find<ui::ImageView>(in, "logo"); };

    auto categories = openModule<QDRNumMainViewController>("QDRNumMainViewController");
    auto categoryLogo = logoIn(categories->mainTableView()->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
    ASSERT_NE(categoryLogo, nullptr);
    EXPECT_EQ(categoryLogo->image(), placeholder);

    tapRow(categories->mainTableView(), 0);
    auto numbers = top<QDRAllNumViewController>();
    ASSERT_NE(numbers, nullptr);
    settle();
    auto numberLogo = logoIn(numbers->myTableView()->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
    ASSERT_NE(numberLogo, nullptr);
    EXPECT_EQ(numberLogo->image(), placeholder);

    tapRow(numbers->myTableView(), 0);
    auto detail = top<QDRNumDetailViewController>();
    ASSERT_NE(detail, nullptr);
    settle();
    auto detailLogo = logoIn(detail->mainView());
    ASSERT_NE(detailLogo, nullptr);
    // The frame is checked along with the missing image, to show that the view is laid out though
    // it has nothing to draw.
    EXPECT_EQ(detailLogo->frame(), ui::Rect(15, 17, 36, 36));
    EXPECT_EQ(detailLogo->image(), nullptr);
}

// Replies may carry a number, list, object or null where a text belongs. Labels that show a value
// as it is stay empty for all four kinds, even for the number 12345. The hotline row formats its
// value instead, so the same 12345 gives "热线电话:12345" and null gives the prefix alone.
TEST_F(ModuleScreensTest, ValuesShownAsTheyAreAreOnlyTextsWhileTheHotlineFormatWritesANumbersDigits) {
    struct Case {
        const char* kind;
        const char* json;
        const char* hotline;  // the numbers row's "热线电话:%@"
    };
    for (const Case& c : {Case{"number", "12345", "热线电话:12345"}, Case{"list", "[\"12345\"]", nullptr},
                          Case{"object", "{\"a\":\"b\"}", nullptr}, Case{"null", "null", "热线电话:"}}) {
        SCOPED_TRACE(c.kind);
        const std::string value = c.json;
        // The value goes in without added quotes and so keeps its JSON type. The id stays the text
        // "1", so that a tap on the category still leads to the numbers.
        const std::string entry = "{\"id\":\"1\",\"title\":" + value + ",\"tell\":" + value + ",\"intro\":" + value +
                                  ",\"logo\":" + value + "}";
        server.route("host.new", "POST", "/mnumber/main/list", shell_test::envelopeReply("[" + entry + "]"));
        server.route("host.new", "POST", "/mnumber/main/sublist", shell_test::envelopeReply("[" + entry + "]"));
        auto categories = openModule<QDRNumMainViewController>("QDRNumMainViewController");
        ASSERT_EQ(categories->arrayData().size(), 1u);
        EXPECT_EQ(rowLabel(categories->mainTableView(), 0, "title"), "");

        tapRow(categories->mainTableView(), 0);
        auto numbers = top<QDRAllNumViewController>();
        ASSERT_NE(numbers, nullptr);
        settle();
        EXPECT_EQ(numbers->titleLabel()->text(), "");
        ASSERT_EQ(numbers->mainArray().size(), 1u);
        EXPECT_EQ(rowLabel(numbers->myTableView(), 0, "title"), "");
        // For a list or an object no expected text is given, and the row's hotline label is left
        // uncompared.
        if (c.hotline) {
            EXPECT_EQ(rowLabel(numbers->myTableView(), 0, "tell"), c.hotline);
        }

        tapRow(numbers->myTableView(), 0);
        auto detail = top<QDRNumDetailViewController>();
        ASSERT_NE(detail, nullptr);
        settle();
        for (const char* name : {"title", "tell", "intro"}) EXPECT_EQ(labelText(detail->mainView(), name), "") << name;
        // The next kind presents a new stack through openModule, so this one is closed first.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        settle();
    }
}

// The detail keeps its entry as a record: a row that is no dictionary gives
// an empty one, so the detail opens with empty texts.
TEST_F(ModuleScreensTest, TheDetailHoldsItsEntryAsARecord) {
    const std::string entry = R"({"id":"1","title":"t","tell":"110","intro":"i"})";
    server.route("host.new", "POST", "/mnumber/main/list", shell_test::envelopeReply("[" + entry + "]"));
    // The first element is a plain string, which the list still counts as a row: mainArray has two
    // entries.
    server.route("host.new", "POST", "/mnumber/main/sublist", shell_test::envelopeReply("[\"x\"," + entry + "]"));
    auto categories = openModule<QDRNumMainViewController>("QDRNumMainViewController");
    tapRow(categories->mainTableView(), 0);
    auto numbers = top<QDRAllNumViewController>();
    ASSERT_NE(numbers, nullptr);
    settle();
    ASSERT_EQ(numbers->mainArray().size(), 2u);
    // The proper entry is opened first and the string after it, so the empty record of row 0 also
    // shows that nothing stays behind from the entry before.
    for (long row : {1L, 0L}) {
        SCOPED_TRACE(row);
        tapRow(numbers->myTableView(), row);
        auto detail = top<QDRNumDetailViewController>();
        ASSERT_NE(detail, nullptr);
        settle();
        if (row == 1) {
            // The whole record is compared, not just the fields the detail shows.
            EXPECT_EQ(detail->allDic(), *base::json::parse(entry)->asDictionary());
            EXPECT_EQ(labelText(detail->mainView(), "tell"), "110");
        } else {
            EXPECT_TRUE(detail->allDic().empty());
            EXPECT_EQ(labelText(detail->mainView(), "tell"), "");
        }
        // Back to the list of numbers, so that the next tap pushes a new detail onto it.
        moduleStack->popViewControllerAnimated(ui::Animated::No);
        settle();
    }
}

// Two ways for a list to fail end in the same toast: a category with an empty id, whose request
// goes out without a pid and gets no rows, and a server error. In both the array stays empty.
TEST_F(ModuleScreensTest, ACategoryWithoutIdSendsNoPidAndARefusalShowsTheFailureToast) {
    auto categories = openModule<QDRNumMainViewController>("QDRNumMainViewController");
    ASSERT_EQ(categories->arrayData().size(), 4u);
    tapRow(categories->mainTableView(), 3);  // "其他", whose id is ""
    settle();
    auto numbers = top<QDRAllNumViewController>();
    ASSERT_NE(numbers, nullptr);
    // An empty id leaves the pid key out altogether; it is not sent as an empty text. The at(0)
    // throws if no request was made, where [] would read past the end.
    EXPECT_EQ(bodyOf(requestsFor("/mnumber/main/sublist").at(0)), base::Dictionary());
    EXPECT_TRUE(numbers->mainArray().empty());
    EXPECT_EQ(sdk::Toast::lastText(), "网络请求失败！");

    // No answer at all from the server: the same toast, the list as it was.
    server.route("host.new", "POST", "/mnumber/main/list", backend::Reply::html("", 500));
    // The toast expected below has the same text as the one just seen, so without this the old
    // record would satisfy the check.
    sdk::Toast::clearRecord();
    auto again = QDRNumMainViewController::create();
    // No stack is needed here: asking for the view loads it, and loading sends the request.
    again->view();
    settle();
    EXPECT_TRUE(again->arrayData().empty());
    EXPECT_EQ(sdk::Toast::lastText(), "网络请求失败！");
}

// The call button's answer depends on the device model. Three models without a telephone get an
// alert and hand nothing over; afterwards the ordinary profile lets the number through as a tel:
// address.
TEST_F(ModuleScreensTest, DevicesWithoutATelephoneSaySoAndOthersHandTheNumberOff) {
    auto numbers = QDRAllNumViewController::create();
    // Stands in for the tap on a category. It has to be set before the push, which loads the view
    // and sends the id.
    numbers->setIdMain("1");
    openPresenter();
    navigation->pushViewController(numbers, ui::Animated::No);
    settle();
    ASSERT_EQ(numbers->mainArray().size(), 3u);
    auto callButton = [&](long row) {
        return ui::query::find<ui::Button>(numbers->myTableView()->cellForRowAtIndexPath(ui::IndexPath{0, row}), "call");
    };
    // The tag carries the row: kFirstCallTag for row 0, one more for row 1.
    ASSERT_EQ(callButton(1)->tag(), QDRAllNumViewController::kFirstCallTag + 1);

    for (const char* model : {"iPod touch", "iPad", "iPhone Simulator"}) {
        SCOPED_TRACE(model);
        ui::DeviceProfile device;
        device.model = model;
        // Holds for one round of the loop and then restores the former profile, which the call
        // after the loop relies on.
        ui::ScopedDeviceProfile profile(device);
        callButton(0)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        settle();
        const auto alert = ui::AlertDriver::top();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "提示");
        EXPECT_EQ(alert->message, "您的设备不能打电话");
        EXPECT_EQ(alert->buttons, std::vector<std::string>{"好的,知道了"});
        ASSERT_TRUE(ui::AlertDriver::tapButton("好的,知道了"));
        // The alert has to be gone before the next model's tap, or top() could return the old one.
        finishTransitions();
    }
    EXPECT_TRUE(handedOff.empty());
    // The web view is made with the first call that goes through, so its absence shows that the
    // three refusals stopped before that step.
    EXPECT_EQ(numbers->phoneCallWebView(), nullptr);

    callButton(1)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(handedOff, std::vector<std::string>{"tel:0574-89186000"});
    ASSERT_NE(numbers->phoneCallWebView(), nullptr);
    // The tel: address is loaded in a web view that stays hidden and has no size, so calling
    // changes nothing on the screen.
    EXPECT_TRUE(numbers->phoneCallWebView()->isHidden());
    EXPECT_EQ(numbers->phoneCallWebView()->frame().size, ui::Size());
}

// Digits, "+", "-", "#" and "*" are kept and the rest is dropped, wherever it stands. In the
// fourth case the digits 95598 are followed by the 1 from inside the brackets, giving 955981. With
// nothing left to dial the result is the bare "tel:".
TEST_F(ModuleScreensTest, ATelephoneAddressKeepsOnlyWhatCanBeDialled) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12345", "tel:12345"},
        {"0411-8363 6000", "tel:0411-83636000"},
        {"+86 (411) 95598#2*", "tel:+8641195598#2*"},
        {"95598;javascript:alert(1)//", "tel:955981"},
        {"热线", "tel:"},
        {"", "tel:"},
    };
    for (const auto& [number, address] : cases) EXPECT_EQ(PhoneCaller::telephoneAddress(number), address) << number;
}

// ---- the food guide ----

class FoodGuideTest : public ModuleScreensTest {
protected:
    // Names of the pages asked for, in the order of the requests, with repeats kept. The prefix is
    // 17 characters long, so "/app/nrzx/meishi/list_2.shtml" becomes "list_2.shtml".
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        for (const auto& request : server.requests()) {
            if (request.path().rfind("/app/nrzx/meishi/", 0) == 0) pages.emplace_back(request.path().substr(17));
        }
        return pages;
    }
    void pullUp(const std::shared_ptr<QVPZCateV>& list) {
        // Calls the list's footer trigger directly, without a drag, and waits for the page to be
        // answered.
        list->glimRefreshTableDidTriggerRefresh(glim_trigger::kFooter);
        settle();
    }
    void pullDown(const std::shared_ptr<QVPZCateV>& list) {
        list->elasticRefreshStartRefresh(*list->slimeView());
        settle();
    }
};

// The row count goes 6, 9, 9, 9, 9, 6. An empty page counts as loaded, so the next pull asks for
// the one after it; a page that fails does not, so list_4 is asked for twice. A pull down begins
// again at list.shtml.
TEST_F(FoodGuideTest, PagesLoadInTurnAndAPullDownStartsAgainAtTheFirst) {
    auto screen = openModule<QVCateVC>("QVCateVC");
    auto list = screen->listView();
    EXPECT_EQ(screen->titleLabel()->text(), "美食");
    // The list fills the 320 by 568 screen below the 64-point bar, which leaves a height of 504.
    EXPECT_EQ(list->frame(), ui::Rect(0, 64, 320, 568 - 64));
    ASSERT_EQ(list->dataArry().size(), 6u);
    auto result = render::snapshotScreen("food_guide", shell_test::shellGoldenOptions());
    EXPECT_TRUE(result.passed) << result.message;

    pullUp(list);  // list_2: three more
    EXPECT_EQ(list->dataArry().size(), 9u);
    pullUp(list);  // list_3 is empty: nothing appended, the load ends
    EXPECT_EQ(list->dataArry().size(), 9u);
    EXPECT_FALSE(list->isHeadLoading());
    pullUp(list);  // list_4 does not exist: the rows stay, the page is asked again next time
    EXPECT_EQ(list->dataArry().size(), 9u);
    pullUp(list);
    pullDown(list);  // the first page again, replacing the rows
    EXPECT_EQ(list->dataArry().size(), 6u);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"list.shtml", "list_2.shtml", "list_3.shtml", "list_4.shtml",
                                                      "list_4.shtml", "list.shtml"}));
    EXPECT_FALSE(list->publicProgress()->isShowing());
}

// The detail gets the whole list and the place of the tapped article in it, not that article
// alone.
TEST_F(FoodGuideTest, ATapOpensTheNewsDetailOnThatArticleOfTheWholeList) {
    auto screen = openModule<QVCateVC>("QVCateVC");
    auto list = screen->listView();
    ASSERT_EQ(list->dataArry().size(), 6u);
    const auto& third = list->dataArry()[2];
    EXPECT_EQ(third->newsId, "9003");
    // The article's link comes out as a full address on the content host.
    EXPECT_EQ(third->link, ServerSettings::value(ServerSettings::kContentHost) + "/app/nrzx/meishi/9003.shtml");
    EXPECT_EQ(third->sharedImageURL, third->photo);
    EXPECT_EQ(third->content, "本期美食推荐第3篇。");
    EXPECT_EQ(third->type, 1);

    tapRow(list->baseTable(), 2);
    // The detail is presented over the module's stack and not pushed onto it, so top() would not
    // find it. The placeholder keeps the class name and properties it was made with.
    auto detail = std::dynamic_pointer_cast<NotBuiltYetViewController>(moduleStack->presentedViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->screenClassName(), "NewsDetailViewController");
    EXPECT_EQ(detail->properties().findArray("newsList")->size(), 6u);
    EXPECT_EQ(detail->properties().find("index")->intValue(), 2);
    // Compares the pointers: the detail is handed the very objects the list holds.
    EXPECT_EQ(detail->properties().findArray("newsList")->at(2).asObject<News>(), third);
}

// A refresh that fails must not set the page count back. With list and list_2 loaded, the next
// pull up asks for list_3, and list_2 has been asked for once.
TEST_F(FoodGuideTest, AFailedPullDownKeepsTheRowsAndTheNextPullUpGoesOnAfterThem) {
    auto screen = openModule<QVCateVC>("QVCateVC");
    auto list = screen->listView();
    pullUp(list);  // list_2
    ASSERT_EQ(list->dataArry().size(), 9u);
    // Replaced after the first load, which had to succeed for there to be rows to keep.
    server.route("host.bcContent", "GET", "/app/nrzx/meishi/list.shtml",
                 backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    pullDown(list);
    EXPECT_EQ(list->dataArry().size(), 9u);
    EXPECT_FALSE(list->isHeadLoading());
    pullUp(list);  // list_3, not list_2 a second time
    const auto pages = pagesAsked();  // the closed connection's retries of list.shtml between
    ASSERT_FALSE(pages.empty());
    // The number of retries in between is left open, so the test looks at the last page and at the
    // count of list_2 instead of the full sequence.
    EXPECT_EQ(pages.back(), "list_3.shtml");
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "list_2.shtml"), 1);
    EXPECT_EQ(list->dataArry().size(), 9u);
}

// The first page is made to fail before the screen opens. Pulling up still goes on to list_2,
// whose three rows are then the whole list.
TEST_F(FoodGuideTest, AFailedFirstPageDoesNotBlockTheNextPages) {
    server.route("host.bcContent", "GET", "/app/nrzx/meishi/list.shtml", backend::Reply::html("", 500));
    auto screen = openModule<QVCateVC>("QVCateVC");
    auto list = screen->listView();
    EXPECT_TRUE(list->dataArry().empty());
    EXPECT_FALSE(list->isHeadLoading());
    pullUp(list);
    EXPECT_EQ(list->dataArry().size(), 3u);
}

}  // namespace
