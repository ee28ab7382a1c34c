/*
 * Lays out one tip-off record as a single scrolling column: text, photo block with the video
 * inside it, then the state row. viewDidLoad builds it only when a record is already set;
 * buidScrollViewContent creates the views with placeholder sizes and then starts the photo
 * loading. Each loaded photo gets its display size and setDiscloseImageFrame runs again, so what
 * lies below moves by the difference. The photo views in imageArray_ carry tags from 1, while
 * loading counts from 0, and the handlers rely on that offset to step to the next photo.
 */
#include "app/disclose/mine/UserCenter_MyDiscloseDetailController.h"

#include <algorithm>

#include "app/disclose/mine/User_myDiscloseCustomCell.h"
#include "app/disclose/posting/User_editorDiscloseViewController.h"
#include "app/disclose/screens/DiscloseViews.h"
#include "app/disclose/viewer/DisclosePhotoChain.h"
#include "app/disclose/viewer/DisclosePhotoSize.h"
#include "app/disclose/viewer/Disclose_DisplayImageViewController.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/widgets/PublicTapGestureRecognizer.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kOwnDetailBarHeight = 44;
constexpr double kOwnPhotoGap = 10;
// Equals kOwnPlaceholderHeight plus kOwnPhotoGap (100 + 10), so the first frames already stand
// where setDiscloseImageFrame would put them; change the three together.
constexpr double kOwnPhotoStep = 110;
constexpr double kOwnPlaceholderHeight = 100;
constexpr double kOwnShortestText = 30;
// Height limit for measuring only, large enough that a long text is measured in full instead of
// being cut at the limit.
constexpr double kOwnTallestText = 100000;

}  // namespace

std::shared_ptr<UserCenter_MyDiscloseDetailController> UserCenter_MyDiscloseDetailController::create() {
    // The constructor is protected, so std::make_shared could not reach it; new inside this member
    // can.
    return std::shared_ptr<UserCenter_MyDiscloseDetailController>(new UserCenter_MyDiscloseDetailController());
}

void UserCenter_MyDiscloseDetailController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    leftButton_->setHidden(false);
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    const ui::Size size = view()->bounds().size;
    // Starts under the top bar and loses the same amount in height, so its bottom edge meets the
    // bottom of the view.
    discloseScrollView_ = ui::ScrollView::create(
        ui::Rect(0, ios7Hight_ + kOwnDetailBarHeight, size.width, size.height - ios7Hight_ - kOwnDetailBarHeight));
    discloseScrollView_->setName("discloseScrollView");
    discloseScrollView_->setShowsHorizontalScrollIndicator(false);
    discloseScrollView_->setShowsVerticalScrollIndicator(false);
    discloseScrollView_->setPagingEnabled(false);
    view()->addSubview(discloseScrollView_);
    // The build reads the record without checking it, so a screen without one keeps an empty
    // scroll view. setDetailCellModel only stores the record: one set after this point is not
    // drawn until the view loads again.
    if (detailCellModel_) buidScrollViewContent();
}

void UserCenter_MyDiscloseDetailController::viewWillAppear(bool animated) {
    BaseOfDravinViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void UserCenter_MyDiscloseDetailController::viewWillDisappear(bool animated) {
    BaseOfDravinViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void UserCenter_MyDiscloseDetailController::buidScrollViewContent() {
    // A view loaded again (after a memory warning) is built from nothing:
    // the photo views, the video and the edit button of the view that was
    // unloaded went with it.
    imageArray_.clear();
    videoFrame_.reset();
    playBtn_.reset();
    editorButton_.reset();
    const double width = view()->bounds().size.width;
    const ui::Font font = ui::Font::systemFontOfSize(17);
    // Measured with the same font size and width (20 points less than the view) as the label
    // below. If either differed, the label's height would no longer fit its text. An empty or
    // one-line text still gets at least 30 points.
    const double textHeight =
        std::max(kOwnShortestText,
                 ui::TextMetrics::sizeWithFont(detailCellModel_->content, font, ui::Size(width - 20, kOwnTallestText),
                                               ui::LineBreakMode::WordWrap)
                     .height);
    auto text = disclose_views::makeLabel("contentLabel", ui::Rect(10, 10, width - 20, textHeight), 17,
                                          ui::Color::blackColor());
    text->setNumberOfLines(0);
    text->setText(detailCellModel_->content);
    discloseScrollView_->addSubview(text);
    // The label's height plus 10 points above and 10 below: a text at the 30 point minimum gives
    // 50. It has to be set before the photo block is created, because the block and everything
    // after it are placed from this value.
    titleHight_ = textHeight + 20;

    // The order matters. setDiscloseImageFrame uses both the photo block and the state row, so
    // both must exist first, and loading comes last because a reply resizes a view in imageArray_
    // and lays out again.
    addDisclose_ImageWith(detailCellModel_->photoCount());
    buildStateRow();
    setDiscloseImageFrame();
    loadImageURLWithNum(0);
}

void UserCenter_MyDiscloseDetailController::addDisclose_ImageWith(int count) {
    const double width = view()->bounds().size.width;
    // Created with no height; setDiscloseImageFrame gives the block its real height once the
    // photos and the video are in it.
    disclose_ImageView_ = ui::View::create(ui::Rect(0, titleHight_, width, 0));
    disclose_ImageView_->setName("disclose_ImageView");
    discloseScrollView_->addSubview(disclose_ImageView_);
    const auto self = sharedFromThis<UserCenter_MyDiscloseDetailController>();
    for (int i = 0; i < count; ++i) {
        auto photo = ui::ImageView::create(ui::Rect(10, kOwnPhotoStep * i, width - 20, kOwnPlaceholderHeight));
        photo->setName("photo" + std::to_string(i + 1));
        photo->setImage(ui::Image::imageNamed(kPhotoPlaceholder));
        photo->setUserInteractionEnabled(true);
        // View and tap recognizer carry the same number, from 1. imageTouchPressed hands the
        // recognizer's number to the viewer as the page to show, and the load handlers use tag - 1
        // as the index into imageArray_.
        photo->setTag(i + 1);
        auto tap = PublicTapGestureRecognizer::create(self, &UserCenter_MyDiscloseDetailController::imageTouchPressed);
        tap->setTag(static_cast<std::uint64_t>(i + 1));
        photo->addGestureRecognizer(tap);
        disclose_ImageView_->addSubview(photo);
        imageArray_.push_back(photo);
    }
    // photosHeight needs the photos in imageArray_, so the video comes after the loop. Two
    // placeholders give 2 * 110 = 220 and a top of 230, the same place setDiscloseImageFrame works
    // out.
    if (detailCellModel_->hasVideo()) createVideoView(photosHeight() + kOwnPhotoGap);
}

void UserCenter_MyDiscloseDetailController::createVideoView(double top) {
    const double width = view()->bounds().size.width;
    videoFrame_ = ui::ImageView::create(ui::Rect(0, top, width, kVideoHeight));
    videoFrame_->setName("videoFrame");
    videoFrame_->setImage(ui::Image::imageNamed("vedioDefault"));
    // The play button is a subview of this image view, so the image view has to accept touches for
    // the button to get them.
    videoFrame_->setUserInteractionEnabled(true);
    playBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    playBtn_->setName("playBtn");
    // Centred in the frame: 38 is half the button's 76 points, and 32 is (140 - 76) / 2.
    playBtn_->setFrame(ui::Rect(width / 2 - 38, 32, 76, 76));
    playBtn_->setImage(ui::Image::imageNamed("infoNews_bf.png"), ui::ControlState::Normal);
    playBtn_->setImage(ui::Image::imageNamed("Infor_stop_Image.png"), ui::ControlState::Selected);
    playBtn_->addTarget(sharedFromThis<UserCenter_MyDiscloseDetailController>(),
                        &UserCenter_MyDiscloseDetailController::playLiveBtnClicked, ui::ControlEvent::TouchUpInside);
    videoFrame_->addSubview(playBtn_);
    disclose_ImageView_->addSubview(videoFrame_);
}

void UserCenter_MyDiscloseDetailController::buildStateRow() {
    const double width = view()->bounds().size.width;
    // The position here is provisional; setDiscloseImageFrame moves the row under the photo block
    // on each pass.
    disclose_contView_ = ui::View::create(ui::Rect(0, 0, width, kStateRowHeight));
    disclose_contView_->setName("disclose_contView");
    discloseScrollView_->addSubview(disclose_contView_);
    auto separator = ui::ImageView::create(ui::Rect(10, 0, width - 20, 1));
    separator->setName("separator");
    separator->setImage(ui::Image::imageNamed("Program_sepLine.png"));
    disclose_contView_->addSubview(separator);
    auto stateImage = ui::ImageView::create(ui::Rect(10, 16, 17, 17));
    stateImage->setName("stateImage");
    disclose_contView_->addSubview(stateImage);
    stateLabel_ =
        disclose_views::makeLabel("stateLabel", ui::Rect(30, 0, 80, kStateRowHeight), 17, ui::Color::redColor());
    disclose_contView_->addSubview(stateLabel_);
    auto time = disclose_views::makeLabel("timeLabel", ui::Rect(width - 170, 0, 160, kStateRowHeight), 14,
                                          ui::Color::blackColor());
    time->setTextAlignment(ui::TextAlignment::Right);
    time->setText(detailCellModel_->create_time);
    disclose_contView_->addSubview(time);

    if (detailCellModel_->statusNumber() == 0) {
        // Only an unprocessed tip-off can still be edited.
        stateLabel_->setText(kEditTitle);
        // No icon is set for this state, so the label moves left from 30 to 10, into the icon's
        // place.
        stateLabel_->setFrame(ui::Rect(10, 0, 80, kStateRowHeight));
        editorButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
        editorButton_->setName("editorButton");
        // The button has no title or image of its own: it lies over the label, which spans 10 to
        // 90, and only catches the tap. It is added after the label so that it is on top. For
        // other states editorButton_ stays null.
        editorButton_->setFrame(ui::Rect(10, 0, 87, kStateRowHeight));
        editorButton_->addTarget(sharedFromThis<UserCenter_MyDiscloseDetailController>(),
                                 &UserCenter_MyDiscloseDetailController::editorButtonPressed,
                                 ui::ControlEvent::TouchUpInside);
        disclose_contView_->addSubview(editorButton_);
    } else if (detailCellModel_->statusNumber() == 1) {
        stateImage->setImage(ui::Image::imageNamed(User_myDiscloseCustomCell::kHandledImage));
        stateLabel_->setText(User_myDiscloseCustomCell::kHandled);
    }
}

// ---- photos, one after another ----

double UserCenter_MyDiscloseDetailController::photosHeight() const {
    // Counts a gap after each photo, the last one included, just as y does in
    // setDiscloseImageFrame. Without photos it is 0.
    double height = 0;
    for (const auto& photo : imageArray_) height += photo->frame().size.height + kOwnPhotoGap;
    return height;
}

// Starts loading at `index`, counted from 0. The callbacks hold the screen weakly, so a pending
// load does not keep it alive, and they add 1 to turn the index into a tag.
void UserCenter_MyDiscloseDetailController::loadImageURLWithNum(int index) {
    const std::weak_ptr<UserCenter_MyDiscloseDetailController> weak =
        sharedFromThis<UserCenter_MyDiscloseDetailController>();
    disclose_photo::loadInOrder(
        imageArray_, detailCellModel_, index,
        base::guard(weak, [](UserCenter_MyDiscloseDetailController& self, int loaded, const ui::ImagePtr& image) {
            self.imageViewLoadedImage(loaded + 1, image);
        }),
        base::guard(weak, [](UserCenter_MyDiscloseDetailController& self, int failed) {
            self.imageViewFailedToLoadImage(failed + 1);
        }));
}

void UserCenter_MyDiscloseDetailController::imageViewFailedToLoadImage(int tag) {
    // The photo keeps its placeholder frame; the next one loads all the same.
    if (tag >= 1 && tag < static_cast<int>(imageArray_.size())) loadImageURLWithNum(tag);
}

void UserCenter_MyDiscloseDetailController::imageViewLoadedImage(int tag, const ui::ImagePtr& image) {
    const int count = static_cast<int>(imageArray_.size());
    // Keeps tag - 1 a valid index, also when imageArray_ is empty.
    if (tag < 1 || tag > count) return;
    // The next load starts before this photo is resized. Should its reply come within this call,
    // its layout pass still sees this photo's old size, and the pass at the end of this method
    // puts that right.
    if (tag < count) loadImageURLWithNum(tag);
    const ui::Size size = setNowImage(image);
    auto& photo = imageArray_[static_cast<std::size_t>(tag - 1)];
    // Only the size counts here; setDiscloseImageFrame, called next, reads it and sets the real
    // origin.
    photo->setFrame(ui::Rect(0, 0, size.width, size.height));
    setDiscloseImageFrame();
}

ui::Size UserCenter_MyDiscloseDetailController::setNowImage(const ui::ImagePtr& image) {
    return image ? disclose_photo::setNowImage(image->size()) : ui::Size();
}

// With a text block of 50 and two photos still 100 high, y ends at 220 and the video runs from 230
// to 370 within the block. The block counts 220 + 140 = 360, the state row starts at 50 + 360 + 10
// = 420, exactly at the video's end, and the content height is 470, the end of that row.
void UserCenter_MyDiscloseDetailController::setDiscloseImageFrame() {
    const double width = view()->bounds().size.width;
    double y = 0;
    for (const auto& photo : imageArray_) {
        const ui::Size size = photo->frame().size;
        photo->setFrame(ui::Rect((width - size.width) / 2, y, size.width, size.height));
        y += size.height + kOwnPhotoGap;
    }
    // The video follows the photos as they take their loaded sizes; it
    // starts 10 points below them and ends where the state row starts, the
    // block counting its 140 points only.
    double block = y;
    if (videoFrame_) {
        ui::Rect video = videoFrame_->frame();
        video.origin.y = y + kOwnPhotoGap;
        videoFrame_->setFrame(video);
        block = y + kVideoHeight;
    }
    disclose_ImageView_->setFrame(ui::Rect(0, titleHight_, width, block));
    disclose_contView_->setFrame(ui::Rect(0, titleHight_ + block + kOwnPhotoGap, width, kStateRowHeight));
    discloseScrollView_->setContentSize(ui::Size(width, titleHight_ + block + kStateRowHeight + kOwnPhotoGap));
}

// ---- actions ----

void UserCenter_MyDiscloseDetailController::imageTouchPressed(ui::GestureRecognizer& recognizer) {
    // Only PublicTapGestureRecognizer carries the photo's number, so another kind of recognizer is
    // ignored, as is a tap while the screen is in no navigation controller.
    auto* tagged = dynamic_cast<PublicTapGestureRecognizer*>(&recognizer);
    auto navigation = navigationController();
    if (!tagged || !navigation) return;
    auto viewer = Disclose_DisplayImageViewController::create();
    viewer->setDisplayPage(tagged->tag());
    viewer->setDetailCellModel(detailCellModel_);
    viewer->setDiscloseImageArray(imageArray_);
    navigation->pushViewController(viewer, ui::Animated::Yes);
}

void UserCenter_MyDiscloseDetailController::playLiveBtnClicked() {
    if (!detailCellModel_) return;
    // The player is made from its class name through ScreenTable, with its properties in the
    // dictionary, so this code needs no header of it. Without a navigation controller it is not
    // presented.
    auto player = ScreenTable::makeScreen(
        kPlayerClassName, base::Dictionary{{"contentURL", detailCellModel_->video}, {"controlStyle", std::int64_t{2}}});
    if (auto navigation = navigationController()) kit::presentInNavigation(player, navigation);
}

void UserCenter_MyDiscloseDetailController::editorButtonPressed() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto editor = User_editorDiscloseViewController::create();
    // The record is handed over before the push, so the editor already holds it when it comes on
    // screen.
    editor->setDetailCellModel(detailCellModel_);
    navigation->pushViewController(editor, ui::Animated::Yes);
}
