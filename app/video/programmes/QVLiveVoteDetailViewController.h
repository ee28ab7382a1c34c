#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/kit/frame/QVBasicViewController.h"
#include "app/video/programmes/QVLiveVoteViews.h"
#include "platform/ui/geometry/Color.h"

class CLMView;
class QVLiveModelVote;
namespace ui {
class ScrollView;
}

// A programme's vote: a signed-in user picks one answer and sends it
// ("SaveVote"), or the page shows the result as a pie chart with one row
// per answer and its share. A vote the signed-in user has cast on this
// device ("voteFile.plist": user id → vote id → answer id), a closed vote,
// or an opener's showResult opens on the result. Main thread.
class QVLiveVoteDetailViewController : public QVBasicViewController, public QVLiveVoteOptionItemViewDelegate {
public:
    static constexpr std::string_view kVoteFileName = "voteFile.plist";
    static constexpr const char* kChoosingTitle = "投票";
    static constexpr const char* kResultTitle = "投票结果";
    static constexpr const char* kNothingChosenMessage = "请选择一个投票项目！";

    static std::shared_ptr<QVLiveVoteDetailViewController> create();
    std::string className() const override { return "QVLiveVoteDetailViewController"; }

    // Whether the signed-in user has cast the vote on this device.
    static bool haveVotedWithVoteID(const std::optional<std::string>& voteId);
    // The answers' colours, used in turn.
    static const std::vector<ui::Color>& colorArray();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void voteOptionItemViewClicked(long index) override;
    void voteBtnClicked(ui::Button& sender);

    const std::shared_ptr<QVLiveModelVote>& vote() const { return vote_; }
    void setVote(std::shared_ptr<QVLiveModelVote> vote) { vote_ = std::move(vote); }
    bool showResult() const { return showResult_; }
    void setShowResult(bool show) { showResult_ = show; }
    // A vote id an opener may give instead of a vote; the screen builds
    // from `vote` only, and no opener gives one.
    const std::string& voteID() const { return voteID_; }
    void setVoteID(std::string voteId) { voteID_ = std::move(voteId); }

    bool haveVoted() const { return haveVoted_; }
    long selectedOptionIndex() const { return selectedOptionIndex_; }
    const std::vector<std::shared_ptr<ui::View>>& optionViews() const { return optionViews_; }
    const std::shared_ptr<ui::View>& optionItemView() const { return optionItemView_; }
    const std::shared_ptr<ui::View>& optionResultView() const { return optionResultView_; }
    const std::shared_ptr<CLMView>& piChartView() const { return piChartView_; }
    const std::shared_ptr<ui::Button>& voteBtn() const { return voteBtn_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

protected:
    QVLiveVoteDetailViewController() = default;

private:
    void initView();
    void drawOptionItemView();
    void drawOptionResultView();
    void drawPIChartView();
    void removeExistOptionViews();
    // The reply to a sent vote: the page (when it is still there) hides its
    // progress HUD and shows the result; the vote record is counted and the
    // cast vote kept for the signed-in user whether or not the page is there.
    static void voteSent(const std::shared_ptr<QVLiveVoteDetailViewController>& self, QVLiveModelVote& vote,
                         const base::Value* reply, std::size_t sent);
    // Whether a user is signed in; when none is, the sign-in is presented.
    bool hasUserId();
    static void recordVote(const std::string& userId, const std::string& voteId, const std::string& optionId);
    void fitScrollContent(const ui::View& panel);

    std::shared_ptr<QVLiveModelVote> vote_;
    bool showResult_ = false;
    std::string voteID_;
    bool haveVoted_ = false;
    long selectedOptionIndex_ = -1;
    std::vector<std::shared_ptr<ui::View>> optionViews_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> optionItemView_;
    std::shared_ptr<ui::View> optionResultView_;
    std::shared_ptr<CLMView> piChartView_;
    std::shared_ptr<ui::Button> voteBtn_;
};
