/*
 * Puts the transfer pane straight into the window and works it as a user and a host would. At
 * first its table lists search tips; pressing the search button ends editing and switches the
 * table to the results the pane holds. Those results come from the host, which fills the list and
 * reloads the table, and a tapped row is handed back through a callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "TransitFixture.h"
#include "app/transit/bus/QVBusSearchCells.h"
#include "app/transit/bus/QVBusSearchPanes.h"
#include "app/transit/bus/QVBusTransferStopV.h"

using namespace transit_test;

namespace {

class TransferStopPaneTest : public TransitTest {
protected:
    void SetUp() override {
        TransitTest::SetUp();
        pane = QVBusTransferStopV::create(window->bounds());
        window->addSubview(pane);
        loop.settle();
    }

    std::shared_ptr<QVBusTransferStopV> pane;
};

TEST_F(TransferStopPaneTest, TheSearchButtonShowsTheResultsItHoldsAndSendsNothing) {
    EXPECT_EQ(pane->startPosiztionT()->placeholder(), "当前地址");
    EXPECT_EQ(pane->endPosiztionT()->placeholder(), "目的地");
    EXPECT_EQ(pane->endPosiztionT()->tag(), QVBusTransferStopV::kEndFieldTag);
    EXPECT_EQ(pane->tipArry(), transit::searchTips(transit::kLineFirstTip));
    ASSERT_EQ(pane->baseTable()->numberOfRowsInSection(0), 4);

    // The field is made active first, so that the check below can see the button end the editing.
    pane->startPosiztionT()->becomeFirstResponder();
    pane->searchButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(pane->startPosiztionT()->isEditing());
    EXPECT_FALSE(pane->busSelectModel());
    // The four tip rows have given way to the results, which are still empty.
    EXPECT_EQ(pane->baseTable()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(server.requests().empty());

    // The lines a host puts in its results show as blank stop rows that
    // report their line.
    QVBusLineModel line;
    line.linenumber = "202";
    pane->dataArry().push_back(line);
    // Adding to the list does not touch the table, so it is reloaded before a row is asked for.
    pane->baseTable()->reloadData();
    // Starts empty, so a callback that never ran differs from one that reported an empty number.
    std::optional<std::string> chosen;
    pane->setResult([&](const QVBusLineModel& tapped) { chosen = tapped.linenumber; });
    auto cell = std::dynamic_pointer_cast<QVStopTableViewCell>(
        pane->baseTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), "");
    pane->didSelectRowAtIndexPath(*pane->baseTable(), ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(chosen, "202");
}

}  // namespace
