#pragma once

// The detail of one live channel, pushed by the live channel lists with the
// channel's record: its picture and title, the comment count in the title
// bar, a play button, the programme guide of the last seven days in day
// tabs (opening on "今天"), and a bottom bar with the comment entry and the
// share button. The stream address is resolved through the live host (a
// token, then the address); past programmes play their time-shift
// addresses. Television plays in the full-screen player, radio in the
// shared embedded player strip above the bottom bar; every play is tracked.
// Sending a comment needs a signed-in user (the sign-in screen otherwise).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/banners/QVModelChannel.h"
#include "app/kit/frame/QVBasicViewController.h"
#include "app/video/live/LMLiveDetailTableView.h"
#include "app/video/models/PZLiveModel.h"
#include "app/video/players/JHPlayerView.h"
#include "app/video/tracking/PlayTracking.h"

class ProgressPanel;
class QVCommentView;
class QVInfoViewContainer;

class PZLiveDetailViewController : public QVBasicViewController,
                                   public LMLiveDetailTableViewDelegate,
                                   public JHPlayerToolViewDelegate,
                                   public JHPlayerViewDelegate {
public:
    static constexpr const char* kTokenPath = "/api/token.php";
    static constexpr const char* kToday = "今天";
    static constexpr const char* kYesterday = "昨天";
    static constexpr const char* kSentToast = "发送成功!";
    static constexpr std::int64_t kShareType = 5;
    static constexpr double kBottomBarHeight = 49;
    static constexpr double kStripHeight = 38;
    static constexpr double kGuideTop = 74;
    static constexpr int kDays = 7;

    static std::shared_ptr<PZLiveDetailViewController> create();
    ~PZLiveDetailViewController() override;
    std::string className() const override { return "PZLiveDetailViewController"; }

    void setChannelModel(std::shared_ptr<PZLiveChannelModel> model) { channelModel_ = std::move(model); }
    const std::shared_ptr<PZLiveChannelModel>& channelModel() const { return channelModel_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backBtnClicked(ui::Button& sender) override;

    // The day tabs of the week ending on the day of `now` (Unix seconds):
    // titles and the days' moments; and the days as the guide asks for them.
    static std::vector<QVModelChannel> dayTabs(double now);
    static std::string guideDay(double moment);

    // LMLiveDetailTableViewDelegate
    void tableViewDidSelected(const std::shared_ptr<LiveDetailCustomCell>& cell, const std::string& playUrl) override;
    // JHPlayerViewDelegate
    void jhPlayView_statusChanged(JHPlayStatus status) override;
    void jhPlayView_failedToPlay() override;

    // The header play button's action (also the control bar delegate's
    // play, under the same name).
    void playBtnClicked(ui::Button& sender) override;
    void commentNumButtonClick(ui::Button& sender);
    void commentButtonPressed(ui::Button& sender);
    void shareButtonPressed(ui::Button& sender);
    void uploadcommentsNumberData(const std::string& text);

    // The two steps of resolving the stream address: the token for the
    // channel id, then the address (and tss value) for the token.
    void getTokenQuest(const std::string& appId, const std::string& channelId);
    void getTodayLiveUrlQuest(const std::string& token);
    // Plays playURL: radio toggles the strip, television opens the
    // full-screen player.
    void play();
    void setPlayStatus(bool status);
    // Ends the tracked play with the stopped state.
    void endPlay();
    void loadCommentNum();

    // The setters below only store the value; the screen acts on it at its
    // next step that reads it.
    const std::string& playUStr() const { return playUStr_; }
    void setPlayUStr(std::string address) { playUStr_ = std::move(address); }
    const std::string& playURL() const { return playURL_; }
    void setPlayURL(std::string address) { playURL_ = std::move(address); }
    const std::string& tssStr() const { return tssStr_; }
    void setTssStr(std::string tss) { tssStr_ = std::move(tss); }
    const std::shared_ptr<LiveDetailCustomCell>& currentCell() const { return currentCell_; }
    void setCurrentCell(std::shared_ptr<LiveDetailCustomCell> cell) { currentCell_ = std::move(cell); }
    const std::vector<std::shared_ptr<LMLiveDetailTableView>>& guides() const { return guides_; }
    // The guide built last, today's.
    std::shared_ptr<LMLiveDetailTableView> detailTV() const { return guides_.empty() ? nullptr : guides_.back(); }
    const std::shared_ptr<QVInfoViewContainer>& pager() const { return pager_; }
    const std::shared_ptr<ui::Button>& playBtn() const { return playBtn_; }
    const std::shared_ptr<ui::Button>& commentNumButton() const { return commentNumButton_; }
    // The 49-point bottom bar with the comment entry and the share button.
    const std::shared_ptr<ui::View>& detailBottomView() const { return detailBottomView_; }
    // 20 when the screen runs under the status bar, else 0 (set as the view
    // loads): how far the title-bar button sits lower.
    std::int64_t ios7Hight() const { return ios7Hight_; }
    const std::shared_ptr<QVCommentView>& commentView() const { return commentView_; }
    void setCommentView(std::shared_ptr<QVCommentView> view) { commentView_ = std::move(view); }
    const std::shared_ptr<JHPlayerView>& audioPlayer() const { return audioPlayer_; }
    PlayTracking* tracking() const { return tracking_.get(); }
    // The tracking objects the screen holds through its tracking (none
    // before the view has loaded).
    std::shared_ptr<sdk::VideoTracker> tracker() const { return tracking_ ? tracking_->tracker() : nullptr; }
    std::optional<sdk::VideoInfo> info() const { return tracking_ ? tracking_->info() : std::nullopt; }
    std::shared_ptr<sdk::VideoPlay> gsPlay() const { return tracking_ ? tracking_->gsPlay() : nullptr; }
    std::shared_ptr<PlayTrackLiveInfoProviderAdaptorA> liveInfoProvider() const {
        return tracking_ ? tracking_->liveInfoProvider() : nullptr;
    }
    std::shared_ptr<PlayTrackVodMetaInfoImplA> vodInfoProviderMeta() const {
        return tracking_ ? tracking_->vodInfoProviderMeta() : nullptr;
    }

    // The tracking steps of this screen's plays, on its tracking (the view
    // has loaded): the adaptors made on first use, the record of a
    // television or radio play of the channel now, and the plays.
    std::shared_ptr<PlayTrackLiveInfoProviderAdaptorA> getLiveInfoProvider();
    std::shared_ptr<PlayTrackVodMetaInfoImplA> getVodMetaInfoImpl();
    sdk::VideoInfo initInfo();
    sdk::VideoInfo initAudioInfo();
    void createLivePlay();
    void createAudioPlay();

protected:
    PZLiveDetailViewController() = default;

private:
    bool isRadio() const;
    void buildHeader();
    void buildGuides();
    void bulidDetailBottomView();
    void placePlayer();
    void commentSent(const base::Value* reply);
    // The tracked play's record of the channel now.
    PlayTracking::LiveChannel liveRecord() const;
    std::shared_ptr<LiveDetailCustomCell> todaysOnAirCell() const;

    std::shared_ptr<PZLiveChannelModel> channelModel_;
    std::string playUStr_;
    std::string tssStr_;
    std::string playURL_;
    std::shared_ptr<LiveDetailCustomCell> currentCell_;
    std::vector<std::shared_ptr<LMLiveDetailTableView>> guides_;
    std::shared_ptr<QVInfoViewContainer> pager_;
    std::shared_ptr<ui::Button> playBtn_;
    std::shared_ptr<ui::Button> commentNumButton_;
    std::shared_ptr<ui::View> detailBottomView_;
    std::shared_ptr<JHPlayerView> audioPlayer_;
    std::shared_ptr<QVCommentView> commentView_;
    std::shared_ptr<ProgressPanel> progress_;
    std::unique_ptr<PlayTracking> tracking_;
    // 20 when the screen runs under the status bar, else 0: the title-bar
    // button's offset.
    std::int64_t ios7Hight_ = 0;
};
