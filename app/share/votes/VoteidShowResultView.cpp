/*
 * Builds the question header once, then places one of two panels below it: option buttons for an
 * open poll, result rows otherwise. setVoteidDic stores the record in dataDic_, from which both
 * panels and the vote read. A tapped option goes through buttonClicked and postVoteid to a worker
 * thread; handleReloadCheckCode takes the answer on the main queue, caches a counted vote and
 * opens the results. rows_ holds the result rows with their repeating timers, which must be
 * stopped before it is cleared. state001_ keeps the outcome until the close button hands it to the
 * delegate.
 */
#include "app/share/votes/VoteidShowResultView.h"

#include <numeric>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/widgets/ShowProgressView.h"
#include "app/network/NullSafe.h"
#include "app/requests/MoreDataGetSubWayNetWork.h"
#include "app/share/votes/PollRecord.h"
#include "app/storage/stores/VoteImageStores.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kResultPanelTop = 140;
constexpr double kResultPanelHeight = 200;
constexpr double kResultSlideDuration = 0.5;
constexpr const char* kCountedResult = "success";
constexpr const char* kOptionNamePrefix = "pollOption:";

const char* const kOpenStateText = "投票进行中,欢迎您投票";
const char* const kEndedStateText = "投票已结束，看看大家的态度";
const char* const kVotedStateText = "感谢您投票";

struct RowStyle {
    double nameY;
    double barY;
    ui::Color innerColor;
};

// The index is not checked, so row must be 0, 1 or 2. setResultView keeps to this by building rows
// for two or three options only.
const RowStyle& rowStyle(std::size_t row) {
    static const RowStyle styles[] = {
        {10, 30, ui::Color::rgb255(0, 0, 255)},
        {50, 70, ui::Color::rgb255(0, 255, 0)},
        {90, 110, ui::Color::rgb255(255, 0, 0)},
    };
    return styles[row];
}

std::shared_ptr<ui::Label> panelLabel(const ui::Rect& frame, const ui::Font& font) {
    auto label = ui::Label::create(frame);
    label->setFont(font);
    label->setTextColor(ui::Color::blackColor());
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

std::string totalText(const std::vector<int>& counts) {
    return base::format("已有投票：%d", std::accumulate(counts.begin(), counts.end(), 0));
}

}  // namespace

std::shared_ptr<VoteidShowResultView> VoteidShowResultView::initWithFrame(const ui::Rect& frame) {
    return adopt(new VoteidShowResultView(frame));
}

// stopRowTimers touches nothing but rows_ and needs no shared pointer to the panel, so it can
// still run during destruction.
VoteidShowResultView::~VoteidShowResultView() { stopRowTimers(); }

void VoteidShowResultView::didCreate() {
    ui::View::didCreate();
    initSubViews();
}

void VoteidShowResultView::initSubViews() {
    setBackgroundColor(ui::Color::clearColor());
    const double width = kit::screenWidth();

    // Created here but not added: setView and setResultView add it after their panel, so that a
    // message is drawn above the panel and not behind it.
    timeLabel_ = panelLabel({80, 200, 120, 20}, ui::Font::boldSystemFontOfSize(14));
    timeLabel_->setName("message");
    timeLabel_->setTextColor(ui::Color::rgb255(255, 0, 0));
    timeLabel_->layer().setCornerRadius(8);
    timeLabel_->setTextAlignment(ui::TextAlignment::Center);
    timeLabel_->setHidden(true);

    auto background = ui::ImageView::createWithImage(ui::Image::imageNamed("voitedrestbg.png"));
    background->setFrame({0, 20, width, frame().size.height - 64});
    addSubview(background);
    auto questionTag = ui::ImageView::createWithImage(ui::Image::imageNamed("voited_que_bg.png"));
    questionTag->setFrame({15, 30, 89, 15});
    addSubview(questionTag);

    // The question takes the height of one sample line of nineteen wide
    // characters wrapped to the screen's width.
    const ui::Font questionFont = ui::Font::fontWithName("Arial", 17);
    const ui::Size sample = ui::TextMetrics::sizeWithFont("一二三四五六七八九十一二三四五六七八九", questionFont,
                                                          {width, 1000}, ui::LineBreakMode::WordWrap);
    questLable_ = panelLabel({10, 54, sample.width - 10, sample.height}, questionFont);
    questLable_->setName("question");
    questLable_->setNumberOfLines(0);
    addSubview(questLable_);

    sateLable_ = panelLabel({10, 102, 149, 12}, ui::Font::systemFontOfSize(11));
    sateLable_->setName("state");
    sateLable_->setNumberOfLines(0);
    sateLable_->setText(kEndedStateText);
    addSubview(sateLable_);

    dateLable_ = panelLabel({width - 75, 102, 63, 12}, ui::Font::systemFontOfSize(11));
    dateLable_->setName("date");
    dateLable_->setTextAlignment(ui::TextAlignment::Right);
    addSubview(dateLable_);

    numLable_ = panelLabel({width - 95, 126, 83, 12}, ui::Font::systemFontOfSize(11));
    numLable_->setName("total");
    numLable_->setTextAlignment(ui::TextAlignment::Right);
    numLable_->setTextColor(ui::Color::rgb255(255, 0, 0));
    numLable_->setText("已有投票：0");
    addSubview(numLable_);
}

