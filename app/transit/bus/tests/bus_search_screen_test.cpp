// The line and stop search of the bus service: the history under its
// header, a search at once for an opening text, the typing delay in line
// mode, Return in stop mode, the latest reply only, what picking a row
// stores and opens, and the way back.

#include <gtest/gtest.h>

#include <future>

#include "BusServiceFixture.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/transit/BusHistoryStores.h"
#include "app/transit/bus/detail/NewStationDeatilViewConteoller.h"
#include "app/transit/bus/search/NewSearchViewController.h"
#include "platform/ui/views/Layer.h"

using namespace transit_test;

namespace {

base::Value lineRecord(const std::string& id, const std::string& name) {
    return base::Value(base::Dictionary{{"LID", id}, {"LName", name}, {"LDirection", "甲-乙"}});
}

class BusSearchTest : public BusServiceTest {
protected:
    void TearDown() override {
        ScreenTable::resetForTesting();
        BusServiceTest::TearDown();
    }

    // Mode and text are set before the push, because loading the view acts on them: it shows the
    // history or searches for the text. The loop is settled before returning, so an opening search
    // has already had its reply. The plain root beneath gives the back button something to return
    // to.
    std::shared_ptr<NewSearchViewController> open(bool route, const std::string& text = {}) {
        root = ui::ViewController::create();
        showInNavigation(root);
        auto screen = NewSearchViewController::create();
        screen->setIsRouteSeach(route);
        screen->setSearchContent(text);
        navigation->pushViewController(screen, ui::Animated::No);
        EXPECT_TRUE(loop.settle());
        return screen;
    }

    // History and search results use the same keys, so one reading serves both; the mode decides
    // between "LName" and "SName".
    std::vector<std::string> names(const NewSearchViewController& screen) const {
        std::vector<std::string> shown;
        const char* key = screen.isRouteSeach() ? "LName" : "SName";
        for (const auto& row : screen.dataArray()) shown.push_back(row.get(key).description());
        return shown;
    }

    // Reads the history through a new cache object, as the tests write it, so what is compared has
    // been stored outside the object. Each entry wraps its record under "routeDic", and a query
    // without a result counts as an empty history.
    std::vector<std::string> storedLines() {
        std::vector<std::string> ids;
        for (const auto& entry : RouteCollectDataCache().queryuserHistoryMessage().value_or(base::Array())) {
            ids.push_back(entry.get("routeDic").get("LID").description());
        }
        return ids;
    }

    // The gap also follows the last key: "012" with a gap of 0.2 returns 0.2 s into the typing
    // delay.
    void type(NewSearchViewController& screen, const std::string& text, double gap) {
        for (char c : text) {
            screen.contentF()->insertText(std::string(1, c));
            loop.advance(gap);
        }
    }

    // Kept so that the back test can tell that this very controller is on top again.
    std::shared_ptr<ui::ViewController> root;
};

TEST_F(BusSearchTest, AnEmptyFieldShowsTheModesHistoryOldestFirstUnderItsHeader) {
    // Stored with the higher id first, so the expected order can come only from the order of
    // storing and not from sorting by id.
    ASSERT_TRUE(RouteCollectDataCache().cacheDeptmentList(lineRecord("1003", "101路")));
    ASSERT_TRUE(RouteCollectDataCache().cacheDeptmentList(lineRecord("1001", "1路")));
    ASSERT_TRUE(StationCollectDataCache().cacheDeptmentList(
        base::Value(base::Dictionary{{"SID", "2002"}, {"SName", "鼓楼"}, {"address", "中山西路"}})));
    auto screen = open(true);
    EXPECT_EQ(screen->titleLabel()->text(), "线路查询");
    EXPECT_TRUE(screen->contentF()->isFirstResponder());
    // True while the rows are history; it goes together with the header's height. A search that
    // brings results turns it false and the header shrinks to nothing.
    EXPECT_TRUE(screen->firstBool());
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"101路", "1路"}));
    EXPECT_EQ(screen->searchTableView()->rectForHeaderInSection(0).size.height,
              NewSearchViewController::kHistoryHeaderHeight);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(render::snapshotScreen("transit_bus_search_history", goldenOptions()));

    // The second screen reads the stop history alone, although the lines stored above are still
    // there.
    auto stops = open(false);
    EXPECT_EQ(stops->titleLabel()->text(), "站点查询");
    EXPECT_EQ(names(*stops), std::vector<std::string>{"鼓楼"});
}

