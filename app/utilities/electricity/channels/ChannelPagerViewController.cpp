/*
 * Keeps a bar of channel buttons and a row of pages in step, with the button tag as the link: tag
 * 11 + i belongs to entry i of the page list and of channelsLocalArray_. buildPager has to run
 * first; addChannleList then fills both scroll views and starts the current page. Taps go straight
 * to switchChannel, while swipes pass through scrollViewDidScroll and loadScrollViewWithPage,
 * which sets differIn_ to 1 and calls the same method. boolNow_ guards the other direction: while
 * it is false, a scroll of the pages switches nothing.
 */
#include "app/utilities/electricity/channels/ChannelPagerViewController.h"

#include <cmath>

#include "app/news/Channel.h"
#include "platform/base/Guard.h"
#include "platform/ui/support/Delay.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

constexpr double kArrowWidth = 7;
constexpr double kArrowHeight = 10;
constexpr double kRightArrowX = 307;
constexpr double kBarContentHeight = 35;
// How far the bar follows a button reached by swiping: a right edge past
// this point scrolls the bar on, one before the other scrolls it back.
constexpr double kFollowRightLimit = 285;
constexpr double kFollowLeftLimit = 50;

std::shared_ptr<ui::ImageView> pagerArrow(double x, double y, const char* picture) {
    auto arrow = ui::ImageView::create({x, y, kArrowWidth, kArrowHeight});
    arrow->setImage(ui::Image::imageNamed(picture));
    return arrow;
}

}  // namespace

// Touches no view, so it can run before the view is loaded. The page list and newsListView_ are
// left as they are.
void ChannelPagerViewController::setupInternal() {
    channelsLocalArray_.clear();
    curChannelId_ = kFirstChannelTag;
}

// Both scroll views report to this object, so scrollViewDidScroll has to tell them apart by
// address. The pager owns them, hence the weak delegate: a strong one would form a cycle.
// sharedFromThis needs an existing shared owner, which rules out calls from a constructor.
std::shared_ptr<ui::ScrollView> ChannelPagerViewController::makePagingScrollView(const ui::Rect& frame,
                                                                                 const char* name) {
    auto scroll = ui::ScrollView::create(frame);
    scroll->setName(name);
    scroll->setPagingEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<ChannelPagerViewController>()));
    return scroll;
}

void ChannelPagerViewController::buildPager(const ui::Rect& barArea, const ui::Rect& pagesArea, double arrowsY,
                                            std::shared_ptr<ui::ImageView> underline) {
    // The pager starts at rest on page 0. curChannelId_ and newsListView_ are not reset, which is
    // how addChannleList can find the page to keep after a rebuild.
    boolNow_ = true;
    differIn_ = 0;
    currentPage_ = 0;
    myScrollView_ = makePagingScrollView(pagesArea, "myScrollView");
    view()->addSubview(myScrollView_);
    upScrollView_ = makePagingScrollView(
        {barArea.origin.x + kBarInset, barArea.origin.y, barArea.size.width - 2 * kBarInset, barArea.size.height},
        "upScrollView");
    view()->addSubview(upScrollView_);
    buttonBackground_ = std::move(underline);
    buttonBackground_->setName("underline");
    buttonBackground_->setHidden(true);
    upScrollView_->addSubview(buttonBackground_);
    rightImage_ = pagerArrow(kRightArrowX, arrowsY, "Disclose-rightArrow.png");
    rightImage_->setName("rightArrow");
    view()->addSubview(rightImage_);
    leftImage_ = pagerArrow(0, arrowsY, "Disclose-leftarrow.png");
    leftImage_->setName("leftArrow");
    leftImage_->setHidden(true);
    view()->addSubview(leftImage_);
    // addChannleList appends, so old entries left here would shift the new pages and tag - 11
    // would no longer be their index. The current page survives through newsListView_.
    channelsListArray_.clear();
}

// The list is read when the delay ends, not when it is set up. The weak pointer keeps the wait
// from holding the screen alive.
void ChannelPagerViewController::addKnownChannelsLater() {
    ui::runAfter(kSwitchSeconds, base::guard(std::weak_ptr<ChannelPagerViewController>(
                                                 sharedFromThis<ChannelPagerViewController>()),
                                             [](ChannelPagerViewController& pager) {
                                                 pager.addChannleList(pager.channelsLocalArray_);
                                             }));
}