void VoteidShowResultView::setVoteidDic(const base::Value& record, long /*showTag*/) {
    // A success belongs to the record it was voted on; without this, closing the panel on a new
    // record would report the vote of the one before.
    state001_.clear();
    if (hasRecord_) {
        questLable_->setText("");
        dateLable_->setText("");
        sateLable_->setText("");
        clearPanels();
    }
    // Stored before the switch, because setView and setResultView take no record and read the
    // options from dataDic_.
    dataDic_ = dictionaryOrEmpty(record);
    hasRecord_ = true;
    questLable_->setText(stringObjectForKey(record, "question"));
    dateLable_->setText(stringObjectForKey(record, "date"));
    switch (pollStateOf(record)) {
    case PollState::Open:
        sateLable_->setText(kOpenStateText);
        setView();
        break;
    case PollState::Ended:
        sateLable_->setText(kEndedStateText);
        setResultView(ui::Animated::No, {});
        break;
    case PollState::Voted:
        sateLable_->setText(kVotedStateText);
        setResultView(ui::Animated::No, {});
        break;
    // A state that is not recognised falls back to the results: no option buttons are built, so no
    // vote can be started from it.
    case PollState::Unknown: setResultView(ui::Animated::No, {}); break;
    }
}

void VoteidShowResultView::clearPanels() {
    // Has to come before the clear, since destroyTimer finds the timers through rows_. A repeating
    // timer left running would tick into a row that is no longer there.
    stopRowTimers();
    rows_.clear();
    if (postView_) postView_->removeFromSuperview();
    if (showView_) showView_->removeFromSuperview();
    postView_.reset();
    showView_.reset();
}

std::shared_ptr<ui::Button> VoteidShowResultView::makeCloseButton(const ui::Rect& frame) {
    auto close = ui::Button::create(frame);
    close->setName("close");
    close->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(17));
    close->setTitle("关闭", ui::ControlState::Normal);
    close->setTitleColor(ui::Color::colorWithWhite(0.4, 1), ui::ControlState::Normal);
    close->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Highlighted);
    close->setBackgroundImage(ui::Image::imageNamed("voited_close_btn.png"), ui::ControlState::Normal);
    close->setBackgroundImage(ui::Image::imageNamed("voited_close_btnOn.png"), ui::ControlState::Highlighted);
    close->addTarget(sharedFromThis<VoteidShowResultView>(), &VoteidShowResultView::btnClicked,
                     ui::ControlEvent::TouchUpInside);
    return close;
}

void VoteidShowResultView::setView() {
    clearPanels();
    const double width = kit::screenWidth();
    postView_ = ui::View::create({0, kResultPanelTop, width, kResultPanelHeight});
    postView_->setName("optionPanel");
    const auto options = pollOptionsOf(dataDic_);
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Options 0, 1 and 2 start at y 10, 60 and 110. The third ends at 150, which leaves a gap
        // before the close button at 170.
        auto button = ui::Button::create({10, 50.0 * static_cast<double>(i) + 10, width - 20, 40});
        // The name carries the option's position, as in "pollOption:1", and buttonClicked reads it
        // back from there. The numeric tag set below plays no part in the vote.
        button->setName(kOptionNamePrefix + std::to_string(i));
        button->setTag(base::Value(options[i].id).intValue());
        button->setTitle(options[i].name, ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::fontWithName("Arial", 17));
        button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
        button->setBackgroundImage(ui::Image::imageNamed("voited_close_btn.png"), ui::ControlState::Normal);
        button->setBackgroundImage(ui::Image::imageNamed("voited_close_btnOn.png"), ui::ControlState::Highlighted);
        button->addTarget(sharedFromThis<VoteidShowResultView>(), &VoteidShowResultView::buttonClicked,
                          ui::ControlEvent::TouchUpInside);
        postView_->addSubview(button);
    }
    if (options.size() == 2 || options.size() == 3) numLable_->setText(totalText(pollCountsWithVote(options, {})));
    questLable_->setText(stringObjectForKey(dataDic_, "question"));
    dateLable_->setText(stringObjectForKey(dataDic_, "date"));
    postView_->addSubview(makeCloseButton({10, 170, width - 20, 40}));
    addSubview(postView_);
    addSubview(timeLabel_);
}

