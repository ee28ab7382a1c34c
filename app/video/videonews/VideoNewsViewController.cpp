/*
 * Builds the video channel screen in code and keeps three things in step: the button bar, the
 * indicator line under it and a paging scroll view with one list per channel. Channels are fetched
 * once the view has loaded, unless a list is already held, and loadChannelView then gives each one
 * a button and a list that share its index as tag. Taps and swipes both end in
 * changeContentScrollor, and clickBool_ tells it which of the two is running. The screen hands out
 * shared pointers to itself, so it must be owned by a shared_ptr, as the factories ensure.
 */
#include "app/video/videonews/VideoNewsViewController.h"

#include <algorithm>
#include <cmath>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/RaskLoadingView.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/news/Channel.h"
#include "app/storage/GlobalStatus.h"
#include "app/video/VideoNews.h"
#include "app/video/videonews/VideoNewsDetailViewController.h"
#include "app/video/videonews/VideoNewsPlaying.h"
#include "app/video/videonews/VideoNewsReplies.h"
#include "app/video/videonews/VideoNewsSearchViewController.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Title colour of a channel that is not chosen; createButton pairs it with the house blue for the
// selected state.
ui::Color channelGrey() { return ui::Color::rgb255(102, 102, 102); }

}  // namespace

// The height is compared for equality, so only a screen of exactly 568 points gets kTallNibName;
// shorter and taller ones both fall back to kPageName. The constructor is protected, which rules
// out std::make_shared and is why new is used here.
std::shared_ptr<VideoNewsViewController> VideoNewsViewController::initWithNibName(const std::string&) {
    const char* nibName = kit::screenHeight() == 568 ? kTallNibName : kPageName;
    return std::shared_ptr<VideoNewsViewController>(new VideoNewsViewController(nibName));
}

std::shared_ptr<VideoNewsViewController> VideoNewsViewController::create() { return initWithNibName({}); }

void VideoNewsViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    view()->setBackgroundColor(ui::Color::grey255(248));
    // From system 7 the view runs under the status bar: its bounds start 20
    // points higher, so content at y 0 lies just below the status bar.
    if (kit::statusBarOverlaps()) {
        // Only the origin moves; the size is kept. With an offset of 20, a 320 by 568 view gets
        // bounds (0, -20, 320, 568).
        const ui::Size size = view()->bounds().size;
        view()->setBounds(ui::Rect(0, -kit::statusBarOffset(), size.width, size.height));
    }
    buildTitleBar();

    const double width = kit::screenWidth();
    channelView_ = ui::ScrollView::create(ui::Rect(0, kChannelBarTop, width, kChannelButtonHeight));
    channelView_->setName("channelView");
    channelView_->setBackgroundColor(ui::Color::whiteColor());
    channelView_->setShowsHorizontalScrollIndicator(false);
    channelView_->setShowsVerticalScrollIndicator(false);
    view()->addSubview(channelView_);

    contentScrollView_ =
        ui::ScrollView::create(ui::Rect(0, kPagesTop, width, kit::screenHeight() - 146));
    contentScrollView_->setName("contentScrollView");
    contentScrollView_->setPagingEnabled(true);
    contentScrollView_->setShowsHorizontalScrollIndicator(false);
    contentScrollView_->setShowsVerticalScrollIndicator(false);
    contentScrollView_->setDelegate(sharedFromThis<VideoNewsViewController>());
    view()->addSubview(contentScrollView_);
    // Reset before the channels are laid out, because loadChannelView sets it again to the page of
    // the channel it restores.
    currentPage_ = 0;

    // A view that is loaded again after an unload still has its channels, so the bar and pages are
    // rebuilt without another request.
    if (channelList_.empty()) {
        getVideoNewsChannelList();
    } else {
        loadChannelView();
    }
}

