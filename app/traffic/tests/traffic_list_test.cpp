// The list face of the smart-traffic main screen: row heights, playing a
// report from its row, the unread banner, the pull-down refresh, the
// notice strip, and the picture of the face with banner and strip.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/traffic/list/TrafficByLocationParameter.h"
#include "app/traffic/list/TrafficVoiceListView.h"
#include "app/traffic/tests/traffic_fixture.h"
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"
#include "app/video/VideoScreens.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/marquee/MarqueeLabel.h"
#include "platform/sdk/speech/SpeechSynthesizer.h"
#include "platform/sdk/speech/SpeechUtility.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

using Player = TrafficPublicVoicePlayer;

// Exercises the report list on its own, with a recording delegate in place of the main screen.
// Reports go in through fill(), which lays the table out so that cells exist; a row's voice button
// then starts the shared player, and the player's callbacks come back through the list to the
// row's display. Delegate calls are read from ListOwner and spoken texts from the speech log. The
// player and the paging parameters are shared by the whole process, so they are reset along with
// the rest of the state.
constexpr const char* kListRecording = "http://upload.traffic.quvimarsk.test/files/audio/report-3s.mp3";

// Builds a report with fixed author, level, topic and time, leaving the caller the members that
// decide a row's height and how it is played. An empty audio means there is no recording.
TrafficReport listReport(std::string id, std::string voiceNum, std::string content, std::string thumbnail,
                         std::string audio = "") {
    TrafficReport r;
    r.id = std::move(id);
    r.userName = "市民李四";
    r.userLevel = "0";
    r.cate = "1";
    r.cateGiven = true;
    r.addTime = "1700000000";
    // This copy has to come before the move on the next line, because both members take the same
    // text and a moved-from string no longer holds it reliably.
    r.voiceNum = voiceNum;
    r.audioSecond = std::move(voiceNum);
    r.content = std::move(content);
    r.img1Thumb = std::move(thumbnail);
    r.audio = std::move(audio);
    return r;
}

// Stands in for the screen that owns the list. It only records, so nothing reloads or finishes a
// refresh unless a test does it.
class ListOwner : public TrafficVoiceListViewDelegate {
public:
    void pushTrafficDetailView(const TrafficReport& report) override { opened.push_back(report.id); }
    void reloadTrafficListData() override { ++reloads; }
    void pushListAdDetailView() override { ++stripTaps; }

    std::vector<std::string> opened;
    int reloads = 0;
    int stripTaps = 0;
};

// Counts matches at any depth below root, not root itself. A search that stops at its first match
// could not reveal a duplicate.
int countViewsNamed(const ui::View& root, const std::string& name) {
    int count = 0;
    for (const auto& child : root.subviews()) count += (child->name() == name) + countViewsNamed(*child, name);
    return count;
}

class VoiceListTest : public traffic_test::TrafficScreenTest {
protected:
    // The base goes first, because the window and the loop used below come from it. The list is
    // built last, once the speech utility and the video screens are available to it.
    void SetUp() override {
        traffic_test::TrafficScreenTest::SetUp();
        sdk::SpeechUtility::createUtility("appid=test,timeout=20000");
        registerVideoScreens();
        // On a screen 568 high, 20 points at the top and 49 at the bottom are left out, which
        // makes the list 499 high.
        list = TrafficVoiceListView::initWithFrame(ui::Rect(0, 20, 320, 568 - 20 - 49), owner);
        window->addSubview(list);
        loop.settle();
    }

    void resetState() override {
        traffic_test::TrafficScreenTest::resetState();
        // A play or a refresh flag left by an earlier test would otherwise be seen by the next
        // list, as both live in singletons.
        Player::resetForTesting();
        TrafficByLocationParameter::getInstance().reset();
        sdk::SpeechSynthesizer::destroy();
        sdk::SpeechUtility::destroy();
    }

    void TearDown() override {
        // The fixture's hold on the list ends before the base takes down the window and loop it
        // was using.
        list.reset();
        traffic_test::TrafficScreenTest::TearDown();
    }

    void fill(std::vector<TrafficReport> reports, std::vector<std::string> read = {}) {
        list->setListArrayData(std::move(reports), std::move(read));
        // cellWithIndex is used right after a fill, so the rows have to be built now and not at
        // the next pass of the loop.
        list->layoutIfNeeded();
        loop.settle();
    }

    std::vector<std::string> spoken() const {
        std::vector<std::string> texts;
        for (const auto& event : sdk::StandInLog::shared().events("speech")) {
            // The text is dereferenced without a check, so a startSpeaking event has to carry one.
            // The order of the log is the order of speaking.
            if (event.name == "startSpeaking") texts.push_back(*event.details.findString("text"));
        }
        return texts;
    }

    // Declared before the list, so the owner is destroyed after it and the delegate outlives the
    // list.
    std::shared_ptr<ListOwner> owner = std::make_shared<ListOwner>();
    std::shared_ptr<TrafficVoiceListView> list;
};

TEST_F(VoiceListTest, RowsAreAsHighAsWhatTheirReportCarries) {
    struct Case {
        const char* voiceNum;
        const char* content;
        const char* thumbnail;
        double height;
    };
    // A bare voice row is 96 high. Text brings it to 171 and a picture to 203, but both together
    // give 256 and not 96 + 75 + 107 = 278, so the extras cannot simply be added up. With nothing
    // to show the row collapses to 0.
    const Case cases[] = {
        {"12", "车多", "http://t/1.png", 256}, {"12", "车多", "", 171}, {"12", "", "http://t/1.png", 203},
        {"12", "", "", 96},                    {"0", "", "", 0},
        // Without voice the row still draws its bubble: a text or a picture
        // gets the room it takes below it.
        {"0", "车多", "http://t/1.png", 256},  {"0", "车多", "", 171},  {"0", "", "http://t/1.png", 203},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.voiceNum) + "/" + c.content + "/" + c.thumbnail);
        EXPECT_EQ(TrafficVoiceListView::rowHeight(listReport("1", c.voiceNum, c.content, c.thumbnail)), c.height);
    }
    // What each row draws ends within its height.
    for (const auto& c : cases) {
        if (c.height == 0) continue;
        auto cell = VoiceListCustomCell::create();
        cell->bulidCellInfor(listReport("1", c.voiceNum, c.content, c.thumbnail));
        SCOPED_TRACE(c.height);
        // Together the two bounds keep contentBottom between the height and 10 points more. A row
        // of 171 may report 171 to 181, so the height is neither too small for the content nor
        // padded.
        EXPECT_LE(cell->contentBottom() - 10, c.height);
        EXPECT_GE(cell->contentBottom(), c.height);
    }
}

TEST_F(VoiceListTest, RowsShowTheReportsWithTheirReadMarksAndATapOpensTheReport) {
    // 1207 is unread and 1206 is in the read list, so the mark has to be visible on the first row
    // and hidden on the second.
    fill({listReport("1207", "12", "车多", ""), listReport("1206", "0", "事故已处理", "")}, {"1206"});
    ASSERT_EQ(list->listTableView()->numberOfRowsInSection(0), 2);
    auto first = list->cellWithIndex(0);
    auto second = list->cellWithIndex(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->modelDic().id, "1207");
    EXPECT_FALSE(first->isReaderImage()->isHidden());
    EXPECT_TRUE(second->isReaderImage()->isHidden());

    list->setIsReaderList({"1207"});
    list->layoutIfNeeded();
    // The cell is fetched again and not taken from first, since changing the read list may rebuild
    // the rows.
    EXPECT_TRUE(list->cellWithIndex(0)->isReaderImage()->isHidden());

    list->didSelectRowAtIndexPath(*list->listTableView(), ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(owner->opened, (std::vector<std::string>{"1206"}));
}

TEST_F(VoiceListTest, AReportWithoutARecordingIsSpokenFromItsText) {
    // The first report has no recording and the second has one, so the two buttons take the player
    // through both content types.
    fill({listReport("1206", "0", "世纪大道事故已处理完毕", ""), listReport("1207", "3", "车多", "", kListRecording)});
    list->cellWithIndex(0)->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto player = Player::getInstance();
    EXPECT_EQ(player->currentType(), Player::ContentType::Speech);
    EXPECT_EQ(player->getOldPlayClass(), Player::Caller::List);
    EXPECT_EQ(spoken(), (std::vector<std::string>{"世纪大道事故已处理完毕"}));
    // The row animates once the player's start has been reported over the loop, so the animation
    // is read after settling.
    loop.settle();
    EXPECT_TRUE(list->cellWithIndex(0)->vMarkImage()->isAnimating());

    list->cellWithIndex(1)->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(player->currentType(), Player::ContentType::Address);
    EXPECT_EQ(player->playContentU(), kListRecording);
}

TEST_F(VoiceListTest, StartingASecondRowStopsTheFirstRowsDisplay) {
    fill({listReport("1", "0", "第一条", ""), listReport("2", "0", "第二条", "")});
    auto first = list->cellWithIndex(0);
    auto second = list->cellWithIndex(1);
    first->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    loop.settle();
    ASSERT_TRUE(first->voiceButton()->isSelected());
    ASSERT_TRUE(first->vMarkImage()->isAnimating());

    second->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Stopped at once, before the player switches over.
    EXPECT_FALSE(first->voiceButton()->isSelected());
    EXPECT_FALSE(first->vMarkImage()->isAnimating());
    EXPECT_EQ(list->listCell(), second);
    // After the switch has run through, a late callback from the first play must neither bring
    // back the first row's animation nor stop the second's.
    loop.settle();
    EXPECT_TRUE(second->vMarkImage()->isAnimating());
    EXPECT_FALSE(first->vMarkImage()->isAnimating());
    EXPECT_EQ(spoken(), (std::vector<std::string>{"第一条", "第二条"}));
}

// Another face of the traffic screens, playing through the same player.
class OtherFace : public base::Object {
public:
    // The player binds to member functions of its target, so these four must exist. They can stay
    // empty because the test reads the list and the player, not this class.
    void started() {}
    void stopped() {}
    void completed() {}
    void cancelled() {}
};

TEST_F(VoiceListTest, AnotherFaceTakingThePlayerOverEndsTheRowsDisplayAndTheListLeavesItsPlayAlone) {
    fill({listReport("1", "0", "第一条", "")});
    auto row = list->cellWithIndex(0);
    row->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    loop.settle();
    ASSERT_TRUE(row->vMarkImage()->isAnimating());

    auto detail = std::make_shared<OtherFace>();
    auto player = Player::getInstance();
    // The arguments go stopped, completed, started, cancelled, which is not the order of
    // declaration. All four have the same signature, so a mix-up would still compile. They are
    // bound before the play starts.
    player->bindingStopMethods(&OtherFace::stopped, &OtherFace::completed, &OtherFace::started, &OtherFace::cancelled);
    player->startPlayVoiceWS("详情里的报告", Player::ContentType::Speech, Player::Caller::Detail, detail);
    loop.settle();
    EXPECT_FALSE(row->vMarkImage()->isAnimating()) << "the row no longer shows itself playing";
    EXPECT_FALSE(row->voiceButton()->isSelected());

    // The banner's tap and a pull stop only what a list row started.
    list->setReportViewInfor(2);
    ASSERT_TRUE(ui::TouchDriver::tap(*list->reportView()));
    ui::ScrollDriver::pull(list->listTableView(), -70);
    // One reload came from the banner's tap and one from the pull. Both still ask for data while
    // the other face's play goes on untouched.
    EXPECT_EQ(owner->reloads, 2);
    EXPECT_EQ(player->currentStatus(), Player::Status::Playing);
    EXPECT_EQ(player->getOldPlayClass(), Player::Caller::Detail);
}

TEST_F(VoiceListTest, TheUnreadBannerCountsAndItsTapAsksForTheNewReports) {
    list->setReportViewInfor(0);
    EXPECT_TRUE(list->reportView()->isHidden());
    list->setReportViewInfor(3);
    EXPECT_FALSE(list->reportView()->isHidden());
    EXPECT_EQ(list->reportLabel()->text(), "您有3条新消息未读");
    // The last subview is drawn on top, so the table cannot cover the banner or take its taps.
    EXPECT_EQ(list->subviews().back(), list->reportView());

    ASSERT_TRUE(ui::TouchDriver::tap(*list->reportView()));
    // The tap does two things: it sets the shared flag and calls the owner. A caller that merely
    // reloaded would leave the flag unset.
    EXPECT_TRUE(TrafficByLocationParameter::getInstance().refreshBool());
    EXPECT_EQ(owner->reloads, 1);
    EXPECT_TRUE(list->reportView()->isHidden());
    EXPECT_EQ(list->listTableView()->frame().origin.y, 0) << "the list moves back up";
}

TEST_F(VoiceListTest, APullDownAsksForFreshDataAndStopsTheListsPlayback) {
    fill({listReport("1", "0", "第一条", "")});
    list->cellWithIndex(0)->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    loop.settle();
    ui::ScrollDriver::pull(list->listTableView(), -70);
    EXPECT_EQ(owner->reloads, 1);
    EXPECT_NE(Player::getInstance()->currentStatus(), Player::Status::Playing);
    // The recording owner never reports its data as loaded, so the test does. Without this call
    // the header would not return to its normal state.
    list->doneLoadingTableViewData();
    loop.settle();
    EXPECT_EQ(list->refreshHeaderView()->state(), glim_state::kNormal);
}

TEST_F(VoiceListTest, BuildingTheStripTwiceLeavesOneStripAndOneTapArea) {
    list->bulidListAdViewWsContent("中山东路今晚施工");
    // A second build with other text has to replace the first strip. Stacked strips would look
    // right but leave an extra tap area behind.
    list->bulidListAdViewWsContent("中山东路今晚施工，请绕行；世纪大道车多缓行，请注意安全");
    list->layoutIfNeeded();
    EXPECT_EQ(countViewsNamed(*list, "noticeStrip"), 1);
    EXPECT_EQ(countViewsNamed(*list, "noticeButton"), 1);
    EXPECT_EQ(list->listTableView()->tableHeaderView(), list->adView());
    EXPECT_EQ(list->adView()->frame(), ui::Rect(0, 0, 320, 37));
    auto label = list->rateLabelOne();
    EXPECT_EQ(label->rate(), 100);
    EXPECT_EQ(label->fadeLength(), 10);
    EXPECT_EQ(label->font().pointSize(), 17);

    // A plain pointer into the strip's children. It is valid only until the strip is removed below
    // and is not used after that.
    ui::Button* tapArea = nullptr;
    for (const auto& child : list->adView()->subviews()) {
        if (child->name() == "noticeButton") tapArea = dynamic_cast<ui::Button*>(child.get());
    }
    ASSERT_NE(tapArea, nullptr);
    tapArea->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(owner->stripTaps, 1);

    // The marquee moves with the virtual clock. Any offset above 0 passes, so a pause before it
    // starts is allowed.
    loop.advance(1.0);
    EXPECT_GT(label->scrollOffset(), 0);
    list->startRunAdLabel();
    EXPECT_EQ(label->scrollOffset(), 0);

    list->removeListAdViewWsContent();
    EXPECT_EQ(countViewsNamed(*list, "noticeStrip"), 0);
    EXPECT_EQ(countViewsNamed(*list, "noticeButton"), 0);
    EXPECT_EQ(list->listTableView()->tableHeaderView(), nullptr);
    // The label is still held here after its strip has gone. One that kept stepping would go on
    // working without being visible.
    EXPECT_FALSE(label->isStepping());
}

TEST_F(VoiceListTest, TheUnreadBannerLeavesTheNoticeStripAndTheFirstRowInView) {
    fill({listReport("1207", "12", "中山东路往东方向车多拥堵", "")});
    list->bulidListAdViewWsContent("中山东路今晚施工，请绕行");
    list->setReportViewInfor(3);
    list->layoutIfNeeded();
    loop.settle();
    // Banner and strip have different parents, so their frames can be compared only once both are
    // converted to screen coordinates.
    const ui::Rect banner = ui::query::screenFrame(*list->reportView());
    const ui::Rect strip = ui::query::screenFrame(*list->adView());
    EXPECT_GE(strip.origin.y, banner.maxY()) << "the strip is below the banner, not under it";
    // Probes the middle of the strip. The hit test names the view that would take the touch, which
    // tells a covered strip apart from a broken button.
    EXPECT_EQ(ui::TouchDriver::hitTest(ui::Point(160, strip.origin.y + strip.size.height / 2))->name(), "noticeButton");
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(160, strip.origin.y + strip.size.height / 2)));
    EXPECT_EQ(owner->stripTaps, 1) << "the strip still takes its taps";
}

TEST_F(VoiceListTest, TheFaceWithBannerAndStripLooksAsDrawn) {
    // The three rows cover unread with text, already read, and voice alone, so the picture holds
    // both states of the mark and two row heights.
    fill({listReport("1207", "12", "中山东路往东方向车多拥堵", ""), listReport("1206", "0", "世纪大道事故已处理完毕", ""),
          listReport("1205", "3", "", "")},
         {"1206"});
    list->bulidListAdViewWsContent("中山东路今晚施工，请绕行");
    list->setReportViewInfor(3);
    list->layoutIfNeeded();
    loop.settle();
    auto picture = render::renderView(*list, 2.0);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(render::matchGolden(*picture, "voice_list_face", goldenOptions()));
}

}  // namespace
