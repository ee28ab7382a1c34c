/*
 * Shows one news item in a web view and lets the reader change its text size. viewDidLoad reads
 * the stored size, builds the views and starts the load last; the web view's callbacks then drive
 * the HUD and apply the size once the page is there. A tap on a size button changes fontSize_,
 * runs the script on the page and writes the size to the file. fontSize_ is the state these paths
 * share, with 0 meaning that no size has been chosen.
 */
#include "app/utilities/water/ShuiWuInforDetailViewController.h"

#include <algorithm>
#include <cmath>

#include "app/account/record/InforResource.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/network/ServerSettings.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Endings of the page's class names, indexed by size minus one: size 3 gives "newsthr". There must
// be one entry for each size up to kLargestSize.
constexpr const char* kSizeWords[] = {"one", "two", "thr", "fou", "fiv"};

}  // namespace

std::shared_ptr<ShuiWuInforDetailViewController> ShuiWuInforDetailViewController::create() {
    return std::shared_ptr<ShuiWuInforDetailViewController>(new ShuiWuInforDetailViewController());
}

std::string ShuiWuInforDetailViewController::pageAddress(const std::string& inforId) {
    // Everything but the unreserved characters is escaped, so the id can
    // neither leave its segment nor start a query.
    const std::string segment = net::addingPercentEscapes(inforId, "!#$&'()*+,/:;=?@");
    return ServerSettings::value(ServerSettings::kOldHost) + "/news/Clientview/" + segment + ".html?appVersion=1.0";
}

std::string ShuiWuInforDetailViewController::sizeScript(std::int64_t size) {
    // The clamp keeps the index inside kSizeWords for any argument: 0 becomes size 1 and index 0,
    // and 9 becomes size 5 and index 4.
    const auto index = static_cast<std::size_t>(std::clamp<std::int64_t>(size, kSmallestSize, kLargestSize) - 1);
    return std::string("window.document.getElementById('contid').className='news") + kSizeWords[index] + "'";
}

void ShuiWuInforDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    kit::sizeViewToScreen(*this);
    const ui::Size size = view()->bounds().size;
    iosVerFloat_ = static_cast<float>(kit::statusBarOffset());
    const double top = iosVerFloat_;
    view()->setBackgroundColor(ui::Color::whiteColor());

    auto back = water_look::addDetailBar(*view(), top, std::nullopt);
    back->addTarget(sharedFromThis<ShuiWuInforDetailViewController>(), &ShuiWuInforDetailViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    auto title = water_look::label(50, top, 220, kit::kBarHeight, "资讯详情", ui::Font::fontWithName("Arial", 20));
    title->setName("waterTitle");
    title->setTextColor(water_look::titleBlue());
    title->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(title);

    // Has to happen before the page loads, because webViewDidFinishLoad applies whatever fontSize_
    // holds by then.
    readStoredSize();

    const double pageTop = top + kit::kBarHeight;
    // The page fills the space between the two bars: in a view 568 high with a page top of 64, it
    // gets 568 - 64 - 46 = 458.
    webView_ = web::WebView::create({0, pageTop, size.width, size.height - pageTop - kBottomBarHeight});
    webView_->setName("newsPage");
    webView_->setBackgroundColor(ui::Color::whiteColor());
    webView_->setClipsToBounds(true);
    webView_->layer().setBorderWidth(1);
    webView_->layer().setBorderColor(water_look::background());
    // Passed weakly, since this controller owns the web view through webView_.
    webView_->setDelegate(std::weak_ptr<web::WebViewDelegate>(sharedFromThis<ShuiWuInforDetailViewController>()));
    view()->addSubview(webView_);

    hud_ = sdk::ProgressHUD::create(view()->bounds());
    hud_->setLabelText("正在请求数据...");
    view()->addSubview(hud_);

    view()->addSubview(water_look::picture(0, size.height - kBottomBarHeight, 320, kBottomBarHeight,
                                           "Electric_DetailBottom_Image.png"));
    // Three buttons 106 wide over a picture 320 wide: the second ends at 212, and the third starts
    // at 214 and ends at 320. Only the size buttons are kept in members, because setFontSize
    // enables and disables them.
    bigButton_ = addBottomButton(kLargerTag, 0, "ElectrictyEndViewT+.png");
    smallButton_ = addBottomButton(kSmallerTag, 106, "ElectrictyEndViewT-.png");
    addBottomButton(kShareTag, 214, "ElectrictyEndViewShare.png");

    // The load comes last: its callbacks use hud_ and, through setFontSize, both size buttons
    // without testing for null.
    webView_->loadRequest(net::URLRequest(net::URL::withString(pageAddress(inforId_))));
}

std::shared_ptr<ui::Button> ShuiWuInforDetailViewController::addBottomButton(long tag, double x,
                                                                             const std::string& image) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTag(tag);
    button->setFrame({x, view()->bounds().size.height - kBottomBarHeight, 106, kBottomBarHeight});
    button->setImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
    button->addTarget(sharedFromThis<ShuiWuInforDetailViewController>(),
                      &ShuiWuInforDetailViewController::buttonPressed, ui::ControlEvent::TouchUpInside);
    view()->addSubview(button);
    return button;
}

// Leaves fontSize_ at 0 when the file, the key or a usable value is missing.
void ShuiWuInforDetailViewController::readStoredSize() {
    const auto stored = fnd::dictionaryWithContentsOfFile(InforResource::dataFilePath(kSizeFileName));
    const base::Value* size = stored ? stored->find(kSizeKey) : nullptr;
    // A number, or a text read as one as the stored size always has been.
    if (size && (size->isNumber() || size->isString())) {
        // Fractions are cut off and the range is enforced: 3.7 gives 3, 9 gives 5 and -2 gives 0.
        // The lower bound is 0 and not kSmallestSize, so "not chosen" survives the reading.
        fontSize_ = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::trunc(size->doubleValue())), 0,
                                             kLargestSize);
    }
}

void ShuiWuInforDetailViewController::storeSize() const {
    const std::string path = InforResource::dataFilePath(kSizeFileName);
    // The file is read again and one key replaced, so other entries in it are kept; without a
    // readable file the dictionary starts empty.
    base::Dictionary stored = fnd::dictionaryWithContentsOfFile(path).value_or(base::Dictionary());
    // Written as a double, which holds these small whole numbers exactly and matches the
    // doubleValue used when reading.
    stored.set(kSizeKey, base::Value(static_cast<double>(fontSize_)));
    fnd::writePropertyListToFile(base::Value(std::move(stored)), path, fnd::Atomically::Yes);
}

// Moves the size one step and stops at both ends. From 0, the first tap on larger gives 1 and a
// tap on smaller does nothing.
void ShuiWuInforDetailViewController::buttonPressed(ui::Button& button) {
    if (button.tag() == kLargerTag) {
        if (fontSize_ >= kLargestSize) return;
        ++fontSize_;
    } else if (button.tag() == kSmallerTag) {
        if (fontSize_ <= kSmallestSize) return;
        --fontSize_;
    } else {
        return;  // share takes no action
    }
    // Reached only after a real change, so a tap at the limit neither runs the script nor writes
    // the file.
    setFontSize();
    storeSize();
}

// Called after a tap and after a page load, and expects the web view and both buttons to exist. At
// size 5 only smaller stays enabled, at 1 only larger, and in between both.
void ShuiWuInforDetailViewController::setFontSize() {
    webView_->stringByEvaluatingJavaScriptFromString(sizeScript(fontSize_));
    bigButton_->setEnabled(fontSize_ < kLargestSize);
    smallButton_->setEnabled(fontSize_ > kSmallestSize);
}

void ShuiWuInforDetailViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }

void ShuiWuInforDetailViewController::webViewDidStartLoad(web::WebView&) { hud_->show(ui::Animated::Yes); }

void ShuiWuInforDetailViewController::webViewDidFinishLoad(web::WebView&) {
    hud_->hide(ui::Animated::Yes);
    // At size 0 the script is not run, so the page keeps its own class and the buttons stay as
    // they were created.
    if (fontSize_ >= kSmallestSize) setFontSize();
}

void ShuiWuInforDetailViewController::didFailLoadWithError(web::WebView&, const fnd::Error&) {
    // A failed load must hide the HUD too, or it would stay over the screen; no size is applied.
    hud_->hide(ui::Animated::Yes);
}
