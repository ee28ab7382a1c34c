// The road-condition search: the favourite and recommended streets and how
// they load, searching by typed text, voice input through the scripted
// recognizer, opening a street, the recognizer's settings and its release.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/traffic/reports/TrafficRoutListViewController.h"
#include "app/traffic/search/NorvektSearchVC.h"
#include "app/traffic/tests/traffic_reports_fixture.h"
#include "app/traffic/voice/RecognizerFactory.h"
#include "backend/testing/ReplyGate.h"
#include "platform/base/Json.h"
#include "platform/media/AudioSession.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/speech/SpeechRecognizer.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

// The tests run the search screen against the fixture's traffic server and judge it by what its
// tables hold, what the server received and which toasts or alerts appeared. Opening the screen
// asks for the recommended streets and then the favourites; a search sends the field's text and
// swaps the list table for the result table. Voice input follows a fixed order: open the pop-up,
// script the recognizer's next session, hold the microphone, then lift the finger. The recognizer
// and the audio session are shared objects, so they are reset along with the rest of the fixture's
// state.
constexpr const char* kRecommendPath = "/api/traffic/get_recommend_street";
constexpr const char* kFavouritePath = "/api/traffic/get_favorite_street";
constexpr const char* kSearchPath = "/api/traffic/search_street";

using traffic_test::resultFragment;

class TrafficSearchTest : public traffic_test::TrafficReportsTest {
protected:
    // Tests script recognizer sessions and one withdraws the microphone permission. Both live in
    // shared objects and would carry over into the next test without these two resets.
    void resetState() override {
        TrafficReportsTest::resetState();
        sdk::SpeechRecognizer::destroy();
        media::AudioSession::resetForTesting();
    }

    std::shared_ptr<NorvektSearchVC> openSearch() { return open<NorvektSearchVC>("NorvektSearchVC"); }

    // Asks the screen as the table's data source, so the answer does not depend on what is
    // scrolled into view. A section without a title shows up as "-" instead of vanishing from the
    // list.
    static std::vector<std::string> sectionTitles(NorvektSearchVC& screen, ui::TableView& table) {
        std::vector<std::string> titles;
        for (long s = 0; s < screen.numberOfSectionsInTableView(table); ++s) {
            titles.push_back(screen.titleForHeaderInSection(table, s).value_or("-"));
        }
        return titles;
    }

    // Each cell is made by the screen itself, so rows below the visible part are read too.
    static std::vector<std::string> rowNames(NorvektSearchVC& screen, ui::TableView& table, long section) {
        std::vector<std::string> names;
        for (long r = 0; r < screen.numberOfRowsInSection(table, section); ++r) {
            names.push_back(screen.cellForRowAtIndexPath(table, ui::IndexPath::forRow(r, section))->textLabel()->text());
        }
        return names;
    }

    // Sets the text and confirms directly, without focus or keyboard; the test of the search key
    // covers that path.
    void search(NorvektSearchVC& screen, const std::string& text) {
        screen.searchField()->setText(text);
        screen.confirmSearch();
        settleWithPictures();
    }

    // Holds the pop-up's microphone for the long press and keeps the finger down.
    std::shared_ptr<ui::Touch> holdMicrophone(NorvektSearchVC& screen) {
        // The touch lands on the microphone's place on the screen, so the pop-up must already be
        // open. The caller gets the finger and has to lift or cancel it.
        auto finger = ui::TouchDriver::down(ui::query::screenFrame(*screen.microphone()).center());
        // The extra 0.1 second carries the press past the long-press threshold instead of just
        // onto it.
        loop.advance(NorvektSearchVC::kVoicePressSeconds + 0.1);
        settleWithPictures();
        return finger;
    }

    // requestsFor looks at one path at a time and cannot show the order between two. Requests
    // outside the traffic API are skipped.
    std::vector<std::string> pathsInOrder() const {
        std::vector<std::string> paths;
        for (const auto& request : server.requests()) {
            if (request.path().rfind("/api/traffic/", 0) == 0) paths.emplace_back(request.path());
        }
        return paths;
    }
};

TEST_F(TrafficSearchTest, WithFavouritesTheListsHaveTwoSectionsLoadedRecommendedFirst) {
    signIn("5001");
    // Made directly, because openSearch() settles the loop before it returns and the HUD would
    // already be gone.
    auto screen = NorvektSearchVC::create();
    showInNavigation(screen);
    // The requests run off the main thread: the screen waits under its HUD.
    EXPECT_FALSE(screen->publicProgress()->isHidden());
    settleTransitions();
    EXPECT_TRUE(screen->publicProgress()->isHidden());
    EXPECT_EQ(pathsInOrder(), (std::vector<std::string>{kRecommendPath, kFavouritePath}));
    EXPECT_EQ(bodiesFor(kFavouritePath).front().get("uid").description(), "5001");
    EXPECT_FALSE(bodiesFor(kFavouritePath).front().get("sign").description().empty());

    auto& table = *screen->searchTable();
    // The favourites come first on the screen although they are loaded second.
    EXPECT_EQ(sectionTitles(*screen, table), (std::vector<std::string>{"收藏道路", "推荐道路"}));
    // 世纪大道 is both a favourite and recommended, and appears in both sections: the lists are not
    // merged.
    EXPECT_EQ(rowNames(*screen, table, 0), (std::vector<std::string>{"世纪大道"}));
    EXPECT_EQ(rowNames(*screen, table, 1), (std::vector<std::string>{"中山东路", "世纪大道", "环城北路"}));
    // Only the recommended rows carry the check mark.
    EXPECT_FALSE(ui::query::find<ui::ImageView>(screen->cellForRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)), "checkMark"));
    EXPECT_TRUE(ui::query::find<ui::ImageView>(screen->cellForRowAtIndexPath(table, ui::IndexPath::forRow(0, 1)), "checkMark"));
    EXPECT_TRUE(screen->resultTable()->isHidden());
}

TEST_F(TrafficSearchTest, WithoutAUserTheFavouritesAreRefusedAndOneSectionRemains) {
    auto screen = openSearch();
    settleTransitions();
    // The favourites are requested even without a user.
    const base::Value body = bodiesFor(kFavouritePath).front();
    ASSERT_TRUE(body.asDictionary());
    // Nothing but the common all_api_ fields may be in the body, which rules out both uid and
    // sign.
    for (const auto& entry : *body.asDictionary()) EXPECT_EQ(entry.key.rfind("all_api_", 0), 0u) << entry.key;
    EXPECT_TRUE(screen->array().empty());
    // The favourites' section is dropped, not left empty, so the recommended streets move up to
    // section 0.
    EXPECT_EQ(sectionTitles(*screen, *screen->searchTable()), (std::vector<std::string>{"推荐道路"}));
    EXPECT_TRUE(screen->publicProgress()->isHidden());
}

TEST_F(TrafficSearchTest, AnEmptyFieldAlertsAndSendsNothing) {
    auto screen = openSearch();
    search(*screen, "");
    const auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "搜索内容不能为空");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"取消"}));
    // The alert takes the place of the request: an empty name never reaches the server.
    EXPECT_TRUE(requestsFor(kSearchPath).empty());
}