TEST_F(BusSearchTest, AViewLoadedAgainShowsTheHistoryOnceAndOpensTheKeyboardAgain) {
    ASSERT_TRUE(RouteCollectDataCache().cacheDeptmentList(lineRecord("1003", "101路")));
    ASSERT_TRUE(RouteCollectDataCache().cacheDeptmentList(lineRecord("1001", "1路")));
    ScreenTable::registerMaker("NewRouteDetailViewController",
                               [](const ScreenTable::Properties&) { return ui::ViewController::create(); });
    auto screen = open(true);
    // Picks a line that is already stored, so the history still has two entries when the view
    // comes back.
    screen->didSelectRowAtIndexPath(*screen->searchTableView(), ui::IndexPath::forRow(0, 0));
    // The warning drops the views of screens that are covered, so the slide has to be over before
    // it is sent.
    loop.advance(1);  // the push's slide ends
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    // Without this check the rest could pass on the old view and prove nothing about loading
    // again.
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popToViewController(screen, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(screen->firstBool());
    // Still two rows and not four: loading for the second time must replace the rows kept by the
    // controller, not append the history to them.
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"101路", "1路"}));
    EXPECT_EQ(screen->searchTableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(screen->contentF()->isFirstResponder());
}

TEST_F(BusSearchTest, AnOpeningTextSearchesAtOnceWithoutHistory) {
    ASSERT_TRUE(RouteCollectDataCache().cacheDeptmentList(lineRecord("1003", "101路")));
    auto screen = open(true, "1路");
    // The settling in open() moves no typing delay along, so this request was sent on loading.
    // at(0) throws if there was none.
    EXPECT_EQ(busBodies("searchLine").at(0).get("name"), base::Value("1路"));
    EXPECT_FALSE(screen->firstBool());
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"1路", "10路", "101路"}));
    EXPECT_EQ(screen->searchTableView()->rectForHeaderInSection(0).size.height, 0);

    // The clear button empties the field; the rows stay and nothing is sent.
    std::shared_ptr<ui::Button> clear;
    // The clear button is found by its name among the header's children.
    for (const auto& child : screen->headerView()->subviews()) {
        if (child->name() == "clearButton") clear = std::dynamic_pointer_cast<ui::Button>(child);
    }
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->tag(), NewSearchViewController::kClearTag);
    clear->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // A full typing delay passes, so a search started by the clearing would have gone out by now.
    loop.advance(NewSearchViewController::kTypingDelay);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(screen->contentF()->text(), "");
    // This differs from deleting the last character by key in line mode, which empties the list
    // once the delay is over.
    EXPECT_EQ(screen->dataArray().size(), 3u);
    EXPECT_EQ(busBodies("searchLine").size(), 1u);
}

TEST_F(BusSearchTest, LineRowTextsOfAnotherKindShowEmpty) {
    // A number, an array, an object and null, each used for both the name and the direction of one
    // row.
    const std::vector<std::string> kinds{"12", R"(["12"])", R"({"a":"b"})", "null"};
    std::string rows;
    for (const auto& v : kinds) {
        if (!rows.empty()) rows += ",";
        // The value is pasted without quotes, so it keeps its own JSON kind; quoted, all four
        // would be ordinary texts.
        rows += R"({"LID":"1","LName":)" + v + R"(,"LDirection":)" + v + "}";
    }
    server.route("host.new", "POST", kBusPath + "searchLine",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"list":[)" + rows + "]}}"));
    auto screen = open(true, "12");
    auto& table = *screen->searchTableView();
    // Rows with odd texts are kept and not skipped.
    ASSERT_EQ(table.numberOfRowsInSection(0), static_cast<long>(kinds.size()));
    for (long row = 0; row < static_cast<long>(kinds.size()); ++row) {
        SCOPED_TRACE(kinds[static_cast<std::size_t>(row)]);
        auto cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell);
        // Even the number 12 shows as empty here, whereas QVBusLineModel turns a numeric price
        // into text.
        for (const char* name : {"titleLabel", "subtitleLabel"}) EXPECT_EQ(labelNamed(*cell, name)->text(), "") << name;
    }
}

