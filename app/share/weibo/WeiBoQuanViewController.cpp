/*
 * Runs up to three web pages as child screens of one view and slides between them by moving their
 * frames along x. A page's navigation comes into shouldStartLoadWithRequest, is judged by
 * weibo::decideNavigation, and is then refused, loaded in place or passed to perform, which opens
 * another page or screen. One gate, canRefresh_, closes while a page loads and is reopened by
 * endLoad; the refresh button and the type menu do nothing while it is closed. The type list in
 * list_ feeds the menu, the titles and the refresh address. When the view unloads, saveState
 * writes the pages into infoOfWebView_ before releasePages drops them, and the next viewDidLoad
 * rebuilds the one that was showing.
 */
#include "app/share/weibo/WeiBoQuanViewController.h"

#include <utility>
#include <vector>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/util/Util.h"
#include "platform/net/URLRequest.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/text/Font.h"

namespace {

constexpr const char* kPageName = "WeiBoQuanViewController";
// These three names are both the keys of infoOfWebView_ and the values of its "now" and "lastView"
// entries, so saveState and loadViewWithStr must agree on them.
constexpr const char* kMainName = "main";
constexpr const char* kPersonalName = "personal";
constexpr const char* kDetailName = "detail";
// Only these two codes raise the alert in didFailLoadWithError; a load that fails in another way
// just ends.
constexpr std::int64_t kCannotConnect = -1004;
constexpr std::int64_t kNotConnected = -1009;

const char* savedNameOf(weibo::PageKind kind) {
    switch (kind) {
        case weibo::PageKind::Main: return kMainName;
        case weibo::PageKind::Personal: return kPersonalName;
        case weibo::PageKind::Detail: return kDetailName;
    }
    // Reached only by a value outside the enumerators; it counts as the main page.
    return kMainName;
}

// A missing entry reads as an empty text, which pageRequest then turns into no request and
// loadViewWithStr into the main page.
std::string savedText(const base::Dictionary& saved, std::string_view key) {
    const std::string* text = saved.findString(key);
    return text ? *text : std::string();
}

// A page's request for an address; nothing for no address.
std::optional<net::URLRequest> pageRequest(const std::string& address) {
    if (address.empty()) return std::nullopt;
    return net::URLRequest::requestWithURL(net::URL::withString(address));
}

// The address of a page's request, as the saved state keeps it.
std::string addressOf(const std::optional<net::URLRequest>& request) {
    // Either the request or its URL may be absent. The empty text saved for them comes back from
    // pageRequest as no request, so the state survives the round trip.
    return request && request->url() ? request->url()->absoluteString() : std::string();
}

}  // namespace

// ---- the type menu's row ----

std::shared_ptr<WeiBoTypeTableViewCell> WeiBoTypeTableViewCell::create() { return adopt(new WeiBoTypeTableViewCell()); }

// The row is built in code but loaded by name like a nib: the first call registers create() under
// that name, and the check keeps later calls from registering it again.
std::shared_ptr<WeiBoTypeTableViewCell> WeiBoTypeTableViewCell::loadFromNib() {
    if (!ui::NibRegistry::contains(kInterfaceFileName)) {
        ui::NibRegistry::add(kInterfaceFileName,
                             [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{create()}; });
    }
    return ui::NibRegistry::loadFirst<WeiBoTypeTableViewCell>(kInterfaceFileName);
}

void WeiBoTypeTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    // The button fills the row and takes the taps, so the cell's own selection look is turned off.
    setSelectionStyle(ui::CellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    backViewOfButton_ = ui::Button::create(ui::Rect(0, 0, 111, WeiBoQuanViewController::kTypeRowHeight));
    backViewOfButton_->setName("type");
    backViewOfButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    backViewOfButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    contentView()->addSubview(backViewOfButton_);
}

// ---- the screen ----

WeiBoQuanViewController::WeiBoQuanViewController(std::string nibName) : kit::BaseScreen(std::move(nibName)) {}

std::shared_ptr<WeiBoQuanViewController> WeiBoQuanViewController::init() {
    // Only a height of exactly 568 points picks the "Next" nib; 480, or anything taller than 568,
    // gets the plain one.
    const bool tall = ui::DeviceProfile::current().screenSize.height == 568;
    return std::shared_ptr<WeiBoQuanViewController>(
        new WeiBoQuanViewController(tall ? "WeiBoQuanNextViewController" : "WeiBoQuanViewController"));
}

