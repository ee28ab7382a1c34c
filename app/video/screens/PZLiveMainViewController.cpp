/*
 * Runs a two-page screen whose pair of buttons and sideways pager must agree on the page shown.
 * After loading, the selection changes only in channelButtonClick(): a tap comes to it from the
 * button, and a finished swipe is turned into the matching button and sent the same way. A channel
 * tapped in either list comes back through a delegate call, and both kinds meet in one method that
 * logs the event and pushes the detail screen. The buttons, pager and lists exist only once
 * viewDidLoad() has run.
 */
#include "app/video/screens/PZLiveMainViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/video/live/PZLiveDetailViewController.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kBarImage = "Live_chanelBg_Image.png";
constexpr const char* kBarImageRadio = "Live_chanelBg_ImageON.png";

}  // namespace

std::shared_ptr<PZLiveMainViewController> PZLiveMainViewController::create() {
    // std::make_shared can't reach the protected constructor, hence the plain new.
    return std::shared_ptr<PZLiveMainViewController>(new PZLiveMainViewController());
}

std::shared_ptr<ui::Button> PZLiveMainViewController::channelButton(const ui::Rect& frame, const std::string& title,
                                                                    long tag) {
    auto button = ui::Button::create(frame);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::rgb255(92, 190, 233), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Selected);
    // channelButtonClick() reads this tag to choose the page and the bar picture.
    button->setTag(tag);
    button->addTarget(sharedFromThis<PZLiveMainViewController>(), &PZLiveMainViewController::channelButtonClick,
                      ui::ControlEvent::TouchUpInside);
    return button;
}

void PZLiveMainViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    auto self = sharedFromThis<PZLiveMainViewController>();
    const auto& content = contentView();
    const double w = kit::screenWidth();
    const ui::Size area = content->bounds().size;

    channelView_ = ui::View::create(ui::Rect(0, 0, area.width, kChannelBarHeight));
    channelView_->setName("live.channelBar");
    channelView_->setBackgroundColor(ui::Color::clearColor());
    channelBgImage_ = KTGeneralControl::createImageView(ui::Rect(15, 10, w - 30, 30), kBarImage);
    channelView_->addSubview(channelBgImage_);

    // The 40 is a 20-point margin on either side. At a width of 320 each button is 140 wide, the
    // first at x 20 and the second at x 160, ending at 300.
    const double buttonWidth = (w - 40) / 2;
    videoButton_ = channelButton(ui::Rect(20, 10, buttonWidth, 30), "电视直播", kTelevisionTag);
    audioButton_ = channelButton(ui::Rect(20 + buttonWidth, 10, buttonWidth, 30), "广播直播", kRadioTag);
    channelView_->addSubview(videoButton_);
    channelView_->addSubview(audioButton_);
    // Set by hand because channelButtonClick() uses the pager, which isn't made yet. The bar
    // picture above is already the television one, so the two agree from the start.
    videoButton_->setSelected(true);
    selectButton_ = videoButton_;
    content->addSubview(channelView_);

    // One page is the content area less the button bar: an area of 320 by 500 gives pages of 320
    // by 450 and a content size of 640 by 450.
    const ui::Rect page(0, 0, area.width, area.height - kChannelBarHeight);
    scrollView_ = ui::ScrollView::create(ui::Rect(0, kChannelBarHeight, page.size.width, page.size.height));
    scrollView_->setName("live.pager");
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    scrollView_->setContentSize(ui::Size(page.size.width * 2, page.size.height));
    content->addSubview(scrollView_);

    // Making the two lists starts both loads.
    videoView_ = Live_VideoListView::initWithFrame(page);
    // The load has already begun by now, but the delegate is used only when a row is tapped, so
    // setting it this late loses nothing.
    videoView_->setDelegate(std::weak_ptr<Live_VideoListViewDelegate>(self));
    scrollView_->addSubview(videoView_);
    // One page width to the right, which is the rectangle channelButtonClick() scrolls to for
    // radio.
    audioView_ = Live_AudioListView::initWithFrame(page.offsetBy(page.size.width, 0));
    audioView_->setDelegate(std::weak_ptr<Live_AudioListViewDelegate>(self));
    scrollView_->addSubview(audioView_);
}

void PZLiveMainViewController::viewWillAppear(bool animated) {
    QVBasicViewController::viewWillAppear(animated);
    // Paired with endLogPageView() in viewWillDisappear(); both must be given the same name, here
    // className().
    sdk::AppAnalytics::beginLogPageView(className());
}

void PZLiveMainViewController::viewWillDisappear(bool animated) {
    QVBasicViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void PZLiveMainViewController::channelButtonClick(ui::Button& sender) {
    auto selected = selectButton_.lock();
    // Besides a second tap on the current button, this ends a swipe that settles back on the page
    // it started from.
    if (selected.get() == &sender) return;
    if (selected) selected->setSelected(false);
    sender.setSelected(true);
    // A weak reference is enough, as videoButton_ and audioButton_ own the buttons.
    selectButton_ = sender.sharedFromThis<ui::Button>();
    const ui::Size page = scrollView_->bounds().size;
    if (sender.tag() == kRadioTag) {
        // Turns the page after a tap. After a swipe the pager already rests there, so there is
        // nothing left to scroll and only the button and bar picture change.
        scrollView_->scrollRectToVisible(ui::Rect(page.width, 0, page.width, page.height), ui::Animated::Yes);
        channelBgImage_->setImage(ui::Image::imageNamed(kBarImageRadio));
    } else {
        scrollView_->scrollRectToVisible(ui::Rect(0, 0, page.width, page.height), ui::Animated::Yes);
        channelBgImage_->setImage(ui::Image::imageNamed(kBarImage));
    }
}

void PZLiveMainViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // With paging on, the pager comes to rest at 0 or at one page width. For a page of 320, an
    // offset of 0 picks television and 320 picks radio.
    const bool radio = scrollView.contentOffset().x >= kRadioPageOffset;
    channelButtonClick(radio ? *audioButton_ : *videoButton_);
}

void PZLiveMainViewController::pushVideoDetailViewWithModel(const std::shared_ptr<PZLiveChannelModel>& model,
                                                            const std::string& title, const std::string& type) {
    auto detail = PZLiveDetailViewController::create();
    detail->setChannelModel(model);
    // A type other than "1" is logged as television. The event is sent before the navigation
    // controller is looked up, so it is recorded even when there is none to push on.
    sdk::AppAnalytics::event(title, type == "1" ? "广播直播" : "电视直播", "");
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}

void PZLiveMainViewController::pushAudioListDetailView(const std::shared_ptr<PZLiveChannelModel>& model,
                                                       const std::string& titleStr) {
    // The "1" decides only the event's label; the detail screen is given the model, whose type the
    // radio list has set.
    pushVideoDetailViewWithModel(model, titleStr, "1");
}

void PZLiveMainViewController::backBtnClicked(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }
