/*
 * Follows a flight ticket lookup from the typed number to the rows of the ticket screen. lookUp()
 * types the number and taps, shownTicket() then waits for the request and hands over the screen on
 * top, and rowTexts() turns a row of either cell style into a plain list of texts to compare.
 * Tests of failures and odd replies set the server's route before lookUp(), because the tap is
 * what leads to the request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tickets/flight/QVPlaneNumberDetailViewController.h"
#include "app/tickets/flight/QVPlaneNumberSearchViewController.h"
#include "app/tickets/flight/QVPlaneNumberTableViewCells.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "tickets_fixture.h"

using namespace tickets_test;

namespace {

// The helpers are used in order: lookUp() first, then shownTicket(). An ASSERT that fails in
// lookUp() leaves only that helper, not the test, so the tests that go on to the ticket assert on
// the screen they get.
class TicketLookupTest : public TicketsTest {
protected:
    // Types the number on the lookup screen and taps "查询".
    void lookUp(const std::string& number) {
        // Made anew on each call, so a test can loop over several replies without typing into a
        // screen that was used before.
        search = QVPlaneNumberSearchViewController::create();
        showInNavigation(search);
        search->searchV()->searchT()->setText(number);
        ASSERT_TRUE(ui::TouchDriver::tap(*search->searchButton()));
        finishTransitions();
    }

    std::shared_ptr<QVPlaneNumberDetailViewController> shownTicket() {
        // Null when another screen is on top, for example the search screen after a refused
        // number. There is then no request to wait for.
        auto ticket = std::dynamic_pointer_cast<QVPlaneNumberDetailViewController>(top());
        if (ticket) {
            // One recorded request is enough, so a request from an earlier lookup in the same test
            // would end this wait at once. A test that loops has to wait for its own reply as
            // well.
            EXPECT_TRUE(loop.runUntil([&] { return !requestsFor(kTicketPath).empty(); }));
        }
        EXPECT_TRUE(loop.settle());
        return ticket;
    }

    // The texts of a row: caption, value[, caption, value].
    static std::vector<std::string> rowTexts(QVPlaneNumberDetailViewController& ticket, long section, long row) {
        // forRow() takes the row first, the reverse of this helper's section and row. The kind of
        // cell decides the length of the result: four texts, two, or none for a missing or unknown
        // cell, which then fails as a plain mismatch.
        auto cell = ticket.planeNumBT()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section));
        if (auto one = std::dynamic_pointer_cast<QVPlaneNumberStyleOneTableViewCell>(cell)) {
            return {one->leftLabel()->text(), one->leftContentLabel()->text(), one->rightLabel()->text(),
                    one->rightContentLabel()->text()};
        }
        auto two = std::dynamic_pointer_cast<QVPlaneNumberStyleTwoTableViewCell>(cell);
        if (!two) return {};
        return {two->titleLabel()->text(), two->contentLabel()->text()};
    }

    // The screen of the latest lookup, kept so a test can check that it is still on top.
    std::shared_ptr<QVPlaneNumberSearchViewController> search;
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(TicketLookupTest, AnEmptyNumberAsksForOneAndSendsNothing) {
    lookUp("");
    EXPECT_EQ(toasts(), "请输入机票号|");
    EXPECT_EQ(top(), search);
    EXPECT_EQ(search->titleLabel()->text(), "机票号查询");
    EXPECT_EQ(search->searchV()->searchT()->placeholder(), "请输入机票号");
    EXPECT_TRUE(requestsFor(kTicketPath).empty());
}

// Only a number with no characters is refused. Two spaces go out untrimmed, and the title shows
// the same two.
TEST_F(TicketLookupTest, ANumberOfSpacesIsSentUnchangedAndTitlesTheTicket) {
    lookUp("  ");
    auto ticket = shownTicket();
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->titleLabel()->text(), "  ");
    const auto sent = queriesFor(kTicketPath);
    ASSERT_EQ(sent.size(), 1u);
    // The whole dictionary is compared, so an extra parameter fails the test just as a wrong one
    // does.
    const base::Dictionary expected{{"key", ServerSettings::value(ServerSettings::kProviderFlightKey)},
                                    {"ticketNo", "  "}};
    EXPECT_EQ(sent[0], expected);
}

TEST_F(TicketLookupTest, TheTicketFillsTenRowsOfIssueDataAndFiveOfItsSegment) {
    lookUp("999-2412345678");
    auto ticket = shownTicket();
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->titleLabel()->text(), "999-2412345678");
    auto& table = *ticket->planeNumBT();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 10);
    EXPECT_EQ(table.numberOfRowsInSection(1), 5);
    EXPECT_EQ(rowTexts(*ticket, 0, 0), (Texts{"旅客姓名:", "张明", "出票航空", "国际航空"}));
    EXPECT_EQ(rowTexts(*ticket, 0, 6), (Texts{"税款金额:", "50.00", "客票总金额:", "1290.00"}));
    EXPECT_EQ(rowTexts(*ticket, 0, 8), (Texts{"票号:", "999-2412345678", "是否已打印T4:", "否"}));
    // Two texts instead of four: this row, like row 3 of the segment, is a cell of the second
    // style with a single caption and value.
    EXPECT_EQ(rowTexts(*ticket, 0, 9), (Texts{"备注:", "网上值机"}));
    EXPECT_EQ(rowTexts(*ticket, 1, 1), (Texts{"行李重量:", "20K", "登机牌编号:", "017"}));
    EXPECT_EQ(rowTexts(*ticket, 1, 3), (Texts{"起飞时间:", "2026-12-20 14:05"}));
    EXPECT_EQ(rowTexts(*ticket, 1, 4), (Texts{"订座记录:", "NX3K2P", "客票状态", "OPEN FOR USE"}));

    // The ticket-number row makes room for the long number; the others keep
    // the plain widths.
    auto plain = std::dynamic_pointer_cast<QVPlaneNumberStyleOneTableViewCell>(
        table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    auto number = std::dynamic_pointer_cast<QVPlaneNumberStyleOneTableViewCell>(
        table.cellForRowAtIndexPath(ui::IndexPath::forRow(8, 0)));
    ASSERT_TRUE(plain && number);
    // A plain value runs from 75 to 155, and the right caption from 160 to 240, where the right
    // value starts.
    EXPECT_EQ(plain->leftContentLabel()->frame(), ui::Rect(75, 0, 80, 35));
    EXPECT_EQ(plain->rightLabel()->frame(), ui::Rect(160, 0, 80, 35));
    EXPECT_EQ(plain->rightContentLabel()->frame(), ui::Rect(240, 0, 80, 35));
    // The long number starts 30 further left and is 20 wider, so it ends at 145, still short of
    // the right caption at 160. That caption grows to 90 and pushes the right value from 240 to
    // 250.
    EXPECT_EQ(number->leftContentLabel()->frame(), ui::Rect(45, 0, 100, 35));
    EXPECT_EQ(number->rightLabel()->frame(), ui::Rect(160, 0, 90, 35));
    EXPECT_EQ(number->rightContentLabel()->frame(), ui::Rect(250, 0, 80, 35));
    EXPECT_TRUE(render::snapshotScreen("ticket_lookup", goldenOptions()));
}

TEST_F(TicketLookupTest, ATicketWithoutASegmentLeavesTheSegmentValuesEmpty) {
    lookUp("7842400011122");
    auto ticket = shownTicket();
    ASSERT_TRUE(ticket);
    EXPECT_EQ(rowTexts(*ticket, 0, 0), (Texts{"旅客姓名:", "李华", "出票航空", "东方航空"}));
    EXPECT_EQ(rowTexts(*ticket, 1, 0), (Texts{"航班编号:", "", "到达机场:", ""}));
    EXPECT_EQ(rowTexts(*ticket, 1, 3), (Texts{"起飞时间:", ""}));
    // Not shown, but null reads as empty all the same.
    EXPECT_EQ(ticket->planeNumberModel()->infantBirthDay, "");
}

TEST_F(TicketLookupTest, AFailedLookupKeepsTheCaptionsWithEmptyValuesAndSaysNothing) {
    server.route("host.provFlight", "GET", kTicketPath, backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    lookUp("999-2412345678");
    auto ticket = shownTicket();
    ASSERT_TRUE(ticket);
    // A dropped connection leaves no model at all, whereas a JSON reply of the wrong shape still
    // makes one with empty fields, as the next test shows.
    EXPECT_FALSE(ticket->planeNumberModel());
    EXPECT_EQ(rowTexts(*ticket, 0, 0), (Texts{"旅客姓名:", "", "出票航空", ""}));
    EXPECT_EQ(toasts(), "");
}

TEST_F(TicketLookupTest, AReplyWithoutAUsableResultShowsEveryValueEmpty) {
    // A null or absent "result", and replies of another shape.
    const std::vector<std::string> replies{R"({"result":null})", "{}", R"({"result":"none"})", "[]"};
    for (const auto& body : replies) {
        SCOPED_TRACE(body);
        server.route("host.provFlight", "GET", kTicketPath, backend::Reply::json(body));
        lookUp("999-2412345678");
        auto ticket = shownTicket();
        ASSERT_TRUE(ticket);
        // The rows look the same before a reply as after an unusable one. Without this wait the
        // checks below could pass on a screen that has not been answered yet.
        ASSERT_TRUE(loop.runUntil([&] { return ticket->planeNumberModel() != nullptr; })) << "no reply arrived";
        EXPECT_EQ(rowTexts(*ticket, 0, 0), (Texts{"旅客姓名:", "", "出票航空", ""}));
        // The printed flag stays empty too; a missing one does not turn into 否.
        EXPECT_EQ(rowTexts(*ticket, 0, 8), (Texts{"票号:", "", "是否已打印T4:", ""}));
        EXPECT_EQ(rowTexts(*ticket, 1, 4), (Texts{"订座记录:", "", "客票状态", ""}));
        EXPECT_EQ(toasts(), "");
    }
}
