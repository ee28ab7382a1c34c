/*
 * Checks the tip-off record and the list holder by feeding them JSON and reading their state back.
 * A record is filled from a parsed reply or field by field, and its photo count is then compared
 * with the height the list row derives from the same record. Observers are attached to a record to
 * hear its comment count change. Pages go into one holder in sequence, and what an earlier page
 * left there decides what the next one does, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/disclose/models/Disclose_ListMainModel.h"
#include "app/disclose/models/Disclose_listCellModel.h"
#include "app/disclose/screens/Disclose_listCustom_Cell.h"
#include "platform/base/Json.h"

namespace {

// The text must parse, as the result is dereferenced at once. A dictionary taken from the returned
// temporary lives until the end of the statement, long enough for the takePage calls below.
base::Value json(std::string_view text) { return *base::json::parse(text); }

std::shared_ptr<Disclose_listCellModel> record(std::string_view text) {
    return Disclose_listCellModel::withReply(json(text));
}

// Hears comment counts.
class CountWatcher : public Disclose_listCellModelObserver {
public:
    void commentnumDidChange(Disclose_listCellModel&, const std::string& commentnum) override { heard.push_back(commentnum); }
    std::vector<std::string> heard;
};

}  // namespace

TEST(TipOffRecordTest, AReplyFillsEveryFieldAsTextNumbersIncludedAndIgnoresOtherKeys) {
    auto tipOff = record(R"({"disclose_id":42,"title":"路灯","imgnum":2,"commentnum":7,"video":null,"extra":1,
                             "img1":"http://x.test/1.png","cateid":"3","status":"1"})");
    ASSERT_TRUE(tipOff);
    EXPECT_EQ(tipOff->disclose_id, "42");
    EXPECT_EQ(tipOff->imgnum, "2");
    EXPECT_EQ(tipOff->commentnum(), "7");
    // A JSON null reads as empty text, the same as no video.
    EXPECT_EQ(tipOff->video, "");
    EXPECT_FALSE(tipOff->hasVideo());
    EXPECT_EQ(tipOff->photoAddress(0), "http://x.test/1.png");
    EXPECT_EQ(tipOff->cateid, "3");
    EXPECT_EQ(Disclose_listCellModel::withReply(json(R"(["not a record"])")), nullptr);
}

TEST(TipOffRecordTest, ThePhotoCountStaysWithinNoneToFourAndImgnumSetsTheListRowHeight) {
    struct Case {
        const char* imgnum;
        bool video;
        int photos;
        double height;
    };
    // A video adds 140 to the height for the same photos: 127.5 becomes 267.5 with none, 297.5
    // becomes 437.5 with one.
    const std::vector<Case> cases{
        {"0", false, 0, 127.5}, {"1", false, 1, 297.5}, {"2", false, 2, 212.5}, {"3", false, 3, 192.5},
        {"4", false, 4, 192.5}, {"1", true, 1, 437.5},  {"0", true, 0, 267.5},  {"3", true, 3, 332.5},
        // A count the list has no layout for gives no row, video or not; the
        // other screens lay it out as the nearest count they can. A text
        // that is no number reads as 0.
        {"5", false, 4, 0}, {"5", true, 4, 0}, {"-1", false, 0, 0}, {"many", false, 0, 127.5}, {"", true, 0, 267.5},
    };
    for (const Case& c : cases) {
        auto tipOff = Disclose_listCellModel::create();
        tipOff->imgnum = c.imgnum;
        tipOff->video = c.video ? "http://x.test/v.mp4" : "";
        EXPECT_EQ(tipOff->photoCount(), c.photos) << c.imgnum;
        EXPECT_DOUBLE_EQ(Disclose_listCustom_Cell::heightForRecord(*tipOff), c.height) << c.imgnum << " " << c.video;
    }
}

TEST(TipOffRecordTest, ACommentCountChangeReachesEveryLivingObserverOnce) {
    auto tipOff = record(R"({"disclose_id":"1","commentnum":"3"})");
    auto first = std::make_shared<CountWatcher>();
    auto second = std::make_shared<CountWatcher>();
    tipOff->addCommentnumObserver(first);
    // Added a second time on purpose: the observer must still hear a change once.
    tipOff->addCommentnumObserver(first);
    tipOff->addCommentnumObserver(second);
    tipOff->setCommentnum("4");
    EXPECT_EQ(first->heard, std::vector<std::string>{"4"});
    EXPECT_EQ(second->heard, std::vector<std::string>{"4"});

    tipOff->removeCommentnumObserver(first.get());
    // This was the last reference to the second watcher, so a record that kept its observers alive
    // would still count one below.
    second.reset();
    tipOff->setCommentnum("5");
    EXPECT_EQ(first->heard, std::vector<std::string>{"4"});
    EXPECT_EQ(tipOff->commentnumObserverCount(), 0u);
    EXPECT_EQ(tipOff->commentnum(), "5");
}

TEST(TipOffListHolderTest, PagesAppendInOrderAndARepeatedRecordEndsTheListThere) {
    auto holder = Disclose_ListMainModel::create();
    EXPECT_FALSE(holder->isEnded()) << "a missing end mark is no end";
    holder->takePage(*json(R"({"isend":"0","list":[{"disclose_id":"1"},{"disclose_id":"2"}]})").asDictionary(), true);
    EXPECT_FALSE(holder->isEnded());
    // Record 3 is appended, then 2 is met again: 4 is dropped and the list counts as ended,
    // although the page's own mark says 0.
    holder->takePage(
        *json(R"({"isend":0,"list":[{"disclose_id":"3"},{"disclose_id":"2"},{"disclose_id":"4"}]})").asDictionary(),
        false);
    std::vector<std::string> ids;
    for (const auto& tipOff : holder->listArray) ids.push_back(tipOff->disclose_id);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(holder->isEnded());

    holder->takePage(*json(R"({"isend":"1","list":[{"disclose_id":"9"}]})").asDictionary(), true);
    ASSERT_EQ(holder->listArray.size(), 1u) << "the first page starts the list anew";
    EXPECT_TRUE(holder->isEnded());
    // The end set by the page before must not outlive a new first page that carries no mark.
    holder->takePage(*json(R"({"list":[]})").asDictionary(), true);
    EXPECT_FALSE(holder->isEnded());
}