TEST_F(TrafficSearchTest, SearchAnswersFillTheResultTableOrSayNothing) {
    struct Case {
        const char* text;
        bool resultsShown;
        std::vector<std::string> rows;  // the result table's first section
        const char* toast;
    };
    const std::vector<Case> cases = {
        {"阜成路", true, {"阜成路"}, ""},
        // No result: the toast, and the result table shows the lists.
        {"无名路", true, {"中山东路", "世纪大道", "环城北路"}, NorvektSearchVC::kNoResultToast},
        // A refusal changes nothing and says nothing.
        {"暂停服务", false, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new screen for each case, so a result table shown by one case cannot make the next one
        // pass.
        auto screen = openSearch();
        // The toast record outlasts a screen. Cleared here, an empty lastText() means that this
        // search said nothing.
        sdk::Toast::clearRecord();
        search(*screen, c.text);
        EXPECT_EQ(screen->searchString(), c.text);
        // Requests of the earlier cases are still recorded, so the last body is this case's. The
        // name is sent and kept in searchString even when the server refuses it.
        EXPECT_EQ(bodiesFor(kSearchPath).back().get("street_name").description(), c.text);
        EXPECT_EQ(!screen->resultTable()->isHidden(), c.resultsShown);
        // The tables trade places: exactly one of them is visible after any of these answers.
        EXPECT_EQ(screen->searchTable()->isHidden(), c.resultsShown);
        if (c.resultsShown) {
            // No user is signed in here, so after an empty result the first section holds the
            // three recommended streets.
            EXPECT_EQ(rowNames(*screen, *screen->resultTable(), 0), c.rows);
        }
        EXPECT_EQ(sdk::Toast::lastText(), c.toast);
    }
}

TEST_F(TrafficSearchTest, AnEarlierSearchAnsweringAfterALaterOneIsDropped) {
    auto screen = openSearch();
    // The first name's streets are held back until the second name's have come.
    backend::testing::ReplyGate gate;
    // The handler answers by name, and the wait blocks the first name's reply alone. Requests run
    // off the main thread, so the loop can go on and deliver the second reply meanwhile.
    server.handle("host.traffic", "POST", kSearchPath, [held = gate.future()](const backend::RecordedRequest& request) {
        const auto body = base::json::parse(request.body).value_or(base::Value());
        if (body.get("street_name").description() == "阜成路") {
            held.wait();
            return backend::Reply::json(R"({"errorCode":"0","data":[{"id":"412","name":"阜成路"}]})");
        }
        return backend::Reply::json(R"({"errorCode":"0","data":[{"id":"501","name":"世纪大道"}]})");
    });
    // Both searches are sent without letting the loop settle, since settling would wait on the
    // reply that is held back.
    for (const std::string text : {"阜成路", "世纪大道"}) {
        screen->searchField()->setText(text);
        screen->confirmSearch();
    }
    // The first reply is still held, so a visible result table can only come from the second name.
    ASSERT_TRUE(loop.runUntil([&] { return !screen->resultTable()->isHidden(); })) << "the second name's streets have come";
    gate.open();
    settleWithPictures();
    // Both names reached the server, so the first answer did exist and was ignored when it came.
    EXPECT_EQ(bodiesFor(kSearchPath).size(), 2u);
    EXPECT_EQ(screen->searchString(), "世纪大道");
    EXPECT_EQ(rowNames(*screen, *screen->resultTable(), 0), std::vector<std::string>{"世纪大道"})
        << "the first name's late streets do not replace the second's";
}

TEST_F(TrafficSearchTest, TheSearchKeySendsTheWholeTypedNameAndClosesTheKeyboard) {
    auto screen = openSearch();
    settleTransitions();
    ASSERT_TRUE(ui::TextInputDriver::focus(screen->searchField()));
    // While the field is being edited, the confirm button stands in for the back button; closing
    // the keyboard swaps them back.
    EXPECT_FALSE(screen->confirm()->isHidden());
    EXPECT_TRUE(screen->backButton()->isHidden());
    // No length limit: every character typed stays in the field.
    std::string name;
    // 40 × 4 = 160 characters, far longer than a street name.
    for (int i = 0; i < 40; ++i) name += "环城北路";
    ui::TextInputDriver::type(name);
    EXPECT_EQ(screen->searchField()->text(), name);
    ui::TextInputDriver::pressReturn();
    settleWithPictures();
    // Return must search once; a second request would mean that closing the keyboard searched as
    // well.
    ASSERT_EQ(bodiesFor(kSearchPath).size(), 1u);
    EXPECT_EQ(bodiesFor(kSearchPath).back().get("street_name").description(), name);
    EXPECT_FALSE(screen->searchField()->isFirstResponder());
    EXPECT_TRUE(screen->confirm()->isHidden());
    EXPECT_FALSE(screen->backButton()->isHidden());
}

TEST_F(TrafficSearchTest, ARowOpensItsStreetWithTheFavouritesAndTheListsAreNotReloadedAfterASearch) {
    signIn("5001");
    auto screen = openSearch();
    // This name has no match, so the result table shows the two lists, and the tap below goes
    // through the result table, not the list table.
    search(*screen, "无名路");
    // The empty result shows the favourite first, then the recommended streets.
    ASSERT_TRUE(ui::TableDriver::tapRow(screen->resultTable(), ui::IndexPath::forRow(2, 1)));
    settleTransitions();
    auto list = std::dynamic_pointer_cast<TrafficRoutListViewController>(navigation->topViewController());
    ASSERT_TRUE(list);
    // Row 2 of section 1 is the third recommended street. Were the favourites' section not
    // counted, the tap would lead to another street or to none.
    EXPECT_EQ(list->streetId(), "325");
    EXPECT_EQ(list->streetName(), "环城北路");
    // The street's screen is handed the favourites already loaded here: the one entry, with id
    // 318.
    ASSERT_EQ(list->collectArray().size(), 1u);
    EXPECT_EQ(list->collectArray()[0].get("id").description(), "318");

    navigation->popViewControllerAnimated(ui::Animated::No);
    settleTransitions();
    // One request for each list covers both the search and the return from the street: neither
    // loads them again.
    EXPECT_EQ(requestsFor(kRecommendPath).size(), 1u);
    EXPECT_EQ(requestsFor(kFavouritePath).size(), 1u);
}

TEST_F(TrafficSearchTest, TheVoiceToggleEmptiesTheFieldAndShowsThePopUp) {
    auto screen = openSearch();
    const auto& toggle = screen->leftButton();
    // The field is refilled before each tap, so the test shows that closing the pop-up empties it
    // just as opening does.
    for (bool shown : {true, false, true}) {
        screen->searchField()->setText("中山");
        ASSERT_TRUE(ui::TouchDriver::tap(*toggle));
        settleWithPictures();
        EXPECT_EQ(screen->searchField()->text(), "");
        EXPECT_EQ(toggle->isSelected(), shown);
        EXPECT_EQ(!screen->popView()->isHidden(), shown);
    }
}

TEST_F(TrafficSearchTest, OnAWiderScreenTheListsAndThePopUpKeepTheirWidth) {
    useDevice(ui::DeviceProfile::iPhone47Inch());
    // These three calls repeat what the fixture's SetUp does after its base, now for the other
    // device.
    sdk::SpeechUtility::createUtility("appid=test,timeout=20000");
    registerVideoScreens();
    registerTrafficScreens();
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    const std::vector<const ui::View*> panels{screen->searchTable().get(), screen->resultTable().get(),
                                              screen->popView().get()};
    for (const ui::View* panel : panels) {
        EXPECT_DOUBLE_EQ(panel->frame().origin.x, 0);
        // The 4.7-inch screen is 375 points wide, so panels that stretched with it would fail
        // here.
        EXPECT_DOUBLE_EQ(panel->frame().size.width, 320) << panel->name();
    }
    useDevice(ui::DeviceProfile::iPhone4Inch());
}

TEST_F(TrafficSearchTest, TheBarShowsTheMicrophoneAtTheLeftAndTheBackButtonAtTheRight) {
    // Pushed over the smart-traffic screen, as its search bar does.
    auto below = ui::ViewController::create();
    // open() would make the search the root of the stack, with nothing for the back button to
    // return to, so another screen goes underneath first.
    showInNavigation(below);
    auto screen = std::dynamic_pointer_cast<NorvektSearchVC>(ScreenTable::makeScreen("NorvektSearchVC", {}));
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, ui::Animated::Yes);
    settleTransitions();
    const auto& toggle = screen->leftButton();
    EXPECT_EQ(toggle->currentImage(), ui::Image::imageNamed("norvekt_search_Voice.png"));
    EXPECT_FALSE(toggle->currentBackgroundImage()) << "no back arrow behind the microphone";
    // The limits of 50 and 200 tell the two sides of the bar apart without fixing the exact
    // positions.
    EXPECT_LT(ui::query::screenFrame(*toggle).origin.x, 50);
    const auto& back = screen->backButton();
    EXPECT_GT(ui::query::screenFrame(*back).origin.x, 200);
    EXPECT_TRUE(ui::query::isShowing(*back));
    ASSERT_TRUE(ui::TouchDriver::tap(*back));
    settleTransitions();
    EXPECT_EQ(navigation->topViewController(), below);
}

