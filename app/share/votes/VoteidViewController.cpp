/*
 * Runs the poll screen from loading to voting. beginLoadingFlickrData hands the request to a
 * worker, the reply returns to the main thread, and didFinishLoadingFlickrDataWithResults builds
 * the cards with only the first one filled; turning to another page gets that card's record
 * through getData. A tap on a card's button arrives as showVoteidView, which feeds the panel from
 * the cache, and dismissView closes it. Workers receive copies and a weak pointer instead of the
 * screen itself, and generation_ lets the main thread drop replies meant for pages that are gone.
 */
#include "app/share/votes/VoteidViewController.h"

#include <functional>

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ViewControllerCustom.h"
#include "app/network/CheckNetwork.h"
#include "app/network/NullSafe.h"
#include "app/requests/MoreDataGetSubWayNetWork.h"
#include "app/share/votes/PollRecord.h"
#include "app/storage/GlobalStatus.h"
#include "app/storage/stores/VoteImageStores.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kVoteBarHeight = 44;
constexpr double kVoteScreenPanelHeight = 500;
constexpr double kVoteScreenSlideDuration = 0.5;

// A record with at least one key: the all-polls service answered.
bool hasKeys(const std::optional<base::Value>& record) {
    return record && record->isDictionary() && !record->asDictionary()->empty();
}

// Sets the whole frame, not only y: the view also takes the full screen width and the given
// height. The closure holds the view by shared pointer, so it stays valid until the block has run.
void moveViewToY(const std::shared_ptr<ui::View>& view, double y, double height) {
    ui::View::animateWithDuration(kVoteScreenSlideDuration, 0, ui::animation_option::kCurveEaseInOut,
                                  [view, y, height] { view->setFrame({0, y, kit::screenWidth(), height}); });
}

}  // namespace

std::shared_ptr<VoteidViewController> VoteidViewController::create() {
    // The constructor is protected, which rules out std::make_shared; hence the plain new.
    return std::shared_ptr<VoteidViewController>(new VoteidViewController());
}

std::shared_ptr<VoteidViewController> VoteidViewController::initWithNibName(const std::string& nibName) {
    return std::shared_ptr<VoteidViewController>(new VoteidViewController(nibName));
}

std::shared_ptr<ui::View> VoteidViewController::rootView() { return view(); }

void VoteidViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    kit::sizeViewToScreen(*this);
    // Must come before initNavigationView, which places the bar, the title and the back button
    // with this offset.
    statusOffset_ = kit::adoptStatusBarOffset(*this);
    initNavigationView();
    // Only prepared here; requestError puts it on the screen. Half its width is 92.75, so it is
    // centred: on a 320-point screen x is 67.25.
    errorImageView_ = ui::ImageView::create({kit::screenWidth() / 2 - 92.75, 100, 185.5, 214});
    errorImageView_->setName("error");
    errorImageView_->setImage(ui::Image::imageNamed("error.png"));
    ViewControllerCustom::customTitle(*this, kTitle);
    view()->setBackgroundColor(ui::Color::grey255(238));
    operationQueue_ = rt::OperationQueue::create();
    // One operation at a time: every load on this queue uses the same youhuiMessage_ helper, which
    // two loads must not enter together.
    operationQueue_->setMaxConcurrentOperationCount(1);
    firstPageDic_ = base::Dictionary{};
    cache_ = std::make_shared<VotidCache>();
    progress_ = sdk::ProgressHUD::create(view()->bounds());
    progress_->setLabelText(kit::kLoadingText);
    view()->addSubview(progress_);
    list_.clear();
    youhuiMessage_ = std::make_shared<MoreDataGetSubWayNetWork>();
    // Has to follow the setup above, since it uses the progress view, the queue and the helper,
    // and without a network it goes straight to the error picture. Results come back through the
    // main queue, so they cannot arrive before this method ends.
    beginLoadingFlickrData();
    pages_.clear();
}