// The menu table exists only once the menu has been opened. Its links are cleared so that a table
// still held elsewhere does not call back into a screen that is going.
WeiBoQuanViewController::~WeiBoQuanViewController() {
    if (weiBoTypeTableView_) {
        weiBoTypeTableView_->setDataSource({});
        weiBoTypeTableView_->setDelegate({});
    }
}

unsigned WeiBoQuanViewController::supportedInterfaceOrientations() { return ui::kOrientationMaskPortrait; }

// The view must be loaded, since viewIfLoaded() is used without a check. On a view 320 wide, x = 0
// is the showing place, 320 waits off the right edge and -320 lies off the left.
ui::Rect WeiBoQuanViewController::pageFrame(double x) const {
    ui::Rect frame = ui::Rect(ui::Point(0, 0), viewIfLoaded()->frame().size);
    frame.origin.x = x;
    return frame;
}

void WeiBoQuanViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    if (kit::statusBarOverlaps()) {
        // Content starts below the status bar.
        ui::Rect bounds = root->bounds();
        // With a bounds origin of -20, a subview at y = 0 is drawn 20 points down, so the page
        // frames can go on starting at zero.
        bounds.origin.y = -20;
        root->setBounds(bounds);
    }
    // Taken before any page is made: the start address and each navigation decision are built on
    // it.
    base_ = weibo::weiboBase();
    canRefresh_ = true;

    // The loading view and spinner come before the pages because webViewDidStartLoad uses both
    // without a null check, and making a page can start a load.
    webLoadView_ = ui::View::create(pageFrame(0));
    webLoadView_->setName("loading");
    activityIndicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    activityIndicatorView_->setName("spinner");
    // Centres the 20-point spinner: in a 320 by 480 view it sits at x = (320 - 20) / 2 = 150 and y
    // = 240 - 10 = 230.
    activityIndicatorView_->setFrame(ui::Rect((root->frame().size.width - 20) / 2, root->frame().size.height / 2 - 10, 20, 20));
    webLoadView_->addSubview(activityIndicatorView_);
    root->addSubview(webLoadView_);

    // No "now" entry means the view loads for the first time. After an unload the entry names the
    // page to rebuild, so the user returns to that page and not to the start list.
    if (!infoOfWebView_.findString("now")) {
        webURLRequest_ = weibo::startListAddress(base_, Util::appVersion());
        makeMainPage(webURLRequest_);
        // addPage has just put the main page on top, so the loading view must be raised again to
        // be seen.
        root->bringSubviewToFront(webLoadView_);
        infoOfWebView_ = base::Dictionary{{"now", kMainName}};
    } else {
        // Without a page to go back from, the rebuilt page is placed straight at x = 0.
        loadViewWithStr(savedText(infoOfWebView_, "now"), nullptr);
    }
}