void VoteidShowResultView::buttonClicked(ui::Button& sender) {
    // The option's own id text is sent: an id that is no number is not
    // turned into option 0.
    const std::string& name = sender.name();
    // Searching backwards from position 0 can match at the very start only, so this is a test for
    // the prefix.
    if (name.rfind(kOptionNamePrefix, 0) != 0) return;
    const auto options = pollOptionsOf(dataDic_);
    // "pollOption:2" leaves "2" and gives index 2. Neither the digits nor the range are checked:
    // setView writes the names from the same dataDic_ that is parsed here, and setVoteidDic
    // removes the old buttons before it replaces the record. A new way of naming buttons has to
    // keep both true.
    const std::size_t index = std::stoul(name.substr(std::string_view(kOptionNamePrefix).size()));
    progress_ = sdk::ProgressHUD::create(bounds());
    progress_->setLabelText("正在投票...");
    addSubview(progress_);
    progress_->show(ui::Animated::Yes);
    postVoteid(options[index].id);
}

void VoteidShowResultView::postVoteid(const std::string& optionId) {
    const std::string pollId = pollIdOf(dataDic_);
    // The thread gets a weak pointer and its own copies of both ids. It therefore does not keep a
    // closed panel alive, and it never reads dataDic_, which belongs to the main thread.
    std::weak_ptr<VoteidShowResultView> weak = sharedFromThis<VoteidShowResultView>();
    rt::Thread::detach([weak, optionId, pollId] {
        std::vector<std::string> list{optionId};
        MoreDataGetSubWayNetWork polls;
        if (auto reply = polls.mobileVote(pollId, optionId)) {
            // A reply without a "result" still adds an empty string, so the list has three
            // elements whenever a reply came and the poll id stays at index 2.
            list.push_back(stringObjectForKey(*reply, "result"));
            list.push_back(pollId);
        }
        // Views may only be touched on the main thread, so the answer is queued there. The guard
        // drops it when the panel has gone in the meantime.
        rt::DispatchQueue::main()->async(base::guard(
            weak, [list = std::move(list)](VoteidShowResultView& self) { self.handleReloadCheckCode(list); }));
    });
}

void VoteidShowResultView::handleReloadCheckCode(const std::vector<std::string>& list) {
    // Hidden first so that it goes away whether the vote counted or not. It is null when no option
    // button has been tapped yet.
    if (progress_) progress_->hide(ui::Animated::Yes);
    // One element: no reply came. Three: option id, result, poll id.
    const bool counted = list.size() == 3 && list[1] == kCountedResult;
    if (!counted) {
        // Refused or unanswered: nothing is cached, the options stay and the
        // user may vote again.
        showMessage(kVoteFailedMessage, 14, 1.0);
        return;
    }
    const std::string& optionId = list[0];
    const std::string& pollId = list[2];
    VotidCache().insertVotidDatas(votedPollRecord(dataDic_, pollId, optionId), pollId);
    // Read by btnClicked alone when the panel closes; a failed vote returns above and leaves it as
    // it was.
    state001_ = kCountedResult;
    showMessage("+1", 40, 0.8);
    if (postView_) {
        // The block holds its own pointer to the panel, because setResultView resets postView_
        // further down while the block may still need the view.
        auto leaving = postView_;
        ui::View::animateWithDuration(kResultSlideDuration, 0, ui::animation_option::kCurveEaseInOut, [leaving] {
            leaving->setFrame({-400, leaving->frame().origin.y, leaving->frame().size.width, leaving->frame().size.height});
        });
    }
    // dataDic_ still holds the counts from before the vote, so the option id is passed on for the
    // new vote to be added to the totals and percentages.
    setResultView(ui::Animated::Yes, optionId);
}