void VoteidViewController::initNavigationView() {
    const double width = kit::screenWidth();
    auto bar = ui::ImageView::createWithImage(ui::Image::imageNamed("Public-NarBar-Image.png"));
    bar->setName("voteBar");
    bar->setFrame({0, 0, width, kVoteBarHeight + statusOffset_});
    view()->addSubview(bar);
    auto title = kit::makeBarTitle({0, statusOffset_, width, kVoteBarHeight});
    title->setText(kTitle);
    view()->addSubview(title);
    auto back = kit::makeBarButton("back", {0, statusOffset_, 50, kVoteBarHeight}, "Public-BackBtn.png",
                                   "Public-BackBtnOn.png");
    back->setHidden(false);
    back->addTarget(sharedFromThis<VoteidViewController>(), &VoteidViewController::popView,
                    ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);
}

// On the first appearance generation_ is still 0 and viewDidLoad has already started the load, so
// none is started here. After a disappearance it is at least 1 and the pager is gone, which starts
// a new one.
void VoteidViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    sdk::AppAnalytics::beginLogPageView("VoteidViewController");
    // The pages were dropped when the screen went away: load them afresh.
    if (!scrollView_ && generation_ > 0) beginLoadingFlickrData();
}

void VoteidViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView("VoteidViewController");
    hiddenView();
}

void VoteidViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // Dropped so the next appearance loads the polls afresh; replies still
    // under way belong to the old pages.
    if (scrollView_) scrollView_->removeFromSuperview();
    scrollView_.reset();
    errorImageView_->removeFromSuperview();
    pages_.clear();
    // An empty subView_ makes setViewDic take the next record as the first one and build pages
    // from it, instead of filling a card.
    subView_.reset();
    currTag_ = 0;
    // Example: a load started at 0 is still running when the screen goes and this becomes 1; its
    // reply carries 0, differs, and is dropped.
    ++generation_;
    if (voteidShowResultView_) voteidShowResultView_->forgetVotedOption();
}

void VoteidViewController::beginLoadingFlickrData() {
    // Shown before the network check; both ways out, requestError and the finished load, hide it
    // again.
    progress_->show(ui::Animated::Yes);
    if (!CheckNetwork::isExistenceNetwork()) {
        requestError();
        return;
    }
    std::weak_ptr<VoteidViewController> weak = sharedFromThis<VoteidViewController>();
    // The vote id and generation are copied on the main thread so the worker never reads members
    // that may change meanwhile. The weak pointer lets the screen be freed during a slow load,
    // while the helper is kept alive by its own shared pointer.
    operationQueue_->addOperationWithBlock([weak, voteId = voteId_, generation = generation_, helper = youhuiMessage_] {
        synchronousLoadFlickrData(weak, voteId, generation, *helper);
    });
}

// On the load queue, with what the main thread handed it: one poll's record
// on a thread of its own, or the all-polls record handed to the main thread.
void VoteidViewController::synchronousLoadFlickrData(const std::weak_ptr<VoteidViewController>& weak,
                                                     const std::optional<std::string>& voteId,
                                                     std::uint64_t generation, MoreDataGetSubWayNetWork& youhuiMessage) {
    if (voteId) {
        // Back to the main thread first, because getData reads generation_ and calls
        // sharedFromThis on the screen.
        rt::DispatchQueue::main()->async(base::guard(weak, [id = *voteId](VoteidViewController& self) {
            self.getData(id, 0);
        }));
        return;
    }
    auto record = youhuiMessage.getListVoteid();
    rt::DispatchQueue::main()->async(
        base::guard(weak, [record = std::move(record), generation](VoteidViewController& self) {
            if (generation != self.generation_) return;
            if (hasKeys(record)) {
                self.didFinishLoadingFlickrDataWithResults(*record);
            } else {
                self.requestError();
            }
        }));
}

// Looks in the vote cache first and asks the service only when the poll is not there. The result,
// present or not, goes to setViewDic on the main thread, with the page it was requested for.
void VoteidViewController::getData(const std::string& pollId, std::size_t page) {
    std::weak_ptr<VoteidViewController> weak = sharedFromThis<VoteidViewController>();
    rt::Thread::detach([weak, pollId, page, generation = generation_] {
        // The worker opens its own cache object, as cache_ belongs to the main thread.
        auto record = VotidCache().queryVotidDatas(pollId);
        if (!record) {
            MoreDataGetSubWayNetWork polls;
            record = polls.getVoteid(pollId);
            // A reply that names no poll is passed on but not stored; otherwise later lookups
            // would find it and never ask the service again.
            if (record && !pollIdsOf(*record).empty()) VotidCache().insertVotidDatas(*record, pollId);
        }
        rt::DispatchQueue::main()->async(
            base::guard(weak, [record = std::move(record), page, generation](VoteidViewController& self) {
                if (generation != self.generation_) return;
                self.setViewDic(record, page);
            }));
    });
}

void VoteidViewController::setViewDic(std::optional<base::Value> record, std::size_t page) {
    // With pages built, the record fills just its own card, and an absent record empties that
    // card. Without pages it is the single poll's first record: it builds the pages, or brings up
    // the error picture when absent.
    if (subView_) {
        if (page < pages_.size()) pages_[page]->setVoteidDic(record ? &*record : nullptr);
        return;
    }
    if (!record) {
        requestError();
        return;
    }
    didFinishLoadingFlickrDataWithResults(*record);
}

std::shared_ptr<VoteidShowView> VoteidViewController::loadCard() {
    registerCardInterfaceFiles();
    const char* file =
        kit::screenHeight() == 568 ? VoteidShowView::kTallInterfaceFile : VoteidShowView::kInterfaceFile;
    auto objects = ui::NibRegistry::loadNibNamed(file, this);
    // Null when the file yields nothing or its last object is not a card; the caller skips such an
    // entry.
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<VoteidShowView>(objects.back());
}

void VoteidViewController::registerCardInterfaceFiles() {
    // Both files hold the same card, as large as the owning screen's view.
    const std::function<std::vector<std::shared_ptr<ui::View>>(VoteidViewController*)> build =
        [](VoteidViewController* owner) -> std::vector<std::shared_ptr<ui::View>> {
        const ui::Rect bounds = owner ? owner->view()->bounds() : ui::Screen::mainScreen().bounds();
        return {VoteidShowView::create({0, 0, bounds.size.width, bounds.size.height})};
    };
    for (const char* file : {VoteidShowView::kInterfaceFile, VoteidShowView::kTallInterfaceFile}) {
        // Runs before every card is loaded, so the check keeps each file to one registration.
        if (!ui::NibRegistry::contains(file)) ui::NibRegistry::add<VoteidViewController>(file, build);
    }
}

void VoteidViewController::didFinishLoadingFlickrDataWithResults(const base::Value& record) {
    // Takes either the all-polls record or a single poll's, so both ways of opening the screen
    // build their pages here.
    firstPageDic_ = dictionaryOrEmpty(record);
    list_ = pollIdsOf(record);
    if (!list_.empty()) {
        // The panel looks polls up by id, so the first poll needs an entry of its own. A copy is
        // stored with its id list cut to that poll: a record listing 7, 8 and 9 is kept under 7
        // with the list holding 7 alone.
        base::Value first = record;
        first.asDictionary()->set("voteidlist", base::Value(base::Array{base::Value(list_.front())}));
        cache_->insertVotidDatas(first, list_.front());
    }
    progress_->hide(ui::Animated::Yes);
    const ui::Rect bounds = view()->bounds();
    pages_.clear();
    std::vector<std::shared_ptr<ui::View>> views;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        auto card = loadCard();
        if (!card) continue;
        card->setName("card" + std::to_string(i));
        // The record describes the first poll only; the other cards stay unfilled until their page
        // is turned to.
        if (i == 0) card->setVoteidDic(&record);
        card->setShowViewBtnDelegate(sharedFromThis<VoteidViewController>());
        pages_.push_back(card);
        views.push_back(card);
        subView_ = card;
    }
    if (scrollView_) scrollView_->removeFromSuperview();
    scrollView_ = VoteidPageScrollView::initWithFrame({0, 0, bounds.size.width, bounds.size.height});
    scrollView_->setDelegate(sharedFromThis<VoteidViewController>());
    scrollView_->setShowsPageControl(true);
    scrollView_->setPages(std::move(views));
    // Index 0 puts the pager behind the bar, the progress view and the panel, which were added to
    // the same view.
    view()->insertSubviewAtIndex(scrollView_, 0);
}

