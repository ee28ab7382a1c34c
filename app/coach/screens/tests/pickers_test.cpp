/*
 * Drives the two coach station pickers against a scripted server: the departure list, which loads
 * when it opens, and the destination list, which loads when a keyword is entered. Tests show a
 * picker, let the event loop settle, and then compare its rows, the answers its delegate received
 * and the requests the server saw. Two singletons outlive a picker and are checked as well:
 * QVDataSingleton keeps the last station reply for the next opening, and bus_tickets_CoreMgr holds
 * a station table that is emptied when the picker goes away.
 */
#include <gtest/gtest.h>

#include "app/storage/QVDataSingleton.h"
#include "backend/Forms.h"
#include "backend/Reply.h"
#include "backend/testing/ReplyGate.h"
#include "coach_screens_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Label.h"

using namespace coach_screens_test;

namespace {

// Records the pickers' answers.
class PickRecorder : public bus_ticket_PickAddress_Delegate, public bus_tickets_PickFromViewControllerDelegate {
public:
    // Both callbacks write the same "code name" text into one list, so tests of either picker
    // compare answers alike. An empty name leaves a trailing space, as in "DL05 ".
    void pickAddressSuccess(const std::string& code, const std::string& name) override {
        picked.push_back(code + " " + name);
    }
    void bus_tickets_PickFromViewController_didPickFromAreaCode(bus_tickets_PickFromViewController&,
                                                               const std::string& code,
                                                               const std::string& name) override {
        picked.push_back(code + " " + name);
    }
    // Answers in the order they came. Nothing clears the list, so a later check in the same test
    // still sees the earlier picks.
    std::vector<std::string> picked;
};

class PickersTest : public CoachScreenTest {
protected:
    // Each call makes a new picker, so a second call in a test stands for reopening the screen.
    // Rows it shows without a search must come from state held outside the picker.
    std::shared_ptr<bus_tickets_PickFromViewController> shownDestinations() {
        auto picker = bus_tickets_PickFromViewController::create();
        picker->setDelegate(recorder);
        showInNavigation(picker);
        return picker;
    }

    // Returns void because the ASSERT macros need it. A failed ASSERT ends this helper, not the
    // calling test, which goes on to its own checks.
    void search(const std::shared_ptr<bus_tickets_PickFromViewController>& picker, const std::string& keyword) {
        // pressReturn names no field, so the focus decides where the key goes.
        ASSERT_TRUE(ui::TextInputDriver::focus(picker->searchText()));
        picker->searchText()->setText(keyword);
        ui::TextInputDriver::pressReturn();
        ASSERT_TRUE(loop.settle());
    }

    // Flattens sites to "code name" for comparison. A missing part reads as empty text, so a
    // missing name and an empty one look the same here; a test that must tell them apart looks at
    // areaName itself.
    static std::vector<std::string> names(const std::vector<bus_tickets_Site>& sites) {
        std::vector<std::string> found;
        for (const auto& site : sites) found.push_back(site.areaCode.value_or("") + " " + site.areaName.value_or(""));
        return found;
    }

    // Held by the fixture, so the delegate lives through the whole test whatever kind of reference
    // the picker keeps to it.
    std::shared_ptr<PickRecorder> recorder = std::make_shared<PickRecorder>();
};

}  // namespace

TEST_F(PickersTest, TheDeparturePickerListsTheOfferedStationsAndReportsATap) {
    // A plain screen lies under the picker to give the back button somewhere to return to.
    auto root = ui::ViewController::create();
    showInNavigation(root);
    auto picker = bus_ticket_PickAddress_ViewController::create();
    picker->setDelegate(recorder);
    navigation->pushViewController(picker, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    // Opening the picker is enough to send the request, and it sends just one.
    EXPECT_EQ(requestsFor("/serviceapi/coach/beginstation").size(), 1u);
    ASSERT_EQ(picker->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(picker->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0))->textLabel()->text(), "汽车东站");
    EXPECT_TRUE(ui::query::findByText(picker->view(), "选择出发站"));
    ASSERT_TRUE(ui::TableDriver::tapRow(picker->tableView(), ui::IndexPath::forRow(0, 0)));
    EXPECT_EQ(recorder->picked, std::vector<std::string>{"DL01 宁波北站"});
    EXPECT_EQ(navigation->topViewController(), picker) << "the delegate closes it";

    // The title bar's back button returns without a choice.
    auto back = ui::query::find<ui::Button>(picker->view());
    ASSERT_TRUE(back);
    ASSERT_TRUE(ui::TouchDriver::tap(*back));
    // The tap starts the return; time moves on and the loop settles before the top screen is
    // looked at.
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(recorder->picked.size(), 1u);
}

