/*
 * Builds the header of a report's detail from top to bottom, at fixed offsets from its edges.
 * textBottom_ carries the lowest edge so far from the voice bubble through the text to the
 * pictures, so create() must call the build steps in that order. layoutPictures() then stacks the
 * pictures and sets the view's height; it runs once in create() and again whenever showPicture()
 * puts a loaded image in place of a placeholder.
 */
#include "app/traffic/reports/TrafficDetailHeaderView.h"

#include <algorithm>

#include "app/traffic/list/TrafficRowParts.h"
#include "app/traffic/list/VoiceListCustomCell.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace traffic_detail_header {

const ui::Color kHeaderBackground = ui::Color::rgb255(248, 248, 248);
const ui::Color kCitizenBlue = ui::Color::rgb255(87, 189, 235);
const ui::Color kOfficialOrange = ui::Color::rgb255(255, 159, 35);
constexpr const char* kAvatarPlaceholder = "Traffic_UserDefault_Image.png";
constexpr const char* kOfficialAvatar = "icon.png";
constexpr const char* kOfficialBadge = "Traffic_Deffernt_Image.png";
constexpr double kTextFontSize = 16;
// The height offered when measuring the text, large enough to act as no limit for ordinary
// reports.
constexpr double kLongestText = 20000;
constexpr double kBlockGap = 10;
constexpr double kPictureInset = 5;
constexpr double kPlaceholderWidth = 174;
// A picture address shorter than this is no picture ("", "(null)").
constexpr std::size_t kShortestAddress = 9;

// Reporter levels 2 and 3 report for the service itself.
bool isOfficial(std::int64_t level) { return level == 2 || level == 3; }

}  // namespace traffic_detail_header

std::shared_ptr<TrafficDetailHeaderView> TrafficDetailHeaderView::create(const TrafficReport& report, double width) {
    // The view starts with height 0 and gets its real height only from layoutPictures(), the last
    // step.
    auto header = adopt(new TrafficDetailHeaderView(width));
    header->buildAuthor(report);
    header->buildVoice(report);
    header->buildText(report.content);
    header->buildPictures(pictureCount(report));
    header->layoutPictures();
    return header;
}

TrafficDetailHeaderView::TrafficDetailHeaderView(double width) : ui::View(ui::Rect(0, 0, width, 0)) {
    setName("reportHeader");
    setBackgroundColor(traffic_detail_header::kHeaderBackground);
}

double TrafficDetailHeaderView::voiceMiddleWidth(std::int64_t seconds) {
    // A recording of 10 seconds gives 50 + 20 = 70.
    return 50 + VoiceListCustomCell::voiceGrowth(seconds);
}

int TrafficDetailHeaderView::pictureCount(const TrafficReport& report) {
    const auto holds = [](const std::string& address) {
        // Counted in UTF-16 units; "(null)" has 6 and falls short of 9.
        return base::text::utf16Length(address) >= traffic_detail_header::kShortestAddress;
    };
    // Tested from the last picture back, so a report with only "img3" still gets three places.
    // Index and address thus stay matched with pictureAddress(), and a place without an address
    // keeps its placeholder.
    if (holds(report.img3)) return 3;
    if (holds(report.img2)) return 2;
    return holds(report.img1) ? 1 : 0;
}

std::string TrafficDetailHeaderView::pictureAddress(const TrafficReport& report, int index) {
    switch (index) {
        case 0:
            return report.img1;
        case 1:
            return report.img2;
        case 2:
            return report.img3;
        default:
            return {};
    }
}

