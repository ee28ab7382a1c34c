#include "app/shell/launch/QVHomeLoadingADViewController.h"

#include "app/network/QVHTTPDomain.h"
#include "app/shell/ShellPictures.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/home/HomeRecords.h"
#include "app/shell/home/QVHomePageViewController.h"
#include "app/shell/launch/BeginnerViewController.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

// Settings of an advert when nothing is cached.
base::Dictionary defaultLoadingConfig() { return base::Dictionary{{"show_time", "5"}, {"jump_time", "3"}, {"link", ""}}; }

// A time in whole seconds, from text or number; missing counts as 0.
double advertSeconds(const base::Dictionary& record, std::string_view key) {
    const base::Value* value = record.find(key);
    return value ? static_cast<double>(value->intValue()) : 0;
}

// The reply's "lastTime" as the cache keeps it: the value's text, with the
// markers a format's "%@" writes for a missing ("(null)") or null ("<null>")
// value, so such a reply is told apart from one whose stamp is empty.
std::string stampText(const base::Value* value) {
    if (!value) return "(null)";
    if (value->isNull()) return "<null>";
    return value->description();
}

}  // namespace

std::shared_ptr<QVHomeLoadingADViewController> QVHomeLoadingADViewController::create() {
    return std::shared_ptr<QVHomeLoadingADViewController>(new QVHomeLoadingADViewController());
}

QVHomeLoadingADViewController::~QVHomeLoadingADViewController() {
    if (timer_) timer_->invalidate();
    if (jumpTimer_) jumpTimer_->invalidate();
}

std::string QVHomeLoadingADViewController::cacheFolderPath() {
    return fnd::stringByAppendingPathComponent(fnd::documentsDirectory(), kCacheFolder);
}

std::string QVHomeLoadingADViewController::cachedImagePath() {
    return fnd::stringByAppendingPathComponent(cacheFolderPath(), kImageFile);
}

std::string QVHomeLoadingADViewController::cachedConfigPath() {
    return fnd::stringByAppendingPathComponent(cacheFolderPath(), kConfigFile);
}

void QVHomeLoadingADViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    forgetLastView();
    presentGuideAtFirstLaunch();
    fnd::FileManager::defaultManager().createDirectoryAtPath(cacheFolderPath(), fnd::Intermediates::Yes);
    loadCachedAdvert();
    startTimers();
    requestAdvert();
    holdHomePage();
}

void QVHomeLoadingADViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void QVHomeLoadingADViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// A view loaded again after a memory warning starts as the first did: the
// advert covers a new home page. The last view's timers would uncover it or
// show the skip button early, so they stop; its home page leaves.
void QVHomeLoadingADViewController::forgetLastView() {
    for (auto* timer : {&timer_, &jumpTimer_}) {
        if (*timer) (*timer)->invalidate();
        timer->reset();
    }
    jumpButton_.reset();
    downloadView_.reset();
    homePageUncovered_ = false;
    if (homePageVc_) {
        homePageVc_->willMoveToParentViewController(nullptr);
        if (auto homeView = homePageVc_->viewIfLoaded()) homeView->removeFromSuperview();
        homePageVc_->removeFromParentViewController();
        homePageVc_.reset();
    }
}

// The home page is a child from the start; its view (loaded here, so the
// page is built) joins this screen's view only when the advert ends.
void QVHomeLoadingADViewController::holdHomePage() {
    homePageVc_ = QVHomePageViewController::create();
    homePageVc_->view()->setFrame(view()->bounds());
    homePageVc_->view()->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                             ui::AutoresizingMask::FlexibleHeight);
    addChildViewController(homePageVc_);
    homePageVc_->didMoveToParentViewController(this);
}

// The guide is marked as opened at once; it is presented as soon as this
// screen is on screen, since a screen outside the window cannot present.
void QVHomeLoadingADViewController::presentGuideAtFirstLaunch() {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    if (defaults->boolForKey(kFirstLaunchDoneKey)) return;
    defaults->setBool(true, kFirstLaunchDoneKey);
    defaults->synchronize();
    guidePending_ = true;
}

void QVHomeLoadingADViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (!guidePending_) return;
    guidePending_ = false;
    presentViewController(BeginnerViewController::initWithNibName(BeginnerViewController::kNibName), ui::Animated::No);
}

void QVHomeLoadingADViewController::loadCachedAdvert() {
    ui::ImagePtr image;
    if (fnd::FileManager::defaultManager().fileExistsAtPath(cachedImagePath())) {
        image = ui::Image::imageWithContentsOfFile(cachedImagePath());
    }
    if (!image) image = bundlePictureNamed(isScreen568PointsHigh() ? kFallbackImage568 : kFallbackImage);

    loadingConfig_.clear();
    if (auto stored = fnd::dictionaryWithContentsOfFile(cachedConfigPath())) loadingConfig_ = *stored;
    if (loadingConfig_.empty()) loadingConfig_ = defaultLoadingConfig();

    auto root = view();
    adImgView_ = ui::ImageView::create(root->bounds());
    adImgView_->setName("advertImage");
    adImgView_->setImage(image);
    adImgView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    adImgView_->setUserInteractionEnabled(true);
    auto tap = ui::TapGestureRecognizer::create(sharedFromThis<QVHomeLoadingADViewController>(),
                                                &QVHomeLoadingADViewController::onTap);
    tap->setNumberOfTapsRequired(1);
    tap->setNumberOfTouchesRequired(1);
    adImgView_->addGestureRecognizer(tap);
    root->addSubview(adImgView_);
}

void QVHomeLoadingADViewController::startTimers() {
    auto weak = std::weak_ptr<QVHomeLoadingADViewController>(sharedFromThis<QVHomeLoadingADViewController>());
    timer_ = rt::Timer::scheduledTimer(
        advertSeconds(loadingConfig_, "show_time"), rt::Repeats::No,
        base::guard(weak, [](QVHomeLoadingADViewController& self, rt::Timer&) { self.toHomePage(); }));
    jumpTimer_ = rt::Timer::scheduledTimer(
        advertSeconds(loadingConfig_, "jump_time"), rt::Repeats::No,
        base::guard(weak, [](QVHomeLoadingADViewController& self, rt::Timer&) { self.showJumpButton(); }));
}

bool QVHomeLoadingADViewController::isHomePageUncovered() const { return homePageUncovered_; }

void QVHomeLoadingADViewController::toHomePage() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    auto root = view();
    auto homeView = homePageVc_->view();
    if (!homePageUncovered_) {
        homePageUncovered_ = true;
        // This screen's view may have been resized since the home page was
        // made (it loads at the application frame and then fills the screen).
        homeView->setFrame(root->bounds());
        root->addSubview(homeView);
        return;
    }
    root->bringSubviewToFront(homeView);
}

void QVHomeLoadingADViewController::showJumpButton() {
    jumpButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    jumpButton_->setName("skipButton");
    jumpButton_->setFrame(ui::Rect(ui::Screen::mainScreen().bounds().size.width - kSkipButtonRightInset,
                                   kSkipButtonTop, kSkipButtonSize, kSkipButtonSize));
    jumpButton_->setImage(bundlePictureNamed(kSkipImage), ui::ControlState::Normal);
    auto weak = std::weak_ptr<QVHomeLoadingADViewController>(sharedFromThis<QVHomeLoadingADViewController>());
    jumpButton_->addAction(
        "toHomePage",
        base::guard(weak, [](QVHomeLoadingADViewController& self, ui::Control&, const ui::Event*) {
            self.toHomePage();
        }),
        ui::ControlEvent::TouchUpInside);
    adImgView_->addSubview(jumpButton_);
}

void QVHomeLoadingADViewController::adImageTapped() {
    const std::string* link = loadingConfig_.findString("link");
    if (!link || base::text::utf16Length(*link) <= 1) return;
    HomePushModel::pushNextControllerWithDic(base::Dictionary{{"opentype", "1"}, {"openlink", *link}},
                                             sharedFromThis<QVHomeLoadingADViewController>());
}

// ---- the cache for the next launch ----

void QVHomeLoadingADViewController::requestAdvert() {
    auto weak = std::weak_ptr<QVHomeLoadingADViewController>(sharedFromThis<QVHomeLoadingADViewController>());
    QVHTTPDomain_New::GET(
        kAdvertPath, nullptr,
        base::guard(weak,
                    [](QVHomeLoadingADViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        const base::Dictionary* envelope = reply ? reply->asDictionary() : nullptr;
                        const base::Dictionary* data = envelope ? envelope->findDictionary("data") : nullptr;
                        if (data) self.advertReplyArrived(*data);
                    }),
        nullptr);
}

void QVHomeLoadingADViewController::advertReplyArrived(const base::Dictionary& data) {
    // A reply with no advert (no list, or an empty one) ends the cached one:
    // the next launch shows the application's own picture.
    const base::Array* list = data.findArray("dataList");
    if (!list || list->empty()) {
        fnd::FileManager::defaultManager().removeItemAtPath(cachedConfigPath());
        fnd::FileManager::defaultManager().removeItemAtPath(cachedImagePath());
        return;
    }
    const base::Dictionary* record = list->front().asDictionary();
    if (!record) return;
    const std::string lastTime = stampText(data.find("lastTime"));
    if (const std::string* cached = loadingConfig_.findString("lastTime"); cached && *cached == lastTime) return;
    const std::string address = home_records::textOf(*record, isScreen568PointsHigh() ? "img_ios2" : "img_ios1");
    downloadAdvertImage(address, *record, lastTime);
}

// The picture is fetched into a hidden image view behind everything; only a
// picture that arrived and was stored makes the record the cached one.
void QVHomeLoadingADViewController::downloadAdvertImage(const std::string& address, base::Dictionary record,
                                                        std::string lastTime) {
    if (!downloadView_) {
        downloadView_ = ui::ImageView::create(ui::Rect(0, 0, 0, 0));
        downloadView_->setName("advertDownload");
        downloadView_->setHidden(true);
        view()->insertSubviewAtIndex(downloadView_, 0);
    }
    sdk::setImageWithURL(downloadView_, address, nullptr,
                         [address, record = std::move(record), lastTime = std::move(lastTime)](
                             ui::ImagePtr image, const std::optional<fnd::Error>& error, sdk::ImageCacheType,
                             const std::string&) {
                             if (error || !image) return;
                             storeAdvert(*image, address, record, lastTime);
                         });
}

void QVHomeLoadingADViewController::storeAdvert(const ui::Image& image, const std::string& address,
                                                base::Dictionary record, const std::string& lastTime) {
    // The extension test is case-sensitive: ".PNG" is stored as JPEG.
    const bool png = address.ends_with(".png");
    const auto bytes = png ? image.pngRepresentation() : image.jpegRepresentation(1.0);
    if (!bytes || !fnd::writeDataToFile(std::string_view(*bytes), cachedImagePath(), fnd::Atomically::Yes)) return;
    record.set("lastTime", lastTime);
    fnd::writePropertyListToFile(base::Value(std::move(record)), cachedConfigPath(), fnd::Atomically::Yes);
}
