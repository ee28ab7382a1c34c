#pragma once

// The poll panel: on an open poll a button per option and a close button; a
// vote is sent on a thread of its own and, once counted, the options slide
// out and the results slide in, each row's bar and percentage growing over
// eleven ticks of 0.07 s. A voted or ended poll shows its results at once.
// Main thread; the record it shows comes from the vote cache.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
namespace sdk {
class ProgressHUD;
}
class ShowProgressView;

class VoteidShowResultViewDelegate {
public:
    virtual ~VoteidShowResultViewDelegate() = default;
    // The close button; `state` is "success" after a counted vote, else empty.
    virtual void dismissView(const std::string& state) = 0;
};

class VoteidShowResultView : public ui::View {
public:
    static constexpr double kTickInterval = 0.07;
    static constexpr const char* kVoteFailedMessage = "投票失败,请您重新投票";

    // The panel with its fixed labels (initSubViews).
    static std::shared_ptr<VoteidShowResultView> initWithFrame(const ui::Rect& frame);
    // The rows' timers stop with the panel: a tick aimed at a panel that has
    // gone is dropped, so a repeating timer would otherwise never stop.
    ~VoteidShowResultView() override;
    std::string className() const override { return "VoteidShowResultView"; }

    std::shared_ptr<VoteidShowResultViewDelegate> VoteidShowResultDelegate() const {
        return VoteidShowResultDelegate_.lock();
    }
    void setVoteidShowResultDelegate(std::weak_ptr<VoteidShowResultViewDelegate> delegate) {
        VoteidShowResultDelegate_ = std::move(delegate);
    }

    // Shows a poll record: the options of an open poll, else its results.
    // `showTag` is the tag of the card the panel was opened from; the panel
    // shows the same whatever it is.
    void setVoteidDic(const base::Value& record, long showTag);
    // The option panel of the record shown.
    void setView();
    // The result panel; animated slides it in from the right, and the
    // option just voted for (empty: none) counts one more.
    void setResultView(ui::Animated animated, const std::string& votedOptionId);

    void buttonClicked(ui::Button& sender);
    void btnClicked();
    // The answer of a vote on the main thread, as the result list the sending
    // thread builds: the option id alone when no reply came, else the option
    // id, the reply's "result" (empty when it has none) and the poll id.
    void handleReloadCheckCode(const std::vector<std::string>& list);

    // Stops the rows' timers (the panel goes away).
    void stopRowTimers();
    // The counted vote is forgotten: the next close reports none.
    void forgetVotedOption() { state001_.clear(); }
    // The ticks of the first, second and third result rows.
    void updateProgress01() { updateProgress(0); }
    void updateProgress02() { updateProgress(1); }
    void updateProgress03() { updateProgress(2); }
    // Stops and lets go of a row's timer when it runs.
    void destroyTimer01() { destroyTimer(0); }
    void destroyTimer02() { destroyTimer(1); }
    void destroyTimer03() { destroyTimer(2); }

    const std::string& state001() const { return state001_; }
    const base::Dictionary& dataDic() const { return dataDic_; }
    const std::shared_ptr<ui::View>& postView() const { return postView_; }
    const std::shared_ptr<ui::View>& showView() const { return showView_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& questLable() const { return questLable_; }
    const std::shared_ptr<ui::Label>& dateLable() const { return dateLable_; }
    const std::shared_ptr<ui::Label>& numLable() const { return numLable_; }
    const std::shared_ptr<ui::Label>& sateLable() const { return sateLable_; }
    const std::shared_ptr<sdk::ProgressHUD>& progress() const { return progress_; }
    // The percentage label and bar of a result row (0, 1, 2); nullptr when
    // the row is not drawn.
    std::shared_ptr<ui::Label> tongtaiasLable(std::size_t row) const;
    std::shared_ptr<ShowProgressView> progressView(std::size_t row) const;
    // The row's animation timer (none when idle) and its animation
    // progress, 0 to 1.
    std::shared_ptr<rt::Timer> timer(std::size_t row) const;
    float testProgress(std::size_t row) const;
    // The row's percentage and its counting accumulator (0 when the row is
    // not drawn).
    int percentage(std::size_t row) const;
    int accumulator(std::size_t row) const;

    // The three rows by name.
    std::shared_ptr<ShowProgressView> progressView1() const { return progressView(0); }
    std::shared_ptr<ShowProgressView> progressView2() const { return progressView(1); }
    std::shared_ptr<ShowProgressView> progressView3() const { return progressView(2); }
    std::shared_ptr<ui::Label> tongtaias01Lable() const { return tongtaiasLable(0); }
    std::shared_ptr<ui::Label> tongtaias02Lable() const { return tongtaiasLable(1); }
    std::shared_ptr<ui::Label> tongtaias03Lable() const { return tongtaiasLable(2); }
    std::shared_ptr<rt::Timer> timer01() const { return timer(0); }
    std::shared_ptr<rt::Timer> timer02() const { return timer(1); }
    std::shared_ptr<rt::Timer> timer03() const { return timer(2); }
    float testProgress01() const { return testProgress(0); }
    float testProgress02() const { return testProgress(1); }
    float testProgress03() const { return testProgress(2); }
    int f1() const { return percentage(0); }
    int f2() const { return percentage(1); }
    int f3() const { return percentage(2); }
    int f11() const { return accumulator(0); }
    int f22() const { return accumulator(1); }
    int f33() const { return accumulator(2); }

protected:
    using ui::View::View;
    void didCreate() override;

private:
    // One result row k (1…3): its bar progressView k, moving percentage
    // label tongtaias0kLable, timer0k, progress testProgress0k, percentage
    // fk and counting accumulator fkk.
    struct ResultRow {
        std::shared_ptr<ui::Label> nameLabel;
        std::shared_ptr<ShowProgressView> progressView;
        std::shared_ptr<ui::Label> tongtaiasLable;
        std::shared_ptr<rt::Timer> timer;
        int f = 0;
        float testProgress = 0;
        int ff = 0;
        double rowY = 0;
    };

    void initSubViews();
    void clearPanels();
    std::shared_ptr<ui::Button> makeCloseButton(const ui::Rect& frame);
    void addResultRows(const std::vector<std::string>& names, const std::vector<int>& percentages);
    void updateProgress(std::size_t row);
    void destroyTimer(std::size_t row);
    void showMessage(const std::string& text, double fontSize, double seconds);
    void hiddenTimeLable();
    void postVoteid(const std::string& optionId);

    std::weak_ptr<VoteidShowResultViewDelegate> VoteidShowResultDelegate_;
    base::Dictionary dataDic_;
    bool hasRecord_ = false;
    std::string state001_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> questLable_;
    std::shared_ptr<ui::Label> sateLable_;
    std::shared_ptr<ui::Label> dateLable_;
    std::shared_ptr<ui::Label> numLable_;
    std::shared_ptr<ui::View> postView_;
    std::shared_ptr<ui::View> showView_;
    std::shared_ptr<sdk::ProgressHUD> progress_;
    std::vector<ResultRow> rows_;
};
