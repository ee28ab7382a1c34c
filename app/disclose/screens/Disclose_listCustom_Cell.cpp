#include "app/disclose/screens/Disclose_listCustom_Cell.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "app/disclose/screens/DiscloseViews.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Text.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

using disclose_views::makeLabel;
using disclose_views::makePicture;

constexpr double kCardTop = 25;            // below the card's 15-point top piece at y 10
constexpr double kBottomHeight = 42.5;     // the strip with poster, time and count
constexpr double kPhotoTop = 60;           // photos start below title and text
constexpr double kVideoOverlap = 7.5;      // the video area starts this far inside the card's end
constexpr std::size_t kPhotoViews = 3;     // the list shows at most three photos
// An address this short names no picture.
constexpr std::size_t kShortestAddress = 5;

// The middle piece's height for 0…4 photos.
double middleHeight(int photos) {
    static constexpr std::array<double, 5> kHeights{60, 230, 145, 125, 125};
    return kHeights[static_cast<std::size_t>(std::clamp(photos, 0, 4))];
}

// Where the photo views stand, in the middle piece, for 1…4 photos.
std::array<ui::Rect, kPhotoViews> photoFrames(int photos, double width) {
    switch (photos) {
        case 1: return {ui::Rect(13, kPhotoTop, width - 40, 165), ui::Rect(92, 60, 62, 62), ui::Rect(164, 60, 62, 62)};
        case 2: return {ui::Rect(13, kPhotoTop, 130, 80), ui::Rect(163, kPhotoTop, 130, 80), ui::Rect(164, 60, 62, 62)};
        default:
            return {ui::Rect(13, kPhotoTop, 90, 60), ui::Rect(108, kPhotoTop, 90, 60), ui::Rect(203, kPhotoTop, 90, 60)};
    }
}

// The card's height, from its top piece to the end of its bottom strip.
double cardHeight(int photos) { return kCardTop + middleHeight(photos) + kBottomHeight; }

bool namesAPicture(const std::string& address) { return base::text::utf16Length(address) >= kShortestAddress; }

// `imgnum` read as a number (a text that is no number reads as 0), when the
// list has a layout for it: 0 to 4 photos.
std::optional<int> laidOutCount(const Disclose_listCellModel& record) {
    const auto count = base::Value(record.imgnum).integerValue();
    if (count < 0 || count > Disclose_listCellModel::kMaxPhotos) return std::nullopt;
    return static_cast<int>(count);
}

}  // namespace

std::shared_ptr<Disclose_listCustom_Cell> Disclose_listCustom_Cell::create() {
    return adopt(new Disclose_listCustom_Cell());
}

Disclose_listCustom_Cell::Disclose_listCustom_Cell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

Disclose_listCustom_Cell::~Disclose_listCustom_Cell() {
    if (mycellModel_) mycellModel_->removeCommentnumObserver(this);
}

double Disclose_listCustom_Cell::heightForRecord(const Disclose_listCellModel& record) {
    // A count the list has no layout for gets no row at all.
    const auto count = laidOutCount(record);
    if (!count) return 0;
    return heightForPhotoCount(*count, record.hasVideo());
}

double Disclose_listCustom_Cell::heightForPhotoCount(int photos, bool video) {
    return cardHeight(photos) + (video ? kVideoHeight : 0);
}

void Disclose_listCustom_Cell::didCreate() {
    ui::TableViewCell::didCreate();
    const double w = kit::screenWidth();
    setBackgroundColor(ui::Color::clearColor());

    contentView()->addSubview(makePicture("cellTopImage", ui::Rect(7.5, 10, w - 15, 15), "Disclose_listUp_backImage.png"));
    cellCenterImage_ = makePicture("cellCenterImage", ui::Rect(7.5, kCardTop, w - 15, 110),
                                   "Disclose_listCenter_backImage.png");
    contentView()->addSubview(cellCenterImage_);
    cellBottomImage_ = makePicture("cellBottomImage", ui::Rect(7.5, kCardTop + 110, w - 15, kBottomHeight),
                                   "Disclose_listBottom_backImage.png");
    contentView()->addSubview(cellBottomImage_);

    cellTitleLabel_ = makeLabel("cellTitleLabel", ui::Rect(10, 0, w - 40, 30), 18);
    cellCenterImage_->addSubview(cellTitleLabel_);
    cellContentLabel_ = makeLabel("cellContentLabel", ui::Rect(10, 30, w - 40, 30), 16);
    cellCenterImage_->addSubview(cellContentLabel_);
    static constexpr const char* kPhotoNames[kPhotoViews] = {"cellDisImage0", "cellDisImage1", "cellDisImage2"};
    for (std::size_t i = 0; i < kPhotoViews; ++i) {
        cellDisImages_[i] = ui::ImageView::create(ui::Rect(20 + 72 * static_cast<double>(i), kPhotoTop, 62, 62));
        cellDisImages_[i]->setName(kPhotoNames[i]);
        cellDisImages_[i]->setContentMode(ui::ContentMode::ScaleAspectFit);
        cellCenterImage_->addSubview(cellDisImages_[i]);
    }

    cellNameLabel_ = makeLabel("cellNameLabel", ui::Rect(10, 0, 100, kBottomHeight), 15);
    cellBottomImage_->addSubview(cellNameLabel_);
    cellTimeLabel_ = makeLabel("cellTimeLabel", ui::Rect(74, 0, w - 148, kBottomHeight), 15);
    cellTimeLabel_->setTextAlignment(ui::TextAlignment::Center);
    cellBottomImage_->addSubview(cellTimeLabel_);
    cellBottomImage_->addSubview(makePicture("commentIcon", ui::Rect(w - 74, 12, 20, 18), "Disclose-comment.png"));
    cellNumLabel_ = makeLabel("cellNumLabel", ui::Rect(w - 45, 0, 20, kBottomHeight), 15);
    cellBottomImage_->addSubview(cellNumLabel_);

    // The video area; the row's tap opens the detail, so the play mark in
    // the list lets touches through to the row.
    logoImgView_ = makePicture("logoImgView", ui::Rect(10, 10, w - 20, 0), "vedioDefault");
    logoImgView_->setUserInteractionEnabled(true);
    logoImgView_->setHidden(true);
    contentView()->addSubview(logoImgView_);
    playBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    playBtn_->setName("playBtn");
    playBtn_->setFrame(ui::Rect(w / 2 - 38, 32, 76, 76));
    playBtn_->setImage(ui::Image::imageNamed("infoNews_bf.png"), ui::ControlState::Normal);
    playBtn_->setImage(ui::Image::imageNamed("Infor_stop_Image.png"), ui::ControlState::Selected);
    playBtn_->setUserInteractionEnabled(false);
    logoImgView_->addSubview(playBtn_);
}