void WeiBoQuanViewController::viewDidAppear(bool animated) {
    kit::BaseScreen::viewDidAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void WeiBoQuanViewController::viewDidDisappear(bool animated) {
    kit::BaseScreen::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

// ---- pages ----

void WeiBoQuanViewController::addPage(const std::shared_ptr<WeiBoQuanWebViewController>& page, const ui::Rect& frame) {
    // The holder is set before view() is called, because that call loads the page's view and a
    // main page starts loading its address at that moment.
    page->setHoldViewController(std::weak_ptr<WeiboPageHolder>(sharedFromThis<WeiBoQuanViewController>()));
    addChildViewController(page);
    auto pageView = page->view();
    pageView->setFrame(frame);
    view()->addSubview(pageView);
    page->didMoveToParentViewController(this);
}

void WeiBoQuanViewController::makeMainPage(const std::string& address) {
    mainPage_ = WBQMainWebViewController::create();
    // The address has to be in place before addPage, which makes the main page load it.
    mainPage_->setWebURL(pageRequest(address));
    addPage(mainPage_, pageFrame(0));
}

// Made on first use and parked one width to the right, out of sight, until slideIn moves it. It is
// then reused for later presenters until releasePages drops it, so callers must set its address
// and back target on each opening.
std::shared_ptr<WBQPersonalWebViewController> WeiBoQuanViewController::personalPage() {
    if (!personalPage_) {
        personalPage_ = WBQPersonalWebViewController::create();
        addPage(personalPage_, pageFrame(view()->frame().size.width));
    }
    return personalPage_;
}

std::shared_ptr<WBQDetailWebViewController> WeiBoQuanViewController::detailPage() {
    if (!detailPage_) {
        detailPage_ = WBQDetailWebViewController::create();
        addPage(detailPage_, pageFrame(view()->frame().size.width));
    }
    return detailPage_;
}

// Finds the page by the identity of its web view. Pages not made yet are skipped, and a web view
// that belongs to none of the three gives null, which shouldStartLoadWithRequest answers with a
// refusal.
WeiBoQuanWebViewController* WeiBoQuanViewController::pageOf(const web::WebView& webView) const {
    for (WeiBoQuanWebViewController* page : {static_cast<WeiBoQuanWebViewController*>(mainPage_.get()),
                                             static_cast<WeiBoQuanWebViewController*>(personalPage_.get()),
                                             static_cast<WeiBoQuanWebViewController*>(detailPage_.get())}) {
        if (page && page->weiBoWebView().get() == &webView) return page;
    }
    return nullptr;
}

// ---- navigations ----

bool WeiBoQuanViewController::shouldStartLoadWithRequest(web::WebView& webView, const net::URLRequest& request,
                                                         web::NavigationType) {
    WeiBoQuanWebViewController* from = pageOf(webView);
    if (!from) return false;
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    // The decision depends on the gate as it was before this request, so the state is captured
    // before canRefresh_ changes below.
    const weibo::NavigationState state{canRefresh_, base_, webView.pageURL()};
    const weibo::NavigationDecision decision = weibo::decideNavigation(from->kind(), address, state);
    // A refusal leaves the gate as it was: if another load is running, canRefresh_ stays false
    // until that load ends.
    if (decision.action == weibo::NavigationAction::Refuse) return false;
    if (decision.allow) {
        // The gate stays closed until this load ends.
        canRefresh_ = false;
        return true;
    }
    // Handled here: the gate opens at once, before any page this starts.
    canRefresh_ = true;
    perform(decision, from);
    return false;
}

// Called only for decisions that are neither refused nor allowed to load in place, and always with
// a page, so the openers use `from` unchecked.
void WeiBoQuanViewController::perform(const weibo::NavigationDecision& decision, WeiBoQuanWebViewController* from) {
    switch (decision.action) {
        case weibo::NavigationAction::OpenReport: {
            base::Dictionary properties{{"commentModule", kReportModule}};
            // The key is left out when the decision carries no id, so the report screen can be
            // opened without one.
            if (decision.reportId) properties.set("ID", *decision.reportId);
            presentByName("QVJubaoViewController", properties);
            break;
        }
        case weibo::NavigationAction::TakeLoadReport: takeLoadReport(decision.loadReport); break;
        case weibo::NavigationAction::OpenPresenter: openPresenter(decision, from); break;
        case weibo::NavigationAction::OpenPost: openPost(decision, from); break;
        case weibo::NavigationAction::OpenWebPage:
            presentByName("ShowWebViewController", base::Dictionary{{"webViewURL", decision.address}});
            break;
        default: break;
    }
}

// The screen is looked up by its class name and given its values by key, so this code needs no
// header of the screens it presents. A misspelt name or key would not be caught when compiling.
void WeiBoQuanViewController::presentByName(const std::string& className, const base::Dictionary& properties) {
    presentViewController(ScreenTable::makeScreen(className, properties), ui::Animated::Yes);
}

void WeiBoQuanViewController::takeLoadReport(const base::Dictionary& report) {
    // Applied before the page check, so list_ takes in the report even when there is no main page
    // to show its title or banner.
    const weibo::LoadReportEffect effect = weibo::applyLoadReport(report, list_);
    if (!mainPage_) return;
    if (effect.typesTaken) mainPage_->setWebViewTitle("微博圈");
    if (effect.banner) {
        if (const auto& label = mainPage_->numOfUpdate()) label->setText(*effect.banner);
        mainPage_->showUpdateBackView();
    }
}

// Sends the other side page back to the main page when one side page opens from it. Take main,
// then a presenter, then a post opened there: the post goes back to the presenter, and the
// presenter to main. If a presenter is then opened from the post, the post is turned back to main;
// otherwise the two would point at each other and the back button would circle between them.
void WeiBoQuanViewController::resetBackTarget(WeiBoQuanWebViewController* page, const char* savedName) {
    if (!page) return;
    if (mainPage_ && mainPage_->isViewLoaded()) {
        page->setLastView(mainPage_->view());
        return;
    }
    // With no main view to point at, the target is kept by name, which backButton reads when the
    // page has no last view. The dictionary is a copy, so it has to be stored again after the
    // change.
    base::Dictionary saved = dictionaryOf(savedName);
    saved.set("lastView", kMainName);
    infoOfWebView_.set(savedName, std::move(saved));
}

base::Dictionary WeiBoQuanViewController::dictionaryOf(std::string_view savedName) const {
    const base::Dictionary* saved = infoOfWebView_.findDictionary(savedName);
    return saved ? *saved : base::Dictionary{};
}

void WeiBoQuanViewController::openPresenter(const weibo::NavigationDecision& decision, WeiBoQuanWebViewController* from) {
    auto page = personalPage();
    page->setWebURL(pageRequest(decision.address));
    // Loading starts after the address is set and before the slide, so the page is already on its
    // way while it moves in.
    page->loadWebURL();
    if (decision.presenterName) page->setWebViewTitle(*decision.presenterName);
    page->setLastView(from->view());
    // The detail page may not exist yet; resetBackTarget then does nothing.
    resetBackTarget(detailPage_.get(), kDetailName);
    slideIn(*page, from);
}

void WeiBoQuanViewController::openPost(const weibo::NavigationDecision& decision, WeiBoQuanWebViewController* from) {
    auto page = detailPage();
    page->setWebURL(pageRequest(decision.address));
    page->loadWebURL();
    if (decision.postId) page->setWeiBoID(*decision.postId);
    page->setWeiBoContent(decision.postContent);
    page->setLastView(from->view());
    resetBackTarget(personalPage_.get(), kPersonalName);
    slideIn(*page, from);
}

void WeiBoQuanViewController::slideIn(WeiBoQuanWebViewController& page, WeiBoQuanWebViewController* from) {
    const double width = view()->frame().size.width;
    auto pageView = page.view();
    // Puts the page back on the right first. A presenter page left at -320 when a post was opened
    // over it would otherwise come in from the left when it is opened again.
    pageView->setFrame(pageFrame(width));
    // The animation holds the views weakly and the frames by value, so it keeps no released page
    // alive and needs nothing from the screen.
    std::weak_ptr<ui::View> incoming = pageView;
    std::weak_ptr<ui::View> outgoing = from ? from->view() : nullptr;
    const ui::Rect shown = pageFrame(0);
    const ui::Rect gone = pageFrame(-width);
    ui::View::animateWithDuration(kSlideDuration, [incoming, outgoing, shown, gone] {
        if (auto in = incoming.lock()) in->setFrame(shown);
        if (auto out = outgoing.lock()) out->setFrame(gone);
    });
}

void WeiBoQuanViewController::backButton(WeiBoQuanWebViewController& page) {
    if (page.weiBoWebView()) page.weiBoWebView()->stopLoading();
    // Opens the gate by hand, so that going back does not wait for the stopped load to report its
    // end.
    endLoad();
    // A page rebuilt after an unload knows its back target only by name. loadViewWithStr makes
    // that page, parks it on the left and sets it as the last view, so the slide below works the
    // same in both cases.
    if (!page.lastView()) {
        const base::Dictionary saved = dictionaryOf(savedNameOf(page.kind()));
        loadViewWithStr(savedText(saved, "lastView"), &page);
    }
    std::weak_ptr<ui::View> target = page.lastView();
    std::weak_ptr<ui::View> leaving = page.view();
    const ui::Rect shown = pageFrame(0);
    const ui::Rect gone = pageFrame(view()->frame().size.width);
    ui::View::animateWithDuration(kSlideDuration, [target, leaving, shown, gone] {
        if (auto back = target.lock()) back->setFrame(shown);
        if (auto out = leaving.lock()) out->setFrame(gone);
    });
}

void WeiBoQuanViewController::homeButton(WeiBoQuanWebViewController&) { dismissViewControllerAnimated(ui::Animated::Yes); }

// ---- list requests ----

std::string WeiBoQuanViewController::typeRequestForIndex(std::int64_t index) const {
    // The type array must exist and the index must lie inside it: refurbishButton first asks for a
    // selected type, and selectButton passes the row of a cell on show.
    const base::Value& type = (*list_.weiBoTypeArray)[static_cast<std::size_t>(index)];
    const std::string id = weibo::typeId(type);
    // The compare time is kept per type id; a type with no entry is asked for without one.
    const std::string* compareTime = list_.lastDateDic.findString(id);
    return weibo::typeListAddress(base_, id, Util::appVersion(),
                                  compareTime ? std::optional<std::string>(*compareTime) : std::nullopt);
}

void WeiBoQuanViewController::refurbishButton(WeiBoQuanWebViewController& page) {
    if (!canRefresh_ || !page.weiBoWebView()) return;
    // With no type selected the address stays as it was, so the button loads the last list address
    // again, such as the start list.
    if (weibo::selectedTypeId(list_)) webURLRequest_ = typeRequestForIndex(list_.lastIndex);
    // The delegate is set before the load so that its start and end reach this screen and move the
    // gate.
    page.weiBoWebView()->setDelegate(std::weak_ptr<web::WebViewDelegate>(sharedFromThis<WeiBoQuanViewController>()));
    page.setWebURL(pageRequest(webURLRequest_));
    page.loadWebURL();
    list_.refurbish = true;
}

// ---- the type menu ----

void WeiBoQuanViewController::buildTypeMenu() {
    // Sized from the screen, not the view: before system 7 the view is the
    // status bar's height shorter than the screen.
    weiBoTypeView_ = ui::Control::create(ui::Rect(0, 34, kit::screenWidth(), kit::screenHeight() - 64));
    weiBoTypeView_->setName("typeMenu");
    // The control belongs to this screen, so a strong capture would make a cycle and neither would
    // be freed. The control fills the area around the table, and a touch there closes the menu by
    // toggling it.
    std::weak_ptr<WeiBoQuanViewController> weak = sharedFromThis<WeiBoQuanViewController>();
    weiBoTypeView_->addAction("weiBoTypeButton", [weak](ui::Control&, const ui::Event*) {
        if (auto self = weak.lock(); self && self->mainPage_) self->weiBoTypeButton(*self->mainPage_);
    }, ui::ControlEvent::TouchDown);
    auto bubble = ui::ImageView::create(ui::Rect(99, 0, 121, 149));
    bubble->setName("typeBubble");
    bubble->setImage(ui::Image::imageNamed("wbq_type.png"));
    weiBoTypeView_->addSubview(bubble);
    // Lies inside the bubble image: x runs from 104 to 215 within 99 to 220, leaving 5 points on
    // each side, and y from 11 to 147 of 149.
    weiBoTypeTableView_ = ui::TableView::create(ui::Rect(104, 11, 111, 136), ui::TableViewStyle::Plain);
    weiBoTypeTableView_->setName("typeTable");
    weiBoTypeTableView_->setBackgroundColor(ui::Color::clearColor());
    weiBoTypeTableView_->setSeparatorStyle(ui::SeparatorStyle::SingleLine);
    weiBoTypeTableView_->setSeparatorColor(ui::Color::clearColor());
    weiBoTypeTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(sharedFromThis<WeiBoQuanViewController>()));
    weiBoTypeTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(sharedFromThis<WeiBoQuanViewController>()));
    weiBoTypeView_->addSubview(weiBoTypeTableView_);
    // Starts hidden because weiBoTypeButton toggles right after building, which makes the first
    // tap show the menu.
    weiBoTypeView_->setHidden(true);
    view()->addSubview(weiBoTypeView_);
}

void WeiBoQuanViewController::weiBoTypeButton(WeiBoQuanWebViewController&) {
    if (!weiBoTypeView_) buildTypeMenu();
    weiBoTypeView_->setHidden(!weiBoTypeView_->isHidden());
    // The types may have changed with a load report since the menu was last open, so the rows are
    // read afresh.
    weiBoTypeTableView_->reloadData();
}

long WeiBoQuanViewController::numberOfRowsInSection(ui::TableView&, long) {
    // Zero rows before any types have arrived, which keeps cellForRowAtIndexPath from reaching
    // into a missing array.
    return list_.weiBoTypeArray ? static_cast<long>(list_.weiBoTypeArray->size()) : 0;
}

ui::TableViewCellPtr WeiBoQuanViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<WeiBoTypeTableViewCell>(
        table.dequeueReusableCellWithIdentifier(WeiBoTypeTableViewCell::kReuseIdentifier));
    if (!cell) cell = WeiBoTypeTableViewCell::loadFromNib();
    auto& button = cell->backViewOfButton();
    button->setTitle(weibo::typeName((*list_.weiBoTypeArray)[static_cast<std::size_t>(ip.row)]), ui::ControlState::Normal);
    // The tag carries the row to selectButton, which takes it as the index into the type array; a
    // reused cell needs it set again.
    button->setTag(ip.row);
    auto self = sharedFromThis<WeiBoQuanViewController>();
    // A reused button may still have this target from its earlier row. Removing it before adding
    // keeps one tap from loading the list twice.
    button->removeTarget(self, &WeiBoQuanViewController::selectButton, ui::ControlEvent::TouchUpInside);
    button->addTarget(self, &WeiBoQuanViewController::selectButton, ui::ControlEvent::TouchUpInside);
    return cell;
}

void WeiBoQuanViewController::selectButton(ui::Button& sender) {
    // Hidden before the gate is checked, so a tap closes the menu even when the choice is dropped.
    weiBoTypeView_->setHidden(true);
    // A type's list cannot load while another page does: the choice is
    // dropped whole, so the title and the selection keep naming the list
    // that is shown.
    if (!canRefresh_) return;
    const std::int64_t index = sender.tag();
    // Remembered for later: refurbishButton builds its address from this index, and
    // loadViewWithStr takes the restored title from it.
    list_.lastIndex = index;
    mainPage_->setWebViewTitle(weibo::titleForTypeName(weibo::typeName((*list_.weiBoTypeArray)[static_cast<std::size_t>(index)])));
    // The address is also kept in webURLRequest_, which saveState stores as the main page's
    // request.
    webURLRequest_ = typeRequestForIndex(index);
    mainPage_->setWebURL(pageRequest(webURLRequest_));
    mainPage_->loadWebURL();
}

// ---- load progress ----

void WeiBoQuanViewController::webViewDidStartLoad(web::WebView& webView) {
    // Turns off the bounce of the scroll views directly inside the web view, so the page does not
    // pull away from its edges.
    for (const auto& child : webView.subviews()) {
        if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(child)) scroll->setBounces(false);
    }
    view()->bringSubviewToFront(webLoadView_);
    if (!activityIndicatorView_->isAnimating()) activityIndicatorView_->startAnimating();
}

void WeiBoQuanViewController::webViewDidFinishLoad(web::WebView&) { endLoad(); }

void WeiBoQuanViewController::didFailLoadWithError(web::WebView&, const fnd::Error& error) {
    // The load is ended before the code is looked at, so the gate opens after every failure,
    // including those that show no alert.
    endLoad();
    if (error.code == kCannotConnect || error.code == kNotConnected) {
        ui::AlertView::create(std::string("网络错误"), std::string("网络链接断开，请检查网络"), {}, std::string("确定"))->show();
    }
}

// The common end of a finished, failed or abandoned load. The views are checked because
// viewDidUnload drops them, and the gate opens whether they exist or not.
void WeiBoQuanViewController::endLoad() {
    if (webLoadView_) view()->sendSubviewToBack(webLoadView_);
    if (activityIndicatorView_) activityIndicatorView_->stopAnimating();
    canRefresh_ = true;
}

// ---- unloading and restoring ----

void WeiBoQuanViewController::viewWillUnload() {
    kit::BaseScreen::viewWillUnload();
    // Must run before releasePages: it reads addresses, titles and frames from the pages that call
    // lets go.
    saveState();
    releasePages();
}

void WeiBoQuanViewController::viewDidUnload() {
    kit::BaseScreen::viewDidUnload();
    // Dropped so that viewDidLoad makes the loading view afresh and the next tap on the title
    // builds a new menu. The type list and the saved state stay.
    activityIndicatorView_.reset();
    webLoadView_.reset();
    weiBoTypeView_.reset();
    weiBoTypeTableView_.reset();
}

void WeiBoQuanViewController::saveState() {
    const auto mainView = mainPage_ && mainPage_->isViewLoaded() ? mainPage_->view() : nullptr;
    auto backName = [&](const WeiBoQuanWebViewController& page, const char* other) {
        // The first test keeps a missing last view from matching a missing main view. A back
        // target other than main can only be the other side page, whose name the caller passes.
        return page.lastView() && page.lastView() == mainView ? kMainName : other;
    };
    if (mainPage_) infoOfWebView_.set(kMainName, base::Dictionary{{"request", webURLRequest_}});
    if (personalPage_) {
        infoOfWebView_.set(kPersonalName, base::Dictionary{{"request", addressOf(personalPage_->webURL())},
                                                           {"title", personalPage_->titleText()},
                                                           {"lastView", backName(*personalPage_, kDetailName)}});
    }
    if (detailPage_) {
        infoOfWebView_.set(kDetailName, base::Dictionary{{"request", addressOf(detailPage_->webURL())},
                                                         {"weiBoID", detailPage_->weiBoID()},
                                                         {"content", detailPage_->weiBoContent()},
                                                         {"lastView", backName(*detailPage_, kPersonalName)}});
    }
    // The page showing is the front-most one at x = 0.
    std::string now = kMainName;
    // Subviews run from back to front, so the last match wins. With main at -320 and the presenter
    // page at 0, main is skipped and "personal" is saved; the loading view also sits at 0 but
    // matches no page.
    for (const auto& subview : view()->subviews()) {
        if (subview->frame().origin.x != 0) continue;
        if (personalPage_ && subview == personalPage_->viewIfLoaded()) now = kPersonalName;
        if (detailPage_ && subview == detailPage_->viewIfLoaded()) now = kDetailName;
        if (mainPage_ && subview == mainPage_->viewIfLoaded()) now = kMainName;
    }
    infoOfWebView_.set("now", now);
}

void WeiBoQuanViewController::releasePages() {
    for (std::shared_ptr<WeiBoQuanWebViewController> page :
         {std::shared_ptr<WeiBoQuanWebViewController>(mainPage_), std::shared_ptr<WeiBoQuanWebViewController>(personalPage_),
          std::shared_ptr<WeiBoQuanWebViewController>(detailPage_)}) {
        if (!page) continue;
        if (page->weiBoWebView()) page->weiBoWebView()->stopLoading();
        // Each page leaves in the order child screens require: told that its parent goes, view
        // taken out, then removed from the parent. The loop's own shared pointer keeps it alive
        // meanwhile.
        page->willMoveToParentViewController(nullptr);
        if (page->isViewLoaded()) page->view()->removeFromSuperview();
        page->removeFromParentViewController();
    }
    // Null again, so personalPage() and detailPage() make new pages when they are next asked for.
    mainPage_.reset();
    personalPage_.reset();
    detailPage_.reset();
    // The loads just stopped may have left the gate closed, and the pages made next need it open.
    canRefresh_ = true;
}

// Rebuilds one page from its saved entry. An empty or unknown name gives the main page, which is
// also where a lost "lastView" leads.
void WeiBoQuanViewController::loadViewWithStr(const std::string& name, WeiBoQuanWebViewController* backPage) {
    const base::Dictionary saved = dictionaryOf(name);
    std::shared_ptr<WeiBoQuanWebViewController> page;
    if (name == kPersonalName) {
        auto personal = personalPage();
        personal->setWebURL(pageRequest(savedText(saved, "request")));
        personal->setTitleText(savedText(saved, "title"));
        page = personal;
    } else if (name == kDetailName) {
        auto detail = detailPage();
        detail->setWebURL(pageRequest(savedText(saved, "request")));
        detail->setWeiBoID(savedText(saved, "weiBoID"));
        detail->setWeiBoContent(savedText(saved, "content"));
        page = detail;
    } else {
        webURLRequest_ = savedText(saved, "request");
        makeMainPage(webURLRequest_);
        // Titled even before any type is known: the selected type's name
        // then reads as empty, and the title button and arrow still show.
        std::string selectedName;
        // An index outside the list leaves the name empty: with three types, 2 reads the last one,
        // while -1 and 3 read nothing.
        if (list_.weiBoTypeArray && list_.lastIndex >= 0) {
            const auto selected = static_cast<std::size_t>(list_.lastIndex);
            if (selected < list_.weiBoTypeArray->size()) selectedName = weibo::typeName((*list_.weiBoTypeArray)[selected]);
        }
        mainPage_->setWebViewTitle(weibo::titleForTypeName(selectedName));
        page = mainPage_;
    }
    // A new main page loads its address as its view loads; the side pages
    // are made first and given their address after.
    if (page != mainPage_) page->loadWebURL();
    const double width = view()->frame().size.width;
    // For a step back, the rebuilt page waits at -320 on a 320-wide view and becomes the last
    // view; backButton then moves it to 0 while the leaving page goes to 320. In a plain restore
    // it shows at once.
    if (backPage) {
        backPage->setLastView(page->view());
        page->view()->setFrame(pageFrame(-width));
    } else {
        page->view()->setFrame(pageFrame(0));
    }
}