void VoteidViewController::pageScrollViewDidChangeCurrentPage(VoteidPageScrollView&, std::int32_t currentPage) {
    // Recorded before the range check, so a return to page 0 is noted too; showVoteidView and
    // dismissView pick the poll by this number.
    currTag_ = currentPage;
    // The first card came with the all-polls record.
    if (currentPage <= 0 || static_cast<std::size_t>(currentPage) >= list_.size()) return;
    if (static_cast<std::size_t>(currentPage) < pages_.size()) subView_ = pages_[static_cast<std::size_t>(currentPage)];
    getData(list_[static_cast<std::size_t>(currentPage)], static_cast<std::size_t>(currentPage));
}

void VoteidViewController::showVoteidView() {
    // Comes first because it creates the panel on first use, and the panel is dereferenced below.
    showView();
    if (currTag_ < 0 || static_cast<std::size_t>(currTag_) >= list_.size()) return;
    auto record = cache_->queryVotidDatas(list_[static_cast<std::size_t>(currTag_)]);
    // A poll missing from the cache gives the panel an empty dictionary, not the record of the
    // poll shown before.
    voteidShowResultView_->setVoteidDic(record ? *record : base::Value(base::Dictionary{}),
                                        subView_ ? subView_->tag() : 0);
}

void VoteidViewController::showView() {
    const double width = kit::screenWidth();
    if (!voteidShowResultView_) {
        voteidShowResultView_ =
            VoteidShowResultView::initWithFrame({0, view()->bounds().size.height + 64, width, kVoteScreenPanelHeight});
        voteidShowResultView_->setTag(kPanelTag);
        voteidShowResultView_->setVoteidShowResultDelegate(sharedFromThis<VoteidViewController>());
    }
    // The panel stays a subview after it is closed, so it is added once and only brought to the
    // front on later openings.
    if (!view()->viewWithTag(kPanelTag) && !view()->viewWithTag(kPanelAltTag)) view()->addSubview(voteidShowResultView_);
    view()->bringSubviewToFront(voteidShowResultView_);
    // The panel's resting place: lower on the 568-point phone, under the
    // status bar from system 7 on elsewhere.
    const double top = kit::screenHeight() == 568 ? 88 : (kit::statusBarOverlaps() ? 68 : 60);
    moveViewToY(voteidShowResultView_, top, kVoteScreenPanelHeight);
}

void VoteidViewController::hiddenView() {
    // viewWillDisappear calls this even when no panel was ever opened. Asking isViewLoaded first
    // keeps view() from loading the view just to search it, and finding the tag means the panel
    // exists.
    if (!isViewLoaded() || !view()->viewWithTag(kPanelTag)) return;
    moveViewToY(voteidShowResultView_, kit::screenHeight(), view()->bounds().size.height / 2);
}

void VoteidViewController::dismissView(const std::string& state) {
    // An empty state closes the panel without touching the card; any other text marks the current
    // page's card as voted.
    if (!state.empty() && currTag_ >= 0 && static_cast<std::size_t>(currTag_) < pages_.size()) {
        pages_[static_cast<std::size_t>(currTag_)]->markVoted();
    }
    hiddenView();
}

void VoteidViewController::popView() {
    GlobalStatus::leaveGridChannel();
    popSuperView();
}

// The modally presented controller that holds the screen goes: its own
// navigation stack, or the news section when the screen is a tab there.
void VoteidViewController::popSuperView() {
    std::shared_ptr<ui::ViewController> holder = tabBarController();
    if (!holder) holder = navigationController();
    if (holder) {
        holder->dismissViewControllerAnimated(ui::Animated::Yes);
    } else {
        dismissViewControllerAnimated(ui::Animated::Yes);
    }
}

void VoteidViewController::requestError() {
    progress_->hide(ui::Animated::Yes);
    // A touch on the picture loads again; one tap target however often the
    // error comes.
    if (!errorTap_) {
        // Created once and kept, since requestError may run many times on the same picture and
        // each added recognizer would call reload again.
        errorTap_ =
            ui::TapGestureRecognizer::create(sharedFromThis<VoteidViewController>(), &VoteidViewController::reload);
        errorImageView_->addGestureRecognizer(errorTap_);
    }
    errorImageView_->setUserInteractionEnabled(true);
    view()->addSubview(errorImageView_);
}

void VoteidViewController::reload() {
    // Taken down before loading, so the picture is gone while the progress view shows; a new
    // failure adds it again.
    errorImageView_->removeFromSuperview();
    beginLoadingFlickrData();
}
