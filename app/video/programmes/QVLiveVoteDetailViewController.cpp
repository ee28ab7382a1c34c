/*
 * Runs a vote page with two panels, choices and result, shown one at a time. initView builds both
 * and fills one according to the vote's state. A tap on a row comes back through
 * voteOptionItemViewClicked, and voteBtnClicked sends the chosen answer. An accepted reply is
 * counted in voteSent, which then redraws the page as a result and writes the vote to the device
 * file. Both panels keep their rows in optionViews_, where a row's position equals its answer's
 * position in the vote. The vote and showResult have to be set before the view loads, since
 * initView picks the panel from them.
 */
#include "app/video/programmes/QVLiveVoteDetailViewController.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/frame/QVHTTPResponseProgress.h"
#include "app/util/Util.h"
#include "app/video/programmes/CLMView.h"
#include "app/video/programmes/QVHTTPRequestLive.h"
#include "app/video/programmes/QVLiveModelVote.h"
#include "platform/base/Guard.h"
#include "platform/foundation/PropertyList.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kVoteTitleStripHeight = 40;
constexpr double kRowHeight = 40;
constexpr double kChartHeight = 110;
constexpr double kPanelWidth = 320;

std::string voteFilePath() {
    return Util::documentFilePath(QVLiveVoteDetailViewController::kVoteFileName).value_or(std::string());
}

// The cast votes of every user of this device; empty when the file is
// missing or unreadable.
base::Dictionary readVoteFile() {
    return fnd::dictionaryWithContentsOfFile(voteFilePath()).value_or(base::Dictionary{});
}

}  // namespace

std::shared_ptr<QVLiveVoteDetailViewController> QVLiveVoteDetailViewController::create() {
    return std::shared_ptr<QVLiveVoteDetailViewController>(new QVLiveVoteDetailViewController());
}

// Eleven colours with components from 0 to 1. Callers take the index modulo the size, so the
// twelfth answer (k = 11) gets the first colour again.
const std::vector<ui::Color>& QVLiveVoteDetailViewController::colorArray() {
    static const std::vector<ui::Color> colours = {
        {1, 0.384, 0},     {1, 0, 0.302},     {0.447, 0.882, 0}, {0.839, 0.937, 0},
        {0.467, 0, 0.412}, {0.8, 0.42, 0.667}, {0.247, 0, 0.306}, {0.976, 0, 0.541},
        {0.529, 0.463, 1}, {0, 0.42, 0.349},  {0.565, 0.804, 0.349},
    };
    return colours;
}

// Looks for the vote id under the user's id in the file. With no id, an empty id or nobody signed
// in the answer is false. Only the presence of the key counts; the stored answer id is not looked
// at.
bool QVLiveVoteDetailViewController::haveVotedWithVoteID(const std::optional<std::string>& voteId) {
    if (!voteId || voteId->empty()) return false;
    const auto user = InforResource::signedInUser();
    if (!user) return false;
    const base::Dictionary votes = readVoteFile();
    const base::Dictionary* cast = votes.findDictionary(user->userId);
    return cast && cast->contains(*voteId);
}

void QVLiveVoteDetailViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    selectedOptionIndex_ = -1;
    optionViews_.clear();
    initView();
}