void VoteidShowResultView::showMessage(const std::string& text, double fontSize, double seconds) {
    const double height = fontSize > 20 ? 48 : 20;
    // The middle stays at y 210 for both sizes: "+1" at size 40 is 48 high and starts at 186,
    // while the failure text at size 14 is 20 high and starts at 200.
    timeLabel_->setFrame({80, 210 - height / 2, 120, height});
    timeLabel_->setFont(ui::Font::boldSystemFontOfSize(fontSize));
    timeLabel_->setText(text);
    timeLabel_->setHidden(false);
    rt::Timer::scheduledTimer(
        seconds, rt::Repeats::No,
        base::guard(std::weak_ptr<VoteidShowResultView>(sharedFromThis<VoteidShowResultView>()),
                    [](VoteidShowResultView& self, rt::Timer&) { self.hiddenTimeLable(); }));
}

void VoteidShowResultView::hiddenTimeLable() { timeLabel_->setHidden(true); }

void VoteidShowResultView::setResultView(ui::Animated animated, const std::string& votedOptionId) {
    // The option panel goes at once, also when a counted vote had just
    // started sliding it out.
    if (postView_) postView_->removeFromSuperview();
    postView_.reset();
    stopRowTimers();
    rows_.clear();
    if (showView_) showView_->removeFromSuperview();

    const double width = kit::screenWidth();
    // An animated panel starts 180 to the right and is moved to x 0 by the block at the end;
    // otherwise it starts in place. It must exist before addResultRows, which adds its views to
    // it.
    showView_ = ui::View::create({animated == ui::Animated::Yes ? 180.0 : 0.0, kResultPanelTop, width, kResultPanelHeight});
    showView_->setName("resultPanel");
    auto frameImage = ui::ImageView::createWithImage(ui::Image::imageNamed("show_rest_bg.png"));
    frameImage->setFrame({10, 0, width - 20, 160});
    frameImage->setContentMode(ui::ContentMode::ScaleAspectFit);
    showView_->addSubview(frameImage);

    const auto options = pollOptionsOf(dataDic_);
    // Row styles and tick methods exist for three rows only. With any other number of options the
    // panel keeps just its background and the close button, and the total is not updated.
    if (options.size() == 2 || options.size() == 3) {
        const auto counts = pollCountsWithVote(options, votedOptionId);
        numLable_->setText(totalText(counts));
        std::vector<std::string> names;
        for (const auto& option : options) names.push_back(option.name);
        addResultRows(names, pollPercentages(counts));
    }
    showView_->addSubview(makeCloseButton({15, 170, width - 30, 39}));
    addSubview(showView_);
    addSubview(timeLabel_);
    if (animated == ui::Animated::Yes) {
        auto arriving = showView_;
        ui::View::animateWithDuration(kResultSlideDuration, 0, ui::animation_option::kCurveEaseInOut, [arriving] {
            arriving->setFrame({0, arriving->frame().origin.y, arriving->frame().size.width, arriving->frame().size.height});
        });
    }
}

// Both lists run in the same option order and must have the same length, at most three: k picks
// the percentage, the style and the tick method without a check.
void VoteidShowResultView::addResultRows(const std::vector<std::string>& names, const std::vector<int>& percentages) {
    const double width = kit::screenWidth();
    std::weak_ptr<VoteidShowResultView> weak = sharedFromThis<VoteidShowResultView>();
    for (std::size_t k = 0; k < names.size(); ++k) {
        const RowStyle& style = rowStyle(k);
        ResultRow row;
        row.f = percentages[k];
        row.rowY = style.barY;
        row.nameLabel = panelLabel({20, style.nameY, width - 30, 21}, ui::Font::systemFontOfSize(12));
        row.nameLabel->setText(base::format("%d.%@", static_cast<int>(k + 1), names[k]));
        // The bar's full width already stands for its share at two points per percent: 45 gives 90
        // and 100 gives 200. Progress 1 therefore fills the bar's own width, not the panel's.
        row.progressView = ShowProgressView::create({20, style.barY, 2.0 * row.f, ShowProgressView::kHeight});
        row.progressView->setName(base::format("bar%d", static_cast<int>(k + 1)));
        row.progressView->setInnerColor(style.innerColor);
        row.progressView->setOuterColor(ui::Color::clearColor());
        row.progressView->setEmptyColor(ui::Color::clearColor());
        // This position lasts until the first tick, when updateProgress moves the label to the
        // height of its own bar.
        row.tongtaiasLable = panelLabel({225, k < 2 ? 70.0 : 110.0, 40, 18}, ui::Font::systemFontOfSize(14));
        row.tongtaiasLable->setName(base::format("percentage%d", static_cast<int>(k + 1)));
        showView_->addSubview(row.nameLabel);
        showView_->addSubview(row.progressView);
        showView_->addSubview(row.tongtaiasLable);
        using Tick = void (VoteidShowResultView::*)();
        static constexpr Tick kTicks[] = {&VoteidShowResultView::updateProgress01,
                                          &VoteidShowResultView::updateProgress02,
                                          &VoteidShowResultView::updateProgress03};
        const Tick tick = kTicks[k];
        // The timer holds the panel weakly, so the row's pointer to its timer does not become a
        // cycle that keeps both alive.
        row.timer = rt::Timer::scheduledTimer(
            kTickInterval, rt::Repeats::Yes,
            base::guard(weak, [tick](VoteidShowResultView& self, rt::Timer&) { (self.*tick)(); }));
        rows_.push_back(std::move(row));
    }
}

