/*
 * Shows one tip-off as the header of a table, with its comments as the rows below. A detail reply
 * yields the record, from which the table, the header and the first comment page follow in that
 * order; the reply is kept so that a view loaded again can be rebuilt from it. Photos start as
 * placeholders of equal size, and each one that arrives has the whole header laid out again from
 * the current photo frames. Comment pages go through the shared request engine, while the comment
 * count is asked for through the screen's own request sender. The reply may come before the view
 * exists, so the methods that show it load the view first.
 */
#include "app/disclose/screens/Disclose_ListDetailViewController.h"

#include <algorithm>

#include "app/disclose/comments/DiscloseCommentRequests.h"
#include "app/disclose/models/Disclose_listCellModel.h"
#include "app/disclose/screens/Disclose_CommentsViewController.h"
#include "app/disclose/viewer/Disclose_DisplayImageViewController.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/disclose/screens/DiscloseViews.h"
#include "app/disclose/viewer/DisclosePhotoChain.h"
#include "app/disclose/viewer/DisclosePhotoSize.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/widgets/PublicTapGestureRecognizer.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ServerSettings.h"
#include "app/share/QVShareCenter.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

using disclose_views::makeLabel;
using disclose_views::makePicture;

constexpr double kDetailBarHeight = 44;
constexpr double kBottomBarHeight = 49;
// Added below each photo, the last one included, so a sum of photo heights already ends with one
// gap.
constexpr double kPhotoGap = 10;
constexpr double kTextBlockGap = 10;
// Bounds the height when the content is measured, so that the text wraps at the given width and
// may grow downwards up to this limit.
constexpr double kLongestContent = 20000;
// The smallest size the comment count's text shrinks to.
constexpr double kSmallestCountFontSize = 9;

}  // namespace

// The screen has to be held by a shared_ptr before its view loads, since buildBottomView() calls
// sharedFromThis().
std::shared_ptr<Disclose_ListDetailViewController> Disclose_ListDetailViewController::create() {
    return std::shared_ptr<Disclose_ListDetailViewController>(new Disclose_ListDetailViewController());
}

Disclose_ListDetailViewController::Disclose_ListDetailViewController()
    : DiscloseCommentingScreen(kit::screenWidth(), Disclose_CommentSectionView::ButtonPlacement::Detail,
                               CommentReportGate::SignedIn, kReportModuleTipOff) {
    markReturnsAfterSend_ = false;
}

// ---- opening ----

void Disclose_ListDetailViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    buidNavView();
    currentMark_ = CommentMark::Reply;
    currentTag_ = 0;
    commentTable_.restart();
    // The header appends its photo views to this list. It has to be empty by then, or a photo's
    // position would no longer be its tag less one.
    imageArray_.clear();
    commentTable_.comments().clear();
    total_ = "0";
    // Comes before the kept reply is shown, because buildTableView() inserts the table beneath
    // bottomView_.
    buildBottomView();
    buildCommentPanel();
    // A view loaded again (after a memory warning under a pushed screen) has
    // no table, header or notice: those went with the view that was
    // unloaded, and the tip-off reply that built them came only once. The
    // kept reply is shown again, which builds them anew with the first
    // comment page; a failed load says so again.
    const bool loadHadFailed = loadFailedNotice_ != nullptr;
    tableView_.reset();
    headerView_.reset();
    loadFailedNotice_.reset();
    if (shownDetail_) {
        // Copied because showDetail() assigns its argument to shownDetail_; passing the kept value
        // itself would have it assigned to itself.
        const base::Value detail = *shownDetail_;
        showDetail(detail);
    } else if (loadHadFailed) {
        showLoadFailure();
    }
}

void Disclose_ListDetailViewController::viewWillAppear(bool animated) {
    DiscloseCommentingScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void Disclose_ListDetailViewController::viewWillDisappear(bool animated) {
    DiscloseCommentingScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void Disclose_ListDetailViewController::buidNavView() {
    leftButton_->setHidden(false);
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
}

void Disclose_ListDetailViewController::buildBottomView() {
    const std::weak_ptr<Disclose_ListDetailViewController> weak = sharedFromThis<Disclose_ListDetailViewController>();
    const ui::Size size = view()->bounds().size;
    bottomView_ = ui::View::create(ui::Rect(0, size.height - kBottomBarHeight, size.width, kBottomBarHeight));
    bottomView_->setName("bottomView");
    bottomView_->setBackgroundColor(ui::Color::clearColor());
    // Added first so that the buttons lie over it. The buttons are its siblings rather than its
    // children, so the picture needs no touch handling of its own.
    bottomView_->addSubview(makePicture("bottomBackground", ui::Rect(0, 0, size.width, kBottomBarHeight),
                                              "TableBar_Background_Image.png"));

    commentBarButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    commentBarButton_->setName("commentButton");
    // The comment button ends where the share button begins: on a view 320 points wide it runs
    // from 10 to 270, and the share button from 270 to 315.
    commentBarButton_->setFrame(ui::Rect(10, 14, size.width - 60, 30));
    commentBarButton_->setImage(ui::Image::imageNamed("Public_commentMark_Image"), ui::ControlState::Normal);
    commentBarButton_->addAction("commentButtonPressed",
                                 base::guard(weak, [](Disclose_ListDetailViewController& self, ui::Control&,
                                                      const ui::Event*) { self.commentButtonPressed(); }),
                                 ui::ControlEvent::TouchUpInside);
    bottomView_->addSubview(commentBarButton_);

    shareButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    shareButton_->setName("shareButton");
    shareButton_->setFrame(ui::Rect(size.width - 50, 7, 45, 43));
    shareButton_->setImage(ui::Image::imageNamed("disclosure_share1.png"), ui::ControlState::Normal);
    shareButton_->addAction("shareDislcosePressed",
                            base::guard(weak, [](Disclose_ListDetailViewController& self, ui::Control&,
                                                 const ui::Event*) { self.shareDislcosePressed(); }),
                            ui::ControlEvent::TouchUpInside);
    bottomView_->addSubview(shareButton_);
    view()->addSubview(bottomView_);
}

// A missing or empty id raises an alert and sends nothing. Otherwise there are three ways to the
// failure notice: the request fails, it succeeds without a reply object, or showDetail() can make
// no record from the data.
void Disclose_ListDetailViewController::loaddiscloseWithId(const std::optional<std::string>& discloseId) {
    if (!discloseId || discloseId->empty()) {
        QVAlertView::showWithTitle(kMissingIdTitle, kMissingIdMessage, nullptr, kMissingIdButton, std::nullopt);
        return;
    }
    // The request may outlast the screen. With a weak reference the callbacks do not keep the
    // screen alive while they wait.
    const std::weak_ptr<Disclose_ListDetailViewController> weak = sharedFromThis<Disclose_ListDetailViewController>();
    QVHTTPRequestEngine::getInstance()->getDiscloseDetailList(
        ServerSettings::value(ServerSettings::kNewHost) + kShowPath, base::Dictionary{{"id", *discloseId}},
        base::guard(weak,
                    [](Disclose_ListDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        if (reply) {
                            self.showDetail(reply->get("data"));
                        } else {
                            self.showLoadFailure();
                        }
                    }),
        base::guard(weak, [](Disclose_ListDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error&) { self.showLoadFailure(); }));
}

void Disclose_ListDetailViewController::showLoadFailure() {
    // The screen is built first: the reply may come before it is shown.
    view();
    // Tested after view(), because a view loaded again may already have put the notice back
    // through viewDidLoad(). A second failure adds no second notice.
    if (loadFailedNotice_) return;
    const ui::Rect b = view()->bounds();
    loadFailedNotice_ = makeLabel("loadFailedNotice", ui::Rect(0, b.size.height / 2 - 20, b.size.width, 40), 15,
                                  ui::Color::grey255(128));
    loadFailedNotice_->setTextAlignment(ui::TextAlignment::Center);
    loadFailedNotice_->setText(kLoadFailedMessage);
    view()->addSubview(loadFailedNotice_);
}

// Serves both a fresh reply and the kept one after the view was loaded again. Data that gives no
// record counts as a failed load and leaves the kept reply as it was.
void Disclose_ListDetailViewController::showDetail(const base::Value& data) {
    auto record = Disclose_listCellModel::withReply(data);
    if (!record) {
        showLoadFailure();
        return;
    }
    // The screen is built (and its state set up) before the reply is shown.
    view();
    if (loadFailedNotice_) loadFailedNotice_->removeFromSuperview();
    loadFailedNotice_.reset();
    // The first record stays for the life of the screen. The viewer and the comments screen are
    // handed this same object, and a sent comment updates its count.
    if (!detailCellModel_) detailCellModel_ = record;
    // Set after view() on purpose: loading the view runs viewDidLoad(), which shows a kept reply
    // by itself. Stored any earlier, a first reply that arrives before the view would be shown
    // twice.
    shownDetail_ = data;
    total_ = record->commentnum();
    shareLink_ = stringObjectForKey(data, "share_link");
    // The table comes before the header, because building the header starts the photo loading, and
    // each photo that arrives hands the header to tableView_ again.
    buildTableView();
    buildHeaderViewWithModel(*record);
    tableView_->setTableHeaderView(headerView_);
    // The first page is the one of the tip-off the reply describes.
    loadDiscloseCommentWithId(record->disclose_id);
}

// ---- the header ----

void Disclose_ListDetailViewController::buildHeaderViewWithModel(const Disclose_listCellModel& record) {
    const double width = view()->bounds().size.width;
    // The height is 0 for now; relayoutHeader() sets it once the photo area and the text block
    // both exist.
    headerView_ = ui::View::create(ui::Rect(0, 0, width, 0));
    headerView_->setName("headerView");
    headerView_->setBackgroundColor(ui::Color::clearColor());
    titleTextLabel_ = makeLabel("titleLabel", ui::Rect(10, 0, width - 40, kTitleHeight), 18,
                                      ui::Color::blackColor());
    titleTextLabel_->setBackgroundColor(ui::Color::clearColor());
    titleTextLabel_->setText(record.title);
    headerView_->addSubview(titleTextLabel_);

    addDisclose_ImageWithImage(detailCellModel_->photoCount());
    buildTextBlock(record);
    // Needs both blocks built above, as it moves their frames. The photos are asked for after it,
    // so the placeholders are already in place when the first picture comes.
    relayoutHeader();
    loadImageURLWithNum(0);
}

// All heights hang on c, the measured height of the content, which is at least 30. With c at 50
// the block is 95 high: the text gets 55, the count and the report button start at 60, and the
// dividing line fills the last point, at 94.
void Disclose_ListDetailViewController::buildTextBlock(const Disclose_listCellModel& record) {
    const std::weak_ptr<Disclose_ListDetailViewController> weak = sharedFromThis<Disclose_ListDetailViewController>();
    const double width = view()->bounds().size.width;
    const ui::Font contentFont = ui::Font::systemFontOfSize(15);
    const double c = std::max(30.0, ui::TextMetrics::sizeWithFont(record.content, contentFont,
                                                                  ui::Size(width - 40, kLongestContent),
                                                                  ui::LineBreakMode::WordWrap)
                                        .height);
    disclose_contView_ = ui::View::create(ui::Rect(0, 0, width, c + 45));
    disclose_contView_->setName("disclose_contView");
    disclose_contView_->setBackgroundColor(ui::Color::clearColor());
    headerView_->addSubview(disclose_contView_);

    contentLabel_ = makeLabel("contentLabel", ui::Rect(10, 0, width - 40, c + 5), 15, ui::Color::blackColor());
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setText(record.content);
    disclose_contView_->addSubview(contentLabel_);

    // The count is also the way to all comments.
    disNumLabel_ = makeLabel("disNumLabel", ui::Rect(40, c + 10, 90, 20), 15, ui::Color::blackColor());
    disNumLabel_->setText(base::format(kCountFormat, record.commentnum()));
    // The label ends where the report button begins: a count of two digits
    // or more ("共有12条评论") shrinks its text to fit rather than being cut.
    disNumLabel_->setAdjustsFontSizeToFitWidth(true);
    disNumLabel_->setMinimumFontSize(kSmallestCountFontSize);
    // Labels start with touches turned off, so the tap recognizer added below would not fire
    // without this.
    disNumLabel_->setUserInteractionEnabled(true);
    auto countTap = ui::TapGestureRecognizer::create();
    countTap->addAction("displayAllCommentPressed",
                        base::guard(weak, [](Disclose_ListDetailViewController& self, ui::GestureRecognizer&) {
                            self.displayAllCommentPressed();
                        }));
    disNumLabel_->addGestureRecognizer(countTap);
    disclose_contView_->addSubview(disNumLabel_);
    // Placed by its centre, at 24 across and c + 20 down, which is also the middle of the 20-point
    // count label beside it.
    disclose_contView_->addSubview(
        makePicture("commentIcon", ui::Rect(24 - 10, c + 20 - 9, 20, 18), "Disclose-comment.png"));

    jubaoButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    jubaoButton_->setName("jubaoButton");
    jubaoButton_->setFrame(ui::Rect(width - 190, c + 10, 44, 21));
    jubaoButton_->setImage(ui::Image::imageNamed(Disclose_CommentSectionView::kReportImage), ui::ControlState::Normal);
    jubaoButton_->setImage(ui::Image::imageNamed(Disclose_CommentSectionView::kReportImageOn),
                           ui::ControlState::Disabled);
    jubaoButton_->addAction("jubaoBtnPressend",
                            base::guard(weak, [](Disclose_ListDetailViewController& self, ui::Control&,
                                                 const ui::Event*) { self.jubaoBtnPressend(); }),
                            ui::ControlEvent::TouchUpInside);
    disclose_contView_->addSubview(jubaoButton_);

    const ui::Font smallFont = ui::Font::systemFontOfSize(12);
    auto name = makeLabel("nameLabel", ui::Rect(width - 120, c, 110, 20), 12, ui::Color::rgb255(88, 120, 201));
    name->setTextAlignment(ui::TextAlignment::Right);
    name->setText(record.uname);
    disclose_contView_->addSubview(name);
    // The name is right-aligned and ends 10 points from the edge, so the icon's place depends on
    // the drawn width. For a name 40 points wide on a 320-point view the text starts at 270 and
    // the 12-point icon at 255, which leaves 3 points between them.
    const double nameWidth = ui::TextMetrics::sizeWithFont(record.uname, smallFont).width;
    disclose_contView_->addSubview(makePicture("personIcon", ui::Rect(width - 25 - nameWidth, c + 5, 12, 12),
                                                     "disclosure_comment_person.png"));
    auto time = makeLabel("timeLabel", ui::Rect(width - 140, c + 20, 130, 20), 12, ui::Color::blackColor());
    time->setTextAlignment(ui::TextAlignment::Right);
    time->setText(record.create_time);
    disclose_contView_->addSubview(time);

    auto line = ui::View::create(ui::Rect(0, c + 44, width, 1));
    line->setName("line");
    line->setBackgroundColor(ui::Color::grey255(128));
    disclose_contView_->addSubview(line);
}

// Lays out one placeholder per photo, at most kMaxPhotos of them, and then the video if the record
// has one. The area's height of 62 is provisional: relayoutHeader() replaces it with the real one.
void Disclose_ListDetailViewController::addDisclose_ImageWithImage(int count) {
    const double width = view()->bounds().size.width;
    disclose_ImageView_ = ui::View::create(ui::Rect(0, kTitleHeight, width, 62));
    disclose_ImageView_->setName("disclose_ImageView");
    disclose_ImageView_->setBackgroundColor(ui::Color::clearColor());
    headerView_->addSubview(disclose_ImageView_);

    const auto self = sharedFromThis<Disclose_ListDetailViewController>();
    const int shown = std::min(count, Disclose_listCellModel::kMaxPhotos);
    for (int i = 0; i < shown; ++i) {
        // The step of 110 is the 100-point placeholder plus kPhotoGap, the same place that
        // getCurrent_FloatWithCurrentNum() works out later from the frames.
        auto photo = ui::ImageView::create(ui::Rect(10, 110.0 * i, width - 20, 100));
        photo->setName("photo" + std::to_string(i + 1));
        photo->setImage(ui::Image::imageNamed(kPhotoPlaceholder));
        photo->setUserInteractionEnabled(true);
        // Tags count from 1, so a photo's tag is also the zero-based index of the photo after it;
        // imageViewLoadedImage() relies on that to ask for the next one.
        photo->setTag(i + 1);
        auto tap = PublicTapGestureRecognizer::create(self, &Disclose_ListDetailViewController::imageTouchPressed);
        // The recognizer carries the same number, which imageTouchPressed() passes to the viewer
        // as the page to open.
        tap->setTag(static_cast<std::uint64_t>(i + 1));
        photo->addGestureRecognizer(tap);
        disclose_ImageView_->addSubview(photo);
        imageArray_.push_back(photo);
    }
    // Runs after the loop, since the video's top is the sum of the photo frames now in
    // imageArray_. With no photos that sum is 0 and the video goes right under the title.
    if (detailCellModel_->hasVideo()) createVideoView(getAllFloatWithNum(shown));
}

// A set logoImgView_ is also how the layout methods know that there is a video to make room for.
void Disclose_ListDetailViewController::createVideoView(double top) {
    const double width = view()->bounds().size.width;
    // Right under the photos (or the title), so that the video ends where
    // the text block's gap begins.
    logoImgView_ = makePicture("logoImgView", ui::Rect(0, top + kPhotoGap, width, kVideoHeight), "vedioDefault");
    logoImgView_->setUserInteractionEnabled(true);
    disclose_ImageView_->addSubview(logoImgView_);

    const std::weak_ptr<Disclose_ListDetailViewController> weak = sharedFromThis<Disclose_ListDetailViewController>();
    playBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    playBtn_->setName("playBtn");
    // Half of the 76-point width is taken off the middle, which centres the button across the
    // video.
    playBtn_->setFrame(ui::Rect(width / 2 - 38, 32, 76, 76));
    playBtn_->setImage(ui::Image::imageNamed("infoNews_bf.png"), ui::ControlState::Normal);
    playBtn_->setImage(ui::Image::imageNamed("Infor_stop_Image.png"), ui::ControlState::Selected);
    playBtn_->addAction("playLiveBtnClicked",
                        base::guard(weak, [](Disclose_ListDetailViewController& self, ui::Control&,
                                             const ui::Event*) { self.playLiveBtnClicked(); }),
                        ui::ControlEvent::TouchUpInside);
    logoImgView_->addSubview(playBtn_);
}

// The photos with the gap after each, plus the video's height. Two placeholders give 220 without a
// video and 220 + kVideoHeight with one.
double Disclose_ListDetailViewController::photoAreaHeight() const {
    const double photos = getAllFloatWithNum(static_cast<int>(imageArray_.size()));
    return logoImgView_ ? photos + kVideoHeight : photos;
}

// Works out the photo area, the video, the text block and the header's height from the current
// photo frames, so those must be right before the call. The table is not told: a caller that
// changes a header already in use must set it on the table again, as imageViewLoadedImage() does.
void Disclose_ListDetailViewController::relayoutHeader() {
    const double width = view()->bounds().size.width;
    const double area = photoAreaHeight();
    disclose_ImageView_->setFrame(ui::Rect(0, kTitleHeight, width, area));
    if (logoImgView_) {
        ui::Rect video = logoImgView_->frame();
        // The video moves with the photos: when a photo above it grows by 80 points, it slides
        // down by 80.
        video.origin.y = getAllFloatWithNum(static_cast<int>(imageArray_.size())) + kPhotoGap;
        logoImgView_->setFrame(video);
    }
    ui::Rect text = disclose_contView_->frame();
    // For two 100-point photos and no video the area is 220, so the text starts at 230 below the
    // title. That is 20 points under the last photo, because the area already ends with a gap.
    text.origin.y = area + kTitleHeight + kTextBlockGap;
    disclose_contView_->setFrame(text);
    headerView_->setFrame(ui::Rect(0, 0, width, area + kTitleHeight + text.size.height + kTextBlockGap));
}

// ---- photos ----

double Disclose_ListDetailViewController::getCurrent_FloatWithCurrentNum(int index) const {
    // Adds up the heights, each with its gap, of the photos before index. With photos 100 and 150
    // high, index 0 gives 0, index 1 gives 110 and index 2 gives 270. An index past the end stops
    // at the last photo.
    double y = 0;
    for (int i = 0; i < index && i < static_cast<int>(imageArray_.size()); ++i) {
        y += imageArray_[static_cast<std::size_t>(i)]->frame().size.height + kPhotoGap;
    }
    return y;
}

// The space taken by the first count photos. A count below 1 or above kMaxPhotos gives 0 rather
// than being brought into range.
double Disclose_ListDetailViewController::getAllFloatWithNum(int count) const {
    if (count < 1 || count > Disclose_listCellModel::kMaxPhotos) return 0;
    return getCurrent_FloatWithCurrentNum(count);
}

void Disclose_ListDetailViewController::loadImageURLWithNum(int index) {
    const std::weak_ptr<Disclose_ListDetailViewController> weak = sharedFromThis<Disclose_ListDetailViewController>();
    disclose_photo::loadInOrder(imageArray_, detailCellModel_, index,
                                base::guard(weak, [](Disclose_ListDetailViewController& self, int loaded,
                                                     const ui::ImagePtr&) {
                                    // The view already shows the picture that came.
                                    if (auto photo = self.disImage(static_cast<std::size_t>(loaded))) {
                                        self.imageViewLoadedImage(*photo);
                                    }
                                }),
                                // A photo that fails ends the chain: the ones after it are not asked for.
                                disclose_photo::AfterFailure::Stop);
}

// Fits one arrived photo into the header. The order matters: the photo takes its new size, the
// others are stacked again by the new heights, the header is laid out around them, and last the
// table is given the header again.
void Disclose_ListDetailViewController::imageViewLoadedImage(ui::ImageView& photo) {
    const int count = static_cast<int>(imageArray_.size());
    const int tag = static_cast<int>(photo.tag());
    // The tag must name a photo in the list, as it is used below both as a position and as the
    // next index.
    if (tag < 1 || tag > count) return;
    // The tag, counted from 1, is the next photo's index counted from 0: after the photo tagged 1
    // this asks for index 1, the second photo. The last photo has tag == count and asks for
    // nothing more.
    if (tag < count) loadImageURLWithNum(tag);
    const double width = view()->bounds().size.width;
    const ui::Size size = setNowImage(photo.image());
    photo.setFrame(
        ui::Rect((width - size.width) / 2, getCurrent_FloatWithCurrentNum(tag - 1), size.width, size.height));
    // The photos below have to move as well: when the first grows from 100 to 180 points, the
    // second goes from y 110 to y 190.
    setDiscloseImageFrame(count);
    relayoutHeader();
    // A table takes its header's height when the header is set. Changing the frame alone would
    // leave the rows where they were.
    tableView_->setTableHeaderView(headerView_);
    tableView_->reloadData();
}

// A null image gives an empty size, so the photo shrinks to nothing and takes up just its gap.
ui::Size Disclose_ListDetailViewController::setNowImage(const ui::ImagePtr& image) {
    return image ? disclose_photo::setNowImage(image->size()) : ui::Size();
}

// Stacks the photos again, keeping their sizes and changing their origins alone. Since the tops
// are summed from heights, moving one photo does not upset the place of the next.
void Disclose_ListDetailViewController::setDiscloseImageFrame(int count) {
    const double width = view()->bounds().size.width;
    for (int i = 0; i < count && i < static_cast<int>(imageArray_.size()); ++i) {
        const auto& photo = imageArray_[static_cast<std::size_t>(i)];
        const ui::Size size = photo->frame().size;
        photo->setFrame(ui::Rect((width - size.width) / 2, getCurrent_FloatWithCurrentNum(i), size.width, size.height));
    }
}

void Disclose_ListDetailViewController::imageTouchPressed(ui::GestureRecognizer& recognizer) {
    auto* tagged = dynamic_cast<PublicTapGestureRecognizer*>(&recognizer);
    auto navigation = navigationController();
    // Without a navigation controller there is nothing to push the viewer onto, so the tap does
    // nothing.
    if (!tagged || !navigation) return;
    auto viewer = Disclose_DisplayImageViewController::create();
    viewer->setDisplayPage(tagged->tag());
    viewer->setDetailCellModel(detailCellModel_);
    // The viewer is given the photo views themselves, with whatever pictures they show at this
    // moment, placeholders included.
    viewer->setDiscloseImageArray(imageArray_);
    navigation->pushViewController(viewer, ui::Animated::Yes);
}

// ---- the table and its comments ----

void Disclose_ListDetailViewController::buildTableView() {
    // One table per loaded view. A later reply leaves here, so the progress panel and the request
    // sender are not made a second time either; viewDidLoad() resets tableView_ to have all three
    // built anew.
    if (tableView_) return;
    const ui::Size size = view()->bounds().size;
    const double top = ios7Hight_ + kDetailBarHeight;
    tableView_ = ui::TableView::create(ui::Rect(0, top, size.width, size.height - kDetailBarHeight - ios7Hight_ - 38));
    tableView_->setName("commentTabelView");
    tableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    tableView_->setPagingEnabled(false);
    // A short list can still be pulled past its end for the next page.
    tableView_->setAlwaysBounceVertical(true);
    tableView_->setDataSource(sharedFromThis<Disclose_ListDetailViewController>());
    tableView_->setDelegate(sharedFromThis<Disclose_ListDetailViewController>());
    // The table ends 38 points above the view's bottom while the bar is 49 high, so its last 11
    // points run behind the bar. It is inserted below the bar to keep the buttons on top.
    view()->insertSubviewBelow(tableView_, bottomView_);
    publicProgress_ = ProgressPanel::initWithDiscloseView(tableView_);
    publicProgress_->setName("publicProgress");
    view()->addSubview(publicProgress_);
    makeRequestSender();
}

std::string Disclose_ListDetailViewController::shownId() const {
    return detailCellModel_ ? detailCellModel_->disclose_id : std::string();
}

void Disclose_ListDetailViewController::loadDiscloseCommentWithId(const std::string& discloseId, PageUse use) {
    // Before the tip-off has come there is nothing to ask comments for.
    if (!detailCellModel_) return;
    const std::weak_ptr<Disclose_ListDetailViewController> weak = sharedFromThis<Disclose_ListDetailViewController>();
    // The page and the restart count are read when the request goes out and travel with its
    // callbacks. By the time the reply comes, commentTable_ may already stand at another page.
    commentTable_.pageRequested();
    const int page = commentTable_.currentPage();
    const std::uint64_t restarts = commentTable_.restarts();
    // A further page asked for before the list started over (a comment sent
    // meanwhile reloads page 1) belongs to the list that has gone: neither
    // its rows nor its failure touch the list or its page number.
    const auto overtaken = [page, restarts](const Disclose_ListDetailViewController& self) {
        // Page 1 is always let through, whatever the restart count. A page 3 asked for at count 1
        // is dropped if the count has become 2 when its reply arrives.
        return page != 1 && restarts != self.commentTable().restarts();
    };
    QVHTTPRequestEngine::getInstance()->GET(
        ServerSettings::value(ServerSettings::kNewHost) + disclose_comments::kListPath,
        base::Dictionary{{"disclose_id", discloseId}, {"page", std::to_string(page)}},
        base::guard(weak,
                    [use, overtaken](Disclose_ListDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                                     const QVHTTPRequestOperation::ResponseObject& reply) {
                        if (overtaken(self)) return;
                        const base::Value* data = reply ? reply->find("data") : nullptr;
                        if (!data || !data->asDictionary()) {
                            // A reply without a page (an empty body) is a failed page.
                            self.commentPageFailed(use);
                            return;
                        }
                        // After a sent comment the page replaces the list; otherwise it is added
                        // to what is there.
                        self.takeCommentPage(Disclose_CommentPage::withData(*data), use == PageUse::AfterPost);
                        if (use == PageUse::AfterPost) {
                            self.publicProgress_->hide(ui::Animated::Yes);
                            // total_ was set from the send reply in commentWasSent(), before this
                            // reload went out, so the label shows the new count.
                            self.disNumLabel_->setText(base::format(kRepliedCountFormat, self.total_));
                            self.scrollToCommentsAfterPost();
                        }
                    }),
        base::guard(weak, [use, overtaken](Disclose_ListDetailViewController& self,
                                           const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            if (!overtaken(self)) self.commentPageFailed(use);
        }));
}

// Both the failed request and the reply without a page end here, and the progress panel is taken
// down just for the reload that follows a sent comment.
void Disclose_ListDetailViewController::commentPageFailed(PageUse use) {
    commentTable_.pageFailed();
    // The HUD of a posted comment does not outlive its reload.
    if (use == PageUse::AfterPost) publicProgress_->hide(ui::Animated::Yes);
}

// Takes the new total from the send reply and stores it in the shared record too, so that other
// screens holding the record see it. The page 1 it then asks for replaces the list and scrolls to
// it.
void Disclose_ListDetailViewController::commentWasSent(const base::Value& reply) {
    total_ = stringObjectForKey(reply.get("data"), "ct");
    if (detailCellModel_) detailCellModel_->setCommentnum(total_);
    loadDiscloseCommentWithId(shownId(), PageUse::AfterPost);
}

// Brings the comments into view after a reload. Take a view 480 high with ios7Hight_ at 0, so 386
// points are visible, and a header of 300. Content of 350 fits, so y is 0. Content of 500 has 200
// points of comments, so y is 300 - (386 - 200) = 114, which shows the end of the list. Content of
// 900 has more comments than fit, so y is 300 and the first comment is at the top.
void Disclose_ListDetailViewController::scrollToCommentsAfterPost() {
    const ui::Size size = view()->bounds().size;
    const double visible = size.height - kDetailBarHeight - ios7Hight_ - 50;
    const double content = tableView_->contentSize().height;
    const double header = headerView_ ? headerView_->frame().size.height : 0;
    double y = header;
    if (content < visible) {
        y = 0;
    } else if (content - header < visible) {
        // All comments end at the bottom of the visible part.
        y = header - (visible - (content - header));
    }
    tableView_->setContentOffset(ui::Point(0, y), ui::Animated::No);
}

void Disclose_ListDetailViewController::otherRequestFailed(PublicHttpNetworkRequest&,
                                                           const std::optional<fnd::Error>&) {
    // The panel is made together with the table, so it can still be null here. Comment pages do
    // not come this way: they have their own failure callback in loadDiscloseCommentWithId().
    if (publicProgress_) publicProgress_->hide(ui::Animated::Yes);
}

// Asks again at each appearance, so the count is renewed after a return from the comments screen,
// where comments may have been added.
void Disclose_ListDetailViewController::viewDidAppear(bool animated) {
    BaseOfDravinViewController::viewDidAppear(animated);
    requestCommentNumber();
}

void Disclose_ListDetailViewController::requestCommentNumber() {
    // The sender exists once the tip-off has been shown.
    if (!request_ || !detailCellModel_) return;
    disclose_comments::requestCommentCount(*request_, detailCellModel_->disclose_id);
}

// ---- actions ----

void Disclose_ListDetailViewController::jubaoBtnPressend() {
    // Reports the tip-off itself, by its own id. Until the record has come a press does nothing.
    if (detailCellModel_) presentReport(kReportModuleTipOff, detailCellModel_->disclose_id);
}

void Disclose_ListDetailViewController::shareDislcosePressed() {
    hiddenTextkeyboard();
    // Before the tip-off has come there is no record: the sheet still opens,
    // with the centre's own title and text and the application image.
    std::optional<std::string> title;
    std::optional<std::string> text;
    ui::ImagePtr image;
    if (detailCellModel_) {
        title = detailCellModel_->title;
        text = detailCellModel_->content;
        // The first photo's view supplies the picture, so a share made before that photo has
        // loaded carries the placeholder. With no photo, or no picture in the view, the default
        // share image is used.
        if (detailCellModel_->photoCount() != 0 && !imageArray_.empty()) image = imageArray_.front()->image();
    }
    if (!image) image = ui::Image::imageNamed(kDefaultShareImage);
    std::optional<std::string> link;
    // An empty link is passed on as no link at all, rather than as an empty string.
    if (!shareLink_.empty()) link = shareLink_;
    QVShareCenter::getInstance()->presentSnsIconSheetView(sharedFromThis<Disclose_ListDetailViewController>(),
                                                          kShareType, title, text, image, link);
}

void Disclose_ListDetailViewController::playLiveBtnClicked() {
    if (!detailCellModel_) return;
    auto player = ScreenTable::makeScreen(
        kPlayerClassName,
        base::Dictionary{{"contentURL", detailCellModel_->video}, {"controlStyle", std::int64_t{2}}});
    // Presents from the navigation controller when there is one, and from this screen itself
    // otherwise, so the player opens in both cases.
    std::shared_ptr<ui::ViewController> presenter = navigationController();
    if (!presenter) presenter = sharedFromThis<Disclose_ListDetailViewController>();
    kit::presentInNavigation(player, presenter);
}

void Disclose_ListDetailViewController::displayAllCommentPressed() {
    auto navigation = navigationController();
    if (!navigation || !detailCellModel_) return;
    auto comments = Disclose_CommentsViewController::create();
    // Set before the push: the comments screen reads the title and asks for its first page while
    // its view loads, and without a record it would ask for nothing.
    comments->setDetailCellModel(detailCellModel_);
    navigation->pushViewController(comments, ui::Animated::Yes);
}

// Sharing and going back put the panel away as its close button does: the
// typed text goes with it.
void Disclose_ListDetailViewController::hiddenTextkeyboard() { lowerCommentPanel(true); }

// The panel is emptied and lowered before the base class handles the press, while this screen is
// still the one in front.
void Disclose_ListDetailViewController::leftButtonPressed(ui::Button& sender) {
    hiddenTextkeyboard();
    BaseOfDravinViewController::leftButtonPressed(sender);
}