TEST_F(PickersTest, AKeywordFillsTheOneSectionAndKeepsTheReplyForTheNextOpening) {
    auto picker = shownDestinations();
    // With no stations there is no section at all, rather than one empty section; the count
    // becomes 1 once the search has brought a row.
    EXPECT_EQ(picker->tableView()->numberOfSections(), 0) << "nothing kept yet";
    search(picker, "杭");
    EXPECT_EQ(names(picker->sitesArray()), std::vector<std::string>{"DD01 杭州"});
    ASSERT_EQ(picker->areas().size(), 1u);
    EXPECT_EQ(picker->areas()[0].name, "选择目的地");
    EXPECT_EQ(picker->tableView()->numberOfSections(), 1);
    // The section's band spans the table on a wider screen too.
    auto table = picker->tableView();
    const ui::Rect frame = table->frame();
    table->setFrame(ui::Rect(frame.origin.x, frame.origin.y, 375, frame.size.height));
    // The header is asked for directly while the table is 375 wide, so its width has to come from
    // the table's present frame.
    EXPECT_EQ(picker->viewForHeaderInSection(*table, 0)->frame().size.width, 375);
    // The first frame is put back so that the row tap below works on the usual layout.
    table->setFrame(frame);
    const auto kept = QVDataSingleton::getInstance().busTicketFrom();
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("杭州"), std::string::npos);
    // The expected time is fixed text, so this holds only while the fixture's clock stands at
    // 09:00 on 2024-03-01.
    EXPECT_EQ(QVDataSingleton::getInstance().busTicketFromSaveTime(), "2024-03-01 09:00");

    ASSERT_TRUE(ui::TableDriver::tapRow(picker->tableView(), ui::IndexPath::forRow(0, 0)));
    EXPECT_EQ(recorder->picked, std::vector<std::string>{"DD01 杭州"});

    // A keyword without stations keeps the rows and the kept reply.
    search(picker, "不存在的站");
    EXPECT_EQ(names(picker->sitesArray()), std::vector<std::string>{"DD01 杭州"});
    EXPECT_EQ(QVDataSingleton::getInstance().busTicketFrom(), kept);

    // The next picker shows the kept stations before any request.
    const std::size_t asked = requestsFor("/serviceapi/coach/getStations").size();
    auto again = shownDestinations();
    EXPECT_EQ(names(again->sitesArray()), std::vector<std::string>{"DD01 杭州"});
    EXPECT_EQ(again->tableView()->numberOfSections(), 1);
    // The count was taken just before the second picker was made; an unchanged count shows that
    // its row came from the kept reply alone.
    EXPECT_EQ(requestsFor("/serviceapi/coach/getStations").size(), asked);
}

TEST_F(PickersTest, AKeywordsReplyOvertakenByANewerKeywordIsDropped) {
    // The first keyword's stations are held back until the second's have come.
    backend::testing::ReplyGate gate;
    // The handler blocks inside the first keyword's request, so the test depends on the second
    // request being served while the first still waits.
    server.handle("host.new", "GET", "/serviceapi/coach/getStations",
                  [held = gate.future()](const backend::RecordedRequest& request) {
                      if (backend::formValue(request.queryPairs(), "keywd") == "杭") {
                          held.wait();
                          return backend::Reply::json(
                              R"({"errorCode":0,"errorMsg":"获取成功","data":[{"stationcode":"DD01","name":"杭州"}]})");
                      }
                      return backend::Reply::json(
                          R"({"errorCode":0,"errorMsg":"获取成功","data":[{"stationcode":"DD09","name":"绍兴"}]})");
                  });
    auto picker = shownDestinations();
    // The steps of search() are repeated here without its settle, which would wait for the reply
    // that the gate is holding back.
    for (const std::string keyword : {"杭", "绍"}) {
        ASSERT_TRUE(ui::TextInputDriver::focus(picker->searchText()));
        picker->searchText()->setText(keyword);
        ui::TextInputDriver::pressReturn();
    }
    ASSERT_TRUE(loop.runUntil([&] { return !picker->sitesArray().empty(); })) << "the second keyword's stations came";
    // The gate opens only after the second keyword's rows are in. Opened earlier, the replies
    // could arrive in either order and the test would prove nothing.
    gate.open();
    ASSERT_TRUE(loop.settle());
    // Both requests went out, so the older reply is dropped on arrival and not avoided by skipping
    // its request.
    EXPECT_EQ(requestsFor("/serviceapi/coach/getStations").size(), 2u);
    EXPECT_EQ(names(picker->sitesArray()), std::vector<std::string>{"DD09 绍兴"})
        << "the first keyword's late stations do not replace the second's";
    const auto kept = QVDataSingleton::getInstance().busTicketFrom();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->find("杭州"), std::string::npos) << "nor are they kept for the next opening";
}