void VoteidShowResultView::updateProgress(std::size_t index) {
    ResultRow& row = rows_[index];
    // Tested before drawing, so the last tick still draws the end state. Progress starts at 0 and
    // gains 0.1 a tick; ten float additions come to just over 1, which the cast turns into 1 on
    // the eleventh tick. ff is exactly 10 * f by then: for f = 45 it has gone 0, 45, 90 up to 450.
    // For f = 0 the second test is always true and progress alone decides. Comparing the float
    // with 1.0 directly would miss the end.
    if (static_cast<int>(row.testProgress) == 1 && row.ff == 10 * row.f) destroyTimer(index);
    // The label rides just ahead of the bar's end: for f = 45 at progress 1 it is at 200 * 45 /
    // 100 + 25 = 115, while the bar runs from 20 to 110.
    row.tongtaiasLable->setFrame({row.testProgress * 200 * row.f / 100 + 25, row.rowY, 40, 18});
    // ff counts tenths of a percent, and the integer division drops the rest: for f = 45 the label
    // reads 0%, 4%, 9% and ends on 45%.
    row.tongtaiasLable->setText(base::format("%d%%", row.ff / 10));
    row.progressView->setProgress(row.testProgress);
    row.testProgress += 0.1f;
    row.ff += row.f;
}

void VoteidShowResultView::destroyTimer(std::size_t index) {
    // Every row's stop is called whatever the number of rows shown.
    if (index >= rows_.size() || !rows_[index].timer) return;
    // Invalidated before the pointer is dropped: letting go of the pointer alone need not stop a
    // repeating timer. The row itself stays, so updateProgress can go on using it after this call.
    rows_[index].timer->invalidate();
    rows_[index].timer.reset();
}

void VoteidShowResultView::stopRowTimers() {
    destroyTimer01();
    destroyTimer02();
    destroyTimer03();
}

void VoteidShowResultView::btnClicked() {
    // The panel does not remove itself; that is left to the delegate. When the delegate has gone,
    // the tap does nothing.
    if (auto delegate = VoteidShowResultDelegate_.lock()) delegate->dismissView(state001_);
}

std::shared_ptr<ui::Label> VoteidShowResultView::tongtaiasLable(std::size_t row) const {
    return row < rows_.size() ? rows_[row].tongtaiasLable : nullptr;
}

std::shared_ptr<ShowProgressView> VoteidShowResultView::progressView(std::size_t row) const {
    return row < rows_.size() ? rows_[row].progressView : nullptr;
}

// Also null for a row that is drawn but has finished growing, since destroyTimer resets the
// pointer on the last tick.
std::shared_ptr<rt::Timer> VoteidShowResultView::timer(std::size_t row) const {
    return row < rows_.size() ? rows_[row].timer : nullptr;
}

float VoteidShowResultView::testProgress(std::size_t row) const {
    return row < rows_.size() ? rows_[row].testProgress : 0.0f;
}

int VoteidShowResultView::percentage(std::size_t row) const { return row < rows_.size() ? rows_[row].f : 0; }

int VoteidShowResultView::accumulator(std::size_t row) const { return row < rows_.size() ? rows_[row].ff : 0; }
