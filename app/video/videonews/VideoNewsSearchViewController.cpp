/*
 * Searches videos by title and lets a row of channel buttons filter what came back.
 * searchVideoNews sends the keyword, and the reply handler sorts the items into channelNewsList_
 * by channel id, with one more entry for all of them. A button's tag is its index in channelList_;
 * selectedResults goes from the selected button through that index to a channel id and its group,
 * and the table reads its rows there, so changing the filter needs no request. setChannelList
 * belongs before the view loads, as viewDidLoad makes the buttons. Results and selection outlive
 * an unloaded view.
 */
#include "app/video/videonews/VideoNewsSearchViewController.h"

#include <utility>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/RaskLoadingView.h"
#include "app/network/NullSafe.h"
#include "app/news/Channel.h"
#include "app/video/VideoNews.h"
#include "app/video/videonews/VideoNewsCells.h"
#include "app/video/videonews/VideoNewsDetailViewController.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Gives resultsOf and selectedResults something lasting to refer to when there is no group; a
// local vector would be gone once they return.
const std::vector<std::shared_ptr<VideoNews>>& noResults() {
    static const std::vector<std::shared_ptr<VideoNews>> none;
    return none;
}

}  // namespace

std::shared_ptr<VideoNewsSearchViewController> VideoNewsSearchViewController::initWithNibName(std::string nibName) {
    // A 568-point screen takes the tall interface file whatever name was passed in; other heights
    // keep the caller's name.
    if (kit::screenHeight() == 568) nibName = kTallNibName;
    return std::shared_ptr<VideoNewsSearchViewController>(new VideoNewsSearchViewController(std::move(nibName)));
}

// No search may be left to report to a screen that has gone, so those with this delegate are
// cancelled.
VideoNewsSearchViewController::~VideoNewsSearchViewController() { DownloadOperation::cancelDownloadByDelegate(this); }

void VideoNewsSearchViewController::setChannelList(const std::vector<std::shared_ptr<Channel>>& channels) {
    auto all = Channel::create();
    // The first filter stands for all channels. Its id is the key under which the reply handler
    // stores the whole result, so both places must use kAllChannelId.
    all->channelId = kAllChannelId;
    all->title = kAllChannelTitle;
    channelList_ = {all};
    channelList_.insert(channelList_.end(), channels.begin(), channels.end());
}

void VideoNewsSearchViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(248));
    // The interface file's views, laid out in the coordinates the view has
    // once initNavigationView has moved its bounds under the status bar:
    // the results area ends at the visible bottom.
    const double width = kit::screenWidth();
    const double top = kit::kBarHeight;
    // With a view 568 high and an offset of 20 this is 548: once the bounds start at -20, the
    // visible range runs from -20 to 548.
    const double visibleBottom = view()->bounds().size.height - kit::statusBarOffset();
    channelView_ = ui::ScrollView::create(ui::Rect(0, top, width, kChannelBarHeight));
    channelView_->setName("channelView");
    channelView_->setBackgroundColor(ui::Color::whiteColor());
    channelView_->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(channelView_);
    const double areaTop = top + kChannelBarHeight;
    videoNewsView_ = ui::View::create(ui::Rect(0, areaTop, width, visibleBottom - areaTop));
    videoNewsView_->setName("videoNewsView");
    videoNewsView_->setHidden(true);
    view()->addSubview(videoNewsView_);
    videoTableView_ = ui::TableView::create(videoNewsView_->bounds());
    videoTableView_->setName("videoTableView");
    videoTableView_->setDataSource(sharedFromThis<VideoNewsSearchViewController>());
    videoTableView_->setDelegate(sharedFromThis<VideoNewsSearchViewController>());
    videoNewsView_->addSubview(videoTableView_);

    initNavigationView();
    buildEmptyResultView();
    createVideoNewsChannelList();
    // The offset is restored once the buttons have given the bar its content size.
    channelView_->setContentOffset(channelContentOffset_, ui::Animated::No);
    if (hasResults_) {
        setTitleForButton();
        // Reloaded first, so that the offset is applied to a table that has its rows.
        videoTableView_->reloadData();
        videoTableView_->setContentOffset(tableContentOffset_, ui::Animated::No);
        videoNewsView_->setHidden(false);
    } else {
        // A field takes the keyboard only once it is on screen.
        keyboardWanted_ = true;
    }
}

void VideoNewsSearchViewController::viewDidAppear(bool animated) {
    kit::BaseScreen::viewDidAppear(animated);
    // The exchange clears the wish as it reads it, so the keyboard comes up once for a loaded view
    // and not again on the return from a detail.
    if (!std::exchange(keyboardWanted_, false)) return;
    contentTextField_->becomeFirstResponder();
}

// The results survive an unloaded view; where the table and the channel bar
// stood is kept so the reloaded view shows the same place, and the field,
// the results area, the bar and the table go with the view. So does the
// loading view, which lies on the old view: the next search makes one over
// the new view, where it can be seen.
void VideoNewsSearchViewController::viewDidUnload() {
    kit::BaseScreen::viewDidUnload();
    // Comes before the resets: a reply handled afterwards would reach for the channel bar and the
    // table, which are gone by then.
    DownloadOperation::cancelDownloadByDelegate(this);
    if (channelView_) channelContentOffset_ = channelView_->contentOffset();
    if (videoTableView_) tableContentOffset_ = videoTableView_->contentOffset();
    // selectChannelBtn_ is not reset with these: createVideoNewsChannelList reads its tag to find
    // the chosen filter again.
    contentTextField_.reset();
    videoNewsView_.reset();
    channelView_.reset();
    videoTableView_.reset();
    loadingView_.reset();
}

void VideoNewsSearchViewController::initNavigationView() {
    const double width = kit::screenWidth();
    const double statusBar = kit::statusBarOffset();
    if (kit::statusBarOverlaps()) {
        // From system 7 the view runs under the status bar: its bounds start
        // 20 points higher, so everything below lies where it did before.
        const ui::Size size = view()->bounds().size;
        // With an origin of -20 a child at y 0 appears 20 points below the view's upper edge,
        // which is why the buttons and the field can count from a top of 0.
        view()->setBounds(ui::Rect(0, -statusBar, size.width, size.height));
    }
    const double top = 0;
    const auto self = sharedFromThis<VideoNewsSearchViewController>();
    // The picture reaches up under the status bar from system 7.
    auto bar = ui::ImageView::create(ui::Rect(0, -statusBar, width, statusBar + kit::kBarHeight));
    bar->setName("navBarImage");
    bar->setImage(ui::Image::imageNamed("Public-NarBar-Image.png"));
    view()->addSubview(bar);
    auto back = ui::Button::buttonWithType(ui::ButtonType::Custom);
    back->setName("backButton");
    back->setFrame(ui::Rect(0, top, 50, kit::kBarHeight));
    back->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    back->setImage(ui::Image::imageNamed("Public-BackBtnOn.png"), ui::ControlState::Highlighted);
    back->addTarget(self, &VideoNewsSearchViewController::backButtonSelect, ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);
    auto search = ui::Button::buttonWithType(ui::ButtonType::Custom);
    search->setName("searchButton");
    search->setFrame(ui::Rect(270, top, 50, kit::kBarHeight));
    search->setImage(ui::Image::imageNamed("Public_search.png"), ui::ControlState::Normal);
    search->setImage(ui::Image::imageNamed("Public_searchOn.png"), ui::ControlState::Highlighted);
    search->addTarget(self, &VideoNewsSearchViewController::searchButtonPressed, ui::ControlEvent::TouchUpInside);
    view()->addSubview(search);

    // Between the back and the search buttons.
    contentTextField_ = ui::TextField::create(ui::Rect(55, top + 7, 210, 30));
    contentTextField_->setName("contentTextField");
    contentTextField_->setBackgroundColor(ui::Color::whiteColor());
    contentTextField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    contentTextField_->setPlaceholder("请输入视频标题");
    contentTextField_->setDelegate(self);
    view()->addSubview(contentTextField_);
    view()->bringSubviewToFront(contentTextField_);
}

void VideoNewsSearchViewController::buildEmptyResultView() {
    // Lies in the same parent as the results area, so it takes that view's frame, and covers it
    // because it is added later. It stays hidden until a reply brings nothing.
    emportView_ = ui::View::create(videoNewsView_->frame());
    emportView_->setName("emportView");
    emportView_->setBackgroundColor(ui::Color::grey255(248));
    auto picture = ui::ImageView::create(ui::Rect(45, 78, 64, 64));
    picture->setImage(ui::Image::imageNamed("no_result.png"));
    emportView_->addSubview(picture);
    auto label = ui::Label::create(ui::Rect(118, 98, 149, 26));
    label->setName("emptyLabel");
    label->setText(kEmptyResultText);
    label->setFont(ui::Font::boldSystemFontOfSize(18));
    emportView_->addSubview(label);
    emportView_->setHidden(true);
    view()->addSubview(emportView_);
}

void VideoNewsSearchViewController::createVideoNewsChannelList() {
    if (channelList_.empty()) return;
    // Read before the reset below: after the view was unloaded, the old button still tells which
    // filter was chosen. 0 is the first filter.
    const long selectedTag = selectChannelBtn_ ? selectChannelBtn_->tag() : 0;
    buttonList_.clear();
    selectChannelBtn_ = nullptr;
    for (std::size_t i = 0; i < channelList_.size(); ++i) {
        auto button = createButton();
        button->setTag(static_cast<long>(i));
        button->setName("filter" + std::to_string(i));
        // Buttons lie edge to edge: index 2 starts at twice kChannelButtonWidth, and the content
        // width set below is the number of channels times that width.
        button->setFrame(ui::Rect(static_cast<double>(i) * kChannelButtonWidth, 0, kChannelButtonWidth,
                                  kChannelBarHeight));
        button->setTitle(channelList_[i]->title.value_or(""), ui::ControlState::Normal);
        if (i == 0) {
            useSelectedColours(*button);
            button->setSelected(true);
        }
        channelView_->addSubview(button);
        buttonList_.push_back(button);
        if (static_cast<long>(i) == selectedTag) selectChannelBtn_ = button;
    }
    // The kept tag can lie past the end of a list that has become shorter, such as tag 5 among 3
    // channels; the first button is selected then.
    if (!selectChannelBtn_) selectChannelBtn_ = buttonList_.front();
    channelView_->setContentSize(ui::Size(static_cast<double>(channelList_.size()) * kChannelButtonWidth,
                                          kChannelBarHeight));
    selectChannelBtn_->setSelected(true);
}

std::shared_ptr<ui::Button> VideoNewsSearchViewController::createButton() {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(ui::Rect(0, 0, kChannelButtonWidth, kChannelBarHeight));
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(14));
    // Title colours and the background picture are bound to control states here, so a later change
    // of selection needs only setSelected to switch them.
    button->setTitleColor(ui::Color::rgb255(102, 102, 102), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Selected);
    button->setBackgroundImage(ui::Image::imageNamed("Traffic_upMove_Image.png"), ui::ControlState::Selected);
    button->addTarget(sharedFromThis<VideoNewsSearchViewController>(),
                      &VideoNewsSearchViewController::channelBtnSelect, ui::ControlEvent::TouchUpInside);
    return button;
}

// The first button, and each one a tap selects, show their selected title
// in blue rather than white.
void VideoNewsSearchViewController::useSelectedColours(ui::Button& button) {
    button.setTitleColor(ui::Color::rgb255(102, 102, 102), ui::ControlState::Normal);
    button.setTitleColor(ui::Color::rgb255(77, 188, 230), ui::ControlState::Selected);
}

void VideoNewsSearchViewController::setTitleForButton() {
    // Bounded by both lists, as the channels can be set again after the buttons were made.
    for (std::size_t i = 0; i < buttonList_.size() && i < channelList_.size(); ++i) {
        buttonList_[i]->setTitle(channelList_[i]->title.value_or(""), ui::ControlState::Normal);
    }
}

void VideoNewsSearchViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Paired by page name with the end call in viewWillDisappear; both must pass the same
    // constant.
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void VideoNewsSearchViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

// ---- filters ----

void VideoNewsSearchViewController::channelBtnSelect(ui::Button& button) {
    selectButton(button.sharedFromThis<ui::Button>());
}

void VideoNewsSearchViewController::selectButton(const std::shared_ptr<ui::Button>& button) {
    // A tap on the filter already selected leaves the rows and their scroll position as they are.
    if (!button || button == selectChannelBtn_) return;
    if (selectChannelBtn_) selectChannelBtn_->setSelected(false);
    selectChannelBtn_ = button;
    useSelectedColours(*selectChannelBtn_);
    selectChannelBtn_->setSelected(true);
    // Only after the selection has changed: the reload asks selectedResults, which reads
    // selectChannelBtn_.
    videoTableView_->reloadData();
    videoTableView_->setContentOffset(ui::Point(0, 0), ui::Animated::No);
}

// The reference points into channelNewsList_ when the id has a group, so it holds only until the
// next reply clears the map; callers use it at once and do not keep it.
const std::vector<std::shared_ptr<VideoNews>>& VideoNewsSearchViewController::resultsOf(
    const std::string& channelId) const {
    const auto found = channelNewsList_.find(channelId);
    return found == channelNewsList_.end() ? noResults() : found->second;
}

const std::vector<std::shared_ptr<VideoNews>>& VideoNewsSearchViewController::selectedResults() const {
    // No button is made for an empty channel list; the table then has no rows.
    if (!selectChannelBtn_) return noResults();
    const auto index = static_cast<std::size_t>(selectChannelBtn_->tag());
    return resultsOf(channelList_[index]->channelId.value_or(""));
}

// ---- searching ----

bool VideoNewsSearchViewController::textFieldShouldReturn(ui::TextField&) {
    // searchVideoNews ignores its sender, so the keyboard's return key can pass null.
    searchVideoNews(nullptr);
    return true;
}

