/*
 * Runs the detail page of one programme: a picture with a play button, title and time, an HTML
 * summary, the newest comment or the vote, and follow, share and comment controls. viewDidLoad
 * builds the views first and then getDetailData asks for the schedule; getDetailSuccess spreads
 * the one reply over the programme, comment and vote parsers. What the parsers store (currentID_,
 * columnID_, the two video addresses, vote_) is what the button handlers later act on. Replies and
 * delayed work reach the screen through a weak pointer, so they cannot keep it alive. The followed
 * columns live in a file, mirrored in favoriteList_ after the first read.
 */
#include "app/video/programmes/QVLiveDetailViewController.h"

#include <algorithm>

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/frame/QVHTTPResponseProgress.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/QVWebLoadingViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/network/QueryString.h"
#include "app/network/ServerSettings.h"
#include "app/share/QVShareCenter.h"
#include "app/storage/GlobalStatus.h"
#include "app/util/Util.h"
#include "app/video/players/PublicPlayRadioClass.h"
#include "app/video/programmes/QVHTTPRequestLive.h"
#include "app/video/programmes/QVLiveModelVote.h"
#include "app/video/programmes/QVLiveVoteDetailViewController.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/base/Text.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kPictureHeight = 140;
// Centred in the picture: on a 320 point wide page the button starts at x (320 - 76) / 2 = 122 and
// y (140 - 76) / 2 = 32.
constexpr double kPlayButtonSize = 76;
// The title row spans 150 to 170, so the summary starts 8 points under it. Moving the title means
// moving this too.
constexpr double kSummaryTop = 178;
// Used twice, for the height of the bar and for what the scrolling page gives up to it; the two
// must agree or the bar covers the end of the page.
constexpr double kBottomBarHeight = 44;
// Shared by the comment and vote panels, which occupy the same place; equal heights let one
// content size fit either of them.
constexpr double kPanelHeight = 90;
// The summary takes the place of %@. The inset at the top is padding rather than margin, because
// offsetHeight, which resetWebView reads, counts padding but not margin.
constexpr const char* kSummaryPage =
    "<html><body style=\"background:#F0F0F0;margin-top:0px;margin-left:0px;color:#666666;padding-top:10px;"
    "padding-left:10px;\">%@</body></html>";

// Continues the search after the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty: an empty match is found at
// every position and the loop would not end.
std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The summary arrives with its markup possibly escaped.
std::string unescapedSummary(std::string summary) {
    // The angle brackets go before the ampersand, so text escaped twice loses one level only:
    // &amp;lt; is not matched here, becomes &lt; in the third step and stays that way.
    summary = replacedAll(std::move(summary), "&lt;", "<");
    summary = replacedAll(std::move(summary), "&gt;", ">");
    summary = replacedAll(std::move(summary), "&amp;", "&");
    return replacedAll(std::move(summary), "&quot;", "\"");
}

// Treats a missing list and an explicit null alike, so callers have one null pointer to test. The
// result points into the reply and must not outlive it.
const base::Value* listOf(const base::Value& reply) {
    const base::Value* list = reply.find("list");
    return list && !list->isNull() ? list : nullptr;
}

// Only a dictionary or an array with something in it counts. A null pointer, an empty container,
// or a plain text or number gives false, which sends parsePragramList to its message about the
// programme.
bool hasEntries(const base::Value* list) {
    if (!list) return false;
    if (const base::Dictionary* dictionary = list->asDictionary()) return !dictionary->empty();
    if (const base::Array* array = list->asArray()) return !array->empty();
    return false;
}

// Folds an absent key and an empty text into a null pointer, so parseComment leaves a label alone
// in both cases instead of blanking it.
const std::string* nonEmptyText(const base::Dictionary& dic, std::string_view key) {
    const std::string* text = dic.findString(key);
    return text && !text->empty() ? text : nullptr;
}

std::shared_ptr<ui::Label> panelLabel(const ui::Rect& frame, double fontSize, const ui::Color& colour,
                                      const std::string& name) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(colour);
    return label;
}

// Gives back a button without a target; the caller connects the action and adds the button to its
// view.
std::shared_ptr<ui::Button> textButton(const ui::Rect& frame, const std::string& title, const std::string& name) {
    auto button = ui::Button::create(frame);
    button->setName(name);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::rgb255(92, 190, 233), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    return button;
}

}  // namespace

// The object has to be owned by a shared pointer before anything else is called, since the
// building and loading methods use sharedFromThis. That is also why the views are built in
// viewDidLoad and not in the constructor.
std::shared_ptr<QVLiveDetailViewController> QVLiveDetailViewController::create() {
    return std::shared_ptr<QVLiveDetailViewController>(new QVLiveDetailViewController());
}

QVLiveDetailViewController::~QVLiveDetailViewController() = default;

// ---- layout ----

void QVLiveDetailViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    // The rest of the class dereferences program_ without a test, so a screen opened without a
    // programme gets an empty one here, before the title is read from it.
    if (!program_) program_ = std::make_shared<QVLiveModelProgram>();
    titleBarView_->setTitle(program_->channelName.value_or(""));
    titleBarView_->setBackgroundColor(TitleBarBackground("Public-NarBar-Image"));
    titleBarView_->setTitleColor(ui::Color::rgb255(88, 120, 201));
    titleBarView_->setBackButtonImage("Home_Back_ButImage");
    // Must run before the request at the end: the progress display and the reply handlers use the
    // views made here without checking them for null.
    buildPage();
    buildTitleBarButtons();
    buildCommentToolBar();
    std::weak_ptr<QVLiveDetailViewController> weak = sharedFromThis<QVLiveDetailViewController>();
    // The panel's callback holds the screen weakly. The screen owns the panel, so a strong pointer
    // here would make a cycle and neither would be freed.
    inputView_ = QVCommentView::createCommentView(
        base::guard(weak, [](QVLiveDetailViewController& self, ui::Button&, const std::string& text) {
            self.sendButtonSelect(text);
        }));
    // Added after the page and the bottom bar, and to the root view, so that it lies over both.
    // The panel may be null, which is why the later uses test it as well.
    if (inputView_) view()->addSubview(inputView_);
    // Has to be set before the request, because the reply leads to setFavoButtonStatus, which
    // reads the followed list from this path.
    filePath_ = ProgramFavoriteFile::path();
    getDetailData();
}

void QVLiveDetailViewController::buildPage() {
    auto self = sharedFromThis<QVLiveDetailViewController>();
    const ui::Size area = contentView_->bounds().size;
    // Ends where the bottom bar begins. With a content height of 460 the page gets 460 - 44 = 416
    // points.
    scrollView_ = ui::ScrollView::create(ui::Rect(0, 0, area.width, area.height - kBottomBarHeight));
    scrollView_->setName("detail.page");
    scrollView_->setBackgroundColor(ui::Color::rgb255(239, 239, 239));
    contentView_->addSubview(scrollView_);

    // Kept as a member because shareBtnClicked compares the shown image with this very object to
    // tell whether a real picture has arrived.
    placeholder_ = ui::Image::imageNamed(kPlaceholderImage);
    logoImgView_ = ui::ImageView::create(ui::Rect(0, 0, area.width, kPictureHeight));
    logoImgView_->setName("detail.picture");
    logoImgView_->setImage(placeholder_);
    if (program_->imgSrc) sdk::setImageWithURL(logoImgView_, *program_->imgSrc, placeholder_);
    scrollView_->addSubview(logoImgView_);

    playBtn_ = ui::Button::create(ui::Rect((area.width - kPlayButtonSize) / 2, (kPictureHeight - kPlayButtonSize) / 2,
                                           kPlayButtonSize, kPlayButtonSize));
    playBtn_->setName("detail.play");
    playBtn_->setImage(ui::Image::imageNamed("infoNews_bf.png"), ui::ControlState::Normal);
    playBtn_->setImage(ui::Image::imageNamed("Infor_stop_Image.png"), ui::ControlState::Selected);
    playBtn_->addTarget(self, &QVLiveDetailViewController::playLiveBtnClicked, ui::ControlEvent::TouchUpInside);
    // Shown once the reply names an address that can be played.
    playBtn_->setHidden(true);
    scrollView_->addSubview(playBtn_);

    programTitleLabel_ = panelLabel(ui::Rect(28, 150, 180, 20), 17, ui::Color::blackColor(), "detail.title");
    programTitleLabel_->setText(program_->title.value_or(""));
    scrollView_->addSubview(programTitleLabel_);
    timeLabel_ = panelLabel(ui::Rect(area.width - 92, 154, 80, 14), 12, ui::Color::blackColor(), "detail.time");
    timeLabel_->setText(program_->timeRange("-"));
    scrollView_->addSubview(timeLabel_);

    // A first guess that fills the screen until the summary has loaded and resetWebView knows its
    // real height. On a 568 point screen this is 568 - 64 - 178 = 326; a screen shorter than 242
    // would give a negative height, hence the lower limit of 0.
    const double summaryHeight = std::max(0.0, kit::screenHeight() - 64 - kSummaryTop);
    summaryView_ = web::WebView::create(ui::Rect(0, kSummaryTop, area.width, summaryHeight));
    summaryView_->setName("detail.summary");
    // The web view neither takes touches nor scrolls by itself; it is stretched to the height of
    // its document and the outer page does the scrolling.
    summaryView_->setUserInteractionEnabled(false);
    summaryView_->scrollView()->setScrollEnabled(false);
    // The delegate is what starts resetWebView after loading and keeps the summary from navigating
    // elsewhere, so it has to be set before the first loadHTMLString.
    summaryView_->setDelegate(std::weak_ptr<web::WebViewDelegate>(self));
    scrollView_->addSubview(summaryView_);

    // Both panels get the same top, since only one is visible at a time. With a summary of 326
    // points the top is 178 + 326 + 10 = 514 and the content ends at 514 + 90 + 48 = 652.
    const double panelTop = kSummaryTop + summaryHeight + 10;
    buildCommentPanel(panelTop);
    buildVotePanel(panelTop);
    scrollView_->setContentSize(ui::Size(area.width, voteView_->frame().maxY() + 48));
}

void QVLiveDetailViewController::buildTitleBarButtons() {
    auto self = sharedFromThis<QVLiveDetailViewController>();
    const double width = kit::screenWidth();
    const double rowTop = kit::statusBarOffset();
    // On a 320 point screen this button covers x 230 to 280 and the share button 270 to 320. The
    // share button is added later and so lies on top in the 10 points they have in common.
    toolbarFavBtn_ = ui::Button::create(ui::Rect(width - 90, rowTop, 50, 44));
    toolbarFavBtn_->setName("detail.follow");
    toolbarFavBtn_->setImage(ui::Image::imageNamed("infoNews_scWNew.png"), ui::ControlState::Normal);
    toolbarFavBtn_->setImage(ui::Image::imageNamed("infoNews_scWNewOn.png"), ui::ControlState::Selected);
    toolbarFavBtn_->addTarget(self, &QVLiveDetailViewController::favorateBtnClicked, ui::ControlEvent::TouchUpInside);
    titleBarView_->addSubview(toolbarFavBtn_);
    shareBtn_ = ui::Button::create(ui::Rect(width - 50, rowTop, 50, 44));
    shareBtn_->setName("detail.share");
    shareBtn_->setImage(ui::Image::imageNamed("infoNews_fxWNew.png"), ui::ControlState::Normal);
    shareBtn_->addTarget(self, &QVLiveDetailViewController::shareBtnClicked, ui::ControlEvent::TouchUpInside);
    titleBarView_->addSubview(shareBtn_);
}

// The latest comment: who, when, what, and the way into every comment.
void QVLiveDetailViewController::buildCommentPanel(double top) {
    // Reads the width from scrollView_, so the page has to exist already. The texts set here are
    // the ones parseComment puts back when a reply carries no comment.
    auto self = sharedFromThis<QVLiveDetailViewController>();
    const double width = scrollView_->bounds().size.width;
    commentView_ = ui::View::create(ui::Rect(0, top, width, kPanelHeight));
    commentView_->setName("detail.commentPanel");
    commentView_->setBackgroundColor(ui::Color::whiteColor());
    auto heading = panelLabel(ui::Rect(12, 6, 100, 20), 14, ui::Color::rgb255(92, 190, 233), "");
    heading->setText("最新评论");
    commentView_->addSubview(heading);
    commentUserNameLabel_ = panelLabel(ui::Rect(12, 30, 150, 16), 12, ui::Color::rgb255(128, 128, 128),
                                       "detail.commentUser");
    commentUserNameLabel_->setText("游客");
    commentView_->addSubview(commentUserNameLabel_);
    commentTimeLabel_ = panelLabel(ui::Rect(width - 132, 30, 120, 16), 12, ui::Color::rgb255(128, 128, 128),
                                   "detail.commentTime");
    commentTimeLabel_->setTextAlignment(ui::TextAlignment::Right);
    commentView_->addSubview(commentTimeLabel_);
    newestCommentLabel_ = panelLabel(ui::Rect(12, 50, width - 24, 34), 14, ui::Color::rgb255(51, 51, 51),
                                     "detail.newestComment");
    newestCommentLabel_->setNumberOfLines(2);
    newestCommentLabel_->setText("暂无评论");
    commentView_->addSubview(newestCommentLabel_);
    auto all = textButton(ui::Rect(width - 100, 2, 90, 28), "查看全部评论", "detail.allComments");
    all->addTarget(self, &QVLiveDetailViewController::toCommentViewController, ui::ControlEvent::TouchUpInside);
    commentView_->addSubview(all);
    scrollView_->addSubview(commentView_);
}

// The programme's vote: its question, how many took part, and the way in.
void QVLiveDetailViewController::buildVotePanel(double top) {
    auto self = sharedFromThis<QVLiveDetailViewController>();
    const double width = scrollView_->bounds().size.width;
    voteView_ = ui::View::create(ui::Rect(0, top, width, kPanelHeight));
    voteView_->setName("detail.votePanel");
    voteView_->setBackgroundColor(ui::Color::whiteColor());
    // Stays hidden until parseVote finds a vote object and swaps it with the comment panel.
    voteView_->setHidden(true);
    voteTitleLabel_ = panelLabel(ui::Rect(12, 8, width - 24, 20), 15, ui::Color::rgb255(51, 51, 51), "detail.voteTitle");
    voteView_->addSubview(voteTitleLabel_);
    auto count = panelLabel(ui::Rect(12, 34, 60, 16), 12, ui::Color::rgb255(128, 128, 128), "");
    count->setText("参与人数：");
    voteView_->addSubview(count);
    voteNumLabel_ = panelLabel(ui::Rect(72, 34, 80, 16), 12, ui::Color::rgb255(128, 128, 128), "detail.voteNum");
    voteView_->addSubview(voteNumLabel_);
    voteEnterBtn_ = ui::Button::create(ui::Rect(12, 56, 90, 28));
    voteEnterBtn_->setName("detail.voteEnter");
    voteEnterBtn_->setTitle("参与投票", ui::ControlState::Normal);
    voteEnterBtn_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    voteEnterBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    voteEnterBtn_->addTarget(self, &QVLiveDetailViewController::voteEnterBtnClicked, ui::ControlEvent::TouchUpInside);
    voteView_->addSubview(voteEnterBtn_);
    auto result = textButton(ui::Rect(width - 100, 56, 90, 28), "查看结果", "detail.voteResult");
    result->addTarget(self, &QVLiveDetailViewController::showVoteResult, ui::ControlEvent::TouchUpInside);
    voteView_->addSubview(result);
    scrollView_->addSubview(voteView_);
}

// The bar under the page: write a comment, list the comments, open the
// column's page.
void QVLiveDetailViewController::buildCommentToolBar() {
    auto self = sharedFromThis<QVLiveDetailViewController>();
    const ui::Size area = contentView_->bounds().size;
    // A sibling of the scroll view and not a child, so it stays in place while the page moves. At
    // a width of 320 the write button covers x 10 to 210 and the column button 220 to 310.
    commentToolBarView_ = ui::View::create(ui::Rect(0, area.height - kBottomBarHeight, area.width, kBottomBarHeight));
    commentToolBarView_->setName("detail.bottomBar");
    commentToolBarView_->setBackgroundColor(ui::Color::grey255(248));
    auto write = ui::Button::create(ui::Rect(10, 7, area.width - 120, 30));
    write->setName("detail.writeComment");
    write->setTitle("写评论...", ui::ControlState::Normal);
    write->setTitleColor(ui::Color::rgb255(160, 160, 160), ui::ControlState::Normal);
    write->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    write->setBackgroundColor(ui::Color::whiteColor());
    write->addTarget(self, &QVLiveDetailViewController::commentBtnClicked, ui::ControlEvent::TouchUpInside);
    commentToolBarView_->addSubview(write);
    auto column = textButton(ui::Rect(area.width - 100, 7, 90, 30), "栏目详情", "detail.column");
    column->addTarget(self, &QVLiveDetailViewController::goChannelDetails, ui::ControlEvent::TouchUpInside);
    commentToolBarView_->addSubview(column);
    contentView_->addSubview(commentToolBarView_);
}

// ---- appearing ----

void QVLiveDetailViewController::viewWillAppear(bool animated) {
    QVBasicViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    // Runs on each appearance, including the return from a pushed screen, so a radio stream
    // started earlier does not go on under this page. The button state is reset right after,
    // because the toggle in playLiveBtnClicked relies on it.
    PublicPlayRadioClass::getInstance()->stopPlayRadio();
    // The radio no longer plays, so the button offers to play again.
    if (playBtn_) playBtn_->setSelected(false);
}

void QVLiveDetailViewController::viewWillDisappear(bool animated) {
    QVBasicViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
    // Replaces the radio's registered object with an empty pointer, so this screen is no longer
    // the one registered for its callbacks. No stop is requested here; that happens in
    // viewWillAppear.
    PublicPlayRadioClass::getInstance()->setCurrentOprateClass(std::weak_ptr<base::Object>());
}

void QVLiveDetailViewController::backBtnClicked(ui::Button&) { leave(); }

// Undoes whichever way the screen was opened. The advert case comes first because there the whole
// navigation controller is dismissed, even if more screens lie on its stack. Otherwise a stack of
// two or more is popped by one, and a screen that is alone or has no navigation controller
// dismisses itself. The back button and the message for a programme without content both end here.
void QVLiveDetailViewController::leave() {
    auto navigation = navigationController();
    if (detailType_ == kFromAdvert && navigation) {
        navigation->dismissViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    if (navigation && navigation->viewControllers().size() > 1) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    dismissViewControllerAnimated(ui::Animated::Yes);
}

// ---- loading ----

void QVLiveDetailViewController::getDetailData() {
    // The programme's own ID serves until the reply brings one; parsePragramList then overwrites
    // it. This method also runs after a comment was sent, so the value is set back at each load.
    currentID_ = program_->programId;
    sdk::ProgressHUD::showHUDAddedTo(contentView_, ui::Animated::Yes);
    // A reply that comes after the screen has gone is dropped.
    std::weak_ptr<QVLiveDetailViewController> weak = sharedFromThis<QVLiveDetailViewController>();
    auto succeeded = base::guard(weak, [](QVLiveDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                                          const QVHTTPRequestOperation::ResponseObject& reply) {
        // A reply without a body is passed on as a null value, so that it goes through the same
        // check as other replies instead of being dereferenced.
        self.getDetailSuccess(reply ? *reply : base::Value());
    });
    auto failed = base::guard(weak, [](QVLiveDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                                       const fnd::Error& error) {
        // The success path hides the progress display in getDetailSuccess; this is its
        // counterpart, without which a failed request would leave it on the page.
        sdk::ProgressHUD::hideHUDForView(self.contentView_, ui::Animated::Yes);
        QVHTTPResponseProgress::httpRequestError(error);
    });
    // Screens opened from a column or from the followed list ask with the programme's ID and its
    // start and end; other origins hand over the whole programme. Both requests end in the same
    // two callbacks, so the reply is parsed alike.
    if (detailType_ == kFromColumn || detailType_ == kFromFollowed) {
        QVHTTPRequestLive::getLiveScheduleWithColumnID(program_->programId, program_->startTime, program_->endTime,
                                                       program_->startDate, program_->endDate, succeeded, failed);
    } else {
        QVHTTPRequestLive::getLiveScheduleDetai(*program_, succeeded, failed);
    }
}

void QVLiveDetailViewController::getDetailSuccess(const base::Value& reply) {
    // Hidden before the check, so a refused reply does not leave the progress display running.
    sdk::ProgressHUD::hideHUDForView(contentView_, ui::Animated::Yes);
    if (!QVHTTPResponseProgress::verifyResponseObjectWithErrorMessage(reply)) return;
    // The programme is parsed first because it sets columnID_, which the follow button is matched
    // against, and the dates, from which the time label is written at the end.
    parsePragramList(reply);
    parseComment(reply);
    parseVote(reply);
    setFavoButtonStatus();
    timeLabel_->setText(program_->timeRange("-"));
}

// Copies the schedule into program_ and the labels, and works out on the way whether there is
// anything to show. A picture address, a summary, a playable address or a title is enough on its
// own. If none is found, or the list is missing or empty, a message appears and confirming it
// leaves the screen.
void QVLiveDetailViewController::parsePragramList(const base::Value& reply) {
    const base::Value* list = listOf(reply);
    bool hasContent = false;
    if (hasEntries(list)) {
        // A list without a schedule object reads as a schedule with nothing in it.
        const base::Dictionary* found = list->findDictionary("schedule");
        // Declared outside the conditional below, since schedule may point to it until the end of
        // this block.
        const base::Dictionary noSchedule;
        const base::Dictionary* schedule = found ? found : &noSchedule;
        // Absent fields are written as well, so values from an earlier reply or from the opening
        // screen do not linger. The column's name and ID further down work the other way round:
        // they change only when the reply has them.
        currentID_ = programmeText(*schedule, "programId");
        program_->startDate = programmeText(*schedule, "startDate");
        program_->startTime = programmeText(*schedule, "startTime");
        program_->endDate = programmeText(*schedule, "endDate");
        program_->endTime = programmeText(*schedule, "endTime");
        program_->noteShownKinds(*schedule);
        const base::Dictionary* picture = schedule->findDictionary("programImage");
        program_->imgSrc = picture ? programmeText(*picture, "src") : std::nullopt;

        // The title is shown as it is: only a text counts.
        const std::string* title = schedule->findString("title");
        programTitleLabel_->setText(title ? *title : std::string());
        sdk::setImageWithURL(logoImgView_, program_->imgSrc.value_or(""), placeholder_);

        // From here on hasContent is only ever raised, never lowered, so the order of the
        // following tests does not change the outcome.
        hasContent = program_->imgSrc.has_value();
        if (auto summary = programmeText(*schedule, "summary")) {
            // Loading is asynchronous: the height is still the old one after this call, and the
            // panels below move only when webViewDidFinishLoad arrives.
            summaryView_->loadHTMLString(base::format(kSummaryPage, unescapedSummary(*summary)), std::nullopt);
            hasContent = true;
        }
        const bool titlePresent = programmeText(*schedule, "title").has_value();
        // The column's name titles its page as it is: only a text counts.
        if (auto name = programmeShownText(*schedule, "columnName")) columnName_ = name;
        const auto low = programmeText(*schedule, "videoIphone64URL");
        const bool playable = low && low->rfind("http://", 0) == 0;
        if (playable) {
            // Both addresses are taken together and only when the low one is playable; otherwise
            // the earlier pair stays, and the button that would use it is hidden below.
            videoURLHigh_ = programmeText(*schedule, "videoIphone500URL");
            videoURLLow_ = low;
            hasContent = true;
        } else {
            hasContent = hasContent || titlePresent;
        }
        if (auto column = programmeText(*schedule, "columnId")) columnID_ = column;

        // Nothing to play yet before the start, nor without an address.
        const auto start = program_->fullStartDate();
        const bool notStarted = start && rt::now() < *start;
        playBtn_->setHidden(!playable || notStarted);
    }
    if (hasContent) return;
    // The message can outlast the screen, so its button holds the screen weakly and does nothing
    // once it has gone.
    std::weak_ptr<QVLiveDetailViewController> weak = sharedFromThis<QVLiveDetailViewController>();
    QVAlertView::showWithTitle(std::nullopt, std::string(kCancelledMessage),
                               base::guard(weak, [](QVLiveDetailViewController& self, long) { self.leave(); }),
                               std::nullopt, "确定");
}

// Distinguishes three cases: no list leaves the panel untouched, a list without a comment puts the
// guest texts back, and a comment fills the labels one by one. A field missing from the comment
// keeps what its label showed before.
void QVLiveDetailViewController::parseComment(const base::Value& reply) {
    const base::Value* list = listOf(reply);
    if (!list) return;
    const base::Dictionary* comment = list->findDictionary("comment");
    if (!comment) {
        commentUserNameLabel_->setText("游客");
        commentTimeLabel_->setText("");
        newestCommentLabel_->setText("暂无评论");
        return;
    }
    if (const std::string* text = comment->findString("comment")) newestCommentLabel_->setText(*text);
    // The address text from the reply stands in the place of a user name; without one the label
    // keeps its earlier text.
    if (const std::string* ip = nonEmptyText(*comment, "ip")) commentUserNameLabel_->setText(*ip);
    // The reply gives an elapsed time and the suffix turns it into "ago": 5分钟 is shown as 5分钟前.
    if (const std::string* when = nonEmptyText(*comment, "passtime")) commentTimeLabel_->setText(*when + "前");
}

// Shows the vote panel in place of the comment panel once a vote object arrives. A later reply
// without one clears voteDictionary_ but keeps vote_ and the visible panel.
void QVLiveDetailViewController::parseVote(const base::Value& reply) {
    const base::Value* list = listOf(reply);
    if (!list) return;
    const base::Dictionary* voteObject = list->findDictionary("vote");
    voteDictionary_ = voteObject ? std::optional<base::Dictionary>(*voteObject) : std::nullopt;
    if (voteObject) {
        vote_ = QVLiveModelVote::initWithDic(*voteObject);
        commentView_->setHidden(true);
        voteView_->setHidden(false);
        if (const std::string* title = voteObject->findString("title")) voteTitleLabel_->setText(*title);
    }
    // The count and the entry button follow even when the reply holds no vote
    // object: they then read 0 and "not voted".
    std::int64_t total = 0;
    if (const base::Array* options = voteObject ? voteObject->findArray("options") : nullptr) {
        // The number of participants is the sum over the options: counters of 3 and 5 show 8.
        // Entries that are not dictionaries are passed over.
        for (const auto& option : *options) {
            if (const base::Dictionary* answer = option.asDictionary()) total += answer->get("counter").intValue();
        }
    }
    // The vote screens receive this same vote_, so the total is stored on it as well as shown in
    // the label.
    if (vote_) vote_->totalCount = total;
    voteNumLabel_->setText(base::format("%d", total));
    const auto voteId = voteObject ? programmeText(*voteObject, "voteId") : std::nullopt;
    // Picks between the pictures for voting and for the result. The state is read when a reply is
    // parsed, so the button changes with the next load, not at the moment of voting.
    const bool voted = QVLiveVoteDetailViewController::haveVotedWithVoteID(voteId);
    voteEnterBtn_->setBackgroundImage(ui::Image::imageNamed(voted ? "pro_result.png" : "pro_vote.png"),
                                      ui::ControlState::Normal);
    voteEnterBtn_->setBackgroundImage(ui::Image::imageNamed(voted ? "pro_resultON.png" : "pro_voteON.png"),
                                      ui::ControlState::Highlighted);
}

bool QVLiveDetailViewController::shouldStartLoadWithRequest(web::WebView& webView, const net::URLRequest& request,
                                                            web::NavigationType) {
    // Other web views are not restricted. HTML loaded without a base address starts as
    // about:blank, so for the summary that first load passes, while anything its markup tries to
    // open, such as a redirect or an embedded frame, is refused.
    if (&webView != summaryView_.get()) return true;
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    return address == "about:blank";
}

void QVLiveDetailViewController::webViewDidFinishLoad(web::WebView& webView) {
    // The document can be measured only now; asking for its height right after loadHTMLString
    // would measure the page before the new text is in.
    if (&webView == summaryView_.get()) resetWebView();
}

// A summary that fails to load keeps the page as it is.
void QVLiveDetailViewController::didFailLoadWithError(web::WebView&, const fnd::Error&) {}

// Fits the web view to its document and moves everything under it. A document of 400 points ends
// at 178 + 400 = 578, both panels go to 588, and the content height becomes 588 + 90 + 48 = 726.
void QVLiveDetailViewController::resetWebView() {
    // The script's answer is text, so it is wrapped in a Value to be read as a number.
    const double height = base::Value(summaryView_->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight"))
                              .intValue();
    ui::Rect summary = summaryView_->frame();
    summary.size.height = height;
    summaryView_->setFrame(summary);
    ui::Rect comment = commentView_->frame();
    comment.origin.y = summary.maxY() + 10;
    commentView_->setFrame(comment);
    ui::Rect vote = voteView_->frame();
    // The hidden panel is moved too, so that parseVote can swap the panels before or after the
    // summary has loaded without touching their frames.
    vote.origin.y = comment.origin.y;
    voteView_->setFrame(vote);
    scrollView_->setContentSize(ui::Size(scrollView_->contentSize().width, vote.maxY() + 48));
}

// ---- playing ----

bool QVLiveDetailViewController::isLiveNow() const {
    const auto start = program_->fullStartDate();
    const auto end = program_->fullEndDate();
    const base::Date now = rt::now();
    // Both ends are included: a programme from 20:00 to 21:00 is live at exactly 20:00 and at
    // exactly 21:00. If either date cannot be formed the answer is false.
    return start && end && !(now < *start) && !(*end < now);
}

// The word radio in the high address decides the path. Radio plays within this page and the button
// switches between start and stop; anything else opens a player screen and leaves the button's
// state alone. The radio stream itself is taken from the low address.
void QVLiveDetailViewController::playLiveBtnClicked(ui::Button&) {
    if (!videoURLHigh_ && !videoURLLow_) return;
    if (!base::text::contains(videoURLHigh_.value_or(""), "radio")) {
        chooseVideoAction();
        return;
    }
    auto radio = PublicPlayRadioClass::getInstance();
    if (playBtn_->isSelected()) {
        radio->stopPlayRadio();
    } else {
        // The object and its callbacks are registered before the start, so that a start or failure
        // reported early already finds this screen.
        radio->setCurrentOprateClass(std::weak_ptr<base::Object>(sharedFromThis<QVLiveDetailViewController>()));
        radio->bindingCompleteMethods(PublicPlayRadioClass::selector(&QVLiveDetailViewController::Radio_PlayComplete),
                                      PublicPlayRadioClass::selector(&QVLiveDetailViewController::Radio_PlayStart));
        radio->startPlayRadioWS(videoURLLow_.value_or(""));
    }
    // Flipped at the press, without waiting for the stream. If playing ends or fails later,
    // Radio_PlayComplete sets it back.
    playBtn_->setSelected(!playBtn_->isSelected());
}

void QVLiveDetailViewController::Radio_PlayStart() { playBtn_->setHidden(false); }

// The stream ended or failed: nothing plays, so the button offers to play.
void QVLiveDetailViewController::Radio_PlayComplete() { playBtn_->setSelected(false); }

void QVLiveDetailViewController::chooseVideoAction() {
    // The player screen is made by name from the table and gets its settings as a dictionary, so
    // the keys have to match what that screen reads. The live flag is worked out at the moment of
    // the press.
    auto player = ScreenTable::makeScreen("MPMoviePlayerNewViewController",
                                          base::Dictionary{{"contentURL", videoURLHigh_.value_or("")},
                                                           {"controlStyle", std::int64_t{2}},
                                                           {"liveBool", isLiveNow()}});
    // Presented by the screen's navigation controller; without one nothing opens.
    kit::presentInNavigation(player, navigationController());
}

// ---- following ----

void QVLiveDetailViewController::setFavoButtonStatus() {
    // The file is read once per screen. After that favoriteList_ is the working copy, which
    // followColumn and cancelFavo change and write back.
    if (!favoriteListLoaded_) {
        favoriteList_ = ProgramFavoriteFile::read(filePath_);
        favoriteListLoaded_ = true;
    }
    // The test for columnID_ comes first, so a programme without a column is shown as not
    // followed, whatever the list holds.
    const bool followed = columnID_ && std::any_of(favoriteList_.begin(), favoriteList_.end(), [&](const auto& node) {
                              return node->scheduleID == columnID_;
                          });
    toolbarFavBtn_->setSelected(followed);
}

void QVLiveDetailViewController::favorateBtnClicked(ui::Button&) {
    // The button's state doubles as the record of whether the column is followed. Unfollowing is
    // done at once and only in the local list, while following waits for the server's answer,
    // because the title and picture to be stored come from it.
    if (toolbarFavBtn_->isSelected()) {
        cancelFavo();
        sdk::Toast::show(kUnfollowedToast);
        return;
    }
    std::weak_ptr<QVLiveDetailViewController> weak = sharedFromThis<QVLiveDetailViewController>();
    QVHTTPRequestLive::getLiveFaverateColumnWithID(
        columnID_.value_or(""),
        base::guard(weak, [](QVLiveDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                             const QVHTTPRequestOperation::ResponseObject& reply) {
            if (reply) self.followColumn(*reply);
        }),
        [](const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {});
}

// Completes a follow after the server's answer: makes sure the list is loaded, refuses a
// duplicate, adds the node and writes the file. The button is selected only after the write
// succeeded, so it does not promise more than the file holds.
void QVLiveDetailViewController::followColumn(const base::Value& reply) {
    const base::Dictionary* column = reply.findDictionary("list");
    if (!column) return;
    // A press can be answered before the detail reply has loaded the list. Without this the new
    // node would be added to an empty list, and that list written in place of the one with the
    // columns followed earlier.
    if (!favoriteListLoaded_) setFavoButtonStatus();
    // Already followed (a second press answered after the first): one node
    // per column, so the unfollow takes it out of the file for good.
    if (columnID_ && std::any_of(favoriteList_.begin(), favoriteList_.end(),
                                 [&](const auto& node) { return node->scheduleID == columnID_; })) {
        toolbarFavBtn_->setSelected(true);
        return;
    }
    const base::Dictionary* image = column->findDictionary("image");
    favoriteList_.push_back(ProgramFavoListNode::nodeWithProgramName(
        // The column's title is what the followed list shows: only a text.
        programmeShownText(*column, "title"), program_->channelName, image ? programmeText(*image, "src") : std::nullopt,
        timeLabel_->text(), columnID_, program_->startDate));
    if (!ProgramFavoriteFile::write(favoriteList_, filePath_)) {
        // Not stored: the list in memory goes back to what the file holds,
        // so the next press does not add the column twice.
        favoriteList_.pop_back();
        return;
    }
    sdk::Toast::show(kFollowedToast);
    toolbarFavBtn_->setSelected(true);
}

// Takes the current column's node out of the list and writes the rest back. A column that is not
// in the list leaves button and file as they are. One removal is enough because followColumn keeps
// a single node per column.
void QVLiveDetailViewController::cancelFavo() {
    auto found = std::find_if(favoriteList_.begin(), favoriteList_.end(),
                              [&](const auto& node) { return node->scheduleID == columnID_; });
    if (found == favoriteList_.end()) return;
    toolbarFavBtn_->setSelected(false);
    favoriteList_.erase(found);
    ProgramFavoriteFile::write(favoriteList_, filePath_);
}

// ---- sharing ----

void QVLiveDetailViewController::shareBtnClicked(ui::Button&) {
    // The title is read from its label, since the title in the reply is put there and not into
    // program_.
    const std::string text = base::format(kShareText, program_->channelName.value_or(""),
                                          programTitleLabel_->text());
    auto shown = logoImgView_->image();
    // While the placeholder is still showing, or there is no image at all, the text is shared
    // without a picture.
    ui::ImagePtr image = shown && shown != placeholder_ ? shown : nullptr;
    QVShareCenter::getInstance()->presentSnsIconSheetView(sharedFromThis<QVLiveDetailViewController>(), 5,
                                                          std::nullopt, text, image, std::nullopt);
}

// ---- comments ----

void QVLiveDetailViewController::presentSignIn() {
    account::presentSignIn(sharedFromThis<QVLiveDetailViewController>());
}

// Opens the comment panel for a signed-in user; anyone else gets the sign-in screen and has to
// press again afterwards.
void QVLiveDetailViewController::commentBtnClicked(ui::Button&) {
    if (!InforResource::signedInUser()) {
        presentSignIn();
        return;
    }
    if (inputView_) {
        inputView_->setHidden(false);
        // Only the size is set; the panel keeps its position.
        inputView_->setFrame(ui::Rect(inputView_->frame().origin, ui::Size(320, 140)));
    }
    inputViewBecomeFrist();
    if (commentField_) commentField_->becomeFirstResponder();
}

// Opens the panel and puts one overlay behind it. It is reached from the comment button and again
// after the keyboard has appeared, so an overlay already present is kept rather than stacked.
// keyboardDidHide clears the pointer, which allows a new one next time.
void QVLiveDetailViewController::inputViewBecomeFrist() {
    if (!inputView_) return;
    inputView_->open();
    if (overlayView_) return;
    overlayView_ = RaskTouchView::initWithFrame(view()->bounds());
    overlayView_->setName("detail.overlay");
    overlayView_->setDelegate(std::weak_ptr<RaskTouchViewDelegate>(sharedFromThis<QVLiveDetailViewController>()));
    // Below the panel but above the page: touches on the panel still reach it, while a touch
    // elsewhere hits the overlay and closes the input.
    view()->insertSubviewBelow(overlayView_, inputView_);
}

void QVLiveDetailViewController::keyboardDidShow() {
    std::weak_ptr<QVLiveDetailViewController> weak = sharedFromThis<QVLiveDetailViewController>();
    // The screen may be closed within the 0.3 seconds, so the delayed call holds it weakly.
    rt::DispatchQueue::main()->asyncAfter(
        0.3, base::guard(weak, [](QVLiveDetailViewController& self) { self.inputViewBecomeFrist(); }));
}

void QVLiveDetailViewController::keyboardDidHide() {
    // resignFirstWhenTaped calls this directly and the keyboard's own notice may follow, so a
    // second call with no overlay left has to do nothing.
    if (!overlayView_) return;
    overlayView_->removeFromSuperview();
    overlayView_.reset();
}

void QVLiveDetailViewController::touchedInView(RaskTouchView&) { resignFirstWhenTaped(); }

// The single way to end input, used by a touch on the overlay, by sending, and after a comment was
// accepted. Each part is tested on its own, so it can run when the input is already closed.
void QVLiveDetailViewController::resignFirstWhenTaped() {
    if (commentField_) commentField_->resignFirstResponder();
    if (inputView_) inputView_->close();
    ui::endEditing(*view(), ui::Force::Yes);
    // The keyboard goes down with the panel.
    keyboardDidHide();
}

void QVLiveDetailViewController::sendButtonSelect(const std::string& text) {
    // Input is closed before the checks, so the message about an empty comment and the sign-in
    // screen are not shown behind an open panel and its overlay.
    resignFirstWhenTaped();
    if (text.empty()) {
        ui::AlertView::create(std::nullopt, kEmptyCommentMessage, {}, std::string("确定"))->show();
        return;
    }
    // Asked again although commentBtnClicked did so before: the session may have ended while the
    // user was writing, and the user's ID is needed for the request.
    const auto user = InforResource::signedInUser();
    if (!user) {
        presentSignIn();
        return;
    }
    std::weak_ptr<QVLiveDetailViewController> weak = sharedFromThis<QVLiveDetailViewController>();
    QVHTTPRequestLive::sendLiveCommentWithUserID(
        user->userId, user->nickname.value_or(""), currentID_.value_or(""), text,
        base::guard(weak, [](QVLiveDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                             const QVHTTPRequestOperation::ResponseObject& reply) {
            if (!reply || !QVHTTPResponseProgress::verifyResponseObjectWithErrorMessage(
                              *reply, QVHTTPResponseProgress::Show::Yes)) {
                return;
            }
            sdk::Toast::show(kSentToast);
            if (self.inputView_) self.inputView_->close();
            if (self.commentField_) self.commentField_->setText("");
            self.resignFirstWhenTaped();
            // Loads the whole page again, which is how the new comment can reach the newest
            // comment panel.
            self.getDetailData();
        }),
        [](const QVHTTPRequestOperation::Pointer&, const fnd::Error& error) {
            QVHTTPResponseProgress::httpRequestError(error);
            // A comment the server refused comes back with its reason.
            if (error.domain == ServerSettings::value(ServerSettings::kNewHost) &&
                error.code == QVHTTPRequestOperation::kReplyErrorCode) {
                const std::string* message = error.userInfo.findString("errorMsg");
                QVAlertView::showWithTitle("提示", message ? *message : std::string(), {}, std::nullopt, "确定");
            }
        });
}

void QVLiveDetailViewController::toCommentViewController(ui::Button&) {
    // Presented over the page rather than pushed, so it works without a navigation controller. The
    // comments are asked for under currentID_, the same ID a new comment is sent with.
    presentViewController(ScreenTable::makeScreen("InforCommentViewController",
                                                  base::Dictionary{{"superType", "2"},
                                                                   {"superId", currentID_.value_or("")},
                                                                   {"superTypeId", "2"},
                                                                   {"commentTitle", program_->title.value_or("")}}),
                          ui::Animated::Yes);
}

// ---- the vote and the column ----

void QVLiveDetailViewController::voteEnterBtnClicked(ui::Button&) {
    // Taking part requires a signed-in user; looking at the result, in showVoteResult, does not.
    if (!InforResource::signedInUser()) {
        presentSignIn();
        return;
    }
    auto screen = QVLiveVoteDetailViewController::create();
    // The vote screen gets the same object, including the total counted in parseVote. It may be
    // null if no vote has been loaded.
    screen->setVote(vote_);
    if (auto navigation = navigationController()) navigation->pushViewController(screen, ui::Animated::Yes);
}

void QVLiveDetailViewController::showVoteResult(ui::Button&) {
    auto screen = QVLiveVoteDetailViewController::create();
    screen->setVote(vote_);
    // True for a visitor who is not signed in, false for a signed-in user.
    screen->setShowResult(!InforResource::signedInUser());
    if (auto navigation = navigationController()) navigation->pushViewController(screen, ui::Animated::Yes);
}

// The ID is encoded so that a slash or question mark in it cannot change the path. An ID of 12 and
// version 3.1 give an address ending in /column/detail/12.html?appVersion=3.1.
std::string QVLiveDetailViewController::columnPageAddress(const std::string& columnId) {
    return base::format("%@%@%@", "http://", GlobalStatus::currentWSHost(), "/column/detail/") +
           QueryString::encodeComponent(columnId) + ".html?" +
           base::format("%@=%@", "appVersion", QueryString::encodeComponent(Util::appVersion()));
}

void QVLiveDetailViewController::goChannelDetails(ui::Button&) {
    // Without a column ID there is no page to name, so the press has no effect. The name, by
    // contrast, may be missing and only leaves the title empty.
    if (!columnID_) return;
    auto page = QVWebLoadingViewController::create();
    page->setTitle(columnName_.value_or(""));
    page->setLoadingURL(columnPageAddress(*columnID_));
    if (auto navigation = navigationController()) navigation->pushViewController(page, ui::Animated::Yes);
}
