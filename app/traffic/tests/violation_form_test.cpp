/*
 * Drives the violation query's form from the city list it requests on opening to the results
 * screen it pushes, against a backend with set replies. A test fills the three text fields, picks
 * rows in the drop-downs and taps the search button, then reads the requests received, the toasts
 * shown and the top of the navigation stack. Results cover the form, so a test that goes on with
 * it pops them first. The plate history lives in user defaults and the signed-in user outside the
 * form, so a test can change either before opening the form or while it is covered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/account/signin/NewLoginViewController.h"
#include "app/traffic/TrafficScreens.h"
#include "app/traffic/violation/QVIIIegalDetailViewController.h"
#include "app/traffic/violation/QVIIIegalHistory.h"
#include "app/traffic/violation/QVIIIegalViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "violation_fixture.h"

using namespace violation_test;

namespace {

// The two paths pick the form's requests out of those the server has seen; the first also serves
// to replace the city list's reply.
constexpr const char* kCitysPath = "/wz/citys";
constexpr const char* kQueryPath = "/wz/query";

class ViolationFormTest : public ViolationTest {
protected:
    // The form as the home page opens it, by class name, with the city list
    // arrived.
    std::shared_ptr<QVIIIegalViewController> openForm() {
        // The form is made by its class name, so the screens have to be registered first.
        registerTrafficScreens();
        auto screen =
            std::dynamic_pointer_cast<QVIIIegalViewController>(ScreenTable::makeScreen("QVIIIegalViewController", {}));
        // ASSERT macros work only in functions that return void, so this helper reports the
        // failure, returns null and leaves the caller to assert the form.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        showInNavigation(screen);
        return screen;
    }

    // The arguments go plate, frame, engine, which is not the order in which the form checks them:
    // an empty engine number is reported before an empty plate.
    static void fill(const QVIIIegalViewController& form, const std::string& plate, const std::string& frame,
                     const std::string& engine) {
        form.carNumberT()->setText(plate);
        form.carFrameNoT()->setText(frame);
        form.egineNumberT()->setText(engine);
    }

    // One settle covers the request, its reply and the push of the results. A failed assertion in
    // here leaves this helper but not the test that called it.
    void query(QVIIIegalViewController& form) {
        ASSERT_TRUE(ui::TouchDriver::tap(*form.searchButton()));
        ASSERT_TRUE(loop.settle());
    }

    // Lets the presentations' animations end.
    void finishTransitions() {
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
    }

    // Calls the selection handler directly, without opening the list. A city's row counts within
    // the province chosen last, so the province has to be chosen first.
    static void choose(const std::shared_ptr<DropDownV>& dropDown, long row) {
        dropDown->didSelectRowAtIndexPath(*dropDown->tv(), ui::IndexPath::forRow(row, 0));
    }

    // The parameters of every query the service saw, as name → value.
    std::vector<base::Dictionary> queries() const { return queriesFor(kQueryPath); }

    std::string toasts() const {
        std::string all;
        // The bar after each text keeps the count visible: one toast reads "x|", the same toast
        // shown twice "x|x|", and none an empty string.
        for (const auto& text : sdk::Toast::shownTexts()) all += text + "|";
        return all;
    }

    std::shared_ptr<QVIIIegalDetailViewController> shownResults() const {
        // Null whenever another screen is on top, for instance the form itself after a refused
        // query.
        return std::dynamic_pointer_cast<QVIIIegalDetailViewController>(navigation->topViewController());
    }
};

}  // namespace

TEST_F(ViolationFormTest, TheCityListFillsTheProvincesInReplyOrderAndPicksTheServiceCity) {
    auto form = openForm();
    ASSERT_TRUE(form);
    const auto requests = requestsFor(kCitysPath);
    // Opening the form asks for the list once, before any input.
    ASSERT_EQ(requests.size(), 1u);
    const auto pairs = requests[0].queryPairs();
    ASSERT_EQ(pairs.size(), 1u) << "only the key";
    EXPECT_EQ(pairs[0].first, "key");
    EXPECT_EQ(pairs[0].second, ServerSettings::value(ServerSettings::kProviderViolationKey));

    std::vector<std::string> shown;
    // The rows are read through rowText(), as the drop-down shows them, so the test covers the
    // text and the order together.
    for (long row = 0; row < static_cast<long>(form->provinceV()->tableArray().size()); ++row) {
        shown.push_back(form->provinceV()->rowText(row));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"上海", "浙江", "江苏", "西藏"}));
    ASSERT_TRUE(form->selectCityModel());
    // The service city is 宁波, and the fields follow from it: its province 浙江, the plate character
    // 浙 and the letter B, which together begin a plate such as 浙B12345.
    EXPECT_EQ(form->selectCityModel()->city_code, "ZJ_NB");
    EXPECT_EQ(form->provinceV()->textField()->text(), "浙江");
    EXPECT_EQ(form->cityV()->textField()->text(), "宁波");
    EXPECT_EQ(form->provinceJV()->textField()->text(), "浙");
    EXPECT_EQ(form->typeStr(), "B");
}

TEST_F(ViolationFormTest, TheChecksRunInOrderAndARefusedQuerySendsNothing) {
    struct Case {
        // The city of 江苏 chosen first, or -1 for the service city (宁波:
        // frame and engine numbers needed).
        long jiangsuCity;
        const char* plate;
        const char* frame;
        const char* engine;
        const char* toast;
    };
    // The order of the cases matters. One form serves them all and nothing chooses the service
    // city again, so the rows with -1 must come before those that move to 苏州.
    const std::vector<Case> cases{
        // The engine number comes first, even when the plate is empty too.
        {-1, "", "", "", QVIIIegalViewController::kNoEngineNumber},
        {-1, "", "LFV123", "654321", QVIIIegalViewController::kNoPlate},
        // The service city needs the frame number.
        {-1, "12345", "", "654321", QVIIIegalViewController::kNoFrameNumber},
        // 苏州's "engine" is "0": its engine number is asked for all the same.
        {1, "", "", "", QVIIIegalViewController::kNoEngineNumber},
        {1, "12345", "LFV123", "", QVIIIegalViewController::kNoEngineNumber},
        {1, "", "LFV123", "654321", QVIIIegalViewController::kNoPlate},
    };
    auto form = openForm();
    ASSERT_TRUE(form);
    for (const Case& c : cases) {
        if (c.jiangsuCity >= 0) {
            // Choosing the province fills the city list, so the two choices cannot change places.
            choose(form->provinceV(), 2);  // 江苏
            choose(form->cityV(), c.jiangsuCity);
        }
        // Cleared for each case, so that exactly one toast can be expected: checking stops at the
        // first fault, even when all three fields are empty.
        sdk::Toast::clearRecord();
        fill(*form, c.plate, c.frame, c.engine);
        query(*form);
        EXPECT_EQ(toasts(), std::string(c.toast) + "|")
            << c.jiangsuCity << ":" << c.plate << "/" << c.frame << "/" << c.engine;
    }
    // Looked at once after the last case, which covers each refused query before it.
    EXPECT_TRUE(queries().empty());
}

TEST_F(ViolationFormTest, WithoutAServiceCityOfCodeEveryQueryIsRefusedForTheCity) {
    struct Case {
        const char* name;
        backend::Reply reply;
        std::size_t provinces;
    };
    const std::vector<Case> cases{
        {"a failed city list", backend::Reply::json("{}", 500), 0},
        {"a null result", backend::Reply::json(R"({"result":null})"), 0},
        // The service city is found, but without a code it counts as none.
        {"a service city without a code", backend::Reply::json(R"({"result":{"ZJ":{"province":"浙江",
            "citys":[{"city_name":"宁波","city_code":"","abbr":"浙","engine":"1","class":"0"}]}}})"), 1},
    };
    for (const Case& c : cases) {
        // The reply is replaced before the form opens, because the form asks for the city list as
        // it opens.
        server.route("host.provViolation", "GET", kCitysPath, c.reply);
        sdk::Toast::clearRecord();
        auto form = openForm();
        ASSERT_TRUE(form);
        // The third case does list its province, so the refusal there comes from the city's empty
        // code and not from an empty list.
        EXPECT_EQ(form->proviceArry().size(), c.provinces) << c.name;
        // All three fields are filled, which leaves the city as the one reason to refuse.
        fill(*form, "12345", "LFV123", "654321");
        query(*form);
        EXPECT_EQ(toasts(), std::string(QVIIIegalViewController::kNoCity) + "|") << c.name;
        // The indicator must also go away after a failed or useless city list, or it would go on
        // covering the form.
        EXPECT_FALSE(form->requestProgress()->isShowing()) << c.name;
    }
    EXPECT_TRUE(queries().empty());
}

TEST_F(ViolationFormTest, AQuerySendsItsParametersAndPushesTheResults) {
    auto form = openForm();
    ASSERT_TRUE(form);
    choose(form->provinceZV(), 2);  // "C"
    // If this plate were put into the query unescaped, its tail would read as a second city
    // parameter.
    fill(*form, "12&city=SH", "LFV123", "654321");
    query(*form);
    const auto sent = queries();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(*sent[0].findString("key"), ServerSettings::value(ServerSettings::kProviderViolationKey));
    // The plate's "&" and "=" stay inside its one value.
    EXPECT_EQ(*sent[0].findString("city"), "ZJ_NB");
    EXPECT_EQ(*sent[0].findString("hphm"), "浙C12&city=SH");
    EXPECT_EQ(*sent[0].findString("engineno"), "654321");
    // The frame number travels as classno and the engine number as engineno; both are plain
    // strings here, so a swap would show only in the values.
    EXPECT_EQ(*sent[0].findString("classno"), "LFV123");
    // Five are key, city, hphm, engineno and classno. A plate that broke apart at its "&" would
    // change a value or this count.
    EXPECT_EQ(sent[0].size(), 5u);

    auto results = shownResults();
    ASSERT_TRUE(results);
    // The results screen gets the plate in full: character, letter and number, as it was sent.
    EXPECT_EQ(results->cityInfoStr(), "浙C12&city=SH");
    EXPECT_EQ(results->dataArry().size(), 3u);
    // The form keeps its inputs.
    EXPECT_EQ(form->carNumberT()->text(), "12&city=SH");
}

TEST_F(ViolationFormTest, ANewProvinceWithoutACityQueriesTheCityChosenBeforeAndAnEmptyAbbrSendsTheLetter) {
    auto form = openForm();
    ASSERT_TRUE(form);
    choose(form->provinceV(), 2);  // 江苏
    EXPECT_EQ(form->provinceV()->textField()->text(), "江苏");
    // Choosing a province changes the plate character in the field at once, but the query below
    // still takes the character from the chosen city.
    EXPECT_EQ(form->provinceJV()->textField()->text(), "苏");
    EXPECT_EQ(form->cityV()->tableArray().size(), 2u);
    // The city chosen before (宁波) stays, its name in the field, until a
    // city of the new province is picked: its code and plate character go.
    EXPECT_EQ(form->cityV()->textField()->text(), "宁波");
    fill(*form, "12345", "LFV123", "654321");
    query(*form);
    EXPECT_EQ(toasts(), "");
    auto sent = queries();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(*sent[0].findString("city"), "ZJ_NB");
    // 浙 comes from 宁波, still the chosen city, although the field by now reads 苏.
    EXPECT_EQ(*sent[0].findString("hphm"), "浙B12345");
    // The results have to go before the form can be used again for the second query.
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());

    choose(form->cityV(), 1);  // 苏州: no frame number needed, no plate character
    EXPECT_EQ(form->cityV()->textField()->text(), "苏州");
    EXPECT_EQ(form->provinceJV()->textField()->text(), "苏") << "a city leaves the plate character";
    form->carFrameNoT()->setText("");
    query(*form);
    sent = queries();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(*sent[1].findString("city"), "JS_SZ");
    // 苏州 has an empty character of its own, so the plate is just the letter B and the number,
    // whatever the field shows.
    EXPECT_EQ(*sent[1].findString("hphm"), "B12345");
    // A frame number that is not needed is sent as an empty value and not left out.
    EXPECT_EQ(*sent[1].findString("classno"), "");
}

TEST_F(ViolationFormTest, AProvinceWithoutCitiesLeavesThePlateCharacter) {
    auto form = openForm();
    ASSERT_TRUE(form);
    // 西藏 has no cities, so the city list empties, but unlike 江苏 it leaves both the plate character
    // and the chosen city as they were.
    choose(form->provinceV(), 3);  // 西藏
    EXPECT_TRUE(form->cityV()->tableArray().empty());
    EXPECT_EQ(form->provinceJV()->textField()->text(), "浙");
    ASSERT_TRUE(form->selectCityModel());
    EXPECT_EQ(form->selectCityModel()->city_code, "ZJ_NB");
}

TEST_F(ViolationFormTest, EmptyOrNullResultsOpenTheResultsWithNoViolations) {
    // The engine number is the one input that differs between the passes. Each must end on the
    // results screen with its message rather than stay on the form.
    for (const char* engine : {"000000", "999999"}) {
        auto form = openForm();
        ASSERT_TRUE(form);
        fill(*form, "00000", "LFV123", engine);
        query(*form);
        auto results = shownResults();
        ASSERT_TRUE(results) << engine;
        EXPECT_TRUE(results->dataArry().empty()) << engine;
        EXPECT_TRUE(ui::query::findByText(results->view(), QVIIIegalDetailViewController::kNoViolations)) << engine;
    }
}

TEST_F(ViolationFormTest, ASignedInUserKeepsSixPlatesNewestFirstAndCanClearThem) {
    signIn("7");
    auto form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->IIIegalT());
    EXPECT_FALSE(form->loginV());
    EXPECT_TRUE(ui::query::findByText(form->IIIegalT(), QVIIIegalViewController::kNoHistory));
    // Eight queries for six places: 11111 and 22222 drop out as the oldest, while 77777 is stored
    // twice, since a repeated plate is not merged with the one before.
    for (const char* plate : {"11111", "22222", "33333", "44444", "55555", "66666", "77777", "77777"}) {
        fill(*form, plate, "LFV123", "654321");
        query(*form);
        navigation->popViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
    const std::vector<std::string> expected{"77777", "77777", "66666", "55555", "44444", "33333"};
    EXPECT_EQ(form->historyRecordArry(), expected);
    EXPECT_EQ(QVIIIegalHistory::load(), expected);
    // Six plates and the clear row make seven.
    EXPECT_EQ(form->IIIegalT()->numberOfRowsInSection(0), 7);

    // The clear row is below the table's visible rows.
    form->IIIegalT()->setContentOffset(
        ui::Point(0, form->IIIegalT()->contentSize().height - form->IIIegalT()->bounds().size.height));
    ASSERT_TRUE(loop.settle());
    auto clear = ui::query::find<ui::Button>(form->IIIegalT(), "clearButton");
    ASSERT_TRUE(clear);
    ASSERT_TRUE(ui::TouchDriver::tap(*clear));
    ASSERT_TRUE(loop.settle());
    // Clearing removes the key itself rather than storing an empty list. The table then has one
    // row, the one saying that there is no history.
    EXPECT_FALSE(fnd::UserDefaults::standardUserDefaults()->objectForKey(QVIIIegalHistory::kDefaultsKey));
    EXPECT_EQ(form->IIIegalT()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(form->IIIegalT()->contentOffset(), ui::Point(0, 0)) << "the one row left is in sight";
    EXPECT_TRUE(ui::query::findByText(form->IIIegalT(), QVIIIegalViewController::kNoHistory));
}

TEST_F(ViolationFormTest, NobodySignedInStoresNothingAndSeesTheHistoryAfterSigningInFromThePrompt) {
    QVIIIegalHistory::add("88888");  // stored while another account was signed in
    auto form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->loginV());
    EXPECT_FALSE(form->IIIegalT());
    fill(*form, "12345", "LFV123", "654321");
    query(*form);
    EXPECT_EQ(queries().size(), 1u);
    // The list in memory stays empty although the device holds 88888; with nobody signed in, the
    // query neither shows the stored plates nor adds to them.
    EXPECT_TRUE(form->historyRecordArry().empty());
    EXPECT_EQ(QVIIIegalHistory::load(), std::vector<std::string>{"88888"}) << "nothing stored";
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());

    auto login = ui::query::find<ui::Button>(form->loginV(), "loginButton");
    ASSERT_TRUE(login);
    ASSERT_TRUE(ui::TouchDriver::tap(*login));
    finishTransitions();
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(presented->isNavigationBarHidden());
    EXPECT_TRUE(std::dynamic_pointer_cast<NewLoginViewController>(presented->viewControllers().front()));

    // The user is signed in before the prompt's screens are dismissed, because the form decides
    // between prompt and history when it shows again.
    signIn("7");
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(form->IIIegalT());
    EXPECT_TRUE(form->IIIegalT()->superview());
    // The prompt still exists after the change but has left the view, so its superview tells which
    // panel is in use.
    EXPECT_FALSE(form->loginV()->superview());
    // The device's history, whoever stored it.
    EXPECT_EQ(form->historyRecordArry(), std::vector<std::string>{"88888"});
    EXPECT_TRUE(ui::query::findByText(form->IIIegalT(), "88888"));
}

TEST_F(ViolationFormTest, SigningOutAndBackInWhileCoveredPutsTheKeptPanelBackUnderTheForm) {
    signIn("7");
    QVIIIegalHistory::add("11111");
    auto form = openForm();
    ASSERT_TRUE(form);
    // Kept for comparing identity: the panels must be swapped in and out, not built again at each
    // change of account.
    const auto table = form->IIIegalT();
    ASSERT_TRUE(table);
    // Covered by another screen while the account changes, then shown again.
    const auto coverWhile = [&](const std::string& userId) {
        navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
        ASSERT_TRUE(loop.settle());
        // The change happens while the form is out of sight, so the form can act on it only as it
        // reappears. An empty id stands for nobody signed in.
        signIn(userId);
        navigation->popViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    };

    coverWhile("");  // nobody signed in
    ASSERT_TRUE(form->loginV());
    const auto prompt = form->loginV();
    EXPECT_EQ(prompt->superview(), form->view());
    EXPECT_FALSE(table->superview());

    // A signed-out query empties the list in memory, and stores nothing.
    fill(*form, "12345", "LFV123", "654321");
    query(*form);
    // The list in memory is now empty while 11111 is still stored. That makes the later check
    // meaningful, as the plate can come back only by loading it again.
    EXPECT_TRUE(form->historyRecordArry().empty());
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());

    coverWhile("7");
    EXPECT_EQ(form->IIIegalT(), table) << "built once";
    EXPECT_EQ(table->superview(), form->view());
    EXPECT_FALSE(prompt->superview());
    // The kept table shows the stored list again.
    EXPECT_EQ(form->historyRecordArry(), std::vector<std::string>{"11111"});

    coverWhile("");
    EXPECT_EQ(form->loginV(), prompt) << "built once";
    EXPECT_EQ(prompt->superview(), form->view());
    EXPECT_FALSE(table->superview());
}

TEST_F(ViolationFormTest, TheProgressIndicatorCoversTheWholeFormWhileARequestRuns) {
    signIn("7");
    auto form = openForm();
    ASSERT_TRUE(form);
    const auto hud = form->requestProgress();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->labelText(), QVIIIegalViewController::kLoading);
    EXPECT_EQ(hud->frame(), form->view()->bounds());
    EXPECT_FALSE(hud->isShowing()) << "the city list has arrived";

    fill(*form, "12345", "LFV123", "654321");
    // Tapped without settling, so the request is still running while the indicator is examined.
    ASSERT_TRUE(ui::TouchDriver::tap(*form->searchButton()));
    EXPECT_TRUE(hud->isShowing());
    // The last subview is drawn on top, and a view added to the form later would otherwise slip in
    // front of the indicator.
    EXPECT_EQ(form->view()->subviews().back(), hud) << "above the form and the history table";
    // The tap finds the indicator instead of the button and fails. The single query counted below
    // confirms that no second request went out.
    EXPECT_FALSE(ui::TouchDriver::tap(*form->searchButton())) << "the form waits under the indicator";
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(hud->isShowing());
    EXPECT_EQ(queries().size(), 1u);

    // Coming back re-places the history table, still under the indicator.
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(form->view()->subviews().back(), hud);
}

TEST_F(ViolationFormTest, TheFormWithAHistoryLooksAsDrawn) {
    signIn("7");
    QVIIIegalHistory::add("12345");
    // Added last, so it is the newest and stands above 12345. Both are stored before the form
    // opens, which then draws them at once.
    QVIIIegalHistory::add("A8B66");
    openForm();
    EXPECT_TRUE(render::snapshotScreen("violation_form_history", goldenOptions()));
}

TEST_F(ViolationFormTest, TheFormWithTheLoginPromptLooksAsDrawn) {
    // No user is signed in here, which is what brings up the prompt in place of the history.
    openForm();
    EXPECT_TRUE(render::snapshotScreen("violation_form_login", goldenOptions()));
}

TEST_F(ViolationFormTest, AReplyAfterTheFormHasGoneIsDropped) {
    auto form = openForm();
    ASSERT_TRUE(form);
    fill(*form, "12345", "LFV123", "654321");
    // Not settled on purpose: the reply must still be on its way when the form is let go.
    ASSERT_TRUE(ui::TouchDriver::tap(*form->searchButton()));
    const std::weak_ptr<QVIIIegalViewController> gone = form;
    // The window, the navigation stack and the local pointer each keep the form alive, so all
    // three are released before the loop runs again.
    window->setRootViewController(nullptr);
    navigation.reset();
    form.reset();
    ASSERT_TRUE(loop.settle());
    // By now the reply has been dealt with, and neither the request nor its handler may still hold
    // the form. The query counted below shows that the request had really reached the server.
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(queries().size(), 1u);
}