// Expects an empty page list, as buildPager leaves it, and the channels of channelsLocalArray_,
// because makePageCurrent later takes the channel from there by index.
void ChannelPagerViewController::addChannleList(const std::vector<std::shared_ptr<Channel>>& channels) {
    if (channels.empty() || !isViewLoaded()) return;
    buttonBackground_->setHidden(false);
    willLayOutChannels();
    const BarButtonLook look = barButtonLook();
    const ui::Rect pagesArea = contentView_->frame();
    auto self = sharedFromThis<ChannelPagerViewController>();
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // For the third channel i is 2: tag 13, button at x 146, page at x 640 plus the x of the
        // pages' area.
        const double index = static_cast<double>(i);
        const long tag = kFirstChannelTag + static_cast<long>(i);
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame({kChannelWidth * index, look.y, kChannelWidth, look.height});
        button->setAdjustsImageWhenHighlighted(false);
        button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(16));
        button->setTitleColor(look.idleTitle, ui::ControlState::Normal);
        button->setTitle(channels[i]->title.value_or(""), ui::ControlState::Normal);
        button->setTag(tag);
        button->addTarget(self, &ChannelPagerViewController::switchChannel, ui::ControlEvent::TouchUpInside);
        upScrollView_->addSubview(button);

        std::shared_ptr<ui::View> page;
        if (tag == curChannelId_ && newsListView_) {
            page = newsListView_;  // the view is being rebuilt: the current page stays
        } else {
            page = makePage({kPageWidth * index + pagesArea.origin.x, 0, pagesArea.size.width, pagesArea.size.height});
        }
        channelsListArray_.push_back(page);
        myScrollView_->addSubview(page);
    }
    const double count = static_cast<double>(channels.size());
    // Five channels give a bar content of 365 x 35 and pages 1600 wide.
    upScrollView_->setContentSize({kChannelWidth * count, kBarContentHeight});
    myScrollView_->setContentSize({kPageWidth * count, view()->bounds().size.height - kPagesHeightInset});
    didSizeChannels();
    // Comes last because it looks up the button by tag and the page by index.
    firstSwitchChannel();
}

std::shared_ptr<ui::Button> ChannelPagerViewController::channelButton(long tag) const {
    if (!upScrollView_) return nullptr;
    return std::dynamic_pointer_cast<ui::Button>(upScrollView_->viewWithTag(tag));
}

void ChannelPagerViewController::makePageCurrent(long tag) {
    if (channelsListArray_.empty()) return;
    if (tag == kLastPageTag) {
        newsListView_ = channelsListArray_.back();
        startLastPage(*newsListView_);
        return;
    }
    // A tag below 11 wraps to a huge index, so the tag itself is tested as well. A page without a
    // matching channel still becomes current but is not started.
    const auto index = static_cast<std::size_t>(tag - kFirstChannelTag);
    if (tag < kFirstChannelTag || index >= channelsListArray_.size()) return;
    newsListView_ = channelsListArray_[index];
    if (index < channelsLocalArray_.size()) startPage(*newsListView_, *channelsLocalArray_[index]);
}

// switchChannel cannot do this job, since it returns early for the tag that is already current.
// The underline is not moved here.
void ChannelPagerViewController::firstSwitchChannel() {
    auto current = channelButton(curChannelId_);
    if (!current) return;
    current->setTitleColor(highlightedTitleColour(), ui::ControlState::Normal);
    makePageCurrent(curChannelId_);
}

void ChannelPagerViewController::scrollBarTo(double x) { upScrollView_->setContentOffset({x, 0}, ui::Animated::Yes); }

void ChannelPagerViewController::updateArrowsOnSwitch(const ui::Button& button) {
    const double barX = upScrollView_->contentOffset().x;
    if (barX > 0) {
        leftImage_->setHidden(false);
        rightImage_->setHidden(barX + upScrollView_->bounds().size.width < upScrollView_->contentSize().width);
    }
    if (button.tag() == kFifthChannelTag) {
        leftImage_->setHidden(false);
        rightImage_->setHidden(true);
        // In a bar 292 points wide, four buttons fit and the fifth spans 292 to 365; an offset of
        // 73 brings it fully into view.
        scrollBarTo(kChannelWidth);
    }
}

void ChannelPagerViewController::switchChannel(ui::Button& button) {
    // The tapped button stays alive while it is handled.
    auto keep = button.sharedFromThis<ui::Button>();
    const long tag = button.tag();
    updateArrowsOnSwitch(button);

    const ui::Rect underline = underlineFrame(button);
    // Copied now because differIn_ is back at 0 when this method ends.
    const bool followBar = differIn_ == 1;
    std::weak_ptr<ChannelPagerViewController> weakSelf = sharedFromThis<ChannelPagerViewController>();
    ui::View::animateWithDuration(kSwitchSeconds, [weakSelf, underline, followBar, tag] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->buttonBackground_->setFrame(underline);
        if (!followBar) return;
        const double barX = self->upScrollView_->contentOffset().x;
        // Right edge of the button as seen in the bar. Tag 16 at offset 73 gives 6 * 73 - 73 =
        // 365, above 285, so the bar goes to 146. Tag 11 at offset 73 gives 0, below 50, so it
        // goes back to 0.
        const double rightEdge = static_cast<double>(tag - (kFirstChannelTag - 1)) * kChannelWidth - barX;
        if (rightEdge > kFollowRightLimit) {
            self->scrollBarTo(static_cast<double>(tag - (kFifthChannelTag - 1)) * kChannelWidth);
        } else if (rightEdge < kFollowLeftLimit) {
            self->scrollBarTo(barX - kChannelWidth);
        }
    });
    if (tag == curChannelId_) {
        // A swipe can reach the button already highlighted (two channels
        // of one title): the swipe is over, so the next tap must not be
        // taken for one and leave its page out of view.
        differIn_ = 0;
        return;
    }

    // Has to come before curChannelId_ changes, or the old button could not be found.
    if (auto previous = channelButton(curChannelId_)) {
        previous->setBackgroundImage(nullptr, ui::ControlState::Normal);
        previous->setTitleColor(barButtonLook().idleTitle, ui::ControlState::Normal);
    }
    curChannelId_ = tag;
    button.setTitleColor(highlightedTitleColour(), ui::ControlState::Normal);
    makePageCurrent(tag);

    if (differIn_ == 0) {
        // A tap: the page shows at once, and the scroll it causes must not
        // switch the channel back while the page settles.
        boolNow_ = false;
        // Tag 13 is page 2, at offset 640. currentPage_ is set by hand because
        // loadScrollViewWithPage ignores this scroll.
        const long page = tag - kFirstChannelTag;
        myScrollView_->setContentOffset({kPageWidth * static_cast<double>(page), 0}, ui::Animated::No);
        currentPage_ = page;
        ui::runAfter(kSwitchSeconds, base::guard(weakSelf, [](ChannelPagerViewController& pager) {
                         pager.changeboolNow();
                     }));
    }
    differIn_ = 0;
}

// Scrolling reports many offsets for one page; the comparison with currentPage_ lets only a change
// of page through.
void ChannelPagerViewController::loadScrollViewWithPage(long page) {
    if (!boolNow_ || page == currentPage_) return;
    const auto index = static_cast<std::size_t>(page);
    if (page >= 0 && index < channelsLocalArray_.size()) {
        const std::string title = channelsLocalArray_[index]->title.value_or("");
        for (const auto& subview : upScrollView_->subviews()) {
            // The underline is a subview of the bar too; the cast passes over it.
            auto button = std::dynamic_pointer_cast<ui::Button>(subview);
            if (!button || button->currentTitle().value_or("") != title) continue;
            differIn_ = 1;
            switchChannel(*button);
            currentPage_ = page;
            return;
        }
    }
    // Without a matching button the highlight stays, but the page is still recorded so that the
    // search is not repeated at each scroll step.
    currentPage_ = page;
}

void ChannelPagerViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView == myScrollView_.get()) {
        const double width = scrollView.bounds().size.width;
        if (width <= 0) return;
        // Rounds to the nearest page, changing at the half. With a width of 320, offset 150 gives
        // page 0 and 170 gives page 1; pulling left to -200 gives -1, which is dropped below.
        const long page = static_cast<long>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
        if (page < 0 || page > kLastSwipedPage) return;
        loadScrollViewWithPage(page);
    } else if (&scrollView == upScrollView_.get()) {
        // The arrows are always opposite here: any offset other than 0 shows the left one and
        // hides the right one.
        const bool atStart = scrollView.contentOffset().x == 0;
        leftImage_->setHidden(atStart);
        rightImage_->setHidden(!atStart);
    }
}