TEST_F(BusSearchTest, LineModeSearchesHalfASecondAfterTheLastChange) {
    auto screen = open(true);
    type(*screen, "1", 0);
    loop.advance(0.4);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(busBodies("searchLine").empty());
    // 0.4 s and 0.1 s make up the half second, so the search goes out exactly when the delay is
    // full.
    loop.advance(0.1);
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(busBodies("searchLine").size(), 1u);
    EXPECT_EQ(busBodies("searchLine")[0].get("name"), base::Value("1"));
    EXPECT_FALSE(screen->firstBool());
    EXPECT_EQ(screen->dataArray().size(), 3u);

    // Three keys within half a second: one search, with all three.
    type(*screen, "012", 0.2);
    loop.advance(NewSearchViewController::kTypingDelay);
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(busBodies("searchLine").size(), 2u);
    EXPECT_EQ(busBodies("searchLine")[1].get("name"), base::Value("1012"));
    EXPECT_EQ(screen->currentRequest(), 0);

    // Deleting down to nothing empties the list and sends nothing.
    screen->contentF()->setText("1");
    screen->contentF()->deleteBackward();
    loop.advance(NewSearchViewController::kTypingDelay);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(busBodies("searchLine").size(), 2u);
    EXPECT_TRUE(screen->dataArray().empty());
    EXPECT_EQ(screen->searchTableView()->numberOfRowsInSection(0), 0);
}

TEST_F(BusSearchTest, StopModeSearchesOnReturnOnlyAlsoWithAnEmptyField) {
    auto screen = open(false);
    type(*screen, "tian", 0.3);
    // Twice the typing delay, to show that typing alone starts no search in stop mode.
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(busBodies("searchStation").empty());
    screen->contentF()->setText("");
    // Return sends whatever the field holds, even nothing, while line mode sends no request for a
    // field deleted to empty.
    screen->textFieldShouldReturn(*screen->contentF());
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(busBodies("searchStation").size(), 1u);
    EXPECT_EQ(busBodies("searchStation")[0].get("name"), base::Value(""));
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"天一广场", "鼓楼"}));
}

TEST_F(BusSearchTest, EditingShrinksTheListAfterTheDelayAndReturnAnimatesItBackToItsFullHeight) {
    auto screen = open(false);
    auto& list = *screen->searchTableView();
    const double full = list.frame().size.height;
    const ui::Rect keyboard(0, 352, 320, 216);
    // The screen learns the keyboard's height, 216, from this notification. It is posted before
    // editing begins so that the height is known when the delayed shrink runs.
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        ui::kKeyboardDidShowNotification, {},
        base::Dictionary{{ui::kKeyboardFrameEndUserInfoKey, base::Value(std::make_shared<ui::RectValue>(keyboard))}});
    screen->textFieldDidBeginEditing(*screen->contentF());
    loop.advance(NewSearchViewController::kTableResizeDelay);
    EXPECT_EQ(list.frame().size.height, full - 216);

    // The grow is an animation: the list's frame takes its end at once.
    screen->textFieldShouldReturn(*screen->contentF());
    // Checked before settling, since the frame already has its final value while the growth is
    // still being drawn.
    EXPECT_EQ(list.frame().size.height, full);
    ASSERT_TRUE(loop.settle());

    // Return before the shrink came: the list keeps its full height.
    screen->textFieldDidBeginEditing(*screen->contentF());
    // Return comes halfway through the delay, and the advance after it carries the clock past the
    // moment the shrink was due. A shrink still pending would leave the list 216 short.
    loop.advance(NewSearchViewController::kTableResizeDelay / 2);
    screen->textFieldShouldReturn(*screen->contentF());
    loop.advance(NewSearchViewController::kTableResizeDelay);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(list.frame().size.height, full);
}

TEST_F(BusSearchTest, ARefusedReplyLeavesTheRowsAndOnlyTheLatestSearchIsShown) {
    // This opening search is the first entry in the log, which is why the wait for "slow" below
    // counts to two.
    auto screen = open(true, "refused");
    EXPECT_TRUE(screen->dataArray().empty());

    // The reply to "slow" is held until the search for "1" has been answered.
    std::promise<void> release;
    auto released = release.get_future().share();
    server.handle("host.new", "POST", kBusPath + "searchLine", [released](const backend::RecordedRequest& request) {
        // Anything but "slow" is answered at once with the newer row.
        if (request.body.find("\"slow\"") == std::string::npos) {
            return backend::Reply::json(
                R"({"errorCode":0,"errorMsg":"","data":{"list":[{"LID":"1","LName":"新","LDirection":""}]}})");
        }
        // Holds the older reply until the test releases it. Should an ASSERT end the test early,
        // the promise is destroyed, and that ends the wait too.
        released.wait();
        return backend::Reply::json(
            R"({"errorCode":0,"errorMsg":"","data":{"list":[{"LID":"2","LName":"旧","LDirection":""}]}})");
    });
    screen->contentF()->setText("");
    type(*screen, "slow", 0);
    loop.advance(NewSearchViewController::kTypingDelay);
    // Makes sure that "slow" has reached the server before the field changes; otherwise the two
    // searches might not overlap.
    ASSERT_TRUE(loop.runUntil([&] { return busBodies("searchLine").size() == 2; }));
    screen->contentF()->setText("");
    type(*screen, "1", 0);
    loop.advance(NewSearchViewController::kTypingDelay);
    // The refused search left no rows, so the first row to appear marks the arrival of the newer
    // reply.
    ASSERT_TRUE(loop.runUntil([&] { return !screen->dataArray().empty(); }));
    EXPECT_EQ(names(*screen), std::vector<std::string>{"新"});
    release.set_value();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(names(*screen), std::vector<std::string>{"新"});
}

TEST_F(BusSearchTest, ARefusedSearchLeavesTheHistoryAndItsHeaderOnShow) {
    // The first has the code as the text "0" with a filled errorMsg, the second the code 0 with no
    // errorMsg at all, the third the code "1". All three count as refused although each carries a
    // stop, whose name would give it away if it were shown.
    const std::vector<std::string> replies{
        R"({"errorCode":"0","errorMsg":"查询失败","data":{"list":[{"SID":"9","SName":"不该显示","address":""}]}})",
        R"({"errorCode":0,"data":{"list":[{"SID":"9","SName":"不该显示","address":""}]}})",
        R"({"errorCode":"1","errorMsg":"","data":{"list":[{"SID":"9","SName":"不该显示","address":""}]}})",
    };
    ASSERT_TRUE(StationCollectDataCache().cacheDeptmentList(
        base::Value(base::Dictionary{{"SID", "2002"}, {"SName", "鼓楼"}, {"address", "中山西路"}})));
    for (std::size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(replies[i]);
        server.route("host.new", "POST", kBusPath + "searchStation", backend::Reply::json(replies[i]));
        auto screen = open(false);
        screen->contentF()->setText("鼓");
        screen->textFieldShouldReturn(*screen->contentF());
        // The log is not cleared between passes, so pass i expects i + 1 requests in total. The
        // settling that follows lets the reply be handled before the rows are checked.
        ASSERT_TRUE(loop.runUntil([&] { return busBodies("searchStation").size() == i + 1; }));
        ASSERT_TRUE(loop.settle());
        EXPECT_TRUE(screen->firstBool());
        EXPECT_EQ(names(*screen), std::vector<std::string>{"鼓楼"});
        EXPECT_EQ(screen->searchTableView()->rectForHeaderInSection(0).size.height,
                  NewSearchViewController::kHistoryHeaderHeight);
    }
}

