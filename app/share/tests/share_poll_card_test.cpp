// The poll card: the button's title and the state text by the poll's state,
// a button that acts only once a state was shown, and the default picture
// shown until the poll's own picture arrives.

#include <gtest/gtest.h>

#include "app/kit/gallery/RBImageView.h"
#include "app/share/votes/VoteidShowView.h"
#include "app/storage/tests/StorageFixture.h"
#include "platform/base/Json.h"
#include "platform/net/URLError.h"
#include "platform/net/URLStubs.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

class OpenRecorder : public showViewBtnDelegate {
public:
    void showVoteidView() override { ++opened; }
    int opened = 0;
};

class PollCardTest : public StorageFixture {
protected:
    // Default member initializers run before this body, so the recorder and the card both exist
    // here. The fixture holds the recorder for the whole test.
    PollCardTest() { card->setShowViewBtnDelegate(recorder); }
    // Sends the control event straight to the button, so the card needs no window or touch
    // handling.
    void tapButton() { card->showViewBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside); }

    std::shared_ptr<OpenRecorder> recorder = std::make_shared<OpenRecorder>();
    std::shared_ptr<VoteidShowView> card = VoteidShowView::create({0, 0, 320, 480});
};

}  // namespace

TEST_F(PollCardTest, TheButtonTitleAndStateTextFollowThePollsState) {
    struct Case {
        std::string state;
        std::string title;
        std::string text;
    };
    // All cases run on one card, so their order matters: state 7 is unknown and changes nothing,
    // which leaves the title and text that state 3 set.
    const std::vector<Case> cases = {
        {"1", "请您投票", "投票进行中,看看大家的态度"},
        {"2", "查看结果", "感谢您投票"},
        {"3", "查看结果", "投票已结束，看看大家的态度"},
        {"7", "查看结果", "投票已结束，看看大家的态度"},  // kept from the case before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The state is joined in without quotes, so it reaches the card as a JSON number.
        const auto record = base::json::parse(R"({"question":"q","digest":"d","date":"2014","state":)" + c.state + "}");
        card->setVoteidDic(&*record);
        EXPECT_EQ(card->showViewBtn()->currentTitle(), c.title);
        EXPECT_EQ(card->resultLable()->text(), c.text);
        EXPECT_EQ(card->questionLable()->text(), "q");
    }
    // The button still acts after the unknown state, because earlier records had shown a known
    // one.
    tapButton();
    EXPECT_EQ(recorder->opened, 1);
    card->setVoteidDic(nullptr);
    EXPECT_EQ(card->questionLable()->text(), "");
    // A null record empties the question but leaves the button's title alone.
    EXPECT_EQ(card->showViewBtn()->currentTitle(), "查看结果");
}

TEST_F(PollCardTest, ACardThatNeverShowedAStateKeepsItsShortTitleAndDoesNothing) {
    // No "state" key: the card gets a question but has no state to show.
    const auto record = base::json::parse(R"({"question":"q"})");
    card->setVoteidDic(&*record);
    EXPECT_EQ(card->showViewBtn()->currentTitle(), VoteidShowView::kInterfaceButtonTitle);
    tapButton();
    EXPECT_EQ(recorder->opened, 0);
    // Counts as showing a state: it sets the same text as state 2, and the tap that did nothing
    // before now reaches the delegate.
    card->markVoted();
    EXPECT_EQ(card->resultLable()->text(), "感谢您投票");
    tapButton();
    EXPECT_EQ(recorder->opened, 1);
}

TEST_F(PollCardTest, TheDefaultPictureShowsWhileLoadingAndStaysWhenNoPictureComes) {
    const auto picture = [&] { return card->imageView()->image(); };
    ASSERT_NE(picture(), nullptr);
    // Compares only the start of the name, so whatever follows that prefix does not matter.
    EXPECT_EQ(picture()->name().find("voteidbgimage"), 0u);
    const auto defaultPicture = picture();

    const std::string address = "http://pics.quvimarsk.test/poll1.png";
    // The stub has to be in place before the record is set, since that starts the download.
    net::URLStubs::stubError(address, net::kURLErrorNotConnectedToInternet);
    const auto withPicture = base::json::parse(R"({"imgsrc":")" + address + R"(","state":1})");
    card->setVoteidDic(&*withPicture);
    EXPECT_EQ(picture(), defaultPicture);  // while the download runs
    // The connection goes back to null once the load has ended, which marks the failure as
    // handled.
    ASSERT_TRUE(loop.runUntil([&] { return card->imageView()->imageConnection() == nullptr; }));
    EXPECT_EQ(picture(), defaultPicture);  // after it failed

    // Puts a different picture in place first; otherwise the last check would pass even if a
    // record without "imgsrc" changed nothing.
    card->imageView()->setImage(ui::Image::filled(4, 4, ui::Color::blackColor()));
    const auto withoutPicture = base::json::parse(R"({"state":1})");
    card->setVoteidDic(&*withoutPicture);
    EXPECT_EQ(picture(), defaultPicture);
    // The stubs are shared by the whole process, so the error is removed before another test runs.
    net::URLStubs::clear();
}
