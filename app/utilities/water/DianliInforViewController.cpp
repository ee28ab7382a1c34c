/*
 * Puts a bar of news channels over a set of information lists, one list per channel, and leaves
 * the paging itself to the base class. viewDidLoad makes the bar, the page area and the underline,
 * gives them to buildPager, and then either asks for the channels or uses those already in
 * channelsLocalArray_. A request runs reloadUpViewData on a worker and comes back through
 * finishRequestUpViewData, which appends to that array and passes it to addChannleList. The
 * protected overrides near the end answer the pager's questions: how a button looks, where the
 * underline goes, what a page is and how its loading starts.
 */
#include "app/utilities/water/DianliInforViewController.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/news/Channel.h"
#include "app/requests/SynchronousPost.h"
#include "app/utilities/electricity/requests/HttpModelObject.h"
#include "app/utilities/water/ShuiWuGetDataClass.h"
#include "app/utilities/water/ShuiWuInforListView.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/base/Json.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<DianliInforViewController> DianliInforViewController::create() {
    return std::shared_ptr<DianliInforViewController>(new DianliInforViewController());
}

DianliInforViewController::~DianliInforViewController() = default;

void DianliInforViewController::viewDidLoad() {
    ChannelPagerViewController::viewDidLoad();
    kit::sizeViewToScreen(*this);
    // Must be set before initNavigationView, which reads the member to place the bar and the
    // title.
    iosVerFloat_ = static_cast<float>(kit::statusBarOffset());
    const double offset = iosVerFloat_;
    const ui::Size size = view()->bounds().size;
    initNavigationView();
    view()->setBackgroundColor(water_look::background());
    setupInternal();

    // Two heights meet here: kit::kBarHeight is the navigation bar above, while the plain
    // kBarHeight below is this class's 38 points for the channel bar.
    const double barTop = kit::kBarHeight + offset;
    view()->addSubview(water_look::picture(0, barTop, size.width, kBarHeight, "Public-TopBlue-Bar.png"));
    channelListView_ = ui::View::create({0, barTop, size.width, kBarHeight});
    channelListView_->setName("channelListView");
    view()->addSubview(channelListView_);
    // With an offset of 20 the pages start at 82 + 20 = 102, and the height is what remains of the
    // view below that.
    const double pagesTop = kPagesTop + offset;
    contentView_ = ui::View::create({0, pagesTop, size.width, size.height - pagesTop});
    contentView_->setName("contentView");
    contentView_->setBackgroundColor(water_look::background());
    view()->addSubview(contentView_);

    // At y 36 and 2 points high, the line ends at 38, the full height of the channel bar.
    auto underline = water_look::picture(0, kUnderlineY, kChannelWidth, 2, "Public-TopBlue-slidingLine.png");
    // The arrows sit where the grid information screen has them: 12 points
    // into the bar.
    buildPager(channelListView_->frame(), contentView_->frame(), barTop + 12, std::move(underline));
    // finishRequestUpViewData appends to channelsLocalArray_, so asking again while it is filled
    // would list the channels twice.
    if (channelsLocalArray_.empty()) {
        getChannelList();
    } else {
        addKnownChannelsLater();
    }
}

void DianliInforViewController::viewDidUnload() {
    ChannelPagerViewController::viewDidUnload();
    contentView_.reset();
    channelListView_.reset();
    // The pages go with the view; channelsLocalArray_ holds plain channel data and is not touched
    // here.
    channelsListArray_.clear();
    // The next load starts again from the first channel (setupInternal), so
    // the highlighted page goes too: kept, it would stand in for the first
    // channel's page with another channel's items, away from its place.
    newsListView_.reset();
}

// Needs iosVerFloat_ to be set already. The detail bar gets no title text; the label made here
// carries it, in the colour from highlightedTitleColour. Its centre is 50 + 220 / 2 = 160, the
// middle of a 320-point screen.
void DianliInforViewController::initNavigationView() {
    const double offset = iosVerFloat_;
    auto back = water_look::addDetailBar(*view(), offset, std::nullopt);
    back->setName("backButton");
    back->addTarget(sharedFromThis<DianliInforViewController>(), &DianliInforViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    auto title = water_look::label(50, offset, 220, kit::kBarHeight, kTitle, ui::Font::fontWithName("Arial", 20));
    title->setName("dianliTitle");
    title->setTextColor(highlightedTitleColour());
    title->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(title);
}

void DianliInforViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }

void DianliInforViewController::getChannelList() {
    // The screen is passed weakly, so a slow request does not keep it alive. The worker lambda
    // captures nothing and therefore touches no member from the other thread.
    water_look::request(std::weak_ptr<DianliInforViewController>(sharedFromThis<DianliInforViewController>()),
                        [] { return reloadUpViewData(); },
                        [](DianliInforViewController& screen, const std::optional<base::Value>& reply) {
                            screen.finishRequestUpViewData(reply);
                        });
}

// Static, so it needs no live screen while it waits. A bad address, a failed request and
// unreadable text all end as an empty value, which the receiver handles in one test.
std::optional<base::Value> DianliInforViewController::reloadUpViewData() {
    auto url = net::URL::withString(HttpModelObject::baseURL() + "?method=" + kChannelMethod);
    if (!url) return std::nullopt;
    const auto text = SynchronousPost::sendForText(net::URLRequest::requestWithURL(std::move(url)));
    if (!text) return std::nullopt;
    return base::json::parse(*text);
}

void DianliInforViewController::finishRequestUpViewData(const std::optional<base::Value>& reply) {
    // The reply is dereferenced below without a further check, so this test has to turn away an
    // empty one too.
    if (!isAcceptedWaterReply(reply)) return;
    const base::Array* data = reply->findArray("data");
    if (data == nullptr) return;
    std::vector<std::shared_ptr<Channel>> channels;
    for (const base::Value& element : *data) {
        // Skips elements that are not objects: a "data" of one object and one number gives one
        // channel.
        if (!element.isDictionary()) continue;
        auto channel = Channel::create();
        channel->title = water_look::rowText(element, "channel_name");
        channel->channelId = water_look::rowText(element, "channel_id");
        channels.push_back(channel);
    }
    channelsLocalArray_.insert(channelsLocalArray_.end(), channels.begin(), channels.end());
    // Passes the whole array, not just the channels added by this reply.
    addChannleList(channelsLocalArray_);
}

// Hides the base accessor to give the narrower type; null when there is no current page or it is
// another kind of view.
std::shared_ptr<ShuiWuInforListView> DianliInforViewController::newsListView() const {
    return std::dynamic_pointer_cast<ShuiWuInforListView>(ChannelPagerViewController::newsListView());
}

// Null past the end, such as index 3 with three pages.
std::shared_ptr<ShuiWuInforListView> DianliInforViewController::pageAt(std::size_t index) const {
    return index < channelsListArray().size() ? std::dynamic_pointer_cast<ShuiWuInforListView>(channelsListArray()[index]) : nullptr;
}

ChannelPagerViewController::BarButtonLook DianliInforViewController::barButtonLook() const {
    return {0, kBarHeight, ui::Color::blackColor()};
}

// Takes x and width from the button, y and height from the line itself. A button at x 80, 60 wide,
// with the line at y 36, gives {80, 36, 60, 2}. buttonBackground_ must exist by then.
ui::Rect DianliInforViewController::underlineFrame(const ui::Button& button) const {
    const ui::Rect line = buttonBackground_->frame();
    return {button.frame().origin.x, line.origin.y, button.frame().size.width, line.size.height};
}

// Sets the list up without asking for data; startPage does that once the channel is known.
std::shared_ptr<ui::View> DianliInforViewController::makePage(const ui::Rect& frame) {
    auto list = ShuiWuInforListView::initWithFrame(frame);
    list->setTypeType(kPageKind);
    list->setSuperControl(sharedFromThis<DianliInforViewController>());
    return list;
}

void DianliInforViewController::didSizeChannels() {
    // When the buttons fit there is nothing to scroll to, so the right arrow goes. A 320-point bar
    // hides it for 320 points of content and leaves it for 321.
    if (upScrollView_->bounds().size.width >= upScrollView_->contentSize().width) rightImage_->setHidden(true);
}

void DianliInforViewController::startPage(ui::View& page, const Channel& channel) {
    // A channel without an id asks with an empty string; a page of another type is left alone.
    if (auto* list = dynamic_cast<ShuiWuInforListView*>(&page)) list->starRequestData(channel.channelId.value_or(""));
}