// Lays the bar out in the shifted coordinates set by viewDidLoad, so y 0 is just below the status
// bar. On a 320-point-wide screen the 44-point title starts at (320 - 44) / 2 = 138, between the
// two 50-point buttons at x 0 and x 270.
void VideoNewsViewController::buildTitleBar() {
    const double width = kit::screenWidth();
    const auto self = sharedFromThis<VideoNewsViewController>();
    // The title-bar picture reaches up behind the status bar from system 7.
    const double statusBar = kit::statusBarOffset();
    navBarImage_ = ui::ImageView::create(ui::Rect(0, -statusBar, width, statusBar + kit::kBarHeight));
    navBarImage_->setName("navBarImage");
    navBarImage_->setImage(ui::Image::imageNamed("Public-NarBar-Image.png"));
    view()->addSubview(navBarImage_);

    // A 44-point-wide title centred in the bar.
    titleLabel_ = ui::Label::create(ui::Rect((width - kit::kBarHeight) / 2, 0, kit::kBarHeight, kit::kBarHeight));
    titleLabel_->setName("titleLabel");
    titleLabel_->setText(kTitle);
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(20));
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(titleLabel_);

    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton_->setName("backButton");
    backButton_->setFrame(ui::Rect(0, 0, 50, kit::kBarHeight));
    backButton_->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::imageNamed("Public-BackBtnOn.png"), ui::ControlState::Highlighted);
    backButton_->addTarget(self, &VideoNewsViewController::backButtonSelect, ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);

    searchButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    searchButton_->setName("searchButton");
    searchButton_->setFrame(ui::Rect(width - 50, 0, 50, kit::kBarHeight));
    searchButton_->setImage(ui::Image::imageNamed("Public_search.png"), ui::ControlState::Normal);
    searchButton_->setImage(ui::Image::imageNamed("Public_searchOn.png"), ui::ControlState::Highlighted);
    searchButton_->addTarget(self, &VideoNewsViewController::searchVideoNews, ui::ControlEvent::TouchUpInside);
    view()->addSubview(searchButton_);
}

void VideoNewsViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Paired with the endLogPageView call in viewWillDisappear; both must use the same page name.
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void VideoNewsViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

void VideoNewsViewController::viewDidUnload() {
    kit::BaseScreen::viewDidUnload();
    // The offset has to be read before the bar is released. selectChannelBtn_ is kept as well,
    // since loadChannelView takes the channel to restore from its tag.
    if (channelView_) channelContentOffset_ = channelView_->contentOffset();
    channelView_.reset();
    navBarImage_.reset();
}

// ---- channels ----

void VideoNewsViewController::getVideoNewsChannelList() {
    // The loading view takes its frame from the pages area, so contentScrollView_ must exist
    // before this method is called. It is created on the first request and reused by later ones.
    if (!loadingView_) {
        loadingView_ = RaskLoadingView::create(contentScrollView_->frame());
        loadingView_->setName("loadingView");
        view()->addSubview(loadingView_);
    }
    loadingView_->show();
    // The callbacks get a weak pointer, so a pending request does not keep the screen alive.
    const std::weak_ptr<VideoNewsViewController> weak = sharedFromThis<VideoNewsViewController>();
    QVHTTPRequestEngine::getInstance()->getNewsChannelList(
        kVideoNewsType,
        base::guard(weak,
                    [](VideoNewsViewController& screen, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        screen.channelsReplied(reply ? &*reply : nullptr);
                    }),
        base::guard(weak, [](VideoNewsViewController& screen, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error&) { screen.channelsFailed(); }));
}

void VideoNewsViewController::channelsReplied(const base::Value* reply) {
    // Dismissed before the reply is checked, so the loading view also goes away when the reply is
    // unusable.
    loadingView_->dismiss();
    // A reply that is no record leaves the tab as it was.
    if (!reply || !reply->asDictionary()) return;
    channelList_ = videonews::channelsOf(*reply);
    // An unloaded view builds the bar from the list when it loads again.
    if (channelView_) loadChannelView();
}

void VideoNewsViewController::channelsFailed() {
    sdk::Toast::show(kChannelFailureToast);
    loadingView_->dismiss();
}

