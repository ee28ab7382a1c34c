#include "app/traffic/list/VoiceListCustomCell.h"

#include <algorithm>

#include "app/traffic/list/TrafficRowParts.h"
#include "platform/base/Format.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

using traffic_row::clearLabel;
using traffic_row::picture;
using traffic_row::removeIfAny;

const ui::Color kThemeColour = ui::Color::rgb255(88, 120, 201);
constexpr const char* kDefaultAvatar = "Traffic_UserDefault_Image.png";
constexpr const char* kBroadcasterAvatar = "Traffic_Belvo_Image.png";
constexpr const char* kPoliceAvatar = "Traffic_police_Image.png";
constexpr const char* kKindBadge = "Traffic_Deffernt_Image.png";

constexpr double kTimeClearOfMark = 28;
constexpr double kBodyLeft = 52;
constexpr double kBodyGap = 10;
constexpr double kSeparatorGap = 9;
constexpr double kTextHeight = 65;
constexpr double kTextWithThumbnailHeight = 150;

}  // namespace

std::shared_ptr<VoiceListCustomCell> VoiceListCustomCell::initWithStyle(ui::TableViewCellStyle style,
                                                                        const std::string& reuseIdentifier) {
    return adopt(new VoiceListCustomCell(style, reuseIdentifier));
}

std::shared_ptr<VoiceListCustomCell> VoiceListCustomCell::create(const std::string& reuseIdentifier) {
    return initWithStyle(ui::TableViewCellStyle::Default, reuseIdentifier);
}

VoiceListCustomCell::VoiceListCustomCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TrafficVoiceRow(style, reuseIdentifier) {}

double VoiceListCustomCell::voiceGrowth(std::int64_t seconds) {
    // A report without a length still shows a short bubble.
    if (seconds <= 0) return 10 * traffic_row::VoiceBubble::pointsPerSecond();
    return traffic_row::VoiceBubble::growthFor(seconds);
}

void VoiceListCustomCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double width = ui::Screen::mainScreen().bounds().size.width;
    auto content = contentView();

    headerImage_ = picture(ui::Rect(10, 10, 40, 40), kDefaultAvatar, "avatar");
    headerImage_->layer().setCornerRadius(20);
    headerImage_->setClipsToBounds(true);
    content->addSubview(headerImage_);

    nameLabel_ = clearLabel(ui::Rect(61, 14, 150, 24), 16, ui::Color::blackColor(), ui::TextAlignment::Left, "name");
    content->addSubview(nameLabel_);

    diffrentImage_ = picture(ui::Rect(161, 20, 12, 12), "", "badge");
    content->addSubview(diffrentImage_);

    // The time ends left of the topic mark, which would otherwise cover its
    // minutes.
    timeLabel_ = clearLabel(ui::Rect(width - 130 - kTimeClearOfMark, 14, 120, 24), 14, ui::Color::grayColor(),
                            ui::TextAlignment::Right, "time");
    content->addSubview(timeLabel_);

    markImage_ = picture(ui::Rect(width - 34, 14, 24, 24), "Traffic_ListMark_Image0.png", "topicMark");
    content->addSubview(markImage_);

    lineImage_ = picture(ui::Rect(), "Public-segmentationLine.png", "separator");
}

void VoiceListCustomCell::bulidCellInfor(const TrafficReport& report) {
    modelDic_ = report;
    // A report without a topic ("cate" missing or null) names no picture,
    // so its mark is empty; an empty "cate" names the plain mark.
    markImage_->setImage(report.cateGiven
                             ? ui::Image::imageNamed(base::format("Traffic_ListMark_Image%@.png", report.cate))
                             : nullptr);
    nameLabel_->setText(report.userName);
    timeLabel_->setText(traffic_row::reportTime(report.addTimeSeconds()));
    diffrentImage_->setFrame(ui::Rect(30, 30, 12, 12));
    showReporter(report);
    buildVoiceBubble(report);

    removeIfAny(textBubble_);
    removeIfAny(singleIView_);
    double lastBottom = voiceView()->frame().maxY();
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
    const std::int64_t seconds = report.audioSeconds();
    // A new bubble shows its unread dot; the list says afterwards whether
    // this report was heard (setisReaderImage).
    showVoiceBubble(traffic_row::VoiceBubble::build(
        voiceGrowth(seconds), seconds != 0 ? base::format("%@''", report.audioSecond) : std::string(), false));
}

void VoiceListCustomCell::buildTextBubble(const std::string& text, const std::string& thumbnail) {
    const bool withThumbnail = !thumbnail.empty();
    const double top = voiceView()->frame().maxY() + kBodyGap;
    textBubble_ = ui::View::create(
        ui::Rect(kBodyLeft, top, kBubbleWidth, withThumbnail ? kTextWithThumbnailHeight : kTextHeight));
    textBubble_->setName("textBubble");
    textBubble_->addSubview(
        picture(ui::Rect(0, 0, kBubbleWidth, 10), "Traffic_contentCell_TopImage.png", "textTop"));

    auto middle = picture(ui::Rect(0, 10, kBubbleWidth, withThumbnail ? 135 : 50),
                          "Traffic_contentCell_middelImage.png", "textMiddle");
    auto textLabel = clearLabel(ui::Rect(10, 0, 230, 50), 16, ui::Color::blackColor(), ui::TextAlignment::Left, "text");
    textLabel->setNumberOfLines(2);
    textLabel->setText(text);
    middle->addSubview(textLabel);
    if (withThumbnail) {
        middle->addSubview(traffic_row::thumbnail(ui::Rect(10, 60, 75, 75), thumbnail, "thumbnail"));
    }
    textBubble_->addSubview(middle);
    textBubble_->addSubview(picture(ui::Rect(0, middle->frame().maxY(), kBubbleWidth, 5),
                                       "Traffic_contentCell_BottomImage.png", "textBottom"));
    contentView()->addSubview(textBubble_);
}

void VoiceListCustomCell::buildSinglePhoto(const std::string& thumbnail) {
    singleIView_ = traffic_row::SinglePictureBox::build(voiceView()->frame().maxY() + kBodyGap, thumbnail).view;
    contentView()->addSubview(singleIView_);
}

void VoiceListCustomCell::placeSeparator(double lastBottom) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    lineImage_->setFrame(ui::Rect(0, lastBottom + kSeparatorGap, width, 1));
    if (!lineImage_->superview()) contentView()->addSubview(lineImage_);
}

double VoiceListCustomCell::contentBottom() const { return lineImage_->superview() ? lineImage_->frame().maxY() : 0; }

void VoiceListCustomCell::askToStart() {
    setisReaderImage(true);
    if (auto owner = delegate()) owner->startPlayTraffic(modelDic_, *this);
}

void VoiceListCustomCell::askToStop() {
    if (auto owner = delegate()) owner->stopPlayTraffic(modelDic_, *this);
}