void Disclose_listCustom_Cell::setInforWithDic(const std::shared_ptr<Disclose_listCellModel>& record) {
    if (!record) return;
    followRecord(record);
    cellTitleLabel_->setText(record->title);
    cellContentLabel_->setText(record->content);
    cellNameLabel_->setText(record->uname);
    cellTimeLabel_->setText(record->create_time);
    cellNumLabel_->setText(record->commentnum());

    // A count the list has no layout for keeps every frame; its row has no
    // height, and a cell does not clip, so its content is hidden rather
    // than drawn over the rows below.
    const auto photos = laidOutCount(*record);
    contentView()->setHidden(!photos);
    if (photos) layOutPhotos(*photos);
    const auto imgnum = base::Value(record->imgnum).integerValue();
    showPhotos(*record, static_cast<int>(std::clamp<std::int64_t>(imgnum, 0, static_cast<std::int64_t>(kPhotoViews))));
    layOutVideo(*record, photos);
}

void Disclose_listCustom_Cell::commentnumDidChange(Disclose_listCellModel& record, const std::string& commentnum) {
    if (&record == mycellModel_.get()) cellNumLabel_->setText(commentnum);
}

void Disclose_listCustom_Cell::followRecord(const std::shared_ptr<Disclose_listCellModel>& record) {
    if (mycellModel_) mycellModel_->removeCommentnumObserver(this);
    mycellModel_ = record;
    mycellModel_->addCommentnumObserver(sharedFromThis<Disclose_listCustom_Cell>());
}

void Disclose_listCustom_Cell::layOutPhotos(int count) {
    const double w = kit::screenWidth();
    ui::Rect middle = cellCenterImage_->frame();
    middle.size.height = middleHeight(count);
    cellCenterImage_->setFrame(middle);
    ui::Rect bottom = cellBottomImage_->frame();
    bottom.origin.y = middle.origin.y + middle.size.height;
    cellBottomImage_->setFrame(bottom);
    if (count == 0) return;
    const auto frames = photoFrames(count, w);
    for (std::size_t i = 0; i < kPhotoViews; ++i) cellDisImages_[i]->setFrame(frames[i]);
}

void Disclose_listCustom_Cell::showPhotos(const Disclose_listCellModel& record, int count) {
    auto placeholder = ui::Image::imageNamed(kPhotoPlaceholder);
    for (std::size_t i = 0; i < kPhotoViews; ++i) {
        const auto& view = cellDisImages_[i];
        // A reused cell shows no photo of the record it showed before.
        sdk::cancelCurrentImageLoad(*view);
        const bool shown = static_cast<int>(i) < count;
        view->setHidden(!shown);
        view->setImage(nullptr);
        if (!shown) continue;
        const std::string& address = record.photoAddress(static_cast<int>(i));
        if (namesAPicture(address)) {
            sdk::setImageWithURL(view, address, placeholder);
        } else {
            view->setImage(placeholder);
        }
    }
}

void Disclose_listCustom_Cell::layOutVideo(const Disclose_listCellModel& record, std::optional<int> count) {
    logoImgView_->setHidden(!record.hasVideo());
    playBtn_->setHidden(!record.hasVideo());
    if (!record.hasVideo() || !count) return;
    // Below the card, over its last few points, so that the row's extra 140
    // points hold the whole area whatever the photos.
    logoImgView_->setFrame(ui::Rect(10, cardHeight(*count) - kVideoOverlap, kit::screenWidth() - 20, kVideoHeight));
}