void QVLiveVoteDetailViewController::viewWillAppear(bool animated) {
    QVBasicViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void QVLiveVoteDetailViewController::viewWillDisappear(bool animated) {
    QVBasicViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void QVLiveVoteDetailViewController::initView() {
    // A page opened without a vote gets an empty one, since the code below and the later handlers
    // dereference vote_ directly.
    if (!vote_) vote_ = std::make_shared<QVLiveModelVote>();
    haveVoted_ = haveVotedWithVoteID(vote_->voteID);
    titleBarView_->setBackgroundColor(TitleBarBackground("Public_navDetail_Image"));
    titleBarView_->setTitleColor(ui::Color::rgb255(92, 190, 233));
    titleBarView_->setBackButtonImage("Public_navDetailBack_Image");

    const ui::Size area = contentView_->bounds().size;
    auto strip = ui::ImageView::create(ui::Rect(0, 0, area.width, kVoteTitleStripHeight));
    strip->setImage(ui::Image::imageNamed("Public-Topsecond-Bar.png"));
    contentView_->addSubview(strip);
    auto icon = ui::ImageView::create(ui::Rect(12, 8, 18, 16));
    icon->setImage(ui::Image::imageNamed("icon_tvvote.png"));
    contentView_->addSubview(icon);
    auto question = ui::Label::create(ui::Rect(36, 10, 280, 20));
    question->setName("vote.title");
    question->setFont(ui::Font::systemFontOfSize(16));
    question->setText(vote_->title.value_or(""));
    contentView_->addSubview(question);

    scrollView_ = ui::ScrollView::create(ui::Rect(0, kVoteTitleStripHeight, area.width, area.height - kVoteTitleStripHeight));
    scrollView_->setName("vote.page");
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setBounces(false);
    contentView_->addSubview(scrollView_);

    auto description = ui::Label::create(ui::Rect(12, 8, area.width - 24, 0));
    description->setName("vote.description");
    description->setFont(ui::Font::systemFontOfSize(14));
    description->setNumberOfLines(0);
    description->setText(vote_->desc.value_or(""));
    const double descriptionHeight = Util::sizeByLable(*description, area.width - 24).height;
    description->setFrame(ui::Rect(12, 8, area.width - 24, descriptionHeight));
    scrollView_->addSubview(description);

    // Both panels start at the same height because they take turns. A description 33.6 high gives
    // floor(33.6) + 20 = 53, which leaves 11.4 below the text's end at 41.6.
    const double panelTop = std::floor(descriptionHeight) + 20;
    optionItemView_ = ui::View::create(ui::Rect(0, panelTop, kPanelWidth, 0));
    optionItemView_->setName("vote.choices");
    optionItemView_->setHidden(true);
    scrollView_->addSubview(optionItemView_);
    optionResultView_ = ui::View::create(ui::Rect(0, panelTop, kPanelWidth, 0));
    optionResultView_->setName("vote.result");
    optionResultView_->setHidden(true);
    scrollView_->addSubview(optionResultView_);
    piChartView_ = CLMView::create(ui::Rect(0, 0, kPanelWidth, kChartHeight));
    piChartView_->setName("vote.chart");
    optionResultView_->addSubview(piChartView_);

    if (showResult_ || haveVoted_ || vote_->isEnd) {
        titleBarView_->setTitle(kResultTitle);
        drawOptionResultView();
    } else {
        titleBarView_->setTitle(kChoosingTitle);
        drawOptionItemView();
    }
}

// Takes away the rows of either panel, as both kinds are kept in optionViews_. It has to run
// before new rows are added; otherwise old rows would stay in the list and shift the positions
// that voteOptionItemViewClicked relies on.
void QVLiveVoteDetailViewController::removeExistOptionViews() {
    for (const auto& row : optionViews_) row->removeFromSuperview();
    optionViews_.clear();
}

void QVLiveVoteDetailViewController::drawOptionItemView() {
    removeExistOptionViews();
    const double width = scrollView_->bounds().size.width;
    auto self = sharedFromThis<QVLiveVoteDetailViewController>();
    // Without answers the button and the panel's height count from 12.
    double lastTop = 12;
    // Rows are stacked 40 apart: three answers have their tops at 12, 52 and 92, so the button
    // goes to 152 and the panel becomes 202 high.
    for (std::size_t k = 0; k < vote_->options.size(); ++k) {
        lastTop = 12 + kRowHeight * double(k);
        auto row = QVLiveVoteOptionItemView::create(ui::Rect(0, lastTop, width, kRowHeight));
        row->setOptionTitle(vote_->options[k].content.value_or(""), long(k));
        // The row holds the page weakly: the page owns its rows, and a strong pointer back would
        // keep both alive.
        row->setDelegate(std::weak_ptr<QVLiveVoteOptionItemViewDelegate>(self));
        row->setSelected(false);
        optionItemView_->addSubview(row);
        optionViews_.push_back(row);
    }
    // The button is made once and outlives the rows; a later pass only moves it, so its target is
    // not added twice.
    if (!voteBtn_) {
        voteBtn_ = ui::Button::create();
        voteBtn_->setName("vote.send");
        voteBtn_->setImage(ui::Image::imageNamed("btn_dtail.png"), ui::ControlState::Normal);
        voteBtn_->addTarget(self, &QVLiveVoteDetailViewController::voteBtnClicked, ui::ControlEvent::TouchUpInside);
        optionItemView_->addSubview(voteBtn_);
    }
    voteBtn_->setFrame(ui::Rect(92, lastTop + 60, 136, 36));
    ui::Rect panel = optionItemView_->frame();
    panel.size.height = lastTop + 110;
    optionItemView_->setFrame(panel);
    optionItemView_->setHidden(false);
    optionResultView_->setHidden(true);
    fitScrollContent(*optionItemView_);
}

// The three lists run in parallel, one entry per answer. The colours follow the same modulo rule
// as the result rows, so a row's square matches its answer's colour in the chart. The chart gets
// the raw counters, not percentages.
void QVLiveVoteDetailViewController::drawPIChartView() {
    std::vector<std::string> titles;
    std::vector<double> values;
    std::vector<ui::Color> chartColours;
    const auto& colours = colorArray();
    for (std::size_t k = 0; k < vote_->options.size(); ++k) {
        titles.push_back(vote_->options[k].content.value_or(""));
        values.push_back(vote_->options[k].counter);
        chartColours.push_back(colours[k % colours.size()]);
    }
    piChartView_->setTitleArr(std::move(titles));
    piChartView_->setValueArr(std::move(values));
    piChartView_->setColorArr(std::move(chartColours));
    piChartView_->setNeedsDisplay();
    piChartView_->setHidden(false);
}

void QVLiveVoteDetailViewController::drawOptionResultView() {
    drawPIChartView();
    removeExistOptionViews();
    const double width = scrollView_->bounds().size.width;
    const auto& colours = colorArray();
    const double chartBottom = piChartView_->frame().maxY();
    // Without answers the top is taken one row back, 110 + 12 - 40 = 82, which makes the panel 142
    // high. Three answers have their tops at 122, 162 and 202 and give 262.
    double lastTop = chartBottom + 12 - kRowHeight;
    for (std::size_t k = 0; k < vote_->options.size(); ++k) {
        lastTop = chartBottom + 12 + kRowHeight * double(k);
        auto row = QVLiveVoteOptionResultView::create(ui::Rect(0, lastTop, width, kRowHeight));
        // Before the first vote there is nothing to divide by: every share is 0.
        const double percent =
            vote_->totalCount > 0 ? vote_->options[k].counter / double(vote_->totalCount) * 100 : 0.0;
        // With counters 3 and 1 and a totalCount of 4 the shares are 75 and 25. They add up to 100
        // only while totalCount equals the sum of the counters.
        row->setResultTitle(vote_->options[k].content.value_or(""), percent, colours[k % colours.size()]);
        optionResultView_->addSubview(row);
        optionViews_.push_back(row);
    }
    ui::Rect panel = optionResultView_->frame();
    panel.size.height = lastTop + 60;
    optionResultView_->setFrame(panel);
    optionItemView_->setHidden(true);
    optionResultView_->setHidden(false);
    fitScrollContent(*optionResultView_);
}

// Uses the panel's bottom edge within the scroll view, which already includes the description
// above it: a panel at 53 with height 202 gives 255. The panel's frame has to be final before this
// call.
void QVLiveVoteDetailViewController::fitScrollContent(const ui::View& panel) {
    scrollView_->setContentSize(ui::Size(scrollView_->bounds().size.width, panel.frame().maxY()));
}

// A row marks only itself, so the page clears all rows before it marks the tapped one; this also
// turns the earlier row's button on again. The index is later used to find the answer in
// vote_->options.
void QVLiveVoteDetailViewController::voteOptionItemViewClicked(long index) {
    selectedOptionIndex_ = index;
    for (const auto& view : optionViews_) {
        if (auto row = std::dynamic_pointer_cast<QVLiveVoteOptionItemView>(view)) row->setSelected(false);
    }
    if (index >= 0 && std::size_t(index) < optionViews_.size()) {
        if (auto row = std::dynamic_pointer_cast<QVLiveVoteOptionItemView>(optionViews_[std::size_t(index)])) {
            row->setSelected(true);
        }
    }
}

bool QVLiveVoteDetailViewController::hasUserId() {
    if (InforResource::signedInUser()) return true;
    account::presentSignIn(sharedFromThis<QVLiveVoteDetailViewController>());
    return false;
}

void QVLiveVoteDetailViewController::voteBtnClicked(ui::Button&) {
    // Without a signed-in user nothing is sent. The choice is kept, but the button has to be
    // pressed again after the sign-in.
    if (!hasUserId()) return;
    if (selectedOptionIndex_ < 0 || std::size_t(selectedOptionIndex_) >= vote_->options.size()) {
        QVAlertView::showWithTitle("提示", std::string(kNothingChosenMessage), nullptr, std::nullopt, "确定");
        return;
    }
    // The HUD covers the page and takes its taps until the reply has come.
    sdk::ProgressHUD::showHUDAddedTo(view(), ui::Animated::Yes);
    std::weak_ptr<QVLiveVoteDetailViewController> weak = sharedFromThis<QVLiveVoteDetailViewController>();
    // The answer sent is the one counted and recorded, whichever row is
    // chosen by the time the reply comes. The vote record is the opener's
    // too, so a vote the server took is counted on it and kept in
    // "voteFile.plist" even when the page has gone before the reply came.
    const auto sent = std::size_t(selectedOptionIndex_);
    const auto& chosen = vote_->options[sent];
    QVHTTPRequestLive::SendLiveVoteWithOptionID(
        chosen.ID.value_or(""), vote_->voteID.value_or(""),
        [weak, vote = vote_, sent](const QVHTTPRequestOperation::Pointer&,
                                   const QVHTTPRequestOperation::ResponseObject& reply) {
            // The lambda owns the vote but only watches the page, so lock() may give null while
            // *vote stays valid. A reply without a body is passed on as nullptr.
            voteSent(weak.lock(), *vote, reply ? &*reply : nullptr, sent);
        },
        base::guard(weak, [](QVLiveVoteDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error& error) {
            // A failed request changes neither the counters nor the file, and the choices stay on
            // the page for another try.
            sdk::ProgressHUD::hideHUDForView(self.view(), ui::Animated::Yes);
            QVHTTPResponseProgress::httpRequestError(error);
        }));
}

void QVLiveVoteDetailViewController::voteSent(const std::shared_ptr<QVLiveVoteDetailViewController>& self,
                                              QVLiveModelVote& vote, const base::Value* reply, std::size_t sent) {
    if (self) sdk::ProgressHUD::hideHUDForView(self->view(), ui::Animated::Yes);
    if (!reply || !QVHTTPResponseProgress::verifyResponseObjectWithErrorMessage(*reply)) return;
    // The opener shares this record and could have changed its answers since the request, so the
    // position is checked again.
    if (sent >= vote.options.size()) return;
    auto& chosen = vote.options[sent];
    // Counter and total go up together and before the redraw, which divides one by the other: from
    // counters 3 and 1, a vote for the second answer gives 2 of 5, or 40 percent.
    chosen.counter += 1;
    vote.totalCount += 1;
    if (self) self->drawOptionResultView();
    if (const auto user = InforResource::signedInUser()) {
        recordVote(user->userId, vote.voteID.value_or(""), chosen.ID.value_or(""));
    }
}

void QVLiveVoteDetailViewController::recordVote(const std::string& userId, const std::string& voteId,
                                                const std::string& optionId) {
    // The whole file is read, changed and written back, so other users' entries and this user's
    // other votes are carried over. The same vote id replaces its earlier answer.
    base::Dictionary votes = readVoteFile();
    base::Dictionary cast;
    if (const base::Dictionary* earlier = votes.findDictionary(userId)) cast = *earlier;
    cast.set(voteId, optionId);
    votes.set(userId, std::move(cast));
    // A failed write is not reported: the page shows the result all the same.
    fnd::writePropertyListToFile(base::Value(std::move(votes)), voteFilePath(), fnd::Atomically::Yes);
}
