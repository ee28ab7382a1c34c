/*
 * Draws one of the user's own tip-offs as a table row: text, state line with time, up to three
 * photos and a video frame. didCreate makes the views once, and setInforWithDic refills them for
 * each record, so whatever one record sets, the next has to set again or hide. The photo count
 * picks both the photo frames and the video's top from fixed tables, while the row's height comes
 * from Disclose_listCustom_Cell; the two have to agree.
 */
#include "app/disclose/mine/User_myDiscloseCustomCell.h"

#include <algorithm>
#include <array>

#include "app/disclose/screens/DiscloseViews.h"
#include "app/disclose/screens/Disclose_listCustom_Cell.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Text.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The bottom of the state line: its labels start at 75 and are 35 high.
constexpr double kOwnPhotoTop = 110;
constexpr double kOwnVideoHeight = 140;
// A row without photos has its video right under the state line.
constexpr double kOwnVideoTopWithoutPhotos = 120;
// The photo top plus the 60 point height of the frames used for three and four photos, with no
// gap.
constexpr double kOwnVideoTopWithFourPhotos = 170;
// Counted in UTF-16 units: an address of 4 units gets the placeholder, one of 5 is loaded.
constexpr std::size_t kOwnShortestAddress = 5;

// Gives a frame for each of the three photo views whatever the count; those beyond the count are
// hidden by showPhotos, so their frames do not show. Four photos share the frames of three, as
// there are only three views. Only the single photo's frame follows the screen width.
std::array<ui::Rect, 3> ownPhotoFrames(int photos, double width) {
    switch (photos) {
        case 1:
            return {ui::Rect(13, kOwnPhotoTop, width - 40, 165), ui::Rect(92, kOwnPhotoTop, 62, 62),
                    ui::Rect(164, kOwnPhotoTop, 62, 62)};
        case 2:
            return {ui::Rect(13, kOwnPhotoTop, 130, 80), ui::Rect(163, kOwnPhotoTop, 130, 80),
                    ui::Rect(164, kOwnPhotoTop, 62, 62)};
        case 3:
        case 4:
            return {ui::Rect(13, kOwnPhotoTop, 90, 60), ui::Rect(108, kOwnPhotoTop, 90, 60),
                    ui::Rect(203, kOwnPhotoTop, 90, 60)};
        default:
            return {ui::Rect(20, kOwnPhotoTop, 62, 62), ui::Rect(92, kOwnPhotoTop, 62, 62),
                    ui::Rect(164, kOwnPhotoTop, 62, 62)};
    }
}

// The video frame's top: 10 points under the lowest photo for one to three
// photos; a row of four photos (three shown) has it right at their bottom
// edge, 170.
double ownVideoTop(int photos) {
    switch (photos) {
        case 1:
            // Photo top, photo height and gap: 110 + 165 + 10. The next two are 110 + 80 + 10 and
            // 110 + 60 + 10, so a new height in ownPhotoFrames needs a new number here.
            return 285;
        case 2:
            return 200;
        case 3:
            return 180;
        case 4:
            return kOwnVideoTopWithFourPhotos;
        default:
            return kOwnVideoTopWithoutPhotos;
    }
}

}  // namespace

std::shared_ptr<User_myDiscloseCustomCell> User_myDiscloseCustomCell::create() {
    return adopt(new User_myDiscloseCustomCell());
}

User_myDiscloseCustomCell::User_myDiscloseCustomCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

double User_myDiscloseCustomCell::heightForRecord(const Disclose_listCellModel& record) {
    // Nothing ties this height to the frames in this cell except the same photo count and video
    // flag. After a change to ownPhotoFrames or ownVideoTop, check it against that cell's rule, or
    // rows may cut off their content or leave a gap.
    return Disclose_listCustom_Cell::heightForPhotoCount(record.photoCount(), record.hasVideo());
}

// The other methods use these views without checking them, so this must have run before a record
// is set.
void User_myDiscloseCustomCell::didCreate() {
    ui::TableViewCell::didCreate();
    // Widths come from the screen, not from the cell's own bounds, and are fixed here, apart from
    // the photo frames, which are worked out anew for each record.
    const double w = kit::screenWidth();
    setBackgroundColor(ui::Color::whiteColor());
    auto strip = ui::Label::create(ui::Rect(0, 0, w, 20));
    strip->setName("topStrip");
    strip->setBackgroundColor(ui::Color::rgb255(242, 242, 242));
    contentView()->addSubview(strip);

    discloseTitleLabel_ = disclose_views::makeLabel("discloseTitleLabel", ui::Rect(10, 20, w - 20, 50), 17);
    discloseTitleLabel_->setNumberOfLines(2);
    contentView()->addSubview(discloseTitleLabel_);
    auto separator = ui::ImageView::create(ui::Rect(10, 75, w - 20, 1));
    separator->setName("separator");
    separator->setImage(ui::Image::imageNamed("Program_sepLine.png"));
    contentView()->addSubview(separator);
    // The icon's middle, 84 + 8.5, is that of the 35 point state line starting at 75: both are
    // 92.5. It ends at 27, clear of the label at 30.
    stateImage_ = ui::ImageView::create(ui::Rect(10, 84, 17, 17));
    stateImage_->setName("stateImage");
    contentView()->addSubview(stateImage_);
    stateLabel_ = disclose_views::makeLabel("stateLabel", ui::Rect(30, 75, 80, 35), 17);
    contentView()->addSubview(stateLabel_);
    discloseTimeLabel_ = disclose_views::makeLabel("discloseTimeLabel", ui::Rect(w - 170, 75, 160, 35), 14);
    discloseTimeLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(discloseTimeLabel_);

    for (int i = 0; i < 3; ++i) {
        cellDisImages_[i] = ui::ImageView::create();
        cellDisImages_[i]->setName("cellDisImage" + std::to_string(i));
        cellDisImages_[i]->setContentMode(ui::ContentMode::ScaleAspectFit);
        contentView()->addSubview(cellDisImages_[i]);
    }
    // Needs all three image views, so it follows the loop; the frames hold until the first record
    // is set.
    layOutPhotos(0);

    videoFrame_ = ui::ImageView::create(ui::Rect(10, kOwnVideoTopWithoutPhotos, w - 20, kOwnVideoHeight));
    videoFrame_->setName("videoFrame");
    videoFrame_->setImage(ui::Image::imageNamed("vedioDefault"));
    videoFrame_->setHidden(true);
    playButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    playButton_->setName("playButton");
    playButton_->setFrame(ui::Rect(w / 2 - 38, 32, 76, 76));
    playButton_->setImage(ui::Image::imageNamed("infoNews_bf.png"), ui::ControlState::Normal);
    playButton_->setImage(ui::Image::imageNamed("Infor_stop_Image.png"), ui::ControlState::Selected);
    videoFrame_->addSubview(playButton_);
    contentView()->addSubview(videoFrame_);
}

void User_myDiscloseCustomCell::setInforWithDic(const std::shared_ptr<Disclose_listCellModel>& record) {
    record_ = record;
    // A null record is stored, and the views keep what they showed before.
    if (!record) return;
    discloseTitleLabel_->setText(record->content);
    discloseTimeLabel_->setText(record->create_time);
    showState(record->statusNumber());
    const int count = record->photoCount();
    layOutPhotos(count);
    showPhotos(*record, count);
    videoFrame_->setHidden(!record->hasVideo());
    ui::Rect video = videoFrame_->frame();
    // Takes the full count, not the three shown: four photos give 170 where three give 180. The
    // frame is moved even while hidden, so its place is always that of the current record.
    video.origin.y = ownVideoTop(count);
    videoFrame_->setFrame(video);
}

// Each branch sets icon, text and colour, since a reused row would otherwise keep those of its
// former record. A status other than 0 or 1 reads as handled, in black and without an icon.
void User_myDiscloseCustomCell::showState(std::int64_t status) {
    if (status == 1) {
        stateImage_->setImage(ui::Image::imageNamed(kHandledImage));
        stateLabel_->setText(kHandled);
        stateLabel_->setTextColor(ui::Color::rgb255(255, 90, 0));
    } else if (status == 0) {
        stateImage_->setImage(ui::Image::imageNamed(kUnhandledImage));
        stateLabel_->setText(kUnhandled);
        stateLabel_->setTextColor(ui::Color::grayColor());
    } else {
        stateImage_->setImage(nullptr);
        stateLabel_->setText(kHandled);
        stateLabel_->setTextColor(ui::Color::blackColor());
    }
}

void User_myDiscloseCustomCell::layOutPhotos(int count) {
    const auto frames = ownPhotoFrames(count, kit::screenWidth());
    for (std::size_t i = 0; i < frames.size(); ++i) cellDisImages_[i]->setFrame(frames[i]);
}

void User_myDiscloseCustomCell::showPhotos(const Disclose_listCellModel& record, int count) {
    const int shown = std::min(count, 3);
    for (int i = 0; i < 3; ++i) {
        const auto& view = cellDisImages_[i];
        view->setHidden(i >= shown);
        if (i >= shown) {
            // A load begun for the row's former record could otherwise still deliver its photo
            // into this view.
            sdk::cancelCurrentImageLoad(*view);
            continue;
        }
        const std::string& address = record.photoAddress(i);
        const auto placeholder = ui::Image::imageNamed(kPhotoPlaceholder);
        if (base::text::utf16Length(address) < kOwnShortestAddress) {
            // The old load is cancelled before the placeholder is set, so that a late photo cannot
            // replace it.
            sdk::cancelCurrentImageLoad(*view);
            view->setImage(placeholder);
        } else {
            sdk::setImageWithURL(view, address, placeholder);
        }
    }
}