TEST_F(TrafficSearchTest, ARecognisedStreetFillsTheFieldWithoutItsFullStopAndHandsItTheKeyboard) {
    auto screen = openSearch();
    // Opens the pop-up as a tap on the microphone button would, with that button as the sender.
    screen->rightButtonPressed(*screen->leftButton());
    auto recognizer = sdk::SpeechRecognizer::sharedInstance();
    // The script applies to the next session, so it has to be in place before the hold starts one.
    // The fragments join to 阜成路。 and the field must end up without the full stop.
    recognizer->scriptNextSession(
        {.volumes = {5}, .fragments = {resultFragment("阜成"), resultFragment("路。")}, .errorCode = 0, .audio = "pcm"});
    auto finger = holdMicrophone(*screen);
    EXPECT_EQ(sdk::Toast::lastText(), NorvektSearchVC::kStartSpeakingToast);
    EXPECT_TRUE(recognizer->isListening());
    // Lifting the finger ends the session; the text and the closing of the pop-up are checked
    // after that.
    ui::TouchDriver::up(finger);
    settleWithPictures();

    EXPECT_EQ(screen->searchField()->text(), "阜成路");
    EXPECT_EQ(sdk::Toast::lastText(), NorvektSearchVC::kVoiceDoneToast);
    EXPECT_FALSE(screen->leftButton()->isSelected());
    EXPECT_TRUE(screen->popView()->isHidden());
    EXPECT_TRUE(screen->searchField()->isFirstResponder());
    EXPECT_FALSE(screen->confirm()->isHidden());
    // The search waits for the user.
    EXPECT_TRUE(requestsFor(kSearchPath).empty());
}

