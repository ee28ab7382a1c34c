/*
 * Shows a news item as a web page, with paging through a list, comments, sharing, favourites, text
 * size and image saving around it. An item or list handed over before the view exists is kept and
 * opened by viewDidLoad; opening and paging both end in loadViewWithNews, which makes the item
 * current, asks for its comment count and loads its address. Two web views take turns by the
 * parity of the list index, so the outgoing page stays visible while the incoming one moves.
 * Replies to the count, comment and favourites requests return through weak pointers and act on
 * the current item, news_.
 */
#include "app/news/detail/NewsDetailViewController.h"

#include <algorithm>
#include <cctype>

#include "app/account/record/InforResource.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/WebLinkPolicy.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/network/CheckNetwork.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ServerSettings.h"
#include "app/news/News.h"
#include "app/news/detail/PageLinkRules.h"
#include "app/news/detail/comments/InforCommentViewController.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "app/share/QVShareCenter.h"
#include "app/storage/DataBase.h"
#include "app/storage/DownloadOperation.h"
#include "app/storage/GlobalStatus.h"
#include "app/storage/Resource.h"
#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "platform/foundation/FileManager.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kTransitionDuration = 0.5;
constexpr double kCommentButtonHeight = 24;
// Lower limit for the comment button's width, shared by the first layout and the one made when a
// count arrives.
constexpr double kCommentButtonMinimumWidth = 55;
constexpr double kNoNetworkPictureHeight = 120;
// Raised above the bottom edge: the image-saving toasts.
constexpr double kSaveToastRaise = 25;

// Compared with the end of the address, while the image path mark may stand anywhere in it and the
// two image signals must start it.
const char* const kStreamSuffix = ".m3u8";
const char* const kImagePathMark = "/resources/images";
const char* const kOpenImageSignal = "bvtv://openImg";
const char* const kCloseImageSignal = "bvtv://closeImg";

bool endsWith(const std::string& text, std::string_view suffix) {
    // The length test comes first because the subtraction would wrap around for a shorter text: a
    // 4-character address against the 5-character ".m3u8" is refused before it.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Ids become a path on the old host: letters, digits, "-" and "_" only.
bool isPlainWord(const std::string& text) {
    // all_of is true for an empty range, so emptiness is tested separately. An id such as "a/b"
    // fails on the slash and cannot add a path step.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // text, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

void showAlert(std::optional<std::string> title, const std::string& message) {
    ui::AlertView::create(std::move(title), message, {}, std::string("确定"))->show();
}

// The favourite's fields the old host keys on.
base::Dictionary favouriteKeys(const std::string& userId, const News& news) {
    return NewPublicNetWorkClass::favouriteKeys(userId, news.newsId.value_or(""), "1");
}

}  // namespace

std::shared_ptr<NewsDetailViewController> NewsDetailViewController::create() { return initWithNibName(std::string()); }

// The name passed in is ignored, since interfaceFileName picks the layout. The text level set here
// holds until a finished page reads the stored one.
std::shared_ptr<NewsDetailViewController> NewsDetailViewController::initWithNibName(const std::string&) {
    auto screen = std::shared_ptr<NewsDetailViewController>(new NewsDetailViewController(interfaceFileName()));
    screen->fontSize_ = kDefaultFontLevel;
    return screen;
}

std::string NewsDetailViewController::interfaceFileName() {
    // An exact comparison: a height of 568 takes the "Next" layouts, and any other height, larger
    // ones included, takes the ordinary ones.
    const bool tall = kit::screenHeight() == 568;
    if (GlobalStatus::stayInGridChannel()) {
        return tall ? "GridNewsDetailNextViewController" : "GridNewsDetailViewController";
    }
    return tall ? "NewsDetailNextViewController" : "NewsDetailViewController";
}

NewsDetailViewController::~NewsDetailViewController() {
    // The downloader is given a raw pointer to this screen, so its entries are dropped before the
    // object goes away.
    DownloadOperation::cancelDownloadByDelegate(this);
}

bool NewsDetailViewController::signedIn() { return InforResource::signedInUser() != nullptr; }

std::optional<std::string> NewsDetailViewController::pageAddressOf(const News& news) {
    // A link on the record wins over an address built from the id. An id of "123" becomes
    // "/news/Clientview/123.html" on the old host, with the app version as its query; an id that
    // is not a plain word gives no address, and callers then load nothing.
    if (news.link && !news.link->empty()) return news.link;
    const std::string id = news.newsId.value_or("");
    if (!isPlainWord(id)) return std::nullopt;
    return ServerSettings::value(ServerSettings::kOldHost) +
           base::format("/news/Clientview/%@.html?appVersion=%@", id, Util::appVersion());
}

// ---- set-up ----

void NewsDetailViewController::viewDidLoad() {
    // The order below matters: the status-bar offset feeds the bar frames, the bars must exist
    // before their controls are hidden, the container needs its final size before the web views
    // copy it, and the web views must exist before an item is opened.
    kit::BaseScreen::viewDidLoad();
    // A view loaded again (after a memory warning) is on its way in as the
    // first was: a vote page offers the sign-in once it has appeared.
    appeared_ = false;
    view()->setBackgroundColor(ui::Color::whiteColor());
    ios7Hight_ = static_cast<float>(kit::statusBarOffset());
    const ui::Size size = view()->bounds().size;
    const double barHeight = ios7Hight_ + kit::kBarHeight;

    detailView_ = ui::View::create(ui::Rect(0, barHeight, size.width, size.height - barHeight - kToolBarHeight));
    detailView_->setName("detailView");
    view()->addSubview(detailView_);
    buildTitleBar();
    buildToolBar();
    if (isPM25_) {
        hidePlainPageControls();
        // With no tool bar, the page also takes the strip that bar would have covered. This
        // precedes buildWebViews, whose pages are sized from the container's bounds.
        detailView_->setFrame(ui::Rect(0, barHeight, size.width, size.height - barHeight));
    }

    if (!CheckNetwork::isExistenceNetwork()) {
        // Centred vertically: on a view 568 high the top edge is (568 - 120) / 2 = 224. It is
        // added to the screen's own view after the container, so it lies above the pages.
        noNetworkImage_ = ui::ImageView::create(
            ui::Rect(0, (size.height - kNoNetworkPictureHeight) / 2, size.width, kNoNetworkPictureHeight));
        noNetworkImage_->setName("noNetwork");
        noNetworkImage_->setImage(ui::Image::imageNamed("Public_NoNetworkObj_Image.png"));
        view()->addSubview(noNetworkImage_);
    }

    // The screen owns the comment panel and the panel keeps this callback, so a strong pointer
    // here would keep both alive for good.
    std::weak_ptr<NewsDetailViewController> weak = sharedFromThis<NewsDetailViewController>();
    commentView_ = QVCommentView::createCommentView(
        base::guard(weak, [](NewsDetailViewController& self, ui::Button&, const std::string& text) {
            self.commentSend(text);
        }));
    if (commentView_) view()->addSubview(commentView_);

    buildWebViews();

    if (!newsList_.empty()) {
        // The list is passed by value, so the callee can store it back into newsList_ without
        // moving from the vector it is overwriting.
        loadViewWithNewsList(newsList_, indexOfNewsList_);
    } else {
        // A single item (or none): nothing to page to.
        lastButton_->setEnabled(false);
        nextButton_->setEnabled(false);
        if (news_) loadViewWithNews(news_);
    }
    // This comes after buildToolBar, which creates the button. The favourite button is hidden for
    // activity items, while their other tool-bar actions stay.
    if (isHuodong_) favoritesBtn_->setHidden(true);
}

// Lets go of the views but keeps the item, list, index and flags, from which viewDidLoad rebuilds
// the screen. Replies may still arrive in between, which is why loadPage, showCommentCount and
// setFontSize test their controls for null.
void NewsDetailViewController::viewDidUnload() {
    kit::BaseScreen::viewDidUnload();
    DownloadOperation::cancelDownloadByDelegate(this);
    topImageView_.reset();
    detailView_.reset();
    TabBarView_.reset();
    backbtn_.reset();
    commentsBtn_.reset();
    lastButton_.reset();
    nextButton_.reset();
    fontEnlargeBtn_.reset();
    fontShrinkBtn_.reset();
    shareBtn_.reset();
    tocommentsBtn_.reset();
    favoritesBtn_.reset();
    waitingIndicator_.reset();
    loadingLabel_.reset();
    fontMarkImage_.reset();
    noNetworkImage_.reset();
    curWebView_.reset();
    curWebView0_.reset();
    curWebView1_.reset();
    commentView_.reset();
}

// Picks the pictures from isPM25_, so a type set before the view loads needs nothing more. A type
// set later has its pictures exchanged by setNewType.
void NewsDetailViewController::buildTitleBar() {
    const double width = view()->bounds().size.width;
    auto self = sharedFromThis<NewsDetailViewController>();
    topImageView_ = ui::ImageView::create(ui::Rect(0, 0, width, ios7Hight_ + kit::kBarHeight));
    topImageView_->setName("topImageView");
    topImageView_->setImage(ui::Image::imageNamed(isPM25_ ? "Public_navDetail_Image.png"
                                                          : "bus_tickets_navbar_bg_transparentIOS7"));
    view()->addSubview(topImageView_);

    auto title = ui::Label::create(ui::Rect(60, ios7Hight_, width - 120, kit::kBarHeight));
    title->setName("barTitle");
    title->setText(kBarTitle);
    title->setTextColor(ui::Color::whiteColor());
    title->setFont(ui::Font::systemFontOfSize(18));
    title->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(title);

    backbtn_ = ui::Button::create(ui::Rect(0, ios7Hight_, 50, kit::kBarHeight));
    backbtn_->setName("back");
    const char* backImage = isPM25_ ? "Public_navDetailBack_Image.png" : "Public-BackBtn.png";
    backbtn_->setImage(ui::Image::imageNamed(backImage), ui::ControlState::Normal);
    backbtn_->setImage(ui::Image::imageNamed(isPM25_ ? "Public_navDetailBack_ImageON.png" : backImage),
                       ui::ControlState::Highlighted);
    backbtn_->addTarget(self, &NewsDetailViewController::backBtnPressed, ui::ControlEvent::TouchUpInside);
    view()->addSubview(backbtn_);

    // In the grid channel no comment button is made and commentsBtn_ stays null, so code that
    // touches it later has to check.
    if (GlobalStatus::stayInGridChannel()) return;
    commentsBtn_ = ui::Button::create();
    commentsBtn_->setName("commentsBtn");
    commentsBtn_->setTag(kCommentsTag);
    commentsBtn_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    commentsBtn_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    commentsBtn_->addTarget(self, &NewsDetailViewController::btnPressed, ui::ControlEvent::TouchUpInside);
    view()->addSubview(commentsBtn_);
    // Until the count arrives: "0 评论" flush with the right edge.
    const double titleWidth = ui::TextMetrics::sizeWithFont(strTitle_, ui::Font::systemFontOfSize(15)).width;
    // The title gets 25 points of padding: a text 40 wide gives a button of 65, and one 20 wide
    // gives 45, which is raised to 55.
    const double buttonWidth = std::max(kCommentButtonMinimumWidth, titleWidth + 25);
    commentsBtn_->setFrame(ui::Rect(width - buttonWidth, ios7Hight_ + 10, buttonWidth, kCommentButtonHeight));
    commentsBtn_->setTitle(strTitle_, ui::ControlState::Normal);
    commentsBtn_->setBackgroundImage(ui::Image::imageNamed("Infor_Comment_BackImage.png"), ui::ControlState::Normal);
    commentsBtn_->setBackgroundImage(ui::Image::imageNamed("Infor_Comment_BackImageON.png"),
                                     ui::ControlState::Highlighted);
}

// Needs TabBarView_ to exist, as the button is added to it here. The pressed picture is found by
// adding "On" to the name, so "infoNews_last" needs a partner called "infoNews_lastOn".
std::shared_ptr<ui::Button> NewsDetailViewController::toolButton(long tag, const char* name, const char* image,
                                                                 double x, double width) {
    auto button = ui::Button::create(ui::Rect(x, 0, width, kToolBarHeight));
    button->setName(name);
    button->setTag(tag);
    button->setImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
    button->setImage(ui::Image::imageNamed(std::string(image) + "On"), ui::ControlState::Highlighted);
    TabBarView_->addSubview(button);
    return button;
}

void NewsDetailViewController::buildToolBar() {
    const ui::Size size = view()->bounds().size;
    auto self = sharedFromThis<NewsDetailViewController>();
    TabBarView_ = ui::Toolbar::create(ui::Rect(0, size.height - kToolBarHeight, size.width, kToolBarHeight));
    TabBarView_->setName("TabBarView");
    TabBarView_->setBackgroundColor(ui::Color::clearColor());
    auto background = ui::ImageView::create(TabBarView_->bounds());
    background->setImage(ui::Image::imageNamed("Infor_DetailBottom_Image.png"));
    TabBarView_->addSubview(background);
    view()->addSubview(TabBarView_);

    // Two paging buttons and six actions fill the eight slots. On a width of 320 a slot is 40, so
    // the actions start at 80 and the last one ends at 320. Another button would need a new
    // divisor.
    const double slot = size.width / 8;
    // The paging buttons have handlers of their own and do not go through btnPressed, so their tag
    // of 0 carries no meaning.
    lastButton_ = toolButton(0, "last", "infoNews_last", 0, slot);
    lastButton_->addTarget(self, &NewsDetailViewController::loadLastNews, ui::ControlEvent::TouchUpInside);
    nextButton_ = toolButton(0, "next", "infoNews_next", slot, slot);
    nextButton_->addTarget(self, &NewsDetailViewController::loadNextNews, ui::ControlEvent::TouchUpInside);
    const struct {
        long tag;
        const char* name;
        const char* image;
    } actions[] = {{kShareTag, "share", "infoNews_share"},       {kCommentsTag, "toComments", "infoNews_comments"},
                   {kFavouriteTag, "favourite", "infoNews_scWNew"}, {kShrinkTag, "shrink", "infoNews_fontShrink"},
                   {kEnlargeTag, "enlarge", "infoNews_fontEnlarge"}, {kWriteTag, "write", "infoNews_write"}};
    // The table's order is the order on screen from left to right. btnPressed works by tag, so
    // entries can be reordered without touching it.
    double x = 2 * slot;
    for (const auto& action : actions) {
        auto button = toolButton(action.tag, action.name, action.image, x, slot);
        button->addTarget(self, &NewsDetailViewController::btnPressed, ui::ControlEvent::TouchUpInside);
        if (action.tag == kShareTag) shareBtn_ = button;
        if (action.tag == kCommentsTag) tocommentsBtn_ = button;
        if (action.tag == kFavouriteTag) favoritesBtn_ = button;
        if (action.tag == kShrinkTag) fontShrinkBtn_ = button;
        if (action.tag == kEnlargeTag) fontEnlargeBtn_ = button;
        x += slot;
    }
    // The selected state stands for "is a favourite" and is set by updateUISaveBtn and
    // finishRequestNewsBudingData.
    favoritesBtn_->setImage(ui::Image::imageNamed("infoNews_scWNewOn"), ui::ControlState::Selected);

    waitingIndicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    waitingIndicator_->setName("waitingIndicator");
    waitingIndicator_->setCenter(ui::Point(size.width / 2, size.height / 2));
    // Stopping the indicator also hides it, so the loading code needs no separate step for that.
    waitingIndicator_->setHidesWhenStopped(true);
    view()->addSubview(waitingIndicator_);

    loadingLabel_ = ui::Label::create(ui::Rect((size.width - 140) / 2, size.height / 2 - 20, 140, 40));
    loadingLabel_->setName("loadingLabel");
    loadingLabel_->setText("正在保存图片...");
    loadingLabel_->setTextAlignment(ui::TextAlignment::Center);
    loadingLabel_->setTextColor(ui::Color::whiteColor());
    loadingLabel_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.7));
    loadingLabel_->layer().setCornerRadius(5);
    loadingLabel_->setHidden(true);
    view()->addSubview(loadingLabel_);

    fontMarkImage_ = ui::ImageView::create(ui::Rect((size.width - 60) / 2, size.height / 2 - 30, 60, 60));
    fontMarkImage_->setName("fontMarkImage");
    fontMarkImage_->setHidden(true);
    view()->addSubview(fontMarkImage_);
}

// The completion ignores whether the animation ran to its end, and goes through a weak pointer
// because the screen can be closed during the half second it takes.
ui::View::Completion NewsDetailViewController::pageAnimationStopped() {
    return base::guard(std::weak_ptr<NewsDetailViewController>(sharedFromThis<NewsDetailViewController>()),
                       [](NewsDetailViewController& screen, bool) { screen.animationStop(); });
}

std::shared_ptr<web::WebView> NewsDetailViewController::makeWebView() {
    auto self = sharedFromThis<NewsDetailViewController>();
    auto webView = web::WebView::create(detailView_->bounds());
    webView->setDelegate(self);
    webView->scrollView()->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    webView->setScalesPageToFit(true);
    webView->setBackgroundColor(ui::Color::whiteColor());
    // Off at first for both pages; loadViewWithNews turns it on for the page shown and off for the
    // other, so that just one of them reacts.
    webView->scrollView()->setScrollsToTop(false);
    webView->scrollView()->setBounces(false);
    // The finger's direction is opposite to the paging: a swipe to the right brings the previous
    // item and one to the left the next. Each page carries its own pair of recognizers.
    auto previous = ui::SwipeGestureRecognizer::create(self, &NewsDetailViewController::loadLastNews);
    previous->setDirection(ui::SwipeDirection::Right);
    webView->addGestureRecognizer(previous);
    auto next = ui::SwipeGestureRecognizer::create(self, &NewsDetailViewController::loadNextNews);
    next->setDirection(ui::SwipeDirection::Left);
    webView->addGestureRecognizer(next);
    detailView_->addSubview(webView);
    return webView;
}

void NewsDetailViewController::buildWebViews() {
    curWebView0_ = makeWebView();
    curWebView0_->setName("curWebView0");
    curWebView1_ = makeWebView();
    curWebView1_->setName("curWebView1");
    // View 0 serves even indexes, so it is the current one before anything has been opened.
    curWebView_ = curWebView0_;
    // The pinch sits on the container and therefore works for whichever page is in front.
    detailView_->addGestureRecognizer(
        ui::PinchGestureRecognizer::create(sharedFromThis<NewsDetailViewController>(), &NewsDetailViewController::doPinch));
}

// Type 1 turns the screen into the plain page. Before the view is loaded setting the flag is
// enough, because viewDidLoad and buildTitleBar read it; afterwards the controls already built are
// changed here.
void NewsDetailViewController::setNewType(std::int64_t type) {
    newType_ = type;
    if (type != 1) return;
    isPM25_ = true;
    if (!isViewLoaded()) return;
    topImageView_->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    hidePlainPageControls();
    backbtn_->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    backbtn_->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
}

// The plain page: no favourite, comments, share or paging, no tool bar.
void NewsDetailViewController::hidePlainPageControls() {
    for (const auto& control : {favoritesBtn_, commentsBtn_, shareBtn_, tocommentsBtn_, lastButton_, nextButton_}) {
        // The comment button is missing in the grid channel, so each control is tested.
        if (control) control->setHidden(true);
    }
    TabBarView_->setHidden(true);
}

// ---- opening an item ----

void NewsDetailViewController::loadViewWithNewsList(std::vector<std::shared_ptr<News>> list, std::size_t index) {
    newsList_ = std::move(list);
    // An index past the end is brought back to the last item: 9 in a list of 3 becomes 2. An empty
    // list takes 0, which also avoids the wrap-around of size() - 1.
    indexOfNewsList_ = newsList_.empty() ? 0 : std::min(index, newsList_.size() - 1);
    // Without a view the list and index are just remembered, and viewDidLoad calls this method
    // again with them.
    if (!isViewLoaded() || newsList_.empty()) return;
    lastButton_->setEnabled(indexOfNewsList_ != 0);
    // Adding 1 to the index instead of subtracting 1 from the size keeps the unsigned comparison
    // correct for small lists.
    nextButton_->setEnabled(indexOfNewsList_ + 1 < newsList_.size());
    loadViewWithNews(newsList_[indexOfNewsList_]);
}

void NewsDetailViewController::startLoadViewWithNews(std::shared_ptr<News> news) {
    // A single item: a list this screen showed before is no longer paged.
    newsList_.clear();
    // Index 0 selects the even web view, and together with the empty list it makes both paging
    // methods stop at their toasts.
    indexOfNewsList_ = 0;
    // Stored even without a view; viewDidLoad finds the list empty and opens this item instead.
    news_ = std::move(news);
    if (!isViewLoaded()) return;
    lastButton_->setEnabled(false);
    nextButton_->setEnabled(false);
    loadViewWithNews(news_);
}

void NewsDetailViewController::loadViewWithNews(std::shared_ptr<News> news) {
    news_ = std::move(news);
    if (!news_ || !isViewLoaded()) return;
    // Clears the number left from an earlier showing until the reply to the request below brings
    // the current one.
    news_->commentCount = 0;
    // Marking as read depends on the record carrying a loaded picture, and does not happen in the
    // grid channel.
    if (news_->image_Image && !GlobalStatus::stayInGridChannel()) news_->addToRead();
    // Must follow the assignment of news_, because the request remembers that pointer to tell
    // later whether its item is still shown.
    GetComentCntByNewsId();

    // Neighbouring items fall on different web views: going from index 2 to 3 moves from view 0 to
    // view 1, so the page of item 2 stays intact for the transition.
    const bool odd = (indexOfNewsList_ & 1U) != 0;
    curWebView_ = odd ? curWebView1_ : curWebView0_;
    const auto& other = odd ? curWebView0_ : curWebView1_;
    curWebView_->scrollView()->setScrollsToTop(true);
    other->scrollView()->setScrollsToTop(false);
    // The views are arranged before the load starts, so the incoming page moves while its content
    // is still arriving.
    showPageTransition();

    if (CheckNetwork::isExistenceNetwork()) {
        QVHTTPRequestEngine::getInstance()->clickCount(1, news_->newsId);
        // An item with neither a link nor a usable id has no address, and the web view is left as
        // it is.
        if (auto address = pageAddressOf(*news_)) loadPage(*address);
    }
    // A working copy of the record's state, which toggleFavourite uses to choose between adding
    // and removing.
    isFavoriteNews_ = news_->isFavorite();
    updateUISaveBtn();
    // A vote item has its ordinary page requested above. For a signed-in reader loadVotePage then
    // asks for it again with the session, and otherwise the plain page stays up behind the sign-in
    // offer.
    if (base::text::contains(news_->title.value_or(""), kVoteMark)) loadVotePage();
}

// Moves the pages according to detailViewLoadType_, which the paging methods set beforehand. Going
// forward, the new page slides in from the right over the old one; going back, the old page lies
// on top and slides off to the right, uncovering the new one.
void NewsDetailViewController::showPageTransition() {
    const bool odd = (indexOfNewsList_ & 1U) != 0;
    const auto& other = odd ? curWebView0_ : curWebView1_;
    const ui::Rect bounds = detailView_->bounds();
    ui::Rect beside = bounds;
    // One container width to the right: with bounds 320 wide, the frame starts at x = 320, just
    // out of sight.
    beside.origin.x += bounds.size.width;
    switch (detailViewLoadType_) {
    case LoadType::Plain:
        detailView_->bringSubviewToFront(curWebView_);
        break;
    case LoadType::Next: {
        detailView_->bringSubviewToFront(curWebView_);
        curWebView_->setFrame(beside);
        // An earlier backward step may have left this view off to the right, so it is put back in
        // place to stay visible under the incoming page.
        other->setFrame(bounds);
        // The animation block holds its own pointer, so it keeps moving the same view even if
        // curWebView_ changes or is released.
        auto page = curWebView_;
        ui::View::animateWithDuration(kTransitionDuration, [page, bounds] { page->setFrame(bounds); },
                                      pageAnimationStopped());
        break;
    }
    case LoadType::Previous: {
        detailView_->bringSubviewToFront(other);
        curWebView_->setFrame(bounds);
        other->setFrame(bounds);
        auto page = other;
        ui::View::animateWithDuration(kTransitionDuration, [page, beside] { page->setFrame(beside); },
                                      pageAnimationStopped());
        break;
    }
    }
}

void NewsDetailViewController::loadPage(const std::string& address) {
    // A sign-in may end while the view is unloaded: the next load shows the page.
    if (!curWebView_) return;
    waitingIndicator_->stopAnimating();
    auto url = net::URL::withString(address);
    if (url) curWebView_->loadRequest(net::URLRequest(*url));
    waitingIndicator_->startAnimating();
}

void NewsDetailViewController::loadVotePage() {
    // Three outcomes: a signed-in reader gets the session page at once, a screen not yet on show
    // postpones the offer to viewDidAppear, and a visible one presents the sign-in now.
    if (signedIn()) {
        loadWithSession();
        return;
    }
    // A screen still on its way in cannot present yet: it offers the
    // sign-in once it has appeared.
    if (!appeared_) {
        signInPending_ = true;
        return;
    }
    offerSignInForVote();
}

void NewsDetailViewController::offerSignInForVote() {
    // Cleared before presenting, so returning from the sign-in does not make viewDidAppear offer
    // it a second time.
    signInPending_ = false;
    std::weak_ptr<NewsDetailViewController> weak = sharedFromThis<NewsDetailViewController>();
    account::SignInPresentation how;
    how.featureLayout = false;
    // The sign-in can outlast this screen, hence the weak pointer. The network is checked again
    // because it may have changed while the reader was signing in.
    how.afterSignIn = base::guard(weak, [](NewsDetailViewController& self) {
        if (CheckNetwork::isExistenceNetwork()) self.loadWithSession();
    });
    account::presentSignIn(sharedFromThis<NewsDetailViewController>(), std::move(how));
}

void NewsDetailViewController::loadWithSession() {
    // User and address are read at the moment of loading, so after a sign-in the session goes with
    // the item shown then. If either is missing nothing is loaded and the current page stays.
    auto user = InforResource::signedInUser();
    const auto address = news_ ? pageAddressOf(*news_) : std::nullopt;
    if (!user || !address) return;
    // The session goes to the maker's own pages only; elsewhere the page
    // loads as it is.
    if (!WebLinkPolicy::isSignedHost(*address)) return;
    loadPage(base::format("%@?&session=%@", *address, user->sessionId));
}

// The sign-in screen in its own layout, with nothing more than its way back set.
void NewsDetailViewController::presentSignIn() {
    // No afterSignIn is set, so the comment or favourite that led here is not resumed and the
    // reader has to press again.
    account::SignInPresentation how;
    how.featureLayout = false;
    account::presentSignIn(sharedFromThis<NewsDetailViewController>(), how);
}

// ---- paging ----

void NewsDetailViewController::loadLastNews() {
    // The plain page hides its paging buttons, but the swipe recognizers still call this method,
    // so the flag is checked here as well.
    if (isPM25_) return;
    // Also keeps the unsigned index from being decremented below 0, where it would wrap to a huge
    // value.
    if (indexOfNewsList_ == 0) {
        sdk::Toast::show(kFirstToast);
        return;
    }
    --indexOfNewsList_;
    lastButton_->setEnabled(indexOfNewsList_ != 0);
    // After a step back there is a following item, namely the one just left.
    nextButton_->setEnabled(true);
    if (indexOfNewsList_ < newsList_.size()) {
        // Set before the load, because loadViewWithNews runs the transition that reads it.
        detailViewLoadType_ = LoadType::Previous;
        loadViewWithNews(newsList_[indexOfNewsList_]);
    }
}

void NewsDetailViewController::loadNextNews() {
    if (isPM25_) return;
    // Covers the empty list too: with no entries 0 + 1 >= 0 holds, and in a list of 3 the test
    // stops at index 2. The index is therefore within the list when it is used below.
    if (indexOfNewsList_ + 1 >= newsList_.size()) {
        sdk::Toast::show(kLastToast);
        return;
    }
    ++indexOfNewsList_;
    lastButton_->setEnabled(true);
    nextButton_->setEnabled(indexOfNewsList_ + 1 < newsList_.size());
    detailViewLoadType_ = LoadType::Next;
    loadViewWithNews(newsList_[indexOfNewsList_]);
}

// ---- the comment count ----

void NewsDetailViewController::GetComentCntByNewsId() {
    // viewWillAppear calls this whether or not an item has been set, so a missing one is normal
    // here.
    if (!news_) return;
    std::weak_ptr<NewsDetailViewController> weak = sharedFromThis<NewsDetailViewController>();
    // The count belongs to the item it was asked for: once the screen has
    // paged on, it goes to that item's record and the button stays with the
    // item shown.
    auto arrived = base::guard(weak, [asked = news_](NewsDetailViewController& self,
                                                     const QVHTTPRequestOperation::Pointer&,
                                                     const std::optional<base::Value>& reply) {
        // With no reply the count is empty text, which differs from the "0" that selects the
        // button's empty look.
        const std::string count = reply ? stringObjectForKey(dictionaryObjectForKey(*reply, "data"), "ct") : "";
        // Compares the record objects and not their ids, so a reply for another record with the
        // same id counts as belonging to an item no longer shown.
        if (self.news_ != asked) {
            asked->commentCount = base::Value(count).intValue();
            return;
        }
        self.showCommentCount(count);
    });
    auto engine = QVHTTPRequestEngine::getInstance();
    // Activity items have their count kept by a separate request. The failure handler is empty in
    // both cases, so the button keeps what it last displayed.
    if (isHuodong_) {
        engine->getZWCommentsNum(news_->newsId, 1, std::move(arrived), {});
    } else {
        engine->getCommentsNum(news_->newsId, 1, std::move(arrived), {});
    }
}

void NewsDetailViewController::showCommentCount(const std::string& count) {
    // The record is updated before the button is looked at, so the number is kept in the grid
    // channel too, where there is no button.
    if (news_) news_->commentCount = base::Value(count).intValue();
    if (!commentsBtn_) return;
    const double width = view()->bounds().size.width;
    // Zero comments get an icon button 50 wide over the full bar height. The title is cleared as
    // well, or the earlier "0 评论" would remain on top of the picture.
    if (count == "0") {
        commentsBtn_->setFrame(ui::Rect(width - 50, ios7Hight_, 50, kit::kBarHeight));
        commentsBtn_->setTitle(std::string(), ui::ControlState::Normal);
        commentsBtn_->setBackgroundImage(ui::Image::imageNamed("Infor_commentNull_Image.png"), ui::ControlState::Normal);
        commentsBtn_->setBackgroundImage(ui::Image::imageNamed("Infor_commentNull_ImageON.png"),
                                         ui::ControlState::Highlighted);
        return;
    }
    const std::string title = base::format("%@ 评论", count);
    const double titleWidth =
        ui::TextMetrics::sizeWithFont(title, ui::Font::systemFontOfSize(12), ui::Size(1000, 18), ui::LineBreakMode::Clip)
            .width;
    // With a title 40 wide the button is 65 wide, and on a screen of 320 it starts at 320 - 5 - 65
    // = 250, leaving a 5-point margin that the first layout does not have.
    const double buttonWidth = std::max(kCommentButtonMinimumWidth, titleWidth + 25);
    commentsBtn_->setFrame(
        ui::Rect(width - 5 - buttonWidth, ios7Hight_ + 10, buttonWidth, kCommentButtonHeight));
    commentsBtn_->setTitle(title, ui::ControlState::Normal);
    commentsBtn_->setBackgroundImage(ui::Image::imageNamed("Infor_Comment_BackImage.png"), ui::ControlState::Normal);
    commentsBtn_->setBackgroundImage(ui::Image::imageNamed("Infor_Comment_BackImageON.png"),
                                     ui::ControlState::Highlighted);
}

// ---- tool-bar actions ----

bool NewsDetailViewController::networkOrAlert() const {
    // Callers test this before their other conditions, so being offline brings up the alert even
    // when there is no item to act on.
    if (CheckNetwork::isExistenceNetwork()) return true;
    showAlert(std::string(kNoNetworkTitle), kNoNetworkMessage);
    return false;
}

void NewsDetailViewController::btnPressed(ui::Button& sender) {
    // The title-bar and tool-bar comment buttons share kCommentsTag and so end in the same case.
    switch (sender.tag()) {
    case kShareTag: {
        if (!networkOrAlert() || !news_) return;
        const std::string imageAddress = news_->sharedImageURL.value_or("");
        // Just the memory cache is asked, with no download, so the image handed on is null when
        // the picture has not been shown recently or has no address.
        auto image = imageAddress.empty() ? nullptr
                                          : sdk::ImageCache::sharedImageCache().imageFromMemoryCacheForKey(imageAddress);
        QVShareCenter::getInstance()->presentSnsIconSheetView(sharedFromThis<NewsDetailViewController>(), 0,
                                                              news_->title, image, news_->link);
        return;
    }
    case kCommentsTag:
        if (networkOrAlert() && news_) openCommentList();
        return;
    case kFavouriteTag:
        // Needs no network check: the change is made on the local record, and the post to the
        // server runs on its own without being waited for.
        if (news_) toggleFavourite();
        return;
    case kShrinkTag:
        if (fontSize_ >= 2) changeFontLevel(fontSize_ - 1);
        return;
    case kEnlargeTag:
        // A press at the highest level still passes this test, and the clamp in changeFontLevel
        // then keeps the level where it is.
        if (fontSize_ <= kMaximumFontLevel) changeFontLevel(fontSize_ + 1);
        return;
    case kWriteTag:
        if (networkOrAlert() && commentView_) commentView_->open();
        return;
    default:
        return;
    }
}

// Expects news_ to be set, which btnPressed has checked. Activity items are listed under super
// type "3" and other news under "1", while the type id is "1" for both.
void NewsDetailViewController::openCommentList() {
    auto list = InforCommentViewController::create();
    list->setSuperTypeId("1");
    list->setSuperType(isHuodong_ ? "3" : "1");
    if (isHuodong_) list->setIsHuodong(true);
    list->setSuperId(news_->newsId.value_or(""));
    list->setCommentTitle(news_->title.value_or(""));
    presentViewController(list, ui::Animated::Yes);
}

void NewsDetailViewController::backBtnPressed(ui::Button&) {
    // A handler set from outside takes over the way back entirely, so the screen neither pops nor
    // dismisses itself. The target is held weakly and is called only while it still exists.
    if (backSelector_) {
        if (auto target = backTarget_.lock()) backSelector_(target.get(), *this);
        return;
    }
    // An activity item pops when it lies on a navigation stack; opened on
    // its own it leaves like any other item.
    if (isHuodong_) {
        auto navigation = navigationController();
        // A stack of one has nothing to pop to, so such a screen is dismissed below.
        if (navigation && navigation->viewControllers().size() > 1) {
            navigation->popToRootViewControllerAnimated(ui::Animated::No);
            return;
        }
    }
    dismissViewControllerAnimated(ui::Animated::Yes);
}

// ---- comments ----

void NewsDetailViewController::commentSend(const std::string& text) {
    // One comment at a time: further calls are ignored until a reply or a failure has cleared
    // sending_, which prevents a double tap from posting twice.
    if (sending_ || !news_) return;
    if (text.empty()) {
        showAlert(std::nullopt, kEmptyCommentMessage);
        return;
    }
    // Checked before the panel is closed, so the typed text is still there when the reader comes
    // back from signing in.
    if (!signedIn()) {
        presentSignIn();
        return;
    }
    // The panel goes down with its text: it is emptied once the comment is in.
    if (commentView_) commentView_->closeWithClean(false);
    // Raised before the request starts, and lowered first thing in both handlers so that no early
    // return can leave sending blocked.
    sending_ = true;
    std::weak_ptr<NewsDetailViewController> weak = sharedFromThis<NewsDetailViewController>();
    auto succeeded = base::guard(weak, [text](NewsDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                                              const std::optional<base::Value>& reply) {
        self.sending_ = false;
        // Only a dictionary reply tells of a comment taken; the text stays
        // in the panel otherwise, for another try.
        if (!reply || !reply->isDictionary()) return;
        if (self.commentView_) self.commentView_->close();
        sdk::AppAnalytics::event(text, kEventLabel, "评论");
        sdk::Toast::show(kSentToast);
        // Asks the server for the new count instead of adding one, so comments written by others
        // in the meantime are included.
        self.GetComentCntByNewsId();
    });
    auto failed = base::guard(weak, [](NewsDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                                       const fnd::Error&) {
        self.sending_ = false;
        showAlert(std::nullopt, kSendFailedMessage);
    });
    const std::string newsId = news_->newsId.value_or("");
    auto engine = QVHTTPRequestEngine::getInstance();
    if (isHuodong_) {
        engine->sendZWCommentWithID(newsId, 0, 1, text, std::move(succeeded), std::move(failed));
    } else {
        engine->sendCommentWithID(newsId, 0, 1, text, std::move(succeeded), std::move(failed));
    }
}

void NewsDetailViewController::resignFirstWhenTaped() {
    if (commentView_) commentView_->close();
}

// ---- favourites ----

void NewsDetailViewController::toggleFavourite() {
    sdk::AppAnalytics::event(news_->title.value_or(""), kEventLabel, "收藏");
    if (!signedIn()) {
        presentSignIn();
        return;
    }
    // Read before the record changes below, since the toast has to describe the state being left.
    const bool wasFavourite = news_->isFavorite();
    if (isFavoriteNews_) {
        // The post is started and the local record changed straight away, so the button reacts
        // without waiting for the server.
        deleteNewsBudingWithData();
        news_->removeFromFavorite();
    } else {
        sendNewsBudingWithData();
        news_->addToFavorite();
    }
    sdk::Toast::show(wasFavourite ? kRemovedToast : kAddedToast);
    isFavoriteNews_ = !isFavoriteNews_;
    updateUISaveBtn();
}

// The server's copy is fire-and-forget: each post runs on a thread of its own
// and its reply is dropped, so the screen never waits for it. The user and the
// item are read here, on the main loop, and handed to the thread.
void NewsDetailViewController::sendNewsBudingWithData() {
    auto user = InforResource::signedInUser();
    if (!user || !news_) return;
    base::Dictionary body = favouriteKeys(user->userId, *news_);
    body.set("title", news_->title.value_or(""));
    body.set("url", news_->link.value_or(""));
    body.set("photo", news_->sharedImageURL.value_or(""));
    // The body is captured by value because this method returns before the thread has finished
    // with it.
    rt::Thread::detach([body] { NewPublicNetWorkClass().sendNewsBudingData(body); });
}

void NewsDetailViewController::deleteNewsBudingWithData() {
    auto user = InforResource::signedInUser();
    if (!user || !news_) return;
    const base::Dictionary body = favouriteKeys(user->userId, *news_);
    rt::Thread::detach([body] { NewPublicNetWorkClass().deleteNewsBudingData(body); });
}

void NewsDetailViewController::updateUISaveBtn() {
    if (!favoritesBtn_) return;
    favoritesBtn_->setSelected(news_ && news_->isFavorite());
}

void NewsDetailViewController::getNewsBudingWithData() {
    // The user's id as the record holds it (empty when nobody has signed in):
    // the old host answers with that user's favourites.
    const std::string userId = InforResource::signedInUserId();
    const base::Dictionary body{{"uid", userId},
                                {"newstype", "1"},
                                {"sign", Utility::settingSign(base::Value(userId))}};
    std::weak_ptr<NewsDetailViewController> weak = sharedFromThis<NewsDetailViewController>();
    // The thread gets the weak pointer and a copy of the body and touches no member. The reply is
    // carried back to the main thread, where it may change records and the button, and is dropped
    // if the screen has gone.
    rt::Thread::detach([weak, body] {
        std::optional<base::Value> reply = NewPublicNetWorkClass().getNewsBudingData(body);
        rt::performOnMainThread(base::guard(
            weak, [reply](NewsDetailViewController& self) { self.finishRequestNewsBudingData(reply); }));
    });
}

void NewsDetailViewController::finishRequestNewsBudingData(const std::optional<base::Value>& reply) {
    // Accepted when the code is the text "0" and the message is empty; an answer with either one
    // different adds nothing.
    if (!reply || stringObjectForKey(*reply, "errorCode") != "0" || !stringObjectForKey(*reply, "errorMsg").empty()) {
        return;
    }
    for (const auto& item : arrayObjectForKey(dictionaryObjectForKey(*reply, "data"), "normal")) {
        auto favourite = News::create();
        favourite->newsId = stringObjectForKey(item, "newsid");
        favourite->title = stringObjectForKey(item, "title");
        favourite->content = stringObjectForKey(item, "digest");
        favourite->linkUrl = stringObjectForKey(item, "img");
        favourite->date = stringObjectForKey(item, "create_time");
        favourite->addToFavorite();
        // The item on show may be among the favourites fetched, so its flag and button follow at
        // once. An item missing from the answer is not unmarked.
        if (news_ && favourite->newsId == news_->newsId) {
            isFavoriteNews_ = true;
            if (favoritesBtn_) favoritesBtn_->setSelected(true);
        }
    }
}

// ---- text size ----

void NewsDetailViewController::setFontSize() {
    // Adjusts which of the two size buttons can be pressed for the current level. Both are enabled
    // first and then the one at its limit is switched off, which works for stored levels beyond
    // the range as well.
    if (!fontEnlargeBtn_ || !fontShrinkBtn_) return;
    fontEnlargeBtn_->setEnabled(true);
    fontShrinkBtn_->setEnabled(true);
    if (fontSize_ <= kMinimumFontLevel) fontShrinkBtn_->setEnabled(false);
    if (fontSize_ >= kMaximumFontLevel) fontEnlargeBtn_->setEnabled(false);
}

std::string NewsDetailViewController::sizeScript(std::int64_t level) {
    constexpr std::int64_t kSmallestPixels = 14;
    constexpr std::int64_t kPixelsPerLevel = 2;
    // Levels count from 1 and are 2 pixels apart: level 1 gives 14px, and level 3, when within the
    // limits, gives 14 + 2 * (3 - 1) = 18px. The clamp keeps an odd stored level from producing an
    // extreme size.
    const std::int64_t pixels =
        kSmallestPixels + kPixelsPerLevel * (std::clamp(level, kMinimumFontLevel, kMaximumFontLevel) - 1);
    return "document.body.style.fontSize='" + std::to_string(pixels) + "px'";
}

void NewsDetailViewController::changeFontLevel(std::int64_t level) {
    // Clamped first, so that the buttons, the stored value and the page below all work from the
    // same valid level.
    fontSize_ = std::clamp(level, kMinimumFontLevel, kMaximumFontLevel);
    setFontSize();
    // The level is kept in a personal file already there; with none (no one
    // has signed in yet) the change lasts only while the page is open.
    const std::string file = InforResource::dataFilePath(InforResource::kPersonalInfoFileName);
    if (fnd::FileManager::defaultManager().fileExistsAtPath(file)) {
        Util::setPersonalInfoValue(base::Value(static_cast<double>(fontSize_)), kFontSizeKey);
    }
    // Changes the page in front without reloading it. A page opened later receives its level in
    // webViewDidFinishLoad.
    if (curWebView_) curWebView_->stringByEvaluatingJavaScriptFromString(sizeScript(fontSize_));
}

void NewsDetailViewController::doPinch(ui::GestureRecognizer& recognizer) {
    // Recognizers arrive as their base type. The state and scale are taken out here, so
    // pinchChanged works on plain values.
    auto* pinch = dynamic_cast<ui::PinchGestureRecognizer*>(&recognizer);
    if (pinch) pinchChanged(pinch->state(), pinch->scale());
}

void NewsDetailViewController::pinchChanged(ui::GestureState state, double scale) {
    if (state == ui::GestureState::Began) {
        // The scale at the start is the reference against which the first change is measured.
        currentScale_ = static_cast<float>(scale);
        return;
    }
    if (state == ui::GestureState::Ended) {
        fontMarkImage_->setHidden(true);
        return;
    }
    if (state != ui::GestureState::Changed) return;
    // The level limits are part of the test, so at the largest or smallest size neither a change
    // nor the mark picture follows.
    const bool larger = scale - currentScale_ > kPinchStep && fontSize_ <= kMaximumFontLevel - 1;
    const bool smaller = currentScale_ - scale > kPinchStep && fontSize_ >= kMinimumFontLevel + 1;
    if (!larger && !smaller) return;
    // The reference moves to the present scale after each step. From a start of 1.0, the level
    // changes once the scale differs by more than kPinchStep, and the next change needs that
    // distance again, so one long pinch can pass through several levels.
    currentScale_ = static_cast<float>(scale);
    fontMarkImage_->setImage(ui::Image::imageNamed(larger ? "Font_ChangeMark_EnlargeImage.png"
                                                          : "Font_ChangeMark_ShrinkImage.png"));
    fontMarkImage_->setHidden(false);
    changeFontLevel(fontSize_ + (larger ? 1 : -1));
}

// ---- the pages ----

void NewsDetailViewController::setScrollEnabledWithWebView(web::WebView& view, bool enabled) {
    // Looks at the direct subviews alone; scroll views nested deeper are not affected.
    for (const auto& subview : view.subviews()) {
        if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(subview)) scroll->setScrollEnabled(enabled);
    }
}

bool NewsDetailViewController::shouldStartLoadWithRequest(web::WebView& view, const net::URLRequest& request,
                                                          web::NavigationType) {
    // The tests run from special to general and the first match decides: streams, house link
    // rules, image signals, then picture addresses. Whatever is left loads in the page. A request
    // without a URL gives empty text, which matches none of the tests made here.
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    if (endsWith(address, kStreamSuffix)) {
        // A stream is kept out of the web view even when there is no network; it is then simply
        // not played.
        if (CheckNetwork::isExistenceNetwork()) playStream(address);
        return false;
    }
    // A value is a final yes or no from the shared rules, and an empty result lets the tests below
    // decide.
    if (auto decision = houseLinkDecision(address)) return *decision;
    // rfind with position 0 can match at the very start only, which makes it a prefix test.
    if (address.rfind(kOpenImageSignal, 0) == 0 || address.rfind(kCloseImageSignal, 0) == 0) {
        setScrollEnabledWithWebView(view, true);
        return false;
    }
    // Following a link to a picture under this path saves it to the album, so the article stays on
    // screen.
    if (base::text::contains(address, kImagePathMark)) {
        saveImage(address);
        return false;
    }
    return true;
}

void NewsDetailViewController::playStream(const std::string& address) {
    // The player is made by name through the screen table, so this screen does not depend on its
    // class.
    presentViewController(ScreenTable::makeScreen("NewMoviePlayerController", base::Dictionary{{"url", address}}),
                          ui::Animated::Yes);
}

void NewsDetailViewController::moviePlayerWillClose() {
    // backBtnPressed leaves the screen with this same dismiss call, so it is made here only while
    // something is presented on top.
    if (presentedViewController()) dismissViewControllerAnimated(ui::Animated::Yes);
}

void NewsDetailViewController::mailComposeController(sdk::MailComposeViewController&, sdk::MailComposeResult,
                                                     const std::optional<fnd::Error>&) {
    dismissViewControllerAnimated(ui::Animated::Yes);
    listenTouchEvent_ = true;
}

void NewsDetailViewController::webViewDidFinishLoad(web::WebView& view) {
    // A page already paged away from can finish late. Without this check its text would be stored
    // under the current item and the indicator would stop too early.
    if (&view != curWebView_.get()) return;
    waitingIndicator_->stopAnimating();
    if (news_) {
        // Read before the size script runs, so the stored text does not contain the font size set
        // below.
        const std::string html = view.stringByEvaluatingJavaScriptFromString(
            "document.getElementsByTagName('html')[0].innerHTML");
        Resource::sharedResource()->db()->saveNewsDetail(*news_, html);
    }
    // Starts from the default for each page, so with no stored level a size chosen on the previous
    // page does not carry over.
    fontSize_ = kDefaultFontLevel;
    if (auto stored = Util::personalInfoValueForKey(kFontSizeKey)) {
        // Taken as stored. Values beyond the limits are handled by setFontSize, which compares
        // with <= and >=, and by the clamp in sizeScript.
        fontSize_ = stored->intValue();
    }
    setFontSize();
    view.stringByEvaluatingJavaScriptFromString(sizeScript(fontSize_));
    const auto& scroll = view.scrollView();
    // Extends the scrollable height by 88 points, so content 1000 high can be scrolled as if it
    // were 1088.
    scroll->setContentSize(ui::Size(320, scroll->contentSize().height + 88));
    const std::string itemUrl = view.stringByEvaluatingJavaScriptFromString("item_info.url");
    // The address the page reports about itself replaces the record's link, and from then on it is
    // used for sharing, for the favourite's "url" and for loading the item again.
    if (!itemUrl.empty() && news_) news_->link = itemUrl;
}

// ---- image saving ----

void NewsDetailViewController::saveImage(const std::string& address) {
    // The web views' container and the bars share this parent view, so the label is raised above
    // them before it is shown.
    view()->bringSubviewToFront(loadingLabel_);
    loadingLabel_->setHidden(false);
    // The outcome comes back through one of the two webImageManager overloads, told apart by
    // whether an image or an error is passed.
    sdk::WebImageManager::sharedManager().downloadWithURL(address, sharedFromThis<NewsDetailViewController>());
}

void NewsDetailViewController::webImageManager(sdk::WebImageManager&, const ui::ImagePtr& image, const std::string&) {
    std::weak_ptr<NewsDetailViewController> weak = sharedFromThis<NewsDetailViewController>();
    // Downloading is half of the job: the label stays up until the album has answered, and
    // imageDidFinishSavingWithError then hides it.
    media::imageWriteToSavedPhotosAlbum(
        image, base::guard(weak, [](NewsDetailViewController& self, const ui::ImagePtr&,
                                    const std::optional<fnd::Error>& error) {
            self.imageDidFinishSavingWithError(error);
        }));
}

void NewsDetailViewController::webImageManager(sdk::WebImageManager&, const fnd::Error&, const std::string&) {
    // The view may have been unloaded during the download, which leaves no label to hide; the
    // toast is shown regardless.
    if (loadingLabel_) loadingLabel_->setHidden(true);
    sdk::Toast::show(kDownloadFailedToast, sdk::ToastPlacement::raised(kSaveToastRaise));
}

void NewsDetailViewController::imageDidFinishSavingWithError(const std::optional<fnd::Error>& error) {
    if (loadingLabel_) loadingLabel_->setHidden(true);
    // An empty error means the album accepted the picture.
    sdk::Toast::show(error ? kSaveFailedToast : kSavedToast, sdk::ToastPlacement::raised(kSaveToastRaise));
}

// ---- appearance ----

void NewsDetailViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kPageName);
    // Asked again on each appearance, so comments written in the list opened from here are counted
    // on return.
    GetComentCntByNewsId();
    if (isPM25_) return;
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    // The key reads as false until it is written, so this happens once. The plain page has
    // returned above and leaves the key untouched.
    if (!defaults->boolForKey(kDidLaunchKey)) {
        defaults->setBool(true, kDidLaunchKey);
        defaults->synchronize();
    }
}

void NewsDetailViewController::viewDidAppear(bool animated) {
    kit::BaseScreen::viewDidAppear(animated);
    // From now on loadVotePage may present the sign-in directly, for instance when the reader
    // pages to a vote item.
    appeared_ = true;
    if (!signInPending_) return;
    // Back from a screen it presented (a view loaded again after a memory
    // warning under the sign-in), the page appears while that screen's
    // dismissal is still ending: the sign-in goes up on the loop's next turn.
    rt::DispatchQueue::main()->async(
        base::guard(std::weak_ptr<NewsDetailViewController>(sharedFromThis<NewsDetailViewController>()),
                    [](NewsDetailViewController& self) {
                        // Tested again because another call may have made the offer between the
                        // scheduling and this turn of the loop.
                        if (self.signInPending_) self.offerSignInForVote();
                    }));
}

void NewsDetailViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    // Uses the same name as the begin call in viewWillAppear, so that the two pair up as one page
    // view.
    sdk::AppAnalytics::endLogPageView(kPageName);
}