TEST_F(BusSearchTest, APickedLineIsRememberedOnceUpToTenAndOpensItsDetail) {
    base::Dictionary given;
    ScreenTable::registerMaker("NewRouteDetailViewController", [&given](const ScreenTable::Properties& properties) {
        given = properties;
        return ui::ViewController::create();
    });
    // Stored before the search, so the second pick below meets a line that the history already
    // has.
    ASSERT_TRUE(RouteCollectDataCache().cacheDeptmentList(lineRecord("1002", "10路")));
    auto screen = open(true, "1");
    // Picks a row, lets the detail open, then returns to the list for the next pick. An ASSERT in
    // here leaves the lambda only, not the test.
    auto pick = [&](long row) {
        screen->didSelectRowAtIndexPath(*screen->searchTableView(), ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(loop.settle());
        navigation->popToViewController(screen, ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    };
    pick(0);
    EXPECT_EQ(given, (base::Dictionary{{"routeGuid", "1001"}}));
    EXPECT_EQ(screen->contentF()->text(), "1路");
    pick(1);  // "10路" is known already
    // A known line is neither added again nor moved: "1002" keeps its place ahead of "1001",
    // although it was picked later.
    EXPECT_EQ(storedLines(), (std::vector<std::string>{"1002", "1001"}));

    // Eight more records, "900" to "907", on top of the two already there fill the history to its
    // ten.
    for (int i = 0; i < 8; ++i) RouteCollectDataCache().cacheDeptmentList(lineRecord("90" + std::to_string(i), "x"));
    ASSERT_EQ(storedLines().size(), 10u);
    pick(2);  // a new line, but the history is full
    EXPECT_EQ(given, (base::Dictionary{{"routeGuid", "1003"}}));
    EXPECT_EQ(storedLines().size(), 10u);
    // The full history drops nothing to make room: "1003" opened its detail but was not stored,
    // and the last entry is still the last one written above.
    EXPECT_EQ(storedLines().back(), "907");
}

TEST_F(BusSearchTest, APickedStopOpensItsDetailWithItsRecord) {
    auto screen = open(false, "天一");
    const auto picked = ui::IndexPath::forRow(1, 0);
    // Goes through the table as a user's tap does, so the cell's own selection state changes too;
    // a direct call to didSelectRowAtIndexPath would test the controller alone.
    ASSERT_TRUE(screen->searchTableView()->userSelectRow(picked));
    ASSERT_TRUE(loop.settle());
    // The picked row's arrow stays lit under the detail.
    auto cell = screen->searchTableView()->cellForRowAtIndexPath(picked);
    ASSERT_TRUE(cell);
    // A plain pointer into the cell's views, valid as long as the cell above is held.
    const ui::ImageView* arrow = nullptr;
    for (const auto& child : cell->contentView()->subviews()) {
        if (child->name() == "arrow") arrow = dynamic_cast<const ui::ImageView*>(child.get());
    }
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(arrow->isHighlighted());
    // No maker is registered in this test, so the push opens the actual detail controller and its
    // properties can be read back.
    auto detail = std::dynamic_pointer_cast<NewStationDeatilViewConteoller>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->noteGuid(), "2002");
    EXPECT_EQ(detail->stationDic().get("SName"), base::Value("鼓楼"));
    const auto stored = StationCollectDataCache().queryuserHistoryMessage().value_or(base::Array());
    ASSERT_EQ(stored.size(), 1u);
    // Entries of the stop history wrap the record under "stationDic", where those of lines use
    // "routeDic".
    EXPECT_EQ(stored[0].get("stationDic").get("SID"), base::Value("2002"));
}

TEST_F(BusSearchTest, BackKeepsTheTextAsTheModesLastQueryAndPopsBehindTheRipple) {
    auto screen = open(false, "鼓楼");
    // Changed after the opening search, so the check below can tell the field's present text from
    // the one the screen was opened with.
    screen->contentF()->setText("鼓楼东");
    screen->leftButtonPressed(*screen->leftButton());
    // Read before settling, because the ripple may be gone from the layer once the loop has run.
    const ui::LayerAnimation* ripple = navigation->view()->layer().animationForKey("animation");
    ASSERT_TRUE(ripple);
    EXPECT_EQ(ripple->type, "rippleEffect");
    EXPECT_EQ(ripple->subtype, "fromBottom");
    EXPECT_EQ(ripple->duration, 0.7);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(navigation->topViewController(), root);
    // Each mode keeps its own last query, and leaving stop mode must not touch the one for lines.
    // The record is a single shared object, so the last check also needs it to be unset when the
    // test starts.
    EXPECT_EQ(PublicBusSearchRecord::getInstance().stationLastSearch, "鼓楼东");
    EXPECT_FALSE(PublicBusSearchRecord::getInstance().routeLastSearch.has_value());
}

}  // namespace