void TrafficDetailHeaderView::buildAuthor(const TrafficReport& report) {
    const double width = bounds().size.width;
    avatar_ = traffic_row::picture(ui::Rect(10, 10, 40, 40), traffic_detail_header::kAvatarPlaceholder, "avatar");
    // Half of the side of 40, which makes the avatar a circle.
    avatar_->layer().setCornerRadius(20);
    avatar_->setClipsToBounds(true);
    addSubview(avatar_);
    // Ends at 50 both ways, like the avatar, so it covers the lower right corner; it is added
    // later in order to lie on top. It stays hidden unless the reporter is official.
    badge_ = traffic_row::picture(ui::Rect(38, 38, 12, 12), "", "badge");
    badge_->setHidden(true);
    addSubview(badge_);

    nameLabel_ = traffic_row::label(ui::Rect(61, 14, 150, 24), traffic_detail_header::kTextFontSize,
                                    ui::Color::blackColor(), ui::TextAlignment::Left, "name");
    nameLabel_->setText(report.userName);
    addSubview(nameLabel_);
    // Ends 38 points from the right edge, 4 short of the topic mark, which starts at 34.
    timeLabel_ = traffic_row::label(ui::Rect(width - 158, 14, 120, 24), 14, ui::Color::grayColor(),
                                    ui::TextAlignment::Right, "time");
    timeLabel_->setText(traffic_row::reportTime(report.addTimeSeconds()));
    addSubview(timeLabel_);
    // A report without a topic ("cate" missing or null) names no picture,
    // so its mark stays empty; an empty "cate" names the plain mark.
    topicMark_ = traffic_row::picture(
        ui::Rect(width - 34, 14, 24, 24),
        report.cateGiven ? base::format("Traffic_ListMark_Image%@.png", report.cate) : std::string(), "topicMark");
    addSubview(topicMark_);

    // A level other than 1, 2 or 3 keeps what was set above: placeholder avatar, black name, no
    // badge.
    const std::int64_t level = report.userLevelValue();
    if (level == 1) {
        sdk::setImageWithURL(avatar_, report.avatar, ui::Image::imageNamed(traffic_detail_header::kAvatarPlaceholder));
        nameLabel_->setTextColor(traffic_detail_header::kCitizenBlue);
    } else if (traffic_detail_header::isOfficial(level)) {
        // Official reporters share a bundled picture; the address in the report is not used for
        // them.
        avatar_->setImage(ui::Image::imageNamed(traffic_detail_header::kOfficialAvatar));
        badge_->setImage(ui::Image::imageNamed(traffic_detail_header::kOfficialBadge));
        badge_->setHidden(false);
        nameLabel_->setTextColor(traffic_detail_header::kOfficialOrange);
    }

    // At a width of 320 both places start at x = 270 and the official one is just 10 points lower.
    // The citizen's follows the right edge at other widths, the official one does not.
    const ui::Point abuseOrigin =
        traffic_detail_header::isOfficial(level) ? ui::Point(270, 48) : ui::Point(width - 50, 38);
    jubaoButton_ = ui::Button::create(ui::Rect(abuseOrigin.x, abuseOrigin.y, 44, 21));
    jubaoButton_->setName("jubao");
    jubaoButton_->setImage(ui::Image::imageNamed("Comment_jubao_image"), ui::ControlState::Normal);
    addSubview(jubaoButton_);
}

void TrafficDetailHeaderView::buildVoice(const TrafficReport& report) {
    const std::int64_t seconds = report.audioSeconds();
    // A length of 0 shows no text; otherwise the report's own text is used, so "12" reads "12''".
    const std::string secondsText = seconds == 0 ? std::string() : base::format("%@''", report.audioSecond);
    auto bubble = traffic_row::VoiceBubble::build(VoiceListCustomCell::voiceGrowth(seconds), secondsText, true);
    voiceBubble_ = bubble.view;
    voiceBubble_->setFrame(
        ui::Rect(kBubbleLeft, traffic_row::VoiceBubble::kTop, kBubbleColumn, traffic_row::VoiceBubble::kHeight));
    // The middle piece is found by its name, so that name must match the one the bubble's builder
    // gives it; without a match voiceMiddle_ stays null.
    for (const auto& part : voiceBubble_->subviews()) {
        if (part->name() == "voiceMiddle") voiceMiddle_ = part;
    }
    secondsLabel_ = bubble.secondsLabel;
    voiceMark_ = bubble.voiceMark;
    voiceButton_ = bubble.button;
    addSubview(voiceBubble_);
    // The bubble is built for every report, even one with a length of 0, so what follows always
    // starts below it.
    textBottom_ = voiceBubble_->frame().maxY();
}

void TrafficDetailHeaderView::buildText(const std::string& content) {
    // Without text contentLabel_ stays null, which users of contentLabel() must expect, and the
    // pictures move up to follow the bubble.
    if (content.empty()) return;
    // Measured with the font size and width the label gets below, so that the lines break alike
    // and the height fits. Short texts still get 30 points.
    const double height = std::max(
        kLeastTextHeight, ui::TextMetrics::sizeWithFont(
                              content, ui::Font::systemFontOfSize(traffic_detail_header::kTextFontSize),
                              ui::Size(kTextWidth, traffic_detail_header::kLongestText), ui::LineBreakMode::WordWrap)
                              .height);
    contentLabel_ = traffic_row::label(
        ui::Rect(kBubbleLeft + 10, textBottom_ + traffic_detail_header::kBlockGap, kTextWidth, height),
        traffic_detail_header::kTextFontSize, ui::Color::blackColor(), ui::TextAlignment::Left, "content");
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setText(content);
    addSubview(contentLabel_);
    textBottom_ = contentLabel_->frame().maxY();
}

void TrafficDetailHeaderView::buildPictures(int count) {
    // The left edge is 52 + 10 + 5 = 67, 5 points in from the text. The height is left at 0 for
    // layoutPictures() to fill in.
    pictureArea_ = ui::View::create(ui::Rect(kBubbleLeft + 10 + traffic_detail_header::kPictureInset,
                                             textBottom_ + traffic_detail_header::kBlockGap, kWidestPicture, 0));
    pictureArea_->setName("pictureArea");
    for (int i = 0; i < count; ++i) {
        auto picture =
            traffic_row::picture(ui::Rect(0, 0, traffic_detail_header::kPlaceholderWidth, kPlaceholderHeight),
                                 kPicturePlaceholder, base::format("picture%d", i + 1));
        pictureArea_->addSubview(picture);
        // Moved only after addSubview(), since the move leaves the local pointer empty.
        pictures_.push_back(std::move(picture));
    }
    // Added even with no pictures, because layoutPictures() uses the area without a test.
    addSubview(pictureArea_);
}

void TrafficDetailHeaderView::showPicture(int index, const ui::ImagePtr& image) {
    // An image that failed to load, or an index without a place, changes nothing, and the
    // placeholder stays.
    if (!image || index < 0 || index >= static_cast<int>(pictures_.size())) return;
    const ui::Size size = image->size();
    // An image of 480 by 320 gets scale 0.5 and shows at 240 by 160; one 100 wide keeps its size.
    // Dividing only when wider than 240 also rules out a division by zero.
    const double scale = size.width > kWidestPicture ? kWidestPicture / size.width : 1;
    auto& picture = pictures_[static_cast<std::size_t>(index)];
    picture->setImage(image);
    // The y of 0 is only provisional: layoutPictures() must follow, or the picture would cover the
    // first one.
    picture->setFrame(ui::Rect(0, 0, size.width * scale, size.height * scale));
    layoutPictures();
}

void TrafficDetailHeaderView::layoutPictures() {
    // Pictures not yet arrived (or that failed) keep their placeholder's
    // height in the stack, so none overlaps another.
    double top = 0;
    for (const auto& picture : pictures_) {
        ui::Rect frame = picture->frame();
        frame.origin.y = top;
        picture->setFrame(frame);
        // Two placeholders of 100 land at 0 and 110 and leave top at 220. The gap after the last
        // picture is kept, so the view ends 10 + 20 = 30 points below it.
        top += frame.size.height + kPictureGap;
    }
    ui::Rect area = pictureArea_->frame();
    area.size.height = top;
    pictureArea_->setFrame(area);
    // The empty area starts 10 points below the text, so using its end would add a gap for
    // pictures that are not there.
    const double bottom = pictures_.empty() ? textBottom_ : area.maxY();
    ui::Rect frame = this->frame();
    frame.size.height = bottom + kBottomMargin;
    setFrame(frame);
}
