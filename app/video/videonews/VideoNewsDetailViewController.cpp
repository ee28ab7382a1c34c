/*
 * Shows one video item with its header, related videos, HTML body, comments, sharing and favourite
 * button. The item handed in gives the title and favourite state at once and starts a request; the
 * reply becomes the detail record, which fills the rest. Both records outlive an unloaded view, so
 * a rebuilt view can be filled again. Favourite toggles change the local store and the button
 * first, then go to the server on a background thread, and are turned back on the main thread if
 * the server does not take them.
 */
#include "app/video/videonews/VideoNewsDetailViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/account/record/InforResource.h"
#include "app/account/record/PersonalInfo.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/RaskLoadingView.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "app/share/QVShareCenter.h"
#include "app/video/VideoNews.h"
#include "app/video/VideoNewsSavedFavoModel.h"
#include "app/video/videonews/VideoNewsPlaying.h"
#include "app/video/videonews/VideoNewsReplies.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kDetailPlaceholder = "default_244_308.png";
constexpr const char* kCommentBackground = "Infor_Comment_BackImage.png";
constexpr const char* kCommentBackgroundOn = "Infor_Comment_BackImageON.png";
constexpr const char* kNoCommentImage = "Infor_commentNull_Image.png";
constexpr const char* kNoCommentImageOn = "Infor_commentNull_ImageON.png";

std::shared_ptr<ui::Label> headerLabel(const char* name, const ui::Rect& frame, double size, const ui::Color& color) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(color);
    return label;
}

// The comment-count button's width for its title.
double commentsWidth(const std::string& title, double fontSize) {
    // The text's width plus 25 points of padding, but at least 55: a 40-point text gives 65, a
    // 20-point text would give 45 and gets 55. The font size is a parameter because the two
    // callers measure with different ones.
    return std::max(55.0, ui::TextMetrics::sizeWithFont(title, ui::Font::systemFontOfSize(fontSize)).width + 25);
}

// The signed-in user's id; nothing when nobody is signed in.
std::optional<std::string> signedInUserId() {
    auto user = InforResource::signedInUser();
    if (!user) return std::nullopt;
    return user->userId;
}

// An old-host answer that took the change: "errorCode" 0.
bool changeTaken(const std::optional<base::Value>& reply) {
    // No reply at all counts as not taken, so a failed connection is undone just like a refusal.
    return reply && stringObjectForKey(*reply, "errorCode") == "0";
}

}  // namespace

std::shared_ptr<VideoNewsDetailViewController> VideoNewsDetailViewController::initWithNibName(std::string nibName) {
    // On a screen 568 points high the caller's nib name is replaced by the tall one. At this
    // magnitude neighbouring doubles lie further apart than epsilon, so the test amounts to exact
    // equality.
    if (std::fabs(kit::screenHeight() - 568) < std::numeric_limits<double>::epsilon()) nibName = kTallNibName;
    return std::shared_ptr<VideoNewsDetailViewController>(new VideoNewsDetailViewController(std::move(nibName)));
}

std::string VideoNewsDetailViewController::unescapedBody(const std::string& content) {
    // The order of the passes decides what doubly escaped text becomes. "&amp;lt;" turns into
    // "&lt;" and stays so, because the pass for "&lt;" has already run, while "&amp;quot;" turns
    // into "&quot;" and then into a quotation mark, as that pass comes last.
    std::string body = base::text::replaceOccurrences(content, "&lt;", "<");
    body = base::text::replaceOccurrences(body, "&gt;", ">");
    body = base::text::replaceOccurrences(body, "&amp;", "&");
    return base::text::replaceOccurrences(body, "&quot;", "\"");
}

// ---- the view ----

void VideoNewsDetailViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    // Read before any part is built, since the title bar, the header, the detail area and the
    // comments button are all placed relative to it.
    ios7Hight_ = static_cast<float>(kit::statusBarOffset());
    if (kit::statusBarOverlaps()) {
        const ui::Size size = view()->frame().size;
        view()->setBounds(ui::Rect(0, 0, size.width, size.height));
    }
    view()->setBackgroundColor(ui::Color::grey255(248));
    buildTitleBar();
    buildHeader();
    buildDetailArea();
    buildBottomBar();

    // When showDetailWithNews loads the view for the first item, videoNews_ is not set yet, so
    // this query returns without asking; createDetailView asks again once the detail is there.
    // After an unload the item is still held, and the query goes out from here.
    if (signedInUserId()) {
        isNewsBudingWithData();
    } else {
        favoButton_->setSelected(false);
    }
    // Made after the title bar so that it lies above the bar's picture, and before the call below,
    // which may set its title and frame.
    buildCommentsButton();
    // A detail record exists here only when the view is being rebuilt after an unload. It has to
    // come last, because it writes to the labels and buttons built above.
    if (detailVideoNews_) showDetailWithNews(detailVideoNews_);
}

void VideoNewsDetailViewController::buildTitleBar() {
    const double width = kit::screenWidth();
    navBarImage_ = ui::ImageView::create(ui::Rect(0, 0, width, ios7Hight_ + kit::kBarHeight));
    navBarImage_->setName("navBarImage");
    navBarImage_->setImage(ui::Image::imageNamed("Public-NarBar-Image.png"));
    view()->addSubview(navBarImage_);
    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton_->setName("backButton");
    // The bar's picture reaches up behind the status bar area, while the button starts below it
    // and keeps the plain bar height.
    backButton_->setFrame(ui::Rect(0, ios7Hight_, 50, kit::kBarHeight));
    backButton_->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::imageNamed("Public-BackBtnON.png"), ui::ControlState::Highlighted);
    backButton_->addTarget(sharedFromThis<VideoNewsDetailViewController>(),
                           &VideoNewsDetailViewController::backButtonSelect, ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);
}

void VideoNewsDetailViewController::buildHeader() {
    const double width = kit::screenWidth();
    headerView_ = ui::View::create(ui::Rect(0, ios7Hight_ + kit::kBarHeight, width, kHeaderHeight));
    headerView_->setName("headerView");
    headerView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(headerView_);
    imageView_ = ui::ImageView::create(ui::Rect(10, 10, 110, 137));
    imageView_->setName("imageView");
    imageView_->setClipsToBounds(true);
    imageView_->setImage(ui::Image::imageNamed(kDetailPlaceholder));
    headerView_->addSubview(imageView_);
    // The picture ends at x 120 and the texts start at 130, with 10 points left free on the right:
    // on a 320-point screen they run from 130 to 310. The play button below ends at 119 + 28 =
    // 147, level with the picture's lower edge.
    const double textWidth = width - 140;
    titleLabel_ = headerLabel("titleLabel", ui::Rect(130, 8, textWidth, 44), 16, ui::Color::rgb255(51, 51, 51));
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(16));
    titleLabel_->setNumberOfLines(2);
    headerView_->addSubview(titleLabel_);
    const ui::Color grey = ui::Color::rgb255(128, 128, 128);
    vedioTimeSPLabel_ = headerLabel("vedioTimeSPLabel", ui::Rect(130, 56, textWidth, 18), 13, grey);
    headerView_->addSubview(vedioTimeSPLabel_);
    sourceLabel_ = headerLabel("sourceLabel", ui::Rect(130, 76, textWidth, 18), 13, grey);
    headerView_->addSubview(sourceLabel_);
    dateLabel_ = headerLabel("dateLabel", ui::Rect(130, 96, textWidth, 18), 13, grey);
    headerView_->addSubview(dateLabel_);
    playButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    playButton_->setName("playButton");
    playButton_->setFrame(ui::Rect(130, 119, 90, 28));
    playButton_->setBackgroundColor(kit::houseBlue());
    playButton_->setTitle(std::string("播放"), ui::ControlState::Normal);
    playButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    playButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    playButton_->addTarget(sharedFromThis<VideoNewsDetailViewController>(),
                           &VideoNewsDetailViewController::playButtonSelect, ui::ControlEvent::TouchUpInside);
    headerView_->addSubview(playButton_);
}

void VideoNewsDetailViewController::buildDetailArea() {
    const double width = kit::screenWidth();
    const double top = ios7Hight_ + kit::kBarHeight + kHeaderHeight;
    // It ends at the bottom bar, whose top lies 46 points above the view's
    // bottom (the whole screen from system 7, below the status bar before).
    detailScrollView_ =
        ui::ScrollView::create(ui::Rect(0, top, width, view()->bounds().size.height - top - kBottomBarHeight));
    detailScrollView_->setName("detailScrollView");
    view()->addSubview(detailScrollView_);
    // The view starts with no height and clips its content, so the heading added below stays
    // invisible until showRelatedVideos gives the view its height. An item without related videos
    // therefore shows no lone heading.
    relationVedioView_ = ui::View::create(ui::Rect(0, 0, width, 0));
    relationVedioView_->setName("relationVedioView");
    relationVedioView_->setClipsToBounds(true);
    auto heading = headerLabel("relatedHeading", ui::Rect(12, 0, width - 24, kRelatedTitleHeight), 15,
                               ui::Color::rgb255(51, 51, 51));
    heading->setText("相关视频");
    relationVedioView_->addSubview(heading);
    detailScrollView_->addSubview(relationVedioView_);
    // The body's part: below the related videos, holding the body's web view.
    const double bodyHeight = detailScrollView_->frame().size.height;
    // The body starts at the top of the scroll area, as tall as its visible part.
    // showRelatedVideos pushes it down when there are rows to put above it.
    detailView_ = ui::View::create(ui::Rect(0, 0, width, bodyHeight));
    detailView_->setName("detailView");
    detailView_->setBackgroundColor(ui::Color::clearColor());
    detailScrollView_->addSubview(detailView_);
    detailTextView_ = web::WebView::create(ui::Rect(0, 0, width, bodyHeight));
    detailTextView_->setName("detailTextView");
    detailTextView_->setBackgroundColor(ui::Color::clearColor());
    // This makes the screen hear of the body's loads, which is what shows and dismisses the
    // loading view.
    detailTextView_->setDelegate(sharedFromThis<VideoNewsDetailViewController>());
    detailView_->addSubview(detailTextView_);
}

// Makes one of three equal columns and adds it to bottomView_, which must exist by then. On a
// 320-point screen each is about 106.7 points wide.
std::shared_ptr<ui::Button> VideoNewsDetailViewController::barButton(const char* name, const char* title, double x) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(name);
    button->setFrame(ui::Rect(x, 0, kit::screenWidth() / 3, kBottomBarHeight));
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::rgb255(102, 102, 102), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    bottomView_->addSubview(button);
    return button;
}

void VideoNewsDetailViewController::buildBottomBar() {
    const double width = kit::screenWidth();
    const auto self = sharedFromThis<VideoNewsDetailViewController>();
    bottomView_ = ui::View::create(
        ui::Rect(0, view()->bounds().size.height - kBottomBarHeight, width, kBottomBarHeight));
    bottomView_->setName("bottomView");
    bottomView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(bottomView_);
    commentButton_ = barButton("commentButton", "评论", 0);
    commentButton_->addTarget(self, &VideoNewsDetailViewController::showCommentWithCurrentDetailVideoNews,
                              ui::ControlEvent::TouchUpInside);
    shareButton_ = barButton("shareButton", "分享", width / 3);
    shareButton_->addTarget(self, &VideoNewsDetailViewController::shareCurrentDetailVideoNews,
                            ui::ControlEvent::TouchUpInside);
    favoButton_ = barButton("favoButton", "收藏", 2 * width / 3);
    // The selected state is more than a look: saveCurrentDetailVideoNewsAsFave reads it to decide
    // between adding and removing, so whatever sets it must mean "is a favourite".
    favoButton_->setTitle(std::string("已收藏"), ui::ControlState::Selected);
    favoButton_->setTitleColor(kit::houseBlue(), ui::ControlState::Selected);
    favoButton_->addTarget(self, &VideoNewsDetailViewController::saveCurrentDetailVideoNewsAsFave,
                           ui::ControlEvent::TouchUpInside);
}

void VideoNewsDetailViewController::buildCommentsButton() {
    // A starting title until showCommentCount has the item's real count. The frame is worked out
    // from the right, so the button ends 5 points before the screen's edge whatever its width.
    const std::string title = "0 评论";
    const double width = commentsWidth(title, 15);
    commentsBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    commentsBtn_->setName("commentsBtn");
    commentsBtn_->setTitle(title, ui::ControlState::Normal);
    commentsBtn_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    commentsBtn_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    commentsBtn_->titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    commentsBtn_->setBackgroundImage(ui::Image::imageNamed(kCommentBackground), ui::ControlState::Normal);
    commentsBtn_->setBackgroundImage(ui::Image::imageNamed(kCommentBackgroundOn), ui::ControlState::Highlighted);
    commentsBtn_->setFrame(ui::Rect(kit::screenWidth() - 5 - width, ios7Hight_ + 10, width, 24));
    commentsBtn_->setTag(kCommentsButtonTag);
    commentsBtn_->addTarget(sharedFromThis<VideoNewsDetailViewController>(),
                            &VideoNewsDetailViewController::commentsBtnPressed, ui::ControlEvent::TouchUpInside);
    view()->addSubview(commentsBtn_);
}

void VideoNewsDetailViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Paired with the end call in viewWillDisappear; both must use the same page name.
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void VideoNewsDetailViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

void VideoNewsDetailViewController::viewDidUnload() {
    kit::BaseScreen::viewDidUnload();
    // One loop for each pointer type, since a braced list needs elements of a single type. The
    // item and the detail record are kept on purpose of viewDidLoad, which fills a rebuilt view
    // from them. Late favourite answers test favoButton_ because it may be empty after this.
    for (auto* outlet : {&navBarImage_, &imageView_}) outlet->reset();
    for (auto* outlet : {&titleLabel_, &vedioTimeSPLabel_, &sourceLabel_, &dateLabel_}) outlet->reset();
    for (auto* outlet : {&backButton_, &commentButton_, &favoButton_}) outlet->reset();
    for (auto* outlet : {&headerView_, &relationVedioView_, &detailView_, &bottomView_}) outlet->reset();
    detailScrollView_.reset();
    detailTextView_.reset();
    // The loading view lay on the view that has gone: the next item shown
    // makes one over the new view.
    loadingView_.reset();
}

// ---- showing an item ----

void VideoNewsDetailViewController::showDetailWithNews(const std::shared_ptr<VideoNews>& news) {
    if (!news) return;
    // Asking for the view loads it and runs viewDidLoad, which creates the labels and buttons
    // written to below. Without this, a screen not yet presented would have no titleLabel_.
    if (!isViewLoaded()) view();
    videoNews_ = news;
    titleLabel_->setText(news->title.value_or(""));
    // The local store gives the first state without waiting; with nobody signed in it is asked
    // with an empty user id. A later server answer may replace what is shown here.
    favoButton_->setSelected(VideoNewsSavedFavoModel::sharedModel()->isSavedNews(news->newsId.value_or(""),
                                                                                  signedInUserId().value_or("")));

    const double width = kit::screenWidth();
    playerWebView_ = web::WebView::create(
        ui::Rect(0, ios7Hight_ + kit::kBarHeight, width, kit::screenHeight() - 110));
    playerWebView_->setName("playerWebView");
    playerWebView_->setBackgroundColor(ui::Color::clearColor());
    // It spans the area between the bars, behind the detail part, so the
    // play button, the related videos and the body stay within reach.
    view()->insertSubviewBelow(playerWebView_, headerView_);
    // Without an address the web view stays in place but loads nothing.
    if (news->videoIphoneURL) {
        playerWebView_->loadRequest(net::URLRequest(net::URL::withString(*news->videoIphoneURL)));
    }
    // A detail record already held fills the screen at once; the request below still goes out and
    // its reply replaces that record.
    if (detailVideoNews_) createDetailView();

    // One loading view serves all items shown on this view. It starts hidden, and the body's web
    // view brings it up when a load starts.
    if (!loadingView_) {
        loadingView_ = RaskLoadingView::create(
            ui::Rect(0, ios7Hight_ + kit::kBarHeight, width, kit::screenHeight() - 64));
        loadingView_->setName("loadingView");
        loadingView_->setHidden(true);
        view()->addSubview(loadingView_);
    }
    // The callbacks hold the screen weakly, so a slow request does not keep a closed screen alive.
    const std::weak_ptr<VideoNewsDetailViewController> weak = sharedFromThis<VideoNewsDetailViewController>();
    QVHTTPRequestEngine::getInstance()->getVideoNewsDetial(
        news->link.value_or(""),
        base::guard(weak,
                    [](VideoNewsDetailViewController& screen, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        screen.detailReplied(reply ? &*reply : nullptr);
                    }),
        base::guard(weak, [](VideoNewsDetailViewController& screen, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error&) {
            // A failure leaves the title, the favourite state and any earlier detail as they are.
            if (screen.loadingView_) screen.loadingView_->dismiss();
        }));
}

void VideoNewsDetailViewController::detailReplied(const base::Value* reply) {
    // An answer that is no dictionary is dropped before any state changes, so an earlier detail
    // record survives it.
    if (!reply || !reply->asDictionary()) return;
    if (loadingView_) loadingView_->dismiss();
    // The opened item is passed along with the reply, so videoNews_ must be set;
    // showDetailWithNews does that before it sends the request. The record is stored before the
    // check for a loaded view, or a reply arriving after an unload would be lost.
    detailVideoNews_ = videonews::detailItemOf(*reply, *videoNews_);
    // An unloaded view is filled from the record when it loads again.
    if (!isViewLoaded()) return;
    vedioTimeSPLabel_->setText(detailVideoNews_->vedioTimeSP.value_or(""));
    sourceLabel_->setText(detailVideoNews_->source.value_or(""));
    dateLabel_->setText(detailVideoNews_->date.value_or(""));
    // The detail's title replaces the one shown from the opened item.
    titleLabel_->setText(detailVideoNews_->title.value_or(""));
    createDetailView();
}

void VideoNewsDetailViewController::createDetailView() {
    // Reached both from showDetailWithNews, with a record held from before, and from detailReplied
    // with a new one, so it can run more than once on the same view.
    if (!detailVideoNews_) return;
    showRelatedVideos();
    sdk::setImageWithURL(imageView_, detailVideoNews_->VedioDetailImage.value_or(""),
                         ui::Image::imageNamed(kDetailPlaceholder));
    showCommentCount();
    // The content arrives with its markup escaped; it is unescaped first and then set into the
    // page template. There is no base address, so relative links in the body have nothing to
    // resolve against.
    detailTextView_->loadHTMLString(
        base::format(kBodyPage, unescapedBody(detailVideoNews_->content.value_or(""))), std::nullopt);
    // Asked here because videoNews_ is set by now, unlike during the first load of the view.
    if (signedInUserId()) isNewsBudingWithData();
}

void VideoNewsDetailViewController::showRelatedVideos() {
    const base::Array* related = detailVideoNews_->relationVedio.asArray();
    // A value that is no array and an empty array both leave the layout untouched.
    if (!related || related->empty()) return;
    const double width = kit::screenWidth();
    for (auto& control : relatedControls_) control->removeFromSuperview();
    relatedControls_.clear();
    for (std::size_t i = 0; i < related->size(); ++i) {
        // Rows follow the heading without gaps: row 0 starts right below it, row 2 two row heights
        // further down.
        const ui::Rect rowFrame(0, kRelatedTitleHeight + kRelatedRowHeight * static_cast<double>(i), width,
                                kRelatedRowHeight);
        auto row = ui::View::create(rowFrame);
        row->setBackgroundColor(ui::Color::clearColor());
        auto arrow = ui::ImageView::create(ui::Rect(width - 20, 20, 10, 14));
        arrow->setImage(ui::Image::imageNamed("infoNews_jt.png"));
        row->addSubview(arrow);
        auto label = ui::Label::create(ui::Rect(12, 0, 288, kRelatedRowHeight));
        label->setName("relatedTitle");
        label->setText(stringObjectForKey((*related)[i], "title"));
        row->addSubview(label);
        relationVedioView_->addSubview(row);

        // A transparent control with the row's own frame, added after it, takes the touches for
        // the whole row. Its tag carries the row's index, by which playRelationVedioSelect finds
        // the entry again, so tags and array positions must stay in step.
        auto control = ui::Control::create(rowFrame);
        control->setName("related" + std::to_string(i));
        control->setTag(static_cast<long>(i));
        control->addTarget(sharedFromThis<VideoNewsDetailViewController>(),
                           &VideoNewsDetailViewController::playRelationVedioSelect, ui::ControlEvent::TouchUpInside);
        relationVedioView_->addSubview(control);
        relatedControls_.push_back(control);
    }
    // Giving the view its height uncovers the clipped heading and rows. For three videos that is
    // the heading plus three row heights, and the body then starts at exactly that y. The content
    // size ends at the body's lower edge, so the body can be scrolled fully into view.
    ui::Rect frame = relationVedioView_->frame();
    frame.size.height = kRelatedTitleHeight + kRelatedRowHeight * static_cast<double>(related->size());
    relationVedioView_->setFrame(frame);
    ui::Rect body = detailView_->frame();
    body.origin.y = frame.size.height;
    detailView_->setFrame(body);
    detailScrollView_->setContentSize(ui::Size(width, body.origin.y + body.size.height));
}

void VideoNewsDetailViewController::showCommentCount() {
    const std::string count = detailVideoNews_->commentnum.value_or("");
    // The count is compared as text. For "0" the button becomes a plain picture: the title is
    // taken away, and the frame is a fixed 50 by 44 points from x 270.
    if (count == "0") {
        commentsBtn_->setFrame(ui::Rect(270, ios7Hight_, 50, 44));
        commentsBtn_->setTitle(std::nullopt, ui::ControlState::Normal);
        commentsBtn_->setBackgroundImage(ui::Image::imageNamed(kNoCommentImage), ui::ControlState::Normal);
        commentsBtn_->setBackgroundImage(ui::Image::imageNamed(kNoCommentImageOn), ui::ControlState::Highlighted);
        return;
    }
    const std::string title = base::format("%@ 评论", count);
    const double width = commentsWidth(title, 12);
    commentsBtn_->setTitle(title, ui::ControlState::Normal);
    // The right edge stays at 315 whatever the title's width: 55 points wide starts at 260, 75 at
    // 240.
    commentsBtn_->setFrame(ui::Rect(315 - width, ios7Hight_ + 10, width, 24));
    // Set again each time, because an earlier count of "0" may have left the other pair of
    // pictures on the button.
    commentsBtn_->setBackgroundImage(ui::Image::imageNamed(kCommentBackground), ui::ControlState::Normal);
    commentsBtn_->setBackgroundImage(ui::Image::imageNamed(kCommentBackgroundOn), ui::ControlState::Highlighted);
}

// ---- playing ----

void VideoNewsDetailViewController::playButtonSelect(ui::Button&) {
    // The address comes from the detail record alone. Until there is one, the press ends in the
    // toast of playVideoWithURLString.
    playVideoWithURLString(detailVideoNews_ ? detailVideoNews_->videoIphoneURL : std::nullopt);
}

void VideoNewsDetailViewController::playRelationVedioSelect(ui::Control& sender) {
    const base::Array* related = detailVideoNews_ ? detailVideoNews_->relationVedio.asArray() : nullptr;
    // A negative tag would become a huge unsigned number here, so the single upper check below
    // covers both ends. The record is read afresh, since it may have been replaced after the rows
    // were built.
    const auto index = static_cast<std::size_t>(sender.tag());
    if (!related || index >= related->size()) return;
    const base::Value* address = (*related)[index].find("play_url_iphone");
    // Only a text is an address.
    playVideoWithURLString(address && address->asString() ? std::optional<std::string>(*address->asString())
                                                          : std::nullopt);
}

void VideoNewsDetailViewController::playVideoWithURLString(const std::optional<std::string>& address) {
    // A missing and an empty address are treated alike: the toast appears, no click is counted and
    // no player opens.
    if (!address || address->empty()) {
        sdk::Toast::show(videonews::kDeletedToast);
        return;
    }
    // The click is counted for the opened item, also when the address belongs to one of its
    // related videos.
    QVHTTPRequestEngine::getInstance()->clickCount(kClickNewsType, videoNews_ ? videoNews_->newsId : std::nullopt);
    const auto self = sharedFromThis<VideoNewsDetailViewController>();
    videonews::playFullScreen(self, *address, self);
}

void VideoNewsDetailViewController::moviePlayerWillClose(VekTaMovieViewController& player) {
    // The player's own presentation goes, and only it: once the player has
    // gone this does nothing, where this screen's dismissal would close the
    // screen itself.
    player.dismissViewControllerAnimated(ui::Animated::Yes);
}

// ---- comments, sharing, leaving ----

void VideoNewsDetailViewController::commentsBtnPressed(ui::Button& sender) {
    // The title bar's button and the bottom bar's button lead to the same comments screen.
    showCommentWithCurrentDetailVideoNews(sender);
}

void VideoNewsDetailViewController::showCommentWithCurrentDetailVideoNews(ui::Button&) {
    // The comments are keyed by the detail record, so the button does nothing until that has
    // arrived.
    if (!detailVideoNews_) return;
    // The screen is made by its name and handed its input as a dictionary, which spares this code
    // the class's header. The key names must match what that screen reads, as the compiler cannot
    // check them.
    auto comments = ScreenTable::makeScreen(
        "InforCommentViewController",
        base::Dictionary{{"superType", "1"},
                         {"superId", detailVideoNews_->newsId.value_or("")},
                         {"superTypeId", "2"},
                         {"commentTitle", detailVideoNews_->title.value_or("")}});
    presentViewController(comments, ui::Animated::Yes);
}

void VideoNewsDetailViewController::shareCurrentDetailVideoNews(ui::Button&) {
    // Sharing works without a detail record too, just with no title and no address. The picture is
    // whatever the header shows at that moment, which is the placeholder until the real one has
    // loaded.
    QVShareCenter::getInstance()->presentSnsIconSheetView(
        sharedFromThis<VideoNewsDetailViewController>(), kShareType,
        detailVideoNews_ ? detailVideoNews_->title : std::nullopt, std::string(), imageView_->image(),
        detailVideoNews_ ? detailVideoNews_->shareurl : std::nullopt);
}

void VideoNewsDetailViewController::backButtonSelect(ui::Button&) {
    // More than one controller on the stack means there is a screen to return to. With no
    // navigation controller, or with only the root on its stack, there is nothing to pop, so the
    // screen is dismissed instead.
    if (auto navigation = navigationController(); navigation && navigation->viewControllers().size() > 1) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    } else {
        dismissViewControllerAnimated(ui::Animated::Yes);
    }
}

// ---- web views ----

bool VideoNewsDetailViewController::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest&,
                                                               web::NavigationType) {
    // Shown for each load the web view asks about, including a link tapped in the body, and true
    // lets that load go ahead. The finish and failure callbacks below take the view away again.
    if (loadingView_) loadingView_->show();
    return true;
}

void VideoNewsDetailViewController::webViewDidFinishLoad(web::WebView&) {
    if (loadingView_) loadingView_->dismiss();
}

void VideoNewsDetailViewController::didFailLoadWithError(web::WebView&, const fnd::Error&) {
    if (loadingView_) loadingView_->dismiss();
}

// ---- favourites ----

base::Dictionary VideoNewsDetailViewController::favouriteKeys(const std::string& userId) const {
    // The status query and both kinds of change share these keys, so they name the same item for
    // the server. The id is the opened item's, not the detail record's.
    return NewPublicNetWorkClass::favouriteKeys(
        userId, videoNews_ ? videoNews_->newsId.value_or("") : std::string(), kFavouriteNewsType);
}

std::shared_ptr<VideoNews> VideoNewsDetailViewController::favouriteRecord(const std::string& userId) const {
    // A copy of the detail record, kept under the id the screen was opened
    // with, which is what the store is looked up and cleared by.
    auto record = std::make_shared<VideoNews>(detailVideoNews_ ? *detailVideoNews_ : *videoNews_);
    record->userID = userId;
    record->newsId = videoNews_->newsId;
    // A detail without a title would otherwise be stored as a favourite with no name.
    if (record->title.value_or("").empty()) record->title = videoNews_->title;
    return record;
}

void VideoNewsDetailViewController::isNewsBudingWithData() {
    const auto userId = signedInUserId();
    if (!userId || !videoNews_) return;
    // The keys are gathered on the main thread and copied into the background one, which therefore
    // reads nothing from the screen. The answer goes back to the main thread, because it touches
    // the button.
    const base::Dictionary body = favouriteKeys(*userId);
    const std::weak_ptr<VideoNewsDetailViewController> weak = sharedFromThis<VideoNewsDetailViewController>();
    rt::Thread::detach([weak, body] {
        std::optional<base::Value> reply = NewPublicNetWorkClass().isSaveNewsBudingData(body);
        rt::performOnMainThread(base::guard(
            weak, [reply](VideoNewsDetailViewController& self) { self.finishIsRequestNewsBudingData(reply); }));
    });
}

void VideoNewsDetailViewController::finishIsRequestNewsBudingData(const std::optional<base::Value>& reply) {
    // An answer counts only with errorCode "0" and no error message. In other cases the button
    // keeps the state taken from the local store.
    if (!reply || stringObjectForKey(*reply, "errorCode") != "0" || !stringObjectForKey(*reply, "errorMsg").empty()) {
        return;
    }
    if (!favoButton_) return;
    const base::Dictionary data = dictionaryObjectForKey(*reply, "data");
    const std::string* status = data.findString("status");
    // Only the text "1" selects the button; a missing status clears it. The local store is not
    // changed by this answer.
    favoButton_->setSelected(status && *status == "1");
}

void VideoNewsDetailViewController::saveCurrentDetailVideoNewsAsFave(ui::Button&) {
    sdk::AppAnalytics::event(titleLabel_->text(), kEventLabel, "收藏");
    const auto userId = signedInUserId();
    // With nobody signed in, the press only opens the sign-in screen; neither the store nor the
    // button changes, and the press is not repeated afterwards.
    if (!userId) {
        account::presentSignIn(sharedFromThis<VideoNewsDetailViewController>());
        return;
    }
    if (!videoNews_) return;
    FavouriteChange change;
    // The button shows the present state, so the wanted change is its opposite.
    change.adding = !favoButton_->isSelected();
    // Each toggle gets a new number, and the map keeps the latest one for each item. Adding (1)
    // and then quickly removing (2) leaves 2 in the map, so a late refusal of 1 is recognised as
    // outdated and undoes nothing.
    change.number = ++favouriteChanges_;
    change.userId = *userId;
    const std::string newsId = videoNews_->newsId.value_or("");
    latestFavouriteChange_[newsId] = change.number;
    auto store = VideoNewsSavedFavoModel::sharedModel();
    base::Dictionary body = favouriteKeys(*userId);
    if (change.adding) {
        // The detail record takes the user's id and nothing else.
        if (detailVideoNews_) detailVideoNews_->userID = *userId;
        // Only an addition sends the picture's address; a removal needs just the keys.
        if (videoNews_->ImageRecIphone) body.set("photo", *videoNews_->ImageRecIphone);
        // The store, the button and the toast change before the server is asked, so the press
        // takes effect at once. favouriteChangeAnswered reverses the store and the button if the
        // server refuses.
        change.record = favouriteRecord(*userId);
        store->addNews(change.record);
        favoButton_->setSelected(true);
        sdk::Toast::show(kAddedToast);
        sendNewsBudingWithData(body, std::move(change));
    } else {
        // The record is built even for a removal, because putting the favourite back after a
        // refusal needs the whole record, not just its id.
        change.record = favouriteRecord(*userId);
        store->deleteNews(newsId, *userId);
        favoButton_->setSelected(false);
        sdk::Toast::show(kRemovedToast);
        deleteNewsBudingWithData(body, std::move(change));
    }
}

void VideoNewsDetailViewController::sendNewsBudingWithData(const base::Dictionary& body, FavouriteChange change) {
    // Adding and removing share one path; change.adding selects the request there.
    postFavouriteChange(body, std::move(change));
}

void VideoNewsDetailViewController::deleteNewsBudingWithData(const base::Dictionary& body, FavouriteChange change) {
    postFavouriteChange(body, std::move(change));
}

void VideoNewsDetailViewController::postFavouriteChange(const base::Dictionary& body, FavouriteChange change) {
    const std::weak_ptr<VideoNewsDetailViewController> weak = sharedFromThis<VideoNewsDetailViewController>();
    // The thread owns its copies of the keys and of the change, so a later toggle or another item
    // cannot alter what is sent or undone. The client is created on that thread too, and only the
    // answer crosses back to the main thread.
    rt::Thread::detach([weak, body, change = std::move(change)] {
        NewPublicNetWorkClass client;
        std::optional<base::Value> reply =
            change.adding ? client.sendNewsBudingData(body) : client.deleteNewsBudingData(body);
        rt::performOnMainThread(base::guard(weak, [reply, change](VideoNewsDetailViewController& self) {
            self.favouriteChangeAnswered(change, reply);
        }));
    });
}

// A change the server did not take is turned back in the store, for the
// item and user it changed, unless a newer toggle of that item followed;
// the button turns back only while it still shows that item.
void VideoNewsDetailViewController::favouriteChangeAnswered(const FavouriteChange& change,
                                                            const std::optional<base::Value>& reply) {
    if (changeTaken(reply)) return;
    // The record is present for both kinds of change, as each branch of the toggle fills it before
    // sending.
    const std::string newsId = change.record->newsId.value_or("");
    const auto latest = latestFavouriteChange_.find(newsId);
    if (latest == latestFavouriteChange_.end() || latest->second != change.number) return;
    auto store = VideoNewsSavedFavoModel::sharedModel();
    if (change.adding) {
        store->deleteNews(newsId, change.userId);
        sdk::Toast::show(kAddFailedToast);
    } else {
        // The store gets a fresh copy, separate from the record held by the change.
        store->addNews(std::make_shared<VideoNews>(*change.record));
        sdk::Toast::show(kRemoveFailedToast);
    }
    if (favoButton_ && videoNews_ && videoNews_->newsId.value_or("") == newsId) {
        // Back to the state before the press: a failed addition clears the button, a failed
        // removal selects it again.
        favoButton_->setSelected(!change.adding);
    }
}
