#include "app/traffic/list/VoiceListCustomCell.h"

#include <algorithm>

#include "app/kit/frame/KTGeneralControl.h"
#include "platform/base/Format.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

const ui::Color kThemeColour = ui::Color::rgb255(88, 120, 201);
constexpr const char* kDefaultAvatar = "Traffic_UserDefault_Image.png";
constexpr const char* kBroadcasterAvatar = "Traffic_Belvo_Image.png";
constexpr const char* kPoliceAvatar = "Traffic_police_Image.png";
constexpr const char* kKindBadge = "Traffic_Deffernt_Image.png";
constexpr const char* kVoiceMark = "Traffic_VoiceMark_Image.png";
constexpr const char* kPhotoPlaceholder = "news_list_pic.png";
// Report times read as the service city's clock, wherever the device is.
constexpr const char* kReportTimeZone = "Asia/Shanghai";

constexpr double kTimeClearOfMark = 28;
constexpr double kBodyLeft = 52;
constexpr double kVoiceTop = 50;
constexpr double kBodyGap = 10;
constexpr double kSeparatorGap = 9;
constexpr double kCapWidth = 27;
constexpr double kMiddleLeft = 21;
constexpr double kMiddleExtra = 50;
constexpr double kRightCapWidth = 6;
constexpr double kDotSize = 6;
constexpr double kTextHeight = 65;
constexpr double kTextWithThumbnailHeight = 150;

std::shared_ptr<ui::Label> systemLabel(const ui::Rect& frame, double size, const ui::Color& colour,
                                       ui::TextAlignment alignment, const std::string& name) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

std::shared_ptr<ui::ImageView> namedImage(const ui::Rect& frame, std::string_view image, const std::string& name) {
    auto view = KTGeneralControl::createImageView(frame, image);
    view->setName(name);
    return view;
}

std::string reportTime(std::int64_t secondsSince1970) {
    fnd::DateFormatter formatter("MM-dd HH:mm");
    if (auto zone = fnd::TimeZone::timeZoneWithName(kReportTimeZone)) formatter.setTimeZone(*zone);
    return formatter.stringFromDate(base::Date::fromTimeIntervalSince1970(static_cast<double>(secondsSince1970)));
}

void removeIfAny(std::shared_ptr<ui::View>& view) {
    if (view) view->removeFromSuperview();
    view.reset();
}

}  // namespace

std::shared_ptr<VoiceListCustomCell> VoiceListCustomCell::create() { return adopt(new VoiceListCustomCell()); }

VoiceListCustomCell::VoiceListCustomCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

double VoiceListCustomCell::voiceGrowth(std::int64_t seconds) {
    const double unit = static_cast<double>(static_cast<int>((kBubbleWidth - 83) / kLongestSeconds));
    if (seconds <= 0) return 10 * unit;
    return static_cast<double>(std::min(seconds, kLongestSeconds)) * unit;
}

void VoiceListCustomCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    const double width = ui::Screen::mainScreen().bounds().size.width;
    auto content = contentView();

    headerImage_ = namedImage(ui::Rect(10, 10, 40, 40), kDefaultAvatar, "avatar");
    headerImage_->layer().setCornerRadius(20);
    headerImage_->setClipsToBounds(true);
    content->addSubview(headerImage_);

    nameLabel_ = systemLabel(ui::Rect(61, 14, 150, 24), 16, ui::Color::blackColor(), ui::TextAlignment::Left, "name");
    content->addSubview(nameLabel_);

    diffrentImage_ = namedImage(ui::Rect(161, 20, 12, 12), "", "badge");
    content->addSubview(diffrentImage_);

    // The time ends left of the topic mark, which would otherwise cover its
    // minutes.
    timeLabel_ = systemLabel(ui::Rect(width - 130 - kTimeClearOfMark, 14, 120, 24), 14, ui::Color::grayColor(),
                             ui::TextAlignment::Right, "time");
    content->addSubview(timeLabel_);

    markImage_ = namedImage(ui::Rect(width - 34, 14, 24, 24), "Traffic_ListMark_Image0.png", "topicMark");
    content->addSubview(markImage_);

    lineImage_ = namedImage(ui::Rect(), "Public-segmentationLine.png", "separator");
}

void VoiceListCustomCell::bulidCellInfor(const TrafficReport& report) {
    modelDic_ = report;
    markImage_->setImage(ui::Image::imageNamed(base::format("Traffic_ListMark_Image%@.png", report.cate)));
    nameLabel_->setText(report.userName);
    timeLabel_->setText(reportTime(report.addTimeSeconds()));
    diffrentImage_->setFrame(ui::Rect(30, 30, 12, 12));
    showReporter(report);
    buildVoiceBubble(report);

    removeIfAny(textBubble_);
    removeIfAny(singleIView_);
    double lastBottom = voiceView_->frame().maxY();
    if (!report.content.empty()) {
        buildTextBubble(report.content, report.img1Thumb);
        lastBottom = textBubble_->frame().maxY();
    } else if (!report.img1Thumb.empty()) {
        buildSinglePhoto(report.img1Thumb);
        lastBottom = singleIView_->frame().maxY();
    }
    placeSeparator(lastBottom);
}

void VoiceListCustomCell::showReporter(const TrafficReport& report) {
    // A picture loading from an earlier filling must not land afterwards.
    sdk::cancelCurrentImageLoad(*headerImage_);
    diffrentImage_->setImage(nullptr);
    nameLabel_->setTextColor(kThemeColour);
    switch (report.reporterKind()) {
        case TrafficReporterKind::Broadcaster:
            headerImage_->setImage(ui::Image::imageNamed(kBroadcasterAvatar));
            diffrentImage_->setImage(ui::Image::imageNamed(kKindBadge));
            break;
        case TrafficReporterKind::TrafficPolice:
            headerImage_->setImage(ui::Image::imageNamed(kPoliceAvatar));
            diffrentImage_->setImage(ui::Image::imageNamed(kKindBadge));
            break;
        case TrafficReporterKind::CitizenWithAvatar:
            sdk::setImageWithURL(headerImage_, report.avatar, ui::Image::imageNamed(kDefaultAvatar));
            break;
        case TrafficReporterKind::Citizen:
            headerImage_->setImage(ui::Image::imageNamed(kDefaultAvatar));
            nameLabel_->setTextColor(ui::Color::blackColor());
            break;
    }
}

void VoiceListCustomCell::buildVoiceBubble(const TrafficReport& report) {
    removeIfAny(voiceView_);
    const std::int64_t seconds = report.audioSeconds();
    const double growth = voiceGrowth(seconds);
    const double middleWidth = growth + kMiddleExtra;

    voiceView_ = ui::View::create(ui::Rect(kBodyLeft, kVoiceTop, kBubbleWidth, kBubbleHeight));
    voiceView_->setName("voiceBubble");
    voiceView_->setBackgroundColor(ui::Color::clearColor());
    voiceView_->addSubview(namedImage(ui::Rect(0, 0, kCapWidth, kBubbleHeight), "Traffic_VoiceCell_LeftImage.png",
                                      "voiceLeftCap"));
    auto middle = namedImage(ui::Rect(kMiddleLeft, 0, middleWidth, kBubbleHeight),
                             "Traffic_VoiceCell_MiddelImage.png", "voiceMiddle");
    voiceView_->addSubview(middle);

    secondsLabel_ = systemLabel(ui::Rect(growth + kMiddleLeft, 9, 50, 18), 14, ui::Color::blackColor(),
                                ui::TextAlignment::Right, "seconds");
    secondsLabel_->setText(seconds > 0 ? base::format("%@''", report.audioSecond) : std::string());
    voiceView_->addSubview(secondsLabel_);

    const double middleRight = middle->frame().maxX();
    voiceView_->addSubview(namedImage(ui::Rect(middleRight, 0, kRightCapWidth, kBubbleHeight),
                                      "Traffic_VoiceCell_RightImage.png", "voiceRightCap"));
    isReaderImage_ = namedImage(ui::Rect(middleRight, 6, kDotSize, kDotSize), "Traffic_DDop_Image.png", "unreadDot");
    isReaderImage_->setHidden(read_);
    voiceView_->addSubview(isReaderImage_);

    vMarkImage_ = namedImage(ui::Rect(10, 9, 11, 18), kVoiceMark, "voiceMark");
    voiceView_->addSubview(vMarkImage_);

    voiceButton_ = ui::Button::create(ui::Rect(0, 0, middleWidth + kCapWidth, kBubbleHeight));
    voiceButton_->setName("voiceButton");
    voiceButton_->addTarget(sharedFromThis<VoiceListCustomCell>(), &VoiceListCustomCell::voiceButtonPressed,
                            ui::ControlEvent::TouchUpInside);
    voiceButton_->setSelected(false);
    voiceView_->addSubview(voiceButton_);
    contentView()->addSubview(voiceView_);
}

void VoiceListCustomCell::buildTextBubble(const std::string& text, const std::string& thumbnail) {
    const bool withThumbnail = !thumbnail.empty();
    const double top = voiceView_->frame().maxY() + kBodyGap;
    textBubble_ = ui::View::create(
        ui::Rect(kBodyLeft, top, kBubbleWidth, withThumbnail ? kTextWithThumbnailHeight : kTextHeight));
    textBubble_->setName("textBubble");
    textBubble_->setBackgroundColor(ui::Color::clearColor());
    textBubble_->addSubview(
        namedImage(ui::Rect(0, 0, kBubbleWidth, 10), "Traffic_contentCell_TopImage.png", "textTop"));

    auto middle = namedImage(ui::Rect(0, 10, kBubbleWidth, withThumbnail ? 135 : 50),
                             "Traffic_contentCell_middelImage.png", "textMiddle");
    auto label = systemLabel(ui::Rect(10, 0, 230, 50), 16, ui::Color::blackColor(), ui::TextAlignment::Left, "text");
    label->setNumberOfLines(2);
    label->setText(text);
    middle->addSubview(label);
    if (withThumbnail) {
        auto picture = namedImage(ui::Rect(10, 60, 75, 75), "", "thumbnail");
        sdk::setImageWithURL(picture, thumbnail, ui::Image::imageNamed(kPhotoPlaceholder));
        middle->addSubview(picture);
    }
    textBubble_->addSubview(middle);
    textBubble_->addSubview(namedImage(ui::Rect(0, middle->frame().maxY(), kBubbleWidth, 5),
                                       "Traffic_contentCell_BottomImage.png", "textBottom"));
    contentView()->addSubview(textBubble_);
}

void VoiceListCustomCell::buildSinglePhoto(const std::string& thumbnail) {
    const double top = voiceView_->frame().maxY() + kBodyGap;
    singleIView_ = namedImage(ui::Rect(kBodyLeft, top, 102, 107), "Traffic_ListImagebg.png", "singlePhoto");
    auto picture = namedImage(ui::Rect(13, 16, 75, 75), "", "thumbnail");
    sdk::setImageWithURL(picture, thumbnail, ui::Image::imageNamed(kPhotoPlaceholder));
    singleIView_->addSubview(picture);
    contentView()->addSubview(singleIView_);
}

void VoiceListCustomCell::placeSeparator(double lastBottom) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    lineImage_->setFrame(ui::Rect(0, lastBottom + kSeparatorGap, width, 1));
    if (!lineImage_->superview()) contentView()->addSubview(lineImage_);
}

double VoiceListCustomCell::contentBottom() const { return lineImage_->superview() ? lineImage_->frame().maxY() : 0; }

void VoiceListCustomCell::startPlayVoice() {
    if (!vMarkImage_) return;
    vMarkImage_->setAnimationImages({ui::Image::imageNamed("Traffic_VoiceMark_Image1.png"),
                                     ui::Image::imageNamed("Traffic_VoiceMark_Image2.png"),
                                     ui::Image::imageNamed(kVoiceMark)});
    vMarkImage_->setAnimationDuration(kVoiceMarkCycle);
    vMarkImage_->startAnimating();
}

void VoiceListCustomCell::stopVoiceMark() {
    if (vMarkImage_) vMarkImage_->stopAnimating();
}

void VoiceListCustomCell::fisnishPlayVoice() {
    if (voiceButton_) voiceButton_->setSelected(false);
    stopVoiceMark();
}

void VoiceListCustomCell::stopPlayVoice() {
    stopVoiceMark();
    if (voiceButton_ && voiceButton_->isSelected()) voiceButton_->setSelected(false);
}

void VoiceListCustomCell::cancelPlayVoice() { stopPlayVoice(); }

void VoiceListCustomCell::setisReaderImage(bool read) {
    read_ = read;
    if (isReaderImage_) isReaderImage_->setHidden(read);
}

void VoiceListCustomCell::voiceButtonPressed(ui::Button& sender) {
    // The list may rebuild its rows from inside the call.
    auto keep = sharedFromThis<VoiceListCustomCell>();
    auto owner = delegate();
    // The new state is decided before the list hears of the press, which
    // may itself stop this row.
    const bool wasSelected = sender.isSelected();
    if (wasSelected) {
        if (owner) owner->stopPlayTraffic(modelDic_, *this);
        stopVoiceMark();
    } else {
        setisReaderImage(true);
        if (owner) owner->startPlayTraffic(modelDic_, *this);
    }
    sender.setSelected(!wasSelected);
}
