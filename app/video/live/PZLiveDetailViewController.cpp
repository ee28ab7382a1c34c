/*
 * Runs the detail screen of one live channel: header, a guide page per day, a comment and share
 * bar, and playback. Loading the view starts a two-step request (token, then live address) and
 * builds the parts from top to bottom, ending with the shared audio strip above the bar. A tap on
 * the header button or on a guide row sets playURL_ and goes through play(), which toggles the
 * strip for radio and presents a full-screen player for television. currentCell_ links the row to
 * what plays, and null stands for the live stream or nothing. The living flag on the shared player
 * decides whether the next radio tap starts or pauses, so code that switches programme clears it
 * first.
 */
#include "app/video/live/PZLiveDetailViewController.h"

#include <cmath>

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/banners/QVInfoViewContainer.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/ProgressPanel.h"
#include "app/kit/frame/QVHTTPResponseProgress.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ServerSettings.h"
#include "app/share/QVShareCenter.h"
#include "app/video/live/LiveStreamAddress.h"
#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "app/video/screens/CommentBottomBar.h"
#include "app/video/screens/CommentCountButton.h"
#include "platform/base/Guard.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/RemoteImageView.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kDaySeconds = 86400;
// Starts with Sunday, because the Gregorian calendar numbers weekdays from 1 for Sunday.
const char* const kWeekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};

}  // namespace

std::shared_ptr<PZLiveDetailViewController> PZLiveDetailViewController::create() {
    return std::shared_ptr<PZLiveDetailViewController>(new PZLiveDetailViewController());
}

// The player comes from getInstance and outlives the screen, so it must not keep this delegate or
// stay in this view tree.
PZLiveDetailViewController::~PZLiveDetailViewController() {
    if (audioPlayer_) {
        audioPlayer_->setDelegate({});
        audioPlayer_->removeFromSuperview();
    }
}

bool PZLiveDetailViewController::isRadio() const {
    return channelModel_ && channelModel_->type == PZLiveChannelModel::kRadio;
}

// The month has no leading zero but the day does: 5 March 2024 gives "2024-3-05".
std::string PZLiveDetailViewController::guideDay(double moment) {
    static const fnd::DateFormatter formatter("yyyy-M-dd");
    return formatter.stringFromDate(base::Date::fromTimeIntervalSince1970(moment));
}

// Tabs run from the oldest day to today, so today is the last index. Each tab carries its moment
// as text in whole Unix seconds, which buildGuides reads back to get the guide's day. For i =
// kDays - 2 the moment is now - 172800, two days ago.
std::vector<QVModelChannel> PZLiveDetailViewController::dayTabs(double now) {
    std::vector<QVModelChannel> tabs;
    const fnd::Calendar calendar = fnd::Calendar::gregorian();
    for (int i = 1; i <= kDays; ++i) {
        const double moment = std::floor(now - kDaySeconds * (kDays - i));
        std::string title;
        if (i == kDays) {
            title = kToday;
        } else if (i == kDays - 1) {
            title = kYesterday;
        } else {
            const auto weekday = calendar.components(fnd::CalendarUnit::Weekday,
                                                     base::Date::fromTimeIntervalSince1970(moment))
                                     .weekday.value_or(1);
            // Weekday 4 (Wednesday) gives index 3, "周三"; a missing weekday was read as 1 and gives
            // "周日".
            title = kWeekdays[(weekday - 1) % 7];
        }
        tabs.push_back(QVModelChannel{title, std::to_string(static_cast<long long>(moment))});
    }
    return tabs;
}

void PZLiveDetailViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    // The rest of the screen dereferences channelModel_ without a check, so an empty model has to
    // be in place before anything is built.
    if (!channelModel_) channelModel_ = PZLiveChannelModel::initWithDic({});
    // Keeps the list address as it was. The address reply later overwrites liveUrl in the model,
    // while time-shift addresses are still cut from this one by character position.
    playUStr_ = channelModel_->liveUrl.value_or("");
    // An address too short to hold a channel id plays as it is.
    if (const auto channelId = live_address::channelIdOf(playUStr_)) {
        getTokenQuest(ServerSettings::value(ServerSettings::kLiveTokenAppId), *channelId);
    }
    ios7Hight_ = kit::statusBarOverlaps() ? 20 : 0;
    titleBarView_->setTitle(channelModel_->title.value_or(""));

    auto self = sharedFromThis<PZLiveDetailViewController>();
    commentNumButton_ = video_comments::makeCommentCountButton(ios7Hight_, ui::Color::rgb255(92, 190, 233));
    commentNumButton_->addTarget(self, &PZLiveDetailViewController::commentNumButtonClick,
                                 ui::ControlEvent::TouchUpInside);
    view()->addSubview(commentNumButton_);

    buildHeader();
    // On the first load audioPlayer_ is still null, so this only gives the header button its frame
    // and its first picture. It has to follow buildHeader, which makes the button.
    setPlayStatus(false);
    buildGuides();
    bulidDetailBottomView();

    audioPlayer_ = JHPlayerView::getInstance();
    // Reads the bottom bar's frame, so the bar must have been built by now.
    placePlayer();
    audioPlayer_->setDelegate(std::static_pointer_cast<JHPlayerViewDelegate>(self));
    // The strip shows at once only when something from an earlier screen is still sounding or
    // flagged as living.
    audioPlayer_->setHidden(!(audioPlayer_->living() || audioPlayer_->playStatus() == JHPlayStatus::Playing));
    contentView_->addSubview(audioPlayer_);
    if (!isRadio()) {
        // Television plays full screen: a radio programme from an earlier
        // screen stops.
        audioPlayer_->setHidden(true);
        audioPlayer_->pause();
        audioPlayer_->setLiving(false);
    }

    std::weak_ptr<PZLiveDetailViewController> weak = self;
    commentView_ = QVCommentView::createCommentView(
        base::guard(weak, [](PZLiveDetailViewController& screen, ui::Button&, const std::string& text) {
            screen.uploadcommentsNumberData(text);
        }));
    if (commentView_) view()->addSubview(commentView_);
    // Added after the other content so that the panel lies above it.
    progress_ = ProgressPanel::initWithDiscloseView(contentView_);
    contentView_->addSubview(progress_);
    loadCommentNum();
    // The tracker comes with the first load; the current play and the
    // adaptors outlive a view loaded again and stay until the screen goes.
    if (!tracking_) tracking_ = std::make_unique<PlayTracking>();
}

void PZLiveDetailViewController::viewWillAppear(bool animated) {
    QVBasicViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    // tracking_ is set at the end of viewDidLoad, so here it means that the view and its count
    // button exist. The count is asked for again on each return, for instance from the comment
    // list.
    if (tracking_) loadCommentNum();
}

void PZLiveDetailViewController::viewWillDisappear(bool animated) {
    QVBasicViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void PZLiveDetailViewController::buildHeader() {
    const double width = kit::screenWidth();
    auto picture =
        sdk::RemoteImageView::create(ui::Rect(4, 10, 85, 60), ui::Image::imageNamed("Program_Image_BackImage.png"));
    picture->setName("channelPicture");
    picture->setImageURL(channelModel_->photo.value_or(""));
    contentView_->addSubview(picture);
    const ui::Rect titleFrame = isRadio() ? ui::Rect(100, 10, width - 130, 60) : ui::Rect(90, 10, width - 170, 60);
    auto title = ui::Label::create(titleFrame);
    title->setName("channelTitle");
    title->setFont(ui::Font::systemFontOfSize(18));
    title->setTextColor(ui::Color::blackColor());
    title->setText(channelModel_->title.value_or(""));
    contentView_->addSubview(title);
    // Made without a frame or picture; setPlayStatus gives it both, by channel type.
    playBtn_ = ui::Button::create();
    playBtn_->setName("headerPlay");
    playBtn_->addTarget(sharedFromThis<PZLiveDetailViewController>(), &PZLiveDetailViewController::playBtnClicked,
                        ui::ControlEvent::TouchUpInside);
    contentView_->addSubview(playBtn_);
}

void PZLiveDetailViewController::buildGuides() {
    const double now = rt::now().timeIntervalSince1970();
    std::vector<QVModelChannel> tabs = dayTabs(now);
    std::vector<QVInfoContent> pages;
    auto self = sharedFromThis<PZLiveDetailViewController>();
    // A view loaded again (after a memory warning) holds only the guides it
    // makes now; the last is today's.
    guides_.clear();
    for (const auto& tab : tabs) {
        auto guide = LMLiveDetailTableView::initWithFrame(ui::Rect());
        guide->setDelegate(std::static_pointer_cast<LMLiveDetailTableViewDelegate>(self));
        // Turns the seconds text from dayTabs back into a day. This loop must finish before tabs
        // is moved into the pager below.
        guide->setTimeInterval(guideDay(std::stod(tab.channelId)));
        // All guides share this one model object, so the live address written by the later reply
        // reaches them without another call.
        guide->setChannelModel(channelModel_);
        guides_.push_back(guide);
        pages.emplace_back(std::static_pointer_cast<ui::View>(guide));
    }
    const ui::Size size = contentView_->bounds().size;
    pager_ = QVInfoViewContainer::initWithTabItems(
        std::move(tabs), std::move(pages),
        ui::Rect(0, kGuideTop, size.width, size.height - kGuideTop - kBottomBarHeight));
    pager_->setName("days");
    contentView_->addSubview(pager_);
    // Opens on today, the last tab.
    pager_->setCurrentPage(kDays - 1);
}

void PZLiveDetailViewController::bulidDetailBottomView() {
    auto self = sharedFromThis<PZLiveDetailViewController>();
    const auto bar = video_comments::makeBottomBar(kit::screenWidth(),
                                                   contentView_->bounds().size.height - kBottomBarHeight,
                                                   {"Public_InputBackGround_Image", 120, 50});
    bar.write->addTarget(self, &PZLiveDetailViewController::commentButtonPressed, ui::ControlEvent::TouchUpInside);
    bar.share->addTarget(self, &PZLiveDetailViewController::shareButtonPressed, ui::ControlEvent::TouchUpInside);
    detailBottomView_ = bar.view;
    detailBottomView_->setBackgroundColor(ui::Color::clearColor());
    contentView_->addSubview(detailBottomView_);
}

// Puts the strip directly on top of the bottom bar: with the bar at y = 500, the strip starts at
// 500 - kStripHeight.
void PZLiveDetailViewController::placePlayer() {
    audioPlayer_->setFrame(
        ui::Rect(0, detailBottomView_->frame().origin.y - kStripHeight, kit::screenWidth(), kStripHeight));
}

// ---- the stream address ----

void PZLiveDetailViewController::getTokenQuest(const std::string& appId, const std::string& channelId) {
    std::weak_ptr<PZLiveDetailViewController> weak = sharedFromThis<PZLiveDetailViewController>();
    QVHTTPRequestEngine::getInstance()->getToken(
        channelId, appId,
        base::guard(weak,
                    [](PZLiveDetailViewController& screen, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        if (reply) screen.getTodayLiveUrlQuest(stringObjectForKey(*reply, "token"));
                    }),
        nullptr);
}

void PZLiveDetailViewController::getTodayLiveUrlQuest(const std::string& token) {
    std::weak_ptr<PZLiveDetailViewController> weak = sharedFromThis<PZLiveDetailViewController>();
    QVHTTPRequestEngine::getInstance()->getLiveUrl(
        token,
        base::guard(weak,
                    [](PZLiveDetailViewController& screen, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        if (!reply) return;
                        // The two values serve different plays: tssStr_ is spliced into the list
                        // address for past programmes, while the address becomes the one the live
                        // stream plays from.
                        screen.tssStr_ = stringObjectForKey(*reply, "tss");
                        screen.channelModel_->liveUrl = stringObjectForKey(*reply, "address");
                    }),
        nullptr);
}

// ---- playing ----

std::shared_ptr<LiveDetailCustomCell> PZLiveDetailViewController::todaysOnAirCell() const {
    const auto today = detailTV();
    return today ? today->currentCell() : nullptr;
}

PlayTracking::LiveChannel PZLiveDetailViewController::liveRecord() const {
    PlayTracking::LiveChannel record{channelModel_->liveID.value_or(""), channelModel_->title, playURL_,
                                     std::nullopt};
    // The row being played, by the programme name its cell's title label
    // shows; none while the live stream (or nothing) plays.
    if (currentCell_) record.rowTitle = currentCell_->titleLabel()->text();
    return record;
}

// Plays what a guide row stands for. The row that is already current goes straight to play(),
// which for radio means pause or resume. Another row ends the current play first, then becomes
// current and starts from a cleared state.
void PZLiveDetailViewController::tableViewDidSelected(const std::shared_ptr<LiveDetailCustomCell>& cell,
                                                      const std::string& fileName) {
    // For a past programme with tss "abc", "/tv00001" at characters 19 to 26 becomes "/abc" and
    // "live.m3u8" becomes the time-shift name. With no tss value only the file name changes.
    playURL_ = live_address::addressFor(playUStr_, fileName, fileName == live_address::kLiveFile ? "" : tssStr_);
    const auto& slider = audioPlayer_->toolView()->progressView();
    if (fileName == live_address::kLiveFile) {
        // The live row takes the address from the model, which the address reply may have renewed,
        // instead of the one derived from the list address.
        playURL_ = channelModel_->liveUrl.value_or("");
        // A live stream has no length to seek in, so the slider takes no touches; the time-shift
        // branch turns it on again.
        slider->setUserInteractionEnabled(false);
    } else {
        slider->setUserInteractionEnabled(true);
    }
    // Without a current row the live stream may be playing, so today's on-air row stands in for
    // it. A tap on that row then counts as the same programme and pauses it instead of starting it
    // over.
    if (!currentCell_) currentCell_ = todaysOnAirCell();
    if (cell == currentCell_) {
        play();
    } else {
        // The old row must be deselected before currentCell_ is replaced, since no other pointer
        // to it is kept here.
        if (currentCell_) currentCell_->changePlayButtonSelect(false);
        endPlay();
        tracking_->clearPlay();
        // Set before play(), because the tracking record takes the programme name from this cell.
        currentCell_ = cell;
        // With the flag cleared, play() sees a stopped player and starts the new programme; left
        // set, a radio tap on another row would only pause.
        audioPlayer_->setLiving(false);
        play();
        currentCell_->changePlayButtonSelect(true);
    }
    // Television plays in its own full-screen view, so no row is left looking selected here.
    if (!isRadio() && currentCell_) currentCell_->changePlayButtonSelect(false);
}

// Always aims at the live stream. Coming from a past programme it forces a fresh start; with no
// current row, or with the on-air row current, it goes to play(), which for radio toggles between
// playing and paused.
void PZLiveDetailViewController::playBtnClicked(ui::Button&) {
    playURL_ = channelModel_->liveUrl.value_or("");
    if (currentCell_) {
        endPlay();
        if (currentCell_ != todaysOnAirCell()) {
            // The past programme may have left the flag set, and play() would then pause instead
            // of switching to live.
            audioPlayer_->setLiving(false);
            play();
            audioPlayer_->toolView()->progressView()->setUserInteractionEnabled(false);
            // For radio, play() has just selected the past row through setPlayStatus, so the row
            // is deselected after it and then let go.
            currentCell_->changePlayButtonSelect(false);
            currentCell_.reset();
            // While play() ran, currentCell_ was still the past row, so for radio setPlayStatus
            // chose the picture for "not live". The live stream plays now, so the stop picture is
            // set over it.
            playBtn_->setImage(ui::Image::imageNamed("Live_AudioStop_Image.png"), ui::ControlState::Normal);
            return;
        }
    }
    play();
    audioPlayer_->toolView()->progressView()->setUserInteractionEnabled(false);
    // Null marks the live stream as what the header controls; later tracking records then carry no
    // row title.
    currentCell_.reset();
}

// For radio this is a toggle on the player's living flag: false starts playURL_, true pauses. For
// television each call presents a new full-screen player. playURL_ and currentCell_ must be set
// beforehand.
void PZLiveDetailViewController::play() {
    if (isRadio()) {
        // Comes before setPlayStatus, which reports loading or pausing to the current tracked
        // play.
        createAudioPlay();
        setPlayStatus(!audioPlayer_->living());
        return;
    }
    createLivePlay();
    if (tracking_->gsPlay()) tracking_->beginLoading();
    auto player = MPMoviePlayerNewViewController::initWithContentURL(net::URL::withString(playURL_));
    player->moviePlayer()->setControlStyle(media::MovieControlStyle::Fullscreen);
    player->setLiveBool(false);
    // Hands the tracked play to the full-screen player, which shows the stream in place of this
    // screen's strip.
    player->setGsPlay(tracking_->gsPlay());
    presentViewController(player, ui::Animated::Yes);
}

// Brings the header button, the strip, the living flag and the current row into one state for
// radio. For television it only places the button and sets its picture, and never touches the
// strip.
void PZLiveDetailViewController::setPlayStatus(bool status) {
    const double width = kit::screenWidth();
    if (!isRadio()) {
        playBtn_->setFrame(ui::Rect(width - 88, 32, 74, 15));
        playBtn_->setImage(ui::Image::imageNamed("live_playing.png"), ui::ControlState::Normal);
        return;
    }
    playBtn_->setFrame(ui::Rect(width - 40, 28, 26, 26));
    if (!audioPlayer_) {
        // The first look, before the player is placed: stopped.
        playBtn_->setImage(ui::Image::imageNamed("Live_VideoMark_Image_2.png"), ui::ControlState::Normal);
        return;
    }
    // play() reads this flag on the next tap to choose between starting and pausing.
    audioPlayer_->setLiving(status);
    if (status) {
        if (tracking_->gsPlay()) tracking_->beginLoading();
        // While a past programme plays, the header keeps its play picture, because a tap there
        // switches to the live stream instead of stopping the sound.
        const bool live = !currentCell_ || currentCell_ == todaysOnAirCell();
        playBtn_->setImage(ui::Image::imageNamed(live ? "Live_AudioStop_Image.png" : "Live_VideoMark_Image_2.png"),
                           ui::ControlState::Normal);
        audioPlayer_->setHidden(false);
        // The address has to be in the player before play() is called on it.
        audioPlayer_->setUrlString(playURL_);
        audioPlayer_->play();
    } else {
        playBtn_->setImage(ui::Image::imageNamed("Live_VideoMark_Image_2.png"), ui::ControlState::Normal);
        audioPlayer_->setHidden(false);
        audioPlayer_->pause();
        if (tracking_->gsPlay()) tracking_->reportPauseInBackground();
    }
    if (currentCell_) currentCell_->changePlayButtonSelect(status);
}

std::shared_ptr<PlayTrackLiveInfoProviderAdaptorA> PZLiveDetailViewController::getLiveInfoProvider() {
    return tracking_->getLiveInfoProvider();
}

std::shared_ptr<PlayTrackVodMetaInfoImplA> PZLiveDetailViewController::getVodMetaInfoImpl() {
    return tracking_->getVodMetaInfoImpl();
}

sdk::VideoInfo PZLiveDetailViewController::initInfo() { return tracking_->initInfo(liveRecord()); }

sdk::VideoInfo PZLiveDetailViewController::initAudioInfo() { return tracking_->initAudioInfo(liveRecord()); }

void PZLiveDetailViewController::createLivePlay() { tracking_->createLivePlay(liveRecord()); }

void PZLiveDetailViewController::createAudioPlay() { tracking_->createAudioPlay(liveRecord()); }

void PZLiveDetailViewController::endPlay() {
    if (tracking_) tracking_->endPlay();
}

void PZLiveDetailViewController::jhPlayView_statusChanged(JHPlayStatus status) {
    // The delegate is set in viewDidLoad before tracking_ is made, so a status change in between
    // finds no tracker and is dropped.
    if (tracking_) tracking_->embeddedPlayerStatusChanged(static_cast<int>(status));
}

// A radio programme that cannot play is not left showing as playing: the
// row, the header button and the strip's flag go back to stopped, so the
// next tap plays it again instead of pausing what never played.
void PZLiveDetailViewController::jhPlayView_failedToPlay() {
    if (!isRadio()) return;
    // Done step by step and not through setPlayStatus(false), which would also pause the player
    // and report a pause.
    audioPlayer_->setLiving(false);
    playBtn_->setImage(ui::Image::imageNamed("Live_VideoMark_Image_2.png"), ui::ControlState::Normal);
    if (currentCell_) currentCell_->changePlayButtonSelect(false);
}

void PZLiveDetailViewController::backBtnClicked(ui::Button& sender) {
    QVBasicViewController::backBtnClicked(sender);
    // A radio programme goes on sounding; the strip shows again on the next
    // screen that places it.
    if (audioPlayer_) audioPlayer_->setHidden(true);
    // Leaving ends the play as it stands, with no stopped state first.
    if (tracking_ && tracking_->gsPlay()) tracking_->gsPlay()->endPlay(true);
}

// ---- comments and sharing ----

void PZLiveDetailViewController::loadCommentNum() {
    std::weak_ptr<PZLiveDetailViewController> weak = sharedFromThis<PZLiveDetailViewController>();
    QVHTTPRequestEngine::getInstance()->getCommentsNum(
        channelModel_->liveID, 1,
        base::guard(weak,
                    [](PZLiveDetailViewController& screen, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        if (!reply) return;
                        // A reply without "data" → "ct" counts as the empty text.
                        const auto count = video_comments::countFromReply(&*reply);
                        video_comments::showCommentCount(*screen.commentNumButton_, count.value_or(std::string()),
                                                         screen.ios7Hight_);
                    }),
        nullptr);
}

void PZLiveDetailViewController::commentNumButtonClick(ui::Button&) {
    const base::Dictionary properties{{"superTypeId", "1"},
                                      {"superType", "1"},
                                      {"superId", channelModel_->liveID.value_or("")},
                                      {"commentTitle", channelModel_->title.value_or("")}};
    presentViewController(ScreenTable::makeScreen("InforCommentViewController", properties), ui::Animated::Yes);
}

void PZLiveDetailViewController::commentButtonPressed(ui::Button&) {
    if (commentView_) commentView_->open();
}

void PZLiveDetailViewController::shareButtonPressed(ui::Button&) {
    QVShareCenter::getInstance()->presentSnsIconSheetView(sharedFromThis<PZLiveDetailViewController>(), kShareType,
                                                          channelModel_->title.value_or(""), std::nullopt, nullptr,
                                                          std::nullopt);
}

void PZLiveDetailViewController::uploadcommentsNumberData(const std::string& text) {
    // A comment is sent in a signed-in user's name.
    if (!InforResource::signedInUser()) {
        account::presentSignIn(sharedFromThis<PZLiveDetailViewController>());
        return;
    }
    // Shown only after the sign-in check, since that early return would leave the panel up. Both
    // handlers below take it down again.
    progress_->show(ui::Animated::Yes);
    std::weak_ptr<PZLiveDetailViewController> weak = sharedFromThis<PZLiveDetailViewController>();
    QVHTTPRequestEngine::getInstance()->sendCommentWithID(
        channelModel_->liveID.value_or(""), 0, 1, text,
        base::guard(weak,
                    [](PZLiveDetailViewController& screen, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        // An empty reply is passed on as null, so that commentSent still hides the
                        // panel.
                        screen.commentSent(reply ? &*reply : nullptr);
                    }),
        base::guard(weak, [](PZLiveDetailViewController& screen, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error& error) {
            screen.progress_->hide(ui::Animated::Yes);
            QVHTTPResponseProgress::httpRequestError(error);
        }));
}

// Hides the panel before judging the reply, so that an unusable one does not leave it showing.
// Only a dictionary counts as sent; with anything else the comment view is not closed and no toast
// appears.
void PZLiveDetailViewController::commentSent(const base::Value* reply) {
    progress_->hide(ui::Animated::Yes);
    if (!reply || !reply->isDictionary()) return;
    if (commentView_) commentView_->closeWithClean(true);
    sdk::Toast::show(kSentToast);
    // Asks the server again, so the number shown is its own count and not a local addition.
    loadCommentNum();
}