// A name counts only when it is JSON text. A number, list, object or null leaves the name unset,
// but the station keeps its row and its code.
TEST_F(PickersTest, DestinationNamesOfAnotherKindReadAsMissing) {
    server.route("host.new", "GET", "/serviceapi/coach/getStations",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"获取成功","data":[
                     {"stationcode":"DD05","name":12},
                     {"stationcode":"DD06","name":[12]},
                     {"stationcode":"DD07","name":{"a":1}},
                     {"stationcode":"DD08","name":null},
                     {"stationcode":"DD09","name":"绍兴"}]})"));
    auto picker = shownDestinations();
    search(picker, "站");
    EXPECT_EQ(names(picker->sitesArray()),
              (std::vector<std::string>{"DD05 ", "DD06 ", "DD07 ", "DD08 ", "DD09 绍兴"}));
    // names() would hide the difference between unset and empty text, so the field itself is
    // checked for the first four rows.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(picker->sitesArray()[i].areaName) << i;
}

TEST_F(PickersTest, ADestinationPickerThatGoesAwayEmptiesTheManagersStationTable) {
    // A weak pointer lets the test watch the picker without keeping it alive. The inner block
    // drops the test's own strong pointer, leaving the picker to whatever shows it.
    std::weak_ptr<bus_tickets_PickFromViewController> gone;
    {
        auto picker = shownDestinations();
        search(picker, "杭");
        gone = picker;
    }
    // The table is filled while the picker is still shown; without this check the empty table at
    // the end could mean that it was never filled.
    EXPECT_EQ(bus_tickets_CoreMgr::instance()->areaSitesDict().count("2222"), 1u);
    showInNavigation(ui::ViewController::create());
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    // Asserted first, because the table is expected to be empty only once the picker has really
    // been destroyed.
    ASSERT_TRUE(gone.expired());
    EXPECT_TRUE(bus_tickets_CoreMgr::instance()->areaSitesDict().empty());
}

// The filter works on the full list, not on the rows left by the last filter: "温" cuts four rows
// to one, and empty text brings back all four. "北京" matches none and also gives four, not zero.
TEST_F(PickersTest, TheLocalFilterKeepsMatchingRowsAndAllRowsWhenNoneMatches) {
    auto picker = shownDestinations();
    search(picker, "");
    ASSERT_EQ(picker->sitesArray().size(), 4u);
    picker->searchText()->setText("温");
    picker->keyvalueChanged();
    EXPECT_EQ(names(picker->sitesArray()), std::vector<std::string>{"ZH01 温州"});
    picker->searchText()->setText("");
    picker->keyvalueChanged();
    EXPECT_EQ(picker->sitesArray().size(), 4u);
    picker->searchText()->setText("北京");
    picker->keyvalueChanged();
    EXPECT_EQ(picker->sitesArray().size(), 4u);
}

TEST_F(PickersTest, TheDestinationPickerInTheModuleIsAGolden) {
    auto dashboard = openModule();
    // Set before the tap, so the dashboard opens the destination picker with a departure already
    // chosen.
    bus_tickets_CoreMgr::instance()->setSelectedFromAreaCode("DL01");
    ASSERT_TRUE(ui::TouchDriver::tap(*dashboard->btnPickFrom()));
    finish();
    auto picker = std::dynamic_pointer_cast<bus_tickets_PickFromViewController>(top());
    ASSERT_TRUE(picker);
    search(picker, "");
    finish();
    // Checking the row count before the picture makes a change in the data fail here with a
    // number, not just as a differing image.
    EXPECT_EQ(picker->sitesArray().size(), 4u);
    EXPECT_TRUE(render::snapshotScreen("coach_destination_picker", goldenOptions()));
}

// The departure list treats odd names as the destination list does: the row stays, shows empty
// text and can still be tapped, reporting its code with an empty name.
TEST_F(PickersTest, DepartureStationNamesOfAnotherKindShowAndReportEmpty) {
    server.route("host.new", "GET", "/serviceapi/coach/beginstation",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"获取成功","data":[
                     {"stationcode":"DL05","name":12},
                     {"stationcode":"DL06","name":[12]},
                     {"stationcode":"DL07","name":{"a":1}},
                     {"stationcode":"DL08","name":null},
                     {"stationcode":"DL09","name":"宁波南站"}]})"));
    auto root = ui::ViewController::create();
    showInNavigation(root);
    auto picker = bus_ticket_PickAddress_ViewController::create();
    picker->setDelegate(recorder);
    navigation->pushViewController(picker, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(picker->tableView()->numberOfRowsInSection(0), 5);
    // Names for the failure trace, in the same order as the rows of the reply above.
    const char* kinds[] = {"number", "list", "object", "null", "text"};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(kinds[row]);
        const auto path = ui::IndexPath::forRow(row, 0);
        EXPECT_EQ(picker->tableView()->cellForRowAtIndexPath(path)->textLabel()->text(), row == 4 ? "宁波南站" : "");
        // All five rows can be tapped on one picker because the recorder, as its delegate, never
        // closes it.
        ASSERT_TRUE(ui::TableDriver::tapRow(picker->tableView(), path));
    }
    EXPECT_EQ(recorder->picked, (std::vector<std::string>{"DL05 ", "DL06 ", "DL07 ", "DL08 ", "DL09 宁波南站"}));
}
