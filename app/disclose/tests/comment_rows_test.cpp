// The comment record and the comment rows: how a reply's records are read,
// and the geometry of headers and reply rows, measured with the platform's
// text metrics, in the detail and on the 320-wide comments screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/disclose/comments/Disclose_CommentRowView.h"
#include "app/disclose/comments/Disclose_CommentSectionView.h"
#include "app/disclose/models/Disclose_CommentRecord.h"
#include "detail_fixture.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

using namespace disclose_test;

namespace {

using CommentRowsTest = DetailTest;

// The 20000-point height bound leaves the text room to grow, so the wrapping depends on the width
// alone.
double measured(const std::string& text, double width) {
    return ui::TextMetrics::sizeWithFont(text, ui::Font::systemFontOfSize(15), ui::Size(width, 20000),
                                         ui::LineBreakMode::WordWrap)
        .height;
}
// Text takes at least 30 points: a one-line message counts as 30 however low its line is, and a
// taller one counts as measured. Row heights build on this, so a one-line reply gives 30 + 65 =
// 95.
double shown(const std::string& text, double width) { return std::max(30.0, measured(text, width)); }

// A message that wraps to exactly `height` points at `width`, grown a
// character at a time.
std::string messageMeasuring(double height, double width) {
    // The loop measures the text with one more character before adding it, so the result is the
    // longest run that still fits. It stays below `height` when no whole number of lines gives
    // that height, so a caller that needs the exact value has to check it.
    std::string text;
    while (measured(text + "长", width) <= height) text += "长";
    return text;
}

// `children` is spliced in as ready JSON: an empty string gives "child":[] and several replies
// need their own commas. The message is not escaped, so it must hold no quotes or backslashes.
std::string commentJson(const std::string& cid, const std::string& message, const std::string& children) {
    return R"({"cid":")" + cid + R"(","uid":"1","uname":"名","message":")" + message +
           R"(","dateline":"12-02","topid":"0","child":[)" + children + "]}";
}
// A reply carries no "child", and its topid is the cid of the comment it stands under.
std::string replyJson(const std::string& cid, const std::string& message, const std::string& topid) {
    return R"({"cid":")" + cid + R"(","uid":"2","uname":"回","message":")" + message + R"(","topid":")" + topid +
           R"("})";
}

}  // namespace

TEST(CommentRecordTest, RepliesComeFromChildAndTopLevelCommentsCarryTopidZero) {
    // The records vary on purpose: cid and topid come as numbers and as strings, "child" is
    // absent, empty or filled, and a plain string sits among the records of both arrays.
    auto data = base::json::parse(
        R"({"isend":1,"list":[{"cid":5,"uid":"1","uname":"a","message":"m","dateline":"d","topid":"0"},)"
        R"({"cid":"6","topid":0,"child":[]},)"
        R"({"cid":"7","topid":"0","child":[{"cid":"8","topid":"7","message":null},"x"]},"not a comment"]})");
    ASSERT_TRUE(data);
    const auto page = Disclose_CommentPage::withData(*data);
    EXPECT_TRUE(page.isLastPage());
    // Four entries give three comments, because the string is passed over instead of becoming an
    // empty record. The "x" among the replies goes the same way.
    ASSERT_EQ(page.list.size(), 3u);
    EXPECT_EQ(page.list[0].cid, "5") << "a number reads as its text";
    EXPECT_TRUE(page.list[0].child.empty());
    EXPECT_TRUE(page.list[1].child.empty());
    // A topid of zero, here a number, makes the comment its own thread, so threadId gives its cid.
    // Reply 8 below has topid 7 and gives 7.
    EXPECT_EQ(page.list[1].threadId(), "6");
    ASSERT_EQ(page.list[2].child.size(), 1u);
    EXPECT_EQ(page.list[2].child[0].topid, "7");
    EXPECT_EQ(page.list[2].child[0].threadId(), "7");
    EXPECT_EQ(page.list[2].child[0].message, "");
    // The end mark is read from text as well as from a number, and "0" as text still means that
    // more pages follow.
    EXPECT_FALSE(Disclose_CommentPage::withData(*base::json::parse(R"({"isend":"0"})")).isLastPage());
}

TEST_F(CommentRowsTest, HeadersAndRowsAreSizedByTheirMeasuredTextInBothScreens) {
    const double screenWidth = window->bounds().size.width;
    // The same messages serve both screens. With a 320-point window screenWidth − 80 is 240, which
    // is the label width expected on the comments screen.
    const std::string tall = messageMeasuring(90, screenWidth - 80);
    // messageMeasuring only promises not to exceed 90, while the header case for section 1 needs
    // exactly 90.
    ASSERT_EQ(measured(tall, screenWidth - 80), 90);
    // This height needs no check of its own, as the row case measures the message again through
    // shown().
    const std::string longReply = messageMeasuring(60, screenWidth - 50);
    // Comment 1: short, two replies; 2: e = 90, one reply; 3: no replies.
    const std::string list = "[" +
                             commentJson("1", "短", replyJson("11", "好", "1") + "," + replyJson("12", longReply, "1")) +
                             "," + commentJson("2", tall, replyJson("21", "嗯", "2")) + "," +
                             commentJson("3", "无回复", "") + "]";
    // One list is routed under two ids, 204 for the detail and 77 for the comments screen, so both
    // are measured on the same content.
    server.route("host.new", "GET", "/disclosure/main/getcomment?disclose_id=204&page=1", listReply("1", list));
    server.route("host.new", "GET", "/disclosure/main/getcomment?disclose_id=77&page=1", listReply("1", list));

    // `open` is a function so that a screen is built only when its turn in the loop comes, not
    // while the table of cases is filled.
    struct Screen {
        const char* name;
        std::function<std::shared_ptr<DiscloseCommentingScreen>()> open;
        double width;
        // How far left of the reply button the report button sits.
        double reportGap;
        // The header's content label: the detail's is ten points narrower
        // than the width its text is measured at (w − 80).
        double contentWidth;
    };
    const std::vector<Screen> screens = {
        {"the detail", [&] { return std::shared_ptr<DiscloseCommentingScreen>(openDetail("204")); }, screenWidth, 50, screenWidth - 90},
        {"the comments screen", [&] { return std::shared_ptr<DiscloseCommentingScreen>(openComments("77", "标题")); },
         320, 60, 240}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        auto screen = s.open();
        ASSERT_TRUE(screen);
        const auto& table = screen->commentTableView();
        const double w = s.width;
        // Each top-level comment is a section with its own header, and its replies are the rows of
        // that section.
        ASSERT_EQ(table->numberOfSections(), 3);
        // Headers: m + 55; the buttons at 48, or at 108 for e = 90.
        struct HeaderCase {
            long section;
            double height;
            double buttonsY;
            bool separator;
        };
        // The buttons start 18 points below the text height: 30 + 18 = 48 and 90 + 18 = 108. Only
        // the comment without replies draws a separator in its header; under a comment with
        // replies the last row draws it.
        for (const auto& h : {HeaderCase{0, 30 + 55, 48, false}, HeaderCase{1, 90 + 55, 108, false},
                              HeaderCase{2, 30 + 55, 48, true}}) {
            SCOPED_TRACE(h.section);
            EXPECT_EQ(table->rectForHeaderInSection(h.section).size.height, h.height);
            // The header is brought into view and laid out first, so that the table has a view to
            // return for the section.
            table->scrollRectToVisible(table->rectForHeaderInSection(h.section), ui::Animated::No);
            table->layoutIfNeeded();
            auto header = std::dynamic_pointer_cast<Disclose_CommentSectionView>(table->headerViewForSection(h.section));
            ASSERT_TRUE(header);
            EXPECT_EQ(header->contentLabel()->frame(), ui::Rect(10, 35, s.contentWidth, h.height - 55));
            EXPECT_EQ(header->commentButton()->frame().origin.y, h.buttonsY);
            EXPECT_EQ(header->jubaoBtn()->frame().origin.y, h.buttonsY);
            EXPECT_EQ(header->jubaoBtn()->frame().origin.x, header->commentButton()->frame().origin.x - s.reportGap);
            EXPECT_EQ(static_cast<bool>(header->separator()), h.separator);
            if (h.separator) {
                // The line lies at 79 in a header of 85 points, below the text and the buttons'
                // top edge.
                EXPECT_EQ(header->separator()->frame(), ui::Rect(10, 30 + 49, w - 20, 1));
            }
        }
        // Rows: v = m(message, w − 50) + 65; first v + 13, last v + 22, both v + 34.
        struct RowCase {
            // The extras follow from the card's parts: 12 for the top cap and 1 for the divider
            // make 13, a last row adds 22 for the bottom cap, the gap and the line, and a row that
            // is both first and last adds 12 + 22 = 34.
            ui::IndexPath ip;
            std::string message;
            double extra;
        };
        for (const auto& r : {RowCase{ui::IndexPath::forRow(0, 0), "好", 13},
                              RowCase{ui::IndexPath::forRow(1, 0), longReply, 22},
                              RowCase{ui::IndexPath::forRow(0, 1), "嗯", 34}}) {
            SCOPED_TRACE(r.message);
            // For the one-character replies v is 30 + 65 = 95, so the first row is 108 points high
            // and the single reply 129.
            const double v = shown(r.message, w - 50) + 65;
            EXPECT_EQ(table->rectForRowAtIndexPath(r.ip).size.height, v + r.extra);
        }
        // The one-reply card: top cap at 0, row view at 12, bottom cap at
        // v + 12, line at v + 33.
        table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 1), ui::TableScrollPosition::Top, ui::Animated::No);
        table->layoutIfNeeded();
        auto cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1));
        ASSERT_TRUE(cell);
        const double v = 30 + 65;
        // A missing view comes back as null, so the same lookup also serves to show that a part is
        // absent.
        auto named = [&](const char* name) { return ui::query::find(cell->contentView(), name); };
        ASSERT_TRUE(named("topCap") && named("bottomCap") && named("separator") && named("commentRow"));
        EXPECT_EQ(named("topCap")->frame(), ui::Rect(15, 0, w - 30, 12));
        EXPECT_EQ(named("commentRow")->frame(), ui::Rect(15, 12, w - 30, v));
        EXPECT_EQ(named("bottomCap")->frame(), ui::Rect(15, v + 12, w - 30, 4));
        // With v = 95 the line is at 128, the last point of the 129-point row.
        EXPECT_EQ(named("separator")->frame(), ui::Rect(10, v + 33, w - 20, 1));
        EXPECT_FALSE(named("divider"));
        auto row = std::dynamic_pointer_cast<Disclose_CommentRowView>(named("commentRow"));
        EXPECT_EQ(row->contentLabel()->frame(), ui::Rect(20, 42, w - 50, 30));
        EXPECT_EQ(row->jubaoBtn()->frame().origin.y, 72) << "the report mark sits under the text";
        // The mark takes no taps itself. A reply is reported by tapping its row.
        EXPECT_FALSE(row->jubaoBtn()->isEnabled());
        // The label at the right edge is stretched to the card's full height once the row has its
        // message.
        EXPECT_EQ(row->rightLabel()->frame().size.height, v);

        // A first reply that is not the last: top cap, the card at 12 and a
        // one-point divider label under it instead of the bottom cap.
        table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableScrollPosition::Top, ui::Animated::No);
        table->layoutIfNeeded();
        auto first = table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
        ASSERT_TRUE(first);
        auto divider = std::dynamic_pointer_cast<ui::Label>(ui::query::find(first->contentView(), "divider"));
        ASSERT_TRUE(divider) << "the divider is a label";
        EXPECT_EQ(divider->frame(), ui::Rect(15, v + 12, w - 30, 1));
        EXPECT_EQ(divider->backgroundColor(), ui::Color::rgb255(220, 221, 223));
        EXPECT_TRUE(ui::query::find(first->contentView(), "topCap"));
        EXPECT_FALSE(ui::query::find(first->contentView(), "bottomCap"));
        EXPECT_FALSE(ui::query::find(first->contentView(), "separator"));
    }
}

TEST(CommentViewsTest, OnAWiderScreenTheViewsOfA320PointTableStayWithinIt) {
    // With a 375-point main screen, a position taken from the screen's width instead of the
    // frame's would show up as a shift to the right.
    ui::ScopedDeviceProfile wide(ui::DeviceProfile::iPhone47Inch());
    ASSERT_EQ(ui::Screen::mainScreen().bounds().size.width, 375);
    // The comments screen's 320-point header and the card of one of its
    // replies (290 wide, in a 320-point table).
    auto header = Disclose_CommentSectionView::initWithFrame(ui::Rect(0, 0, 320, 90), 0);
    // The label ends at 160 + 150 = 310, ten points inside the 320-point header.
    EXPECT_EQ(header->timeLabel()->frame(), ui::Rect(160, 5, 150, 30));
    EXPECT_EQ(header->commentButton()->frame(), ui::Rect(260, 48, 45, 23));
    // The table's width is handed over beside the card's frame, because the card is only 290
    // points wide.
    auto row = Disclose_CommentRowView::initWithFrame(ui::Rect(15, 0, 290, 95), 320);
    EXPECT_EQ(row->timeLabel()->frame(), ui::Rect(160, 10, 120, 30));
    // A half-point line closes the card: 289.5 + 0.5 = 290. It is 30 high here, before any message
    // sets the height.
    EXPECT_EQ(row->rightLabel()->frame(), ui::Rect(289.5, 0, 0.5, 30));
    EXPECT_EQ(row->jubaoBtn()->frame(), ui::Rect(240, 48, 44, 21));
}