void VideoNewsSearchViewController::searchVideoNews(ui::Button*) {
    const std::string keyword = contentTextField_->text();
    // An empty keyword sends nothing. The results area is hidden, but the stored results stay.
    if (keyword.empty()) {
        ui::AlertView::create(std::string(kEmptyKeywordTitle), std::string(kEmptyKeywordMessage), {},
                              std::string("确定"))
            ->show();
        videoNewsView_->setHidden(true);
        return;
    }
    if (!loadingView_) {
        loadingView_ = RaskLoadingView::create(videoNewsView_->frame());
        loadingView_->setName("loadingView");
        view()->addSubview(loadingView_);
    }
    loadingView_->show();
    contentTextField_->resignFirstResponder();
    videoNewsView_->setHidden(false);
    // Only the latest search's reply is applied.
    DownloadOperation::cancelDownloadByDelegate(this);
    // The keyword is one form value, encoded by the request.
    auto operation = WSOperation::operationWithType(kSearchOperationType, sharedFromThis<VideoNewsSearchViewController>());
    operation->addPostData("title", base::Value(keyword));
    // Started only after the cancel above: that goes by delegate, so run later it would stop this
    // search as well.
    operation->doAsyncConnnect();
}

void VideoNewsSearchViewController::wsopt(WSOperation&, const base::Value& info) {
    // Earlier results are dropped only when a list arrives, even an empty one; a reply without a
    // list leaves them and hasResults_ as they were.
    if (const base::Array* list = info.findArray("list")) {
        videoNewsList_.clear();
        channelNewsList_.clear();
        for (const base::Value& element : *list) {
            auto news = DicElement::elementWithDic<VideoNews>(&element);
            if (!news) continue;
            videoNewsList_.push_back(news);
            // An item without a channel id gets no group of its own. Of three items with the ids
            // 7, 7 and none, group 7 receives two while the whole result holds three.
            if (news->channelId) channelNewsList_[*news->channelId].push_back(news);
        }
        // Assigned after the loop, when the result is complete. The vector is copied, but the
        // records in it are shared with the channel groups.
        channelNewsList_[kAllChannelId] = videoNewsList_;
        hasResults_ = true;
    }
    setTitleForButton();
    channelView_->setContentOffset(ui::Point(0, 0), ui::Animated::No);
    videoTableView_->setContentOffset(ui::Point(0, 0), ui::Animated::No);
    const base::Array* list = info.findArray("list");
    if (list && !list->empty()) {
        emportView_->setHidden(true);
        // Needed although selectButton reloads too: that returns at once when the first filter is
        // already the selected one.
        videoTableView_->reloadData();
    } else {
        emportView_->setHidden(false);
    }
    // A new result starts under the first filter, whichever was selected before.
    if (!buttonList_.empty()) selectButton(buttonList_.front());
    if (loadingView_) loadingView_->dismiss();
}

bool VideoNewsSearchViewController::wsopt(WSOperation&, const fnd::Error&) {
    // A failure leaves the stored results and the selected filter alone; the toast tells the user
    // and the loading view goes.
    sdk::Toast::show(kFailureToast);
    if (loadingView_) loadingView_->dismiss();
    return true;
}

// ---- results ----

long VideoNewsSearchViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(selectedResults().size());
}

ui::TableViewCellPtr VideoNewsSearchViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<VideoNewsSearchViewCell>(
        table.dequeueReusableCellWithIdentifier(VideoNewsSearchViewCell::kReuseIdentifier));
    if (!cell) {
        // A new row is the first object of its interface file, owned by this screen.
        VideoNewsSearchViewCell::registerInterfaceFileIfNeeded();
        cell = ui::NibRegistry::loadFirst<VideoNewsSearchViewCell>(VideoNewsSearchViewCell::kInterfaceFileName, this);
        if (!cell) cell = VideoNewsSearchViewCell::create();
        cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
    }
    const auto& results = selectedResults();
    if (ip.row >= 0 && ip.row < static_cast<long>(results.size())) {
        cell->setUpCellWithVideoNews(*results[static_cast<std::size_t>(ip.row)]);
    }
    return cell;
}

std::optional<double> VideoNewsSearchViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return VideoNewsSearchViewCell::kRowHeight;
}

void VideoNewsSearchViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const auto& results = selectedResults();
    // Rows belong to the selected filter, so the row is checked against that group and not against
    // the whole result.
    if (ip.row < 0 || ip.row >= static_cast<long>(results.size())) return;
    auto detail = VideoNewsDetailViewController::create();
    presentViewController(detail, ui::Animated::Yes);
    detail->showDetailWithNews(results[static_cast<std::size_t>(ip.row)]);
}

void VideoNewsSearchViewController::backButtonSelect(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }
