/*
 * Runs the screen of one traffic report and its comments: requests go out on worker threads, and
 * their replies return to the main thread to fill the header and the table. First load, pull, sent
 * comment and scrolling all end in loadPage, and pageArrived takes a reply only if it carries the
 * latest token. The first usable reply builds the header and the bottom bar, then starts the
 * pictures as a chain in which each arrival asks for the next. Both kinds of voice share one
 * player, and the callbacks bound just before a start decide whether the report's button or the
 * playing row follows it. The traffic id must be set before the view loads, because the first
 * request is sent from there.
 */
#include "app/traffic/reports/TrafficListDetailViewController.h"

#include <algorithm>

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/BackByTag.h"
#include "app/kit/gallery/DisplayFilmImageController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/NullSafe.h"
#include "app/network/ServerSettings.h"
#include "app/share/QVShareCenter.h"
#include "app/traffic/client/RankingPostData.h"
#include "app/traffic/list/TrafficRowParts.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "app/traffic/reports/TrafficDetailHeaderView.h"
#include "app/traffic/send/TrafficSendViewController.h"
#include "app/traffic/send/Traffic_Replay_ViewController.h"
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace traffic_detail_screen {

const ui::Color kBarBlue = ui::Color::rgb255(88, 120, 201);
const ui::Color kContentBackground = ui::Color::rgb255(248, 248, 248);
const ui::Color kBarLine = ui::Color::rgb255(204, 204, 204);
// The abuse report of a traffic report or comment.
constexpr std::int64_t kAbuseSource = 0;
constexpr std::int64_t kAbuseModule = 0;
// commentRowHeight measures with this size, so the row fits only while the cell draws its text in
// the same size.
constexpr double kCommentFontSize = 16;
// The height limit for measuring a comment, large so that the width alone decides where the text
// wraps.
constexpr double kLongestComment = 20000;

}  // namespace traffic_detail_screen

using DetailVoicePlayer = TrafficPublicVoicePlayer;

std::shared_ptr<TrafficListDetailViewController> TrafficListDetailViewController::create() {
    // The constructor is protected, which rules out std::make_shared. The object has to be owned
    // by a shared_ptr from the start, since viewDidLoad and most actions call sharedFromThis.
    return std::shared_ptr<TrafficListDetailViewController>(new TrafficListDetailViewController());
}

TrafficListDetailViewController::~TrafficListDetailViewController() = default;

void TrafficListDetailViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    styleBar();
    // A view loaded again (after a memory warning) starts as the first did:
    // no comment voice started yet, the kept report shown again with the
    // next page, and one registration for sent comments.
    readArray_.clear();
    // Dropping the header makes pageArrived call buildReport again, which puts a new header into
    // the new table even though report_ is already filled.
    headerView_.reset();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Removing first keeps a second load from leaving two registrations, which would reload the
    // comments twice for one sent comment.
    centre.removeObserver(weak_from_this(), kCommentSentNotification);
    centre.addObserver(sharedFromThis<TrafficListDetailViewController>(), &TrafficListDetailViewController::commentWasSent,
                       kCommentSentNotification);
    // The table and its refresh header must exist before the request below, as pageArrived uses
    // both without testing them.
    buildTable();
    weatherProgress_->show(ui::Animated::Yes);
    reloadFirstPage();
}

void TrafficListDetailViewController::viewDidAppear(bool animated) {
    BaseOfBelvoViewController::viewDidAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void TrafficListDetailViewController::viewDidDisappear(bool animated) {
    BaseOfBelvoViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void TrafficListDetailViewController::styleBar() {
    navBackView_->setBackgroundColor(traffic_detail_screen::kBarBlue);
    baseContentView_->setBackgroundColor(traffic_detail_screen::kContentBackground);
    const ui::Rect bar = navBackView_->frame();
    auto line = ui::View::create(ui::Rect(0, bar.maxY(), bar.size.width, 0.5));
    line->setName("barLine");
    line->setBackgroundColor(traffic_detail_screen::kBarLine);
    view()->addSubview(line);

    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    leftButton_->setHidden(false);
    leftButton_->setImage(ui::Image::imageNamed("btn_back_white"), ui::ControlState::Normal);
    // The button carries the share action from here on, and buildReport makes sure it is shown
    // once there is a report.
    rightButton_->setName("share");
    rightButton_->setImage(ui::Image::imageNamed("Traffic_share_Image.png"), ui::ControlState::Normal);
    rightButton_->addTarget(sharedFromThis<TrafficListDetailViewController>(),
                            &TrafficListDetailViewController::shareButtonPressed, ui::ControlEvent::TouchUpInside);
}

void TrafficListDetailViewController::buildTable() {
    auto self = sharedFromThis<TrafficListDetailViewController>();
    const ui::Size size = baseContentView_->bounds().size;
    // The table leaves the bottom 59 points to the bar: with a content height of 500 it is 441
    // high, and buildBottomBar places the bar at y 441.
    commentTable_ = ui::TableView::create(ui::Rect(0, 0, size.width, size.height - kBottomBarHeight));
    commentTable_->setName("commentTable");
    commentTable_->setBackgroundColor(ui::Color::clearColor());
    commentTable_->setSeparatorColor(ui::Color::clearColor());
    // The table gets weak references because this screen owns the table; strong ones both ways
    // would keep the two alive forever.
    commentTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    commentTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    baseContentView_->addSubview(commentTable_);

    const double tableHeight = commentTable_->bounds().size.height;
    // The refresh header is as tall as the table and sits directly above the first row, for
    // example at y -441 in a table 441 high, so it comes into view only when the list is pulled
    // down.
    refreshHeaderView_ = GlimRefreshNewTableHeaderView::create(ui::Rect(0, -tableHeight, size.width, tableHeight));
    refreshHeaderView_->setDelegate(std::weak_ptr<GlimRefreshNewTableHeaderDelegate>(self));
    commentTable_->addSubview(refreshHeaderView_);
}

// ---- the report ----

void TrafficListDetailViewController::buildReport(const base::Value& data) {
    // The report is kept from the first reply that carries it.
    if (!report_) {
        // Data that is not a dictionary leaves the screen without report, header and bottom bar.
        // The next successful reply, of whatever page, tries again, because pageArrived tests for
        // both report and header.
        const base::Dictionary* record = data.asDictionary();
        if (!record) return;
        report_ = TrafficReport::fromDictionary(*record);
    }
    titleLabel_->setText(report_->userLevelName);
    rightButton_->setHidden(false);

    auto self = sharedFromThis<TrafficListDetailViewController>();
    // The header is laid out from report_, not from the reply, so after a view reload it shows the
    // kept report whatever the new reply holds.
    headerView_ = TrafficDetailHeaderView::create(*report_, baseContentView_->bounds().size.width);
    headerView_->voiceButton()->addTarget(self, &TrafficListDetailViewController::voiceButtonPressed,
                                          ui::ControlEvent::TouchUpInside);
    headerView_->jubaoButton()->addTarget(self, &TrafficListDetailViewController::jubaoButtonPressed,
                                          ui::ControlEvent::TouchUpInside);
    commentTable_->setTableHeaderView(headerView_);
    // The bar comes with the report, so nobody can comment before there is one to comment on.
    buildBottomBar();
    // Only the first picture is started here; pictureArrived asks for each following one.
    loadPicture(0);
}

void TrafficListDetailViewController::buildBottomBar() {
    const ui::Size size = baseContentView_->bounds().size;
    auto bar = traffic_row::picture(ui::Rect(0, size.height - kBottomBarHeight, size.width, kBottomBarHeight),
                                    "Traffic_Detail_bottomBG.png", "bottomBar");
    // The bar is a picture with a button inside, and interaction is turned on so that touches
    // reach the button.
    bar->setUserInteractionEnabled(true);
    // Centred in the bar: (59 - 40) / 2 leaves 9.5 points above and below the button.
    commentButton_ = ui::Button::create(ui::Rect(15, (kBottomBarHeight - 40) / 2, size.width - 30, 40));
    commentButton_->setName("comment");
    commentButton_->setBackgroundImage(ui::Image::imageNamed("Traffic_Comment_BG.png"), ui::ControlState::Normal);
    commentButton_->setTitle(kCommentTitle, ui::ControlState::Normal);
    commentButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    commentButton_->addTarget(sharedFromThis<TrafficListDetailViewController>(),
                              &TrafficListDetailViewController::commentButtonPressed, ui::ControlEvent::TouchUpInside);
    bar->addSubview(commentButton_);
    bottomView_ = bar;
    baseContentView_->addSubview(bottomView_);
}

void TrafficListDetailViewController::loadPicture(int index) {
    // These tests stop the chain once the user goes back, and do nothing if no report has been
    // built yet.
    if (leaving_ || !headerView_ || !report_) return;
    // The chain ends here after the last picture view. With two views, index 0 and 1 load and the
    // call with 2 returns; a report without pictures returns at once.
    if (index >= static_cast<int>(headerView_->pictures().size())) return;
    // The download holds the screen weakly, so a slow picture does not keep a closed screen alive.
    std::weak_ptr<TrafficListDetailViewController> weak = sharedFromThis<TrafficListDetailViewController>();
    sdk::setImageWithURL(headerView_->pictures()[static_cast<std::size_t>(index)],
                         TrafficDetailHeaderView::pictureAddress(*report_, index),
                         ui::Image::imageNamed(TrafficDetailHeaderView::kPicturePlaceholder),
                         base::guard(weak, [index](TrafficListDetailViewController& self, sdk::ImagePtr image,
                                                   const std::optional<fnd::Error>&, sdk::ImageCacheType,
                                                   const std::string&) { self.pictureArrived(index, image); }));
}

void TrafficListDetailViewController::pictureArrived(int index, const ui::ImagePtr& image) {
    // A picture that failed keeps its placeholder and ends the chain: the
    // pictures after it are not asked for.
    if (leaving_ || !image) return;
    // The picture goes in before the header is set on the table again, because showing it may
    // change the height that the table then reads.
    headerView_->showPicture(index, image);
    // The table takes the header's new height only when it is set again.
    commentTable_->setTableHeaderView(headerView_);
    loadPicture(index + 1);
}

// ---- pages ----

void TrafficListDetailViewController::reloadFirstPage() {
    // The paging goes back to its start and is told that a request is under way. pageArrived
    // closes that request with arrived or failed, and each accepted reply has to end in one of the
    // two, or paging would go on waiting.
    paging_.restart();
    paging_.requested();
    loadPage(1);
}

void TrafficListDetailViewController::loadPage(int page) {
    // Each request takes a new token, which makes the one before it stale. If request 4 is still
    // out when a pull starts request 5, reply 4 is dropped whenever it comes, and only reply 5
    // changes the screen.
    const std::uint64_t token = ++pageToken_;
    std::weak_ptr<TrafficListDetailViewController> weak = sharedFromThis<TrafficListDetailViewController>();
    // The worker gets copies of the id and the page text and only a weak reference to the screen,
    // so it never touches members from its own thread and does not prolong the screen's life.
    rt::Thread::detach([weak, token, trafficId = trafficID_, page = base::format("%d", page)] {
        auto reply = RankingPostData().get_trafficDetail_Infor(trafficId, page);
        // Views, paging and comments belong to the main thread, so the reply is handed over there
        // before anything is looked at.
        rt::DispatchQueue::main()->async(
            base::guard(weak, [token, reply = std::move(reply)](TrafficListDetailViewController& self) {
                self.pageArrived(token, reply);
            }));
    });
}

void TrafficListDetailViewController::pageArrived(std::uint64_t token, const std::optional<base::Value>& reply) {
    // A page overtaken by a pull or a new comment is dropped.
    if (token != pageToken_) return;
    // Progress and refresh state are cleared only after the token test, so a stale reply cannot
    // end the display of the newer request. They are cleared before the reply is judged, so a
    // failure ends them too.
    weatherProgress_->hide(ui::Animated::Yes);
    reloading_ = false;
    refreshHeaderView_->glimRefreshScrollViewDataSourceDidFinishedLoading(*commentTable_);
    // No reply at all is taken silently, while a reply that reports failure shows a toast. Both
    // undo the page step, so scrolling can ask for the same page again, and both leave the
    // comments already shown in place.
    if (!reply) {
        paging_.failed();
        return;
    }
    if (!trafficReplySucceeded(*reply)) {
        sdk::Toast::show(kRequestFailedToast);
        paging_.failed();
        return;
    }
    paging_.arrived();
    const base::Value data = trafficReplyData(*reply);
    // The header is tested as well as the report, because after a view reload the report is still
    // there while the header is gone.
    if (!report_ || !headerView_) buildReport(data);
    // The old comments go only when a new first page has arrived, so they stay visible while it
    // loads and remain if it fails. Later pages are added at the end.
    if (paging_.page() == 1) comments_.clear();
    if (const base::Array* list = data.get("comment_list").asArray()) {
        for (const base::Value& comment : *list) {
            // Entries that are not dictionaries are skipped, so every row can read its fields.
            if (const base::Dictionary* fields = comment.asDictionary()) comments_.push_back(*fields);
        }
    }
    // More pages exist while fewer comments are held than the server counts. With a total of 23,
    // the first page of ten gives 10 < 23 and true; after the third page 23 < 23 is false and
    // scrolling asks for nothing more.
    isMore_ = static_cast<std::int64_t>(comments_.size()) < data.get("total").integerValue();
    commentTable_->reloadData();
}

void TrafficListDetailViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != commentTable_.get()) return;
    refreshHeaderView_->glimRefreshScrollViewDidScroll(scrollView);
    // Scrolling reports many times during one drag, and takeScroll picks the one moment at which a
    // page is due. The page number has already moved on when it returns true, so page() below is
    // the page to ask for.
    if (!paging_.takeScroll(scrollView, isMore_)) return;
    weatherProgress_->show(ui::Animated::Yes);
    loadPage(paging_.page());
}

void TrafficListDetailViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    refreshHeaderView_->glimRefreshScrollViewDidEndDragging(scrollView);
}

void TrafficListDetailViewController::glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshNewTableHeaderView&) {
    // Stopping tells nobody: the report's button and the playing row are
    // reset here.
    DetailVoicePlayer::getInstance()->stopPlayVoice();
    stopReportVoiceDisplay();
    if (playingCell_) playingCell_->stopPlayVoice();
    // Set before the request so that the refresh header, when it asks, hears that loading is under
    // way. pageArrived clears it; a pull overtaken by a sent comment stays marked until the newer
    // reply comes.
    reloading_ = true;
    reloadFirstPage();
}

bool TrafficListDetailViewController::glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshNewTableHeaderView&) {
    return reloading_;
}

base::Date TrafficListDetailViewController::glimRefreshTableHeaderDataSourceLastUpdated(
    GlimRefreshNewTableHeaderView&) {
    // The refresh header gets the time at which it asks, not the time of the last successful
    // reply.
    return rt::now();
}

void TrafficListDetailViewController::commentWasSent(const fnd::Notification& notification) {
    // The notification counts only with the success value under "key"; others leave the list as it
    // is.
    if (stringObjectForKey(notification.userInfo, "key") != kCommentSentKey) return;
    reloadFirstPage();
}

// ---- comment rows ----

double TrafficListDetailViewController::commentRowHeight(const base::Dictionary& comment) {
    // Any value other than the text "0" counts as a voice comment.
    const bool voice = stringObjectForKey(comment, "audio_second") != "0";
    const std::string content = stringObjectForKey(comment, "content");
    const bool thumbnail = !stringObjectForKey(comment, "img1_thumb").empty();
    if (content.empty()) {
        // A comment with neither text nor voice takes no height, so its row is not seen, though it
        // still counts as a row and towards the total.
        if (!voice) return 0;
        return thumbnail ? 196 : 96;
    }
    // Short texts are raised to the least height before anything is added, so a single line and an
    // almost empty text give equally high rows.
    const double textHeight = std::max(
        Traffic_Replay_Cell::kLeastTextHeight,
        ui::TextMetrics::sizeWithFont(content, ui::Font::systemFontOfSize(traffic_detail_screen::kCommentFontSize),
                                      ui::Size(Traffic_Replay_Cell::kTextWidth, traffic_detail_screen::kLongestComment),
                                      ui::LineBreakMode::WordWrap)
            .height);
    // For a text 40 points high, voice gives 40 + 121 = 161, or 246 with a thumbnail. Without
    // voice it is 40 + 107 = 147, or 40 + 152 = 192 with a thumbnail.
    if (voice) return textHeight + 121 + (thumbnail ? 85 : 0);
    return textHeight + (thumbnail ? 152 : 107);
}

long TrafficListDetailViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(comments_.size());
}

ui::TableViewCellPtr TrafficListDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<Traffic_Replay_Cell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = Traffic_Replay_Cell::initWithStyle(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
    }
    cell->setDelegate(std::weak_ptr<Traffic_Replay_CelllDelegate>(sharedFromThis<TrafficListDetailViewController>()));
    // Row numbers index comments_ directly, so each change of the list must be followed by
    // reloadData, as in pageArrived; otherwise the table could ask for rows that are gone.
    const base::Dictionary& comment = comments_[static_cast<std::size_t>(indexPath.row)];
    const std::string id = stringObjectForKey(comment, "id");
    // The mark is set both ways on every use, because a reused cell still carries the one from its
    // former row. It follows the comment's id rather than the row number, so it stays right after
    // a reload moves comments.
    cell->setisReaderImage(std::find(readArray_.begin(), readArray_.end(), id) != readArray_.end());
    cell->bulidCellInfor(comment);
    return cell;
}

std::optional<double> TrafficListDetailViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                               const ui::IndexPath& indexPath) {
    return commentRowHeight(comments_[static_cast<std::size_t>(indexPath.row)]);
}

std::optional<double> TrafficListDetailViewController::heightForHeaderInSection(ui::TableView&, long) { return 1; }

std::shared_ptr<ui::View> TrafficListDetailViewController::viewForHeaderInSection(ui::TableView&, long) {
    // The picture is 1 point high to fill exactly the height given by heightForHeaderInSection.
    return traffic_row::picture(ui::Rect(0, 0, baseContentView_->bounds().size.width, 1), "Public-segmentationLine.png",
                                "commentLine");
}

void TrafficListDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
}

// ---- the report's voice ----

void TrafficListDetailViewController::voiceButtonPressed(ui::Button& sender) {
    auto player = DetailVoicePlayer::getInstance();
    // The button's selected state is the record of whether the report's voice is on, so every end
    // of playing has to clear it through stopReportVoiceDisplay; otherwise the next press would
    // stop instead of start.
    if (sender.isSelected()) {
        player->stopPlayVoice();
        stopReportVoiceDisplay();
        return;
    }
    // The callbacks are bound before the start, so that whatever the player reports while starting
    // reaches the report's methods and not those of a comment bound earlier.
    player->bindingStopMethods(&TrafficListDetailViewController::TrafficListDetail_StopMethods,
                               &TrafficListDetailViewController::TrafficListDetail_CompleteMethods,
                               &TrafficListDetailViewController::TrafficListDetail_StartMethods,
                               &TrafficListDetailViewController::TrafficListDetail_CancelMethods);
    // A report without a recording is read out from its text.
    const bool recording = report_ && report_->hasRecording();
    player->startPlayVoiceWS(recording ? report_->audio : (report_ ? report_->content : std::string()),
                             recording ? DetailVoicePlayer::ContentType::Address
                                       : DetailVoicePlayer::ContentType::Speech,
                             DetailVoicePlayer::Caller::Detail, sharedFromThis<TrafficListDetailViewController>());
    // Selected last, because starting can call TrafficListDetail_CancelMethods, which clears the
    // selection. The animation is not begun here but in TrafficListDetail_StartMethods, once the
    // player reports the start.
    sender.setSelected(true);
}

void TrafficListDetailViewController::stopReportVoiceDisplay() {
    // A pull can come before the first reply has built a header, and then there is nothing to
    // reset.
    if (!headerView_) return;
    headerView_->voiceButton()->setSelected(false);
    headerView_->voiceMark()->stopAnimating();
}

void TrafficListDetailViewController::TrafficListDetail_StartMethods() {
    if (headerView_) traffic_row::animateVoiceMark(*headerView_->voiceMark());
}

void TrafficListDetailViewController::TrafficListDetail_StopMethods() { stopReportVoiceDisplay(); }

void TrafficListDetailViewController::TrafficListDetail_CompleteMethods() { stopReportVoiceDisplay(); }

void TrafficListDetailViewController::TrafficListDetail_CancelMethods() { stopReportVoiceDisplay(); }

// ---- a comment's voice ----

void TrafficListDetailViewController::startPlayTraffic(const base::Dictionary& comment, Traffic_Replay_Cell& cell) {
    cell.setisReaderImage(true);
    const std::string id = stringObjectForKey(comment, "id");
    // Each id is kept once, however often its voice is played. The list lasts until the view is
    // loaded again, so the mark survives scrolling and page reloads.
    if (std::find(readArray_.begin(), readArray_.end(), id) == readArray_.end()) readArray_.push_back(id);
    // The earlier row is reset here, before playingCell_ moves on, as the callbacks reach only the
    // row it names. Playing the same row again skips this.
    if (playingCell_ && playingCell_.get() != &cell) playingCell_->stopPlayVoice();
    playingCell_ = cell.sharedFromThis<Traffic_Replay_Cell>();

    auto player = DetailVoicePlayer::getInstance();
    player->bindingStopMethods(&TrafficListDetailViewController::commentList_StopMethods,
                               &TrafficListDetailViewController::commentList_CompleteMethods,
                               &TrafficListDetailViewController::commentList_StartMethods,
                               &TrafficListDetailViewController::commentList_CancelMethods);
    const std::string audio = stringObjectForKey(comment, "audio_source");
    const bool recording = !audio.empty();
    // A comment without an audio address is read out from its text, like the report. The caller
    // value DetailComment is what commentList_CancelMethods later tests for.
    player->startPlayVoiceWS(recording ? audio : stringObjectForKey(comment, "content"),
                             recording ? DetailVoicePlayer::ContentType::Address
                                       : DetailVoicePlayer::ContentType::Speech,
                             DetailVoicePlayer::Caller::DetailComment,
                             sharedFromThis<TrafficListDetailViewController>());
}

void TrafficListDetailViewController::stopPlayTraffic(const base::Dictionary&, Traffic_Replay_Cell&) {
    DetailVoicePlayer::getInstance()->stopPlayVoice();
}

void TrafficListDetailViewController::commentList_StartMethods() {
    if (playingCell_) playingCell_->startPlayVoice();
}

void TrafficListDetailViewController::commentList_StopMethods() {
    if (playingCell_) playingCell_->stopPlayVoice();
}

void TrafficListDetailViewController::commentList_CompleteMethods() {
    if (playingCell_) playingCell_->fisnishPlayVoice();
}

void TrafficListDetailViewController::commentList_CancelMethods() {
    // The report's voice, or another screen, took the player over. The
    // report's own start also resets the report's button: this screen is
    // the root of both, so its report callbacks are the ones bound now.
    if (DetailVoicePlayer::getInstance()->getOldPlayClass() == DetailVoicePlayer::Caller::DetailComment) return;
    if (playingCell_) playingCell_->cancelPlayVoice();
}

// ---- pictures, abuse, comments, sharing ----

void TrafficListDetailViewController::displayCommentImageWS(const std::vector<std::string>& sources, long index) {
    // The viewer asks this screen for its pictures through the photo source methods below, so the
    // addresses must be in place before it is created. They are a copy, and the next tapped
    // comment replaces them.
    galleryAddresses_ = sources;
    auto gallery = DisplayFilmImageController::initWithPhotoSource(
        std::weak_ptr<FilmViewControllerDelegate>(sharedFromThis<TrafficListDetailViewController>()));
    gallery->setStartingIndex(index);
    if (auto navigation = navigationController()) navigation->pushViewController(gallery, ui::Animated::Yes);
}

int TrafficListDetailViewController::numberOfPhotosForPhotoGallery(ui::ViewController&) {
    return static_cast<int>(galleryAddresses_.size());
}

int TrafficListDetailViewController::photoGallerySourceTypeForPhotoAtIndex(ui::ViewController&, std::size_t) {
    return static_cast<int>(VekTaGalleryPhotoSourceType::Network);
}

std::optional<std::string> TrafficListDetailViewController::photoGalleryCaptionForPhotoAtIndex(ui::ViewController&,
                                                                                             std::size_t) {
    return std::nullopt;
}

std::string TrafficListDetailViewController::photoGalleryUrlForPhotoSizeAtIndex(ui::ViewController&,
                                                                                VekTaGalleryPhoto::Size,
                                                                                std::size_t index) {
    // An index past the end gives an empty address instead of reading outside the list.
    return index < galleryAddresses_.size() ? galleryAddresses_[index] : std::string();
}

// The report and its comments open the same abuse screen with the same source and module; only the
// id tells them apart.
void TrafficListDetailViewController::jubaoButtonPressed(ui::Button&) { presentAbuseReport(trafficID_); }

void TrafficListDetailViewController::sendJubaoCommentWs(const std::string& commentId) {
    presentAbuseReport(commentId);
}

void TrafficListDetailViewController::presentAbuseReport(const std::string& id) {
    presentViewController(
        ScreenTable::makeScreen("QVJubaoViewController",
                                base::Dictionary{{"commentSource", traffic_detail_screen::kAbuseSource},
                                                 {"ID", id},
                                                 {"commentModule", traffic_detail_screen::kAbuseModule}}),
        ui::Animated::Yes);
}

void TrafficListDetailViewController::commentButtonPressed(ui::Button&) {
    auto self = sharedFromThis<TrafficListDetailViewController>();
    // The user is looked up at each press, so a sign-in made since the last one counts at once.
    if (InforResource::signedInUserId().empty()) {
        account::presentSignIn(self);
        return;
    }
    auto reply = Traffic_Replay_ViewController::create();
    // The picture is taken before the reply screen is presented, so it shows this screen as the
    // user left it.
    reply->setBackImage(TrafficSendViewController::pictureOf(*view()));
    reply->setCurrentTrafficId(trafficID_);
    presentViewController(reply, ui::Animated::Yes);
}

void TrafficListDetailViewController::shareButtonPressed(ui::Button&) {
    // The host fills the first placeholder and the traffic id the second: host H and id 42 give
    // H/m/traffic/detail/42.
    const std::string link =
        base::format(kShareLinkFormat, ServerSettings::value(ServerSettings::kTrafficHost), trafficID_);
    QVShareCenter::getInstance()->presentSnsIconSheetView(sharedFromThis<TrafficListDetailViewController>(), kShareType,
                                                          std::string(kShareTitle), std::string(kShareText),
                                                          ui::Image::imageNamed("icon.png"), link);
}

// ---- leaving ----

void TrafficListDetailViewController::leftButtonPressed(ui::Button& sender) {
    // Pictures still on their way are dropped.
    leaving_ = true;
    if (headerView_) {
        for (const auto& picture : headerView_->pictures()) sdk::cancelCurrentImageLoad(*picture);
    }
    DetailVoicePlayer::getInstance()->stopPlayVoice();
    if (headerView_) headerView_->voiceMark()->stopAnimating();
    // The tag tells the base class how to leave and must be set before the call below. Only "1"
    // dismisses; any other value, including one never set, pops.
    sender.setTag(static_cast<long>(popId_ == "1" ? kit::BackTag::Dismiss : kit::BackTag::Pop));
    BaseOfBelvoViewController::leftButtonPressed(sender);
}