TEST_F(TrafficSearchTest, ARecognitionErrorChangesNothing) {
    auto screen = openSearch();
    screen->rightButtonPressed(*screen->leftButton());
    sdk::SpeechRecognizer::sharedInstance()->scriptNextSession(
        {.volumes = {}, .fragments = {resultFragment("阜成")}, .errorCode = 10118, .audio = ""});
    ui::TouchDriver::up(holdMicrophone(*screen));
    settleWithPictures();
    // The fragment heard before the error stays in the field. What does not follow is the normal
    // ending: no closing toast, the pop-up stays open and the keyboard is not called up.
    EXPECT_EQ(screen->searchField()->text(), "阜成");
    EXPECT_EQ(sdk::Toast::lastText(), NorvektSearchVC::kStartSpeakingToast);
    EXPECT_FALSE(screen->popView()->isHidden());
    EXPECT_FALSE(screen->searchField()->isFirstResponder());
}

TEST_F(TrafficSearchTest, ARefusedMicrophoneAlertsAndStartsNoRecognition) {
    // Set before the hold, which is when the permission counts.
    media::AudioSession::sharedInstance().setUserGrantsRecordPermission(false);
    auto screen = openSearch();
    screen->rightButtonPressed(*screen->leftButton());
    ui::TouchDriver::up(holdMicrophone(*screen));
    settleWithPictures();
    const auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "麦克风未开启");
    EXPECT_EQ(alert->message, "请到设置中开启授权");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定"}));
    EXPECT_FALSE(sdk::SpeechRecognizer::sharedInstance()->isListening());
    const auto names = sdk::StandInLog::shared().names("speech");
    // isListening() would also be false after a session that had started and ended, so the log is
    // searched to show that none began.
    EXPECT_EQ(std::find(names.begin(), names.end(), "startListening"), names.end());
}

TEST_F(TrafficSearchTest, TheFactoryConfiguresTheSharedRecognizerForDictation) {
    auto delegate = std::make_shared<sdk::SpeechRecognizerDelegate>();
    auto recognizer = RecognizerFactory::CreateRecognizer(delegate, sdk::kSpeechDomainDictation);
    // The factory sets up the one shared recognizer and makes no second one, so its settings and
    // delegate stay with that object until they are changed or it is destroyed.
    EXPECT_EQ(recognizer, sdk::SpeechRecognizer::sharedInstance());
    EXPECT_EQ(recognizer->delegate(), delegate);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"domain", "iat"},      {"sample_rate", "16000"}, {"vad_eos", "4000"},   {"eos", "4000"},
        {"asr_audio_path", "asr.pcm"}, {"result_type", "json"}, {"audio_source", "1"},
    };
    // Parameters are read back as text, numbers included.
    for (const auto& [key, value] : expected) EXPECT_EQ(recognizer->parameterForKey(key), value) << key;
}

TEST_F(TrafficSearchTest, AScreenThatGoesCancelsItsRecognitionAndClearsTheDelegate) {
    auto screen = openSearch();
    screen->rightButtonPressed(*screen->leftButton());
    auto finger = holdMicrophone(*screen);
    auto recognizer = sdk::SpeechRecognizer::sharedInstance();
    // Without a session under way, the checks at the end would hold for a screen that released
    // nothing.
    ASSERT_TRUE(recognizer->isListening());
    ui::TouchDriver::cancel(finger);
    std::weak_ptr<NorvektSearchVC> gone = screen;
    // The test's own reference has to go as well, or the screen would outlive its place in the
    // stack.
    screen.reset();
    navigation->setViewControllers({NorvektSearchVC::create()}, ui::Animated::No);
    settleWithPictures();
    // An assertion, because the checks below are about what the screen does when it is destroyed
    // and mean nothing while it lives.
    ASSERT_TRUE(gone.expired());
    EXPECT_FALSE(recognizer->isListening());
    // The replacement search screen is already showing, so this also proves that opening one does
    // not claim the recognizer.
    EXPECT_FALSE(recognizer->delegate());
    // The log tells a cancelled session from one that simply stopped: both leave isListening()
    // false.
    const auto names = sdk::StandInLog::shared().names("speech");
    EXPECT_NE(std::find(names.begin(), names.end(), "cancel"), names.end());
}

TEST_F(TrafficSearchTest, TheSearchScreenWithBothListsLooksAsDrawn) {
    // Signed in before the screen opens, or the picture would lack the favourites' section.
    signIn("5001");
    // The returned pointer can be dropped because the navigation stack keeps the screen.
    openSearch();
    settleTransitions();
    auto result = render::snapshotScreen("traffic_search", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
