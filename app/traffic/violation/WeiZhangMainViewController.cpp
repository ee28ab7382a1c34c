/*
 * Builds a screen of four picture buttons and opens a web form for the one tapped. viewDidLoad
 * lays it out from the top down: title bar, heading strip, then the tile area, each starting at
 * the bottom edge of the one above. One table drives both display and action: buildBodyView copies
 * an entry's tag onto its button, and btnPress passes that tag to pageAddressForTag to find the
 * page. The address is put together at the tap, so the host setting is looked up anew each time.
 */
#include "app/traffic/violation/WeiZhangMainViewController.h"

#include "app/kit/frame/QVTitleBarView.h"
#include "app/kit/nav/LoadingNextViewController.h"
#include "app/network/ServerSettings.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

const ui::Color kViolationBlue = ui::Color::rgb255(87, 189, 235);
constexpr double kInfoStripHeight = 44;
constexpr double kCaptionHeight = 12;

}  // namespace

// Positions are fixed points inside the body view and are balanced for a width of 320: 40 + 110 +
// 20 + 110 leaves 40 at the right. The first row's pictures end at 20 + 84 = 104 and their
// captions at 116, which is 28 above the second row at 144. Tags must stay unique, since the
// lookup stops at the first match.
const WeiZhangMainViewController::Tile WeiZhangMainViewController::kTiles[4] = {
    {11, 40, 20, "WeiZhang_11.png", "WeiZhang_11On.png", "机动车信息查询", "/wechatService/webForm/VehInfo.aspx"},
    {12, 170, 20, "WeiZhang_12.png", "WeiZhang_12On.png", "驾驶证信息查询", "/wechatService/webForm/DrvInfo.aspx"},
    {21, 40, 144, "WeiZhang_21.png", "WeiZhang_21On.png", "交通违法信息查询", "/wechatService/webForm/VioList.aspx"},
    {22, 170, 144, "WeiZhang_22.png", "WeiZhang_22On.png", "电子监控信息查询", "/wechatService/webForm/SurList.aspx"},
};

std::shared_ptr<WeiZhangMainViewController> WeiZhangMainViewController::create() {
    // The constructor is protected, so std::make_shared cannot reach it; shared ownership is
    // needed because viewDidLoad calls sharedFromThis.
    return std::shared_ptr<WeiZhangMainViewController>(new WeiZhangMainViewController());
}

void WeiZhangMainViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    titleBar_ = QVTitleBarView::initWithTitle(kTitle, kViolationBlue, "Public-BackBtn",
                                              sharedFromThis<WeiZhangMainViewController>(),
                                              &WeiZhangMainViewController::goback);
    titleBar_->setTitleColor(ui::Color::whiteColor());
    view()->addSubview(titleBar_);
    const double barBottom = titleBar_->frame().maxY();
    buildTopView(barBottom);
    buildBodyView(barBottom + kInfoStripHeight);
}

// Needs titleBar_ to be set already, as the strip takes its width from it. Picture and text stand
// 10 points either side of the centre: at width 320 the picture spans 40 to 150 and the text
// starts at 170.
void WeiZhangMainViewController::buildTopView(double top) {
    const double width = titleBar_->frame().size.width;
    const double middle = view()->bounds().size.width / 2;
    topView_ = ui::View::create(ui::Rect(0, top, width, kInfoStripHeight));
    topView_->setName("topView");
    topView_->setBackgroundColor(ui::Color::whiteColor());
    auto mark = ui::ImageView::create(ui::Rect(middle - 120, 0, 110, kInfoStripHeight));
    mark->setImage(ui::Image::imageNamed("WeiZhang_Xinxichaxun.png"));
    topView_->addSubview(mark);
    auto label = ui::Label::create(ui::Rect(middle + 10, 0, 88, kInfoStripHeight));
    label->setText("信息查询");
    label->setFont(ui::Font::systemFontOfSize(20));
    label->setTextColor(kViolationBlue);
    topView_->addSubview(label);
    view()->addSubview(topView_);
}

void WeiZhangMainViewController::buildBodyView(double top) {
    const ui::Size size = view()->bounds().size;
    bodyView_ = ui::View::create(ui::Rect(0, top, size.width, size.height - top));
    bodyView_->setName("bodyView");
    // Down to the bottom however the presented view is sized.
    bodyView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    bodyView_->setBackgroundColor(ui::Color::grey255(238));
    for (const Tile& tile : kTiles) {
        auto button = ui::Button::create(ui::Rect(tile.x, tile.y, kTileWidth, kTileHeight));
        button->setName(tile.caption);
        button->setTag(tile.tag);
        button->setBackgroundImage(ui::Image::imageNamed(tile.image), ui::ControlState::Normal);
        button->setBackgroundImage(ui::Image::imageNamed(tile.highlightedImage), ui::ControlState::Highlighted);
        button->addTarget(sharedFromThis<WeiZhangMainViewController>(), &WeiZhangMainViewController::btnPress,
                          ui::ControlEvent::TouchUpInside);
        bodyView_->addSubview(button);

        auto caption = ui::Label::create(ui::Rect(tile.x, tile.y + kTileHeight, kTileWidth, kCaptionHeight));
        caption->setText(tile.caption);
        caption->setFont(ui::Font::systemFontOfSize(12));
        caption->setTextAlignment(ui::TextAlignment::Center);
        bodyView_->addSubview(caption);
    }
    view()->addSubview(bodyView_);
}

std::optional<std::string> WeiZhangMainViewController::pageAddressForTag(long tag) {
    for (const Tile& tile : kTiles) {
        // Host and path are joined as they stand and each path begins with a slash, so a host
        // ending in one would give a double slash.
        if (tile.tag == tag) return ServerSettings::value(ServerSettings::kTrafficAuthorityHost) + tile.pagePath;
    }
    return std::nullopt;
}

void WeiZhangMainViewController::btnPress(ui::Button& sender) {
    const auto address = pageAddressForTag(sender.tag());
    if (!address) return;
    auto page = LoadingNextViewController::create();
    // The request and page kind are set before presenting, so the page has both when it comes up.
    page->setUrlRequest(net::URLRequest::requestWithURL(net::URL::withString(*address)));
    page->setDiffer(kPageKind);
    presentViewController(page, ui::Animated::Yes);
}

void WeiZhangMainViewController::goback(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }
