// The home page's table header: the banner, the module grid and the advert
// blocks "pos2" to "pos5", their heights and order, their rebuilds, and the
// rotation of the strip "pos2".
#include "app/shell/home/QVHomePageViewController.h"

#include <algorithm>
#include <functional>

#include "app/kit/frame/FrameMetrics.h"
#include "app/shell/launch/SystemConfiguration.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Layer.h"

namespace {

constexpr std::uint32_t kPageControlCentred = 2;
constexpr std::uint32_t kPageControlRight = 3;

// A rotation time of SystemConfiguration as whole seconds.
std::int32_t secondsOf(const std::string& text) { return base::Value(text).intValue(); }

// The banner lists differ in length, or at some index in the first picture
// or the link. No list in use differs from any new one, an empty one
// included: the hidden banner still holds the adverts of its last list.
bool bannerListsDiffer(const base::Array& now, const base::Array* before) {
    if (!before || now.size() != before->size()) return true;
    for (std::size_t i = 0; i < now.size(); ++i) {
        auto firstImage = [](const base::Value& advert) {
            const base::Array* images = advert.findArray("img");
            return images && !images->empty() ? (*images)[0].description() : std::string("(null)");
        };
        auto link = [](const base::Value& advert) {
            const base::Value* value = advert.asDictionary() ? advert.asDictionary()->find("link") : nullptr;
            return value ? value->description() : std::string("(null)");
        };
        if (firstImage(now[i]) != firstImage((*before)[i]) || link(now[i]) != link((*before)[i])) return true;
    }
    return false;
}

void hide(ui::View& view) {
    view.setFrame(ui::Rect());
    view.setHidden(true);
}

}  // namespace

// An advert block in use. An empty list counts as no block: it has nothing
// to show.
const base::Array* QVHomePageViewController::block(std::string_view key) const {
    const base::Array* items = inforDic_.findArray(key);
    return items && !items->empty() ? items : nullptr;
}

// Where the grid starts when no banner is shown: below the bar, whose logo
// and user button would otherwise lie over the first row of tiles.
double QVHomePageViewController::topWithoutBanner() const { return currentFloat_ + kit::kBarHeight; }

void QVHomePageViewController::bulidHeaderView() {
    const double w = kit::screenWidth();
    double y = topWithoutBanner();

    adScrollView_ = QV_LoopScrollerView::initWithFrame(ui::Rect(0, 0, w, kBannerHeight));
    adScrollView_->setName("banner");
    // "pos1" is shown whenever the key holds a list, an empty one included.
    const base::Array* banner = inforDic_.findArray("pos1");
    if (banner) {
        adScrollView_->setImageNameArray(base::Value(*banner));
        if (requestInforSuccuss_) adScrollView_->setRunTimeScroller(secondsOf(SystemConfiguration::getInstance().home_Ad1Time()));
    }
    adScrollView_->setPageControlShowStyle(banner ? kPageControlCentred : kPageControlRight);
    adScrollView_->setDelegateOne(std::static_pointer_cast<QV_LoopScrollerDelegate>(strongSelf()));
    if (auto dots = adScrollView_->pageControl()) {
        dots->setPageIndicatorTintColor(ui::Color::grayColor());
        dots->setCurrentPageIndicatorTintColor(kit::skyBlue());
    }
    tableHeaderView_->addSubview(adScrollView_);
    adScrollView_->setHidden(!banner);
    if (banner) y = kBannerHeight;

    if (!modulView_) {
        modulView_ = ui::View::create(ui::Rect(0, y, w, kGridHeight));
        modulView_->setName("modulView");
        modulView_->setBackgroundColor(ui::Color::whiteColor());
        tableHeaderView_->addSubview(modulView_);
    } else {
        // A grid built before this first header build was placed under a
        // banner that may not come: it moves to where the blocks begin.
        modulView_->setFrame(ui::Rect(0, y, w, modulView_->frame().size.height));
    }
    y += modulView_->frame().size.height;

    y = layoutBlocks(y);
    ui::Rect frame = tableHeaderView_->frame();
    frame.size.height = y;
    tableHeaderView_->setFrame(frame);
    homeTableView_->setTableHeaderView(tableHeaderView_);
}

void QVHomePageViewController::bulidHeaderAgain(const base::Dictionary& dataList) {
    const double w = kit::screenWidth();
    double y = topWithoutBanner();
    const base::Array* banner = dataList.findArray("pos1");
    if (banner) {
        const auto& config = SystemConfiguration::getInstance();
        if (bannerListsDiffer(*banner, inforDic_.findArray("pos1"))) {
            adScrollView_->setImageNameArray(base::Value(*banner));
            adScrollView_->setRunTimeScroller(secondsOf(config.home_Ad1Time()));
            adScrollView_->setScrollConfiguration();
        } else {
            adScrollView_->setRunTimeScroller(secondsOf(config.home_Ad1Time()));
        }
        adScrollView_->hiddenLoopScroller(false);
        y = kBannerHeight;
    } else {
        adScrollView_->hiddenLoopScroller(true);
    }

    inforDic_ = dataList;

    // The first header build made the grid area, so it is there.
    tableHeaderView_->bringSubviewToFront(modulView_);
    modulView_->setFrame(ui::Rect(0, y, w, kGridHeight));
    y += kGridHeight;
    y = layoutBlocks(y);

    ui::Rect frame = tableHeaderView_->frame();
    frame.size.height = y;
    tableHeaderView_->setFrame(frame);
    homeTableView_->setTableHeaderView(nullptr);
    homeTableView_->setTableHeaderView(tableHeaderView_);
}

// Lays "pos2" to "pos5" out from y on (making their views the first time)
// and returns the header's height.
double QVHomePageViewController::layoutBlocks(double y) {
    const double w = kit::screenWidth();

    if (!adView_Two_) {
        adView_Two_ = ui::View::create();
        adView_Two_->setName("adView_Two");
        tableHeaderView_->addSubview(adView_Two_);
        sonView_ = HomeAdView_two::initWithFrame(ui::Rect(0, 0, w, kStripHeight));
        sonView_->setDelegate(std::static_pointer_cast<HomeAdView_twoDelegate>(strongSelf()));
        adView_Two_->addSubview(sonView_);
    }
    restartStripTimer();
    if (const base::Array* strip = block("pos2")) {
        adView_Two_->setFrame(ui::Rect(0, y, w, kStripHeight));
        sonView_->setFrame(ui::Rect(0, 0, w, kStripHeight));
        if (const base::Dictionary* first = (*strip)[0].asDictionary()) sonView_->bulidContentView_Dictionary(*first);
        adView_Two_->setHidden(false);
        sonView_->setHidden(false);
        y += kStripHeight;
    } else {
        hide(*adView_Two_);
        hide(*sonView_);
    }

    // Blocks 3 and 4: 145 high, shown with their items or hidden.
    auto placeBlock = [&](ui::View& view, const base::Array* items, const std::function<void()>& fill) {
        if (!items) {
            hide(view);
            return;
        }
        view.setFrame(ui::Rect(0, y, w, kBlockHeight));
        fill();
        view.setHidden(false);
        y += view.frame().size.height;
    };
    if (!adView_three_) {
        adView_three_ = HomeAdView_three::initWithFrame(ui::Rect(0, y, w, kBlockHeight));
        adView_three_->setDelegate(std::static_pointer_cast<HomeAdView_threeDelegate>(strongSelf()));
        tableHeaderView_->addSubview(adView_three_);
    }
    const base::Array* pair = block("pos3");
    placeBlock(*adView_three_, pair, [&] { adView_three_->bulidContentView_Array(*pair); });

    if (!adView_four_) {
        adView_four_ = HomeAdView_four::initWithFrame(ui::Rect(0, y, w, kBlockHeight));
        adView_four_->setDelegate(std::static_pointer_cast<HomeAdView_fourDelegate>(strongSelf()));
        tableHeaderView_->addSubview(adView_four_);
    }
    const base::Array* single = block("pos4");
    placeBlock(*adView_four_, single, [&] {
        if (const base::Dictionary* first = (*single)[0].asDictionary()) adView_four_->bulidContentView_Dictionary(*first);
    });

    if (!adView_five_) {
        adView_five_ = HomeAdView_five::initWithFrame(ui::Rect(0, y, w, kNewsBlockHeight));
        adView_five_->setDelegate(std::static_pointer_cast<HomeAdView_fiveDelegate>(strongSelf()));
        tableHeaderView_->addSubview(adView_five_);
    }
    if (const base::Array* news = block("pos5")) {
        adView_five_->setFrame(ui::Rect(0, y, w, kNewsBlockHeight));
        if (const base::Dictionary* first = (*news)[0].asDictionary()) adView_five_->bulidContentView_Dictionary(*first);
        adView_five_->setHidden(false);
        y += kNewsBlockHeight;
    } else if (block("pos6")) {
        adView_five_->signeDisplayHeader();
        adView_five_->setFrame(ui::Rect(0, y, w, kHeadingHeight));
        adView_five_->setHidden(false);
        y += kHeadingHeight;
    } else {
        hide(*adView_five_);
    }
    return y;
}

// Covering the page stops the banner's moves (viewWillDisappear), and a
// reply that changes nothing on the way back does not restart them: a shown
// banner that has been filled from a request starts moving again from the
// advert it shows.
void QVHomePageViewController::resumeBannerMoves() {
    if (!adScrollView_ || adScrollView_->isHidden() || !requestInforSuccuss_) return;
    if (adScrollView_->moveTime() && adScrollView_->moveTime()->isValid()) return;
    adScrollView_->setRunTimeScroller(secondsOf(SystemConfiguration::getInstance().home_Ad1Time()));
}

// The strip starts over at its first item; it rotates while it has two
// items or more and a non-zero rotation time.
void QVHomePageViewController::restartStripTimer() {
    animationInt_ = 0;
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    const base::Array* strip = block("pos2");
    const std::int32_t seconds = secondsOf(SystemConfiguration::getInstance().home_Ad2Time());
    if (!strip || strip->size() < 2 || seconds == 0) return;
    timer_ = rt::Timer::scheduledTimer(
        seconds, rt::Repeats::Yes,
        base::guard(weakSelf(), [](QVHomePageViewController& self, rt::Timer&) { self.changeAdViewTwo(); }));
}

void QVHomePageViewController::changeAdViewTwo() {
    auto flip = ui::LayerAnimation::transition("oglFlip", "fromBottom", 0.5);
    flip.timingFunction = "default";
    adView_Two_->layer().addAnimation(std::move(flip), "animation");
    // The flip runs over a change of the strip's subviews: sonView trades
    // places with itself.
    const auto& parts = adView_Two_->subviews();
    const auto at = std::find(parts.begin(), parts.end(), sonView_);
    if (at != parts.end()) {
        const auto index = static_cast<std::size_t>(at - parts.begin());
        adView_Two_->exchangeSubviewAtIndex(index, index);
    }
    ++animationInt_;
    const base::Array* strip = inforDic_.findArray("pos2");
    if (!strip || strip->empty()) {
        if (timer_) timer_->invalidate();
        timer_.reset();
        return;
    }
    const auto index = static_cast<std::size_t>(animationInt_) % strip->size();
    if (const base::Dictionary* item = (*strip)[index].asDictionary()) sonView_->bulidContentView_Dictionary(*item);
}

void QVHomePageViewController::bulidModulView() {
    const double w = kit::screenWidth();
    if (!modulView_) {
        modulView_ = ui::View::create(ui::Rect(0, kBannerHeight, w, kGridHeight));
        modulView_->setName("modulView");
        modulView_->setBackgroundColor(ui::Color::clearColor());
        tableHeaderView_->addSubview(modulView_);
    }
    tableHeaderView_->bringSubviewToFront(modulView_);
    while (!modulView_->subviews().empty()) modulView_->subviews().back()->removeFromSuperview();

    std::vector<const base::Dictionary*> modules;
    if (const base::Array* home = modelAllDic_.findArray("com_app")) {
        for (const auto& item : *home) {
            if (modules.size() == kGridModules) break;
            if (const base::Dictionary* record = item.asDictionary()) modules.push_back(record);
        }
    }
    const double gap = (w - 240) / 5;
    const auto delegate = std::static_pointer_cast<SingleHomeModelDelegate>(strongSelf());
    for (std::size_t i = 0; i <= modules.size(); ++i) {
        const double column = static_cast<double>(i % 4);
        const double row = static_cast<double>(i / 4);
        auto tile = SingleHomeModelView::initWithFrame(
            ui::Rect(column * 60 + (column + 1) * gap, row * 70 + 14, 60, 70));
        tile->setDelegate(delegate);
        if (i == modules.size()) {
            tile->setMoreView();
        } else {
            tile->setModelViewDic(*modules[i]);
        }
        modulView_->addSubview(tile);
    }
    auto line = ui::View::create(ui::Rect(0, modulView_->frame().size.height - 1, w, 0.5));
    line->setName("gridLine");
    line->setBackgroundColor(ui::Color::rgb255(234, 238, 242));
    modulView_->addSubview(line);
}