void VideoNewsViewController::loadChannelView() {
    const double width = kit::screenWidth();
    if (!buttonBackground_) {
        buttonBackground_ = ui::ImageView::create();
        buttonBackground_->setName("buttonBackground");
    }
    // A bar rebuilt after its view was unloaded takes the indicator over.
    channelView_->addSubview(buttonBackground_);
    buttonBackground_->setFrame(ui::Rect(kIndicatorInset, kIndicatorTop, width / 3, 2));
    buttonBackground_->setBackgroundColor(kit::houseBlue());
    buttonBackground_->setHidden(false);
    // An empty list ends here with no buttons or pages built; the code below relies on at least
    // one channel when it calls front().
    if (channelList_.empty()) return;

    // Read before the old buttons are dropped, so a rebuilt bar comes back to the same position.
    // Without an earlier choice this is 0, the first channel.
    const long selectedTag = selectChannelBtn_ ? selectChannelBtn_->tag() : 0;
    buttonArray_.clear();
    contentArray_.clear();
    selectChannelBtn_ = nullptr;
    const double pageHeight = contentScrollView_->frame().size.height;
    for (std::size_t i = 0; i < channelList_.size(); ++i) {
        auto button = createButton();
        // The tag is the channel's index in channelList_, buttonArray_ and contentArray_ alike.
        // showPageOf and startListOf depend on that, so the three must stay in the same order.
        const long tag = static_cast<long>(i);
        button->setTag(tag);
        ui::Rect frame = button->frame();
        frame.origin.x = static_cast<double>(i) * frame.size.width;
        button->setFrame(frame);
        button->setTitle(channelList_[i]->title.value_or(""), ui::ControlState::Normal);
        button->setName("channel" + std::to_string(i));
        channelView_->addSubview(button);
        buttonArray_.push_back(button);
        if (tag == selectedTag) selectChannelBtn_ = button;

        auto list = VideoNewsListView::initWithFrame(ui::Rect(static_cast<double>(i) * width, 0, width, pageHeight));
        list->setTag(tag);
        list->setName("list" + std::to_string(i));
        contentScrollView_->addSubview(list);
        contentArray_.push_back(list);
    }
    // Reached when the remembered tag lies beyond the new list, for example tag 4 with only three
    // channels.
    if (!selectChannelBtn_) selectChannelBtn_ = buttonArray_.front();
    const double count = static_cast<double>(channelList_.size());
    // The zero height leaves nothing to scroll vertically. With five channels on a 320-point
    // screen the pages are 1600 points wide and the bar about 533.
    contentScrollView_->setContentSize(ui::Size(width * count, 0));
    channelView_->setContentSize(ui::Size(count * selectChannelBtn_->frame().size.width, kChannelButtonHeight));
    channelView_->setContentOffset(channelContentOffset_, ui::Animated::No);
    // The saved offset is used up here, so it serves one rebuild only.
    channelContentOffset_ = ui::Point();
    selectChannelBtn_->setSelected(true);

    // The chosen channel is applied as a tap would, though it is already the
    // chosen one.
    clickBool_ = true;
    // changeContentScrollor would return before startListOf, because this button already is
    // selectChannelBtn_; the steps are therefore run one by one.
    moveIndicatorUnder(*selectChannelBtn_);
    showPageOf(*selectChannelBtn_);
    currentPage_ = static_cast<int>(selectChannelBtn_->tag());
    startListOf(*selectChannelBtn_);
    clickBool_ = false;
}

// Each button is a third of the screen wide, so three fill the bar and further ones are reached by
// scrolling. The caller sets the tag, title and x position.
std::shared_ptr<ui::Button> VideoNewsViewController::createButton() {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(ui::Rect(0, 0, kit::screenWidth() / 3, kChannelButtonHeight));
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(17));
    button->setTitleColor(channelGrey(), ui::ControlState::Normal);
    button->setTitleColor(kit::houseBlue(), ui::ControlState::Selected);
    button->addTarget(sharedFromThis<VideoNewsViewController>(), &VideoNewsViewController::channelBtnSelect,
                      ui::ControlEvent::TouchUpInside);
    return button;
}

// ---- choosing a channel ----

void VideoNewsViewController::channelBtnSelect(ui::Button& button) {
    // While the flag is set, scrollViewDidScroll ignores the movement that showing the page
    // causes, so the tap is not handled a second time as a swipe.
    clickBool_ = true;
    changeContentScrollor(button);
    clickBool_ = false;
}

// Shared by taps and swipes. A swipe has already moved the pages, so only a tap scrolls them.
void VideoNewsViewController::changeContentScrollor(ui::Button& button) {
    moveIndicatorUnder(button);
    if (clickBool_) {
        showPageOf(button);
        // The page a button shows counts as the current one, so a swipe
        // back to the page chosen before selects its channel again.
        currentPage_ = static_cast<int>(button.tag());
    }
    // Tapping the chosen channel again brings its page and indicator back into place but does not
    // reload its list.
    if (selectChannelBtn_.get() == &button) return;
    if (selectChannelBtn_) selectChannelBtn_->setSelected(false);
    selectChannelBtn_ = button.sharedFromThis<ui::Button>();
    selectChannelBtn_->setSelected(true);
    startListOf(button);
}

// The animation block holds its own references to the indicator and the bar, so it stays valid if
// viewDidUnload resets channelView_ meanwhile.
void VideoNewsViewController::moveIndicatorUnder(const ui::Button& button) {
    const auto indicator = buttonBackground_;
    const auto bar = channelView_;
    const double x = button.frame().origin.x;
    ui::View::animateWithDuration(0.5, [indicator, bar, x] {
        indicator->setFrame(ui::Rect(x + kIndicatorInset, kIndicatorTop, kIndicatorWidth, 2));
        const double right = indicator->frame().origin.x + indicator->frame().size.width;
        const ui::Point offset = bar->contentOffset();
        const double barWidth = bar->frame().size.width;
        // The bar scrolls when the indicator ends past its right edge or lies wholly left of the
        // visible part. On a 320-point bar at offset 0, the fourth button starts at 320, the
        // indicator ends at 320 + 10 + 87 = 417, and the bar moves to 97. The lower limit of 0
        // keeps the first channels from pulling the bar past its start.
        if (right > offset.x + barWidth || offset.x > right) {
            bar->setContentOffset(ui::Point(std::max(0.0, right - barWidth), offset.y));
        }
    });
}

void VideoNewsViewController::showPageOf(const ui::Button& button) {
    // The jump is not animated, so it happens while clickBool_ is still set. An animated one would
    // go on after the flag is cleared, and the pages passed on the way would be chosen as if
    // swiped to.
    contentScrollView_->setContentOffset(ui::Point(static_cast<double>(button.tag()) * kit::screenWidth(), 0),
                                         ui::Animated::No);
}

void VideoNewsViewController::startListOf(const ui::Button& button) {
    const auto index = static_cast<std::size_t>(button.tag());
    // The conversion turns a negative tag into a huge index, so this one check covers both ends.
    if (index >= contentArray_.size() || index >= channelList_.size()) return;
    // Set before loading starts; through this delegate the list reports a chosen item to
    // ToPushVideoNextView.
    contentArray_[index]->setDelegate(sharedFromThis<VideoNewsViewController>());
    contentArray_[index]->startLoadeVideoNewsListWithChannel(channelList_[index]);
}

void VideoNewsViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != contentScrollView_.get() || clickBool_) return;
    const double width = scrollView.frame().size.width;
    if (width <= 0) return;
    // Rounds to the page that fills most of the view. With a width of 320, offset 150 gives
    // floor(-10 / 320) + 1 = 0 and offset 170 gives floor(10 / 320) + 1 = 1. Pulling beyond the
    // first page can give -1, which the next check drops.
    const long page = static_cast<long>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
    // Every channel's page follows swipes.
    if (page < 0 || page >= static_cast<long>(buttonArray_.size()) || page == currentPage_) return;
    // Runs once per page change rather than on each scroll step, since the current page has been
    // filtered out above.
    loadScrollViewWithPage(static_cast<int>(page));
}

void VideoNewsViewController::loadScrollViewWithPage(int page) {
    if (page < 0 || static_cast<std::size_t>(page) >= buttonArray_.size()) return;
    // Set before the channel changes, because changeContentScrollor updates it only for taps.
    currentPage_ = page;
    changeContentScrollor(*buttonArray_[static_cast<std::size_t>(page)]);
}

// ---- leaving ----

void VideoNewsViewController::searchVideoNews(ui::Button&) {
    auto search = VideoNewsSearchViewController::create();
    // The list may still be empty if the channels have not arrived; the search screen opens all
    // the same.
    search->setChannelList(channelList_);
    kit::presentInNavigation(search, sharedFromThis<VideoNewsViewController>());
}

void VideoNewsViewController::backButtonSelect(ui::Button&) {
    GlobalStatus::leaveGridChannel();
    dismissViewControllerAnimated(ui::Animated::Yes);
}

// ---- opening an item ----

void VideoNewsViewController::ToPushVideoNextView(const std::shared_ptr<VideoNews>& news) {
    if (!news) return;
    const auto self = sharedFromThis<VideoNewsViewController>();
    // The link is tested first, so an item with both a link and a play address opens the detail. A
    // missing play address and an empty one are treated alike and end in the toast.
    if (news->link) {
        auto detail = VideoNewsDetailViewController::create();
        presentViewController(detail, ui::Animated::Yes);
        detail->showDetailWithNews(news);
    } else if (!news->videoIphoneURL.value_or("").empty()) {
        videonews::playFullScreen(self, *news->videoIphoneURL, self);
    } else {
        sdk::Toast::show(videonews::kDeletedToast);
    }
}

void VideoNewsViewController::moviePlayerWillClose(VekTaMovieViewController& player) {
    // The player's own presentation goes, and only it: once the player has
    // gone this does nothing, where this screen's dismissal would close the
    // screen itself.
    player.dismissViewControllerAnimated(ui::Animated::Yes);
}
