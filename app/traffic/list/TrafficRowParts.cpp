/*
 * Builds the views that the traffic rows share: labels, pictures, loading thumbnails, the voice
 * bubble and the single-picture box. The builders return views that are not yet in a row; the
 * caller places them, keeps the parts it needs and connects taps. A voice bubble's width comes
 * from growthFor, whose result goes to VoiceBubble::build, and animateVoiceMark can later run on
 * the bubble's mark.
 */
#include "app/traffic/list/TrafficRowParts.h"

#include <algorithm>

#include "app/kit/frame/KTGeneralControl.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace traffic_row {

namespace {

// Report times read as the service city's clock, wherever the device is.
constexpr const char* kReportTimeZone = "Asia/Shanghai";
// The still mark, and also the last frame of its animation.
constexpr const char* kVoiceMarkPicture = "Traffic_VoiceMark_Image.png";
constexpr const char* kPicturePlaceholder = "news_list_pic.png";
constexpr double kCapWidth = 27;
constexpr double kMiddleLeft = 21;
constexpr double kMiddleExtra = 50;
constexpr double kRightCapWidth = 6;
constexpr double kDotSize = 6;

}  // namespace

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& colour,
                                 ui::TextAlignment alignment, const std::string& name) {
    auto view = ui::Label::create(frame);
    view->setName(name);
    view->setFont(ui::Font::systemFontOfSize(size));
    view->setTextColor(colour);
    view->setTextAlignment(alignment);
    return view;
}

std::shared_ptr<ui::Label> clearLabel(const ui::Rect& frame, double size, const ui::Color& colour,
                                      ui::TextAlignment alignment, const std::string& name) {
    auto view = label(frame, size, colour, alignment, name);
    view->setBackgroundColor(ui::Color::clearColor());
    return view;
}

std::shared_ptr<ui::ImageView> picture(const ui::Rect& frame, std::string_view image, const std::string& name) {
    auto view = KTGeneralControl::createImageView(frame, image);
    view->setName(name);
    return view;
}

// The pattern has no year, so the same date and time in two years read alike. 0 gives "01-01
// 08:00". If the zone is not found, the formatter keeps its own default zone.
std::string reportTime(std::int64_t secondsSince1970) {
    fnd::DateFormatter formatter("MM-dd HH:mm");
    if (auto zone = fnd::TimeZone::timeZoneWithName(kReportTimeZone)) formatter.setTimeZone(*zone);
    return formatter.stringFromDate(base::Date::fromTimeIntervalSince1970(static_cast<double>(secondsSince1970)));
}

// Takes the caller's pointer by reference and empties it, so a later check of that member sees no
// view; an empty pointer is fine.
void removeIfAny(std::shared_ptr<ui::View>& view) {
    if (view) view->removeFromSuperview();
    view.reset();
}

// The quotient is cut to whole points, so 2.9 would become 2 and the longest recording never grows
// past kWidth - 83.
double VoiceBubble::pointsPerSecond() {
    return static_cast<double>(static_cast<int>((kWidth - 83) / static_cast<double>(kLongestSeconds)));
}

// Lengths below 0 count as 0 and those above kLongestSeconds as kLongestSeconds.
double VoiceBubble::growthFor(std::int64_t seconds) {
    return static_cast<double>(std::clamp<std::int64_t>(seconds, 0, kLongestSeconds)) * pointsPerSecond();
}

VoiceBubble VoiceBubble::build(double growth, const std::string& secondsText, bool read) {
    VoiceBubble bubble;
    // With a growth of 40 the middle is 90 wide, from x 21 to 111. It starts 6 points inside the
    // left cap and is added after it, so it covers the join.
    const double middleWidth = growth + kMiddleExtra;
    bubble.view = ui::View::create(ui::Rect(kLeft, kTop, kWidth, kHeight));
    bubble.view->setName("voiceBubble");
    bubble.view->setBackgroundColor(ui::Color::clearColor());
    bubble.view->addSubview(
        picture(ui::Rect(0, 0, kCapWidth, kHeight), "Traffic_VoiceCell_LeftImage.png", "voiceLeftCap"));
    auto middle =
        picture(ui::Rect(kMiddleLeft, 0, middleWidth, kHeight), "Traffic_VoiceCell_MiddelImage.png", "voiceMiddle");
    bubble.view->addSubview(middle);

    // Its right edge, growth + 71, is the middle's right edge, so the seconds move out as the
    // bubble grows.
    bubble.secondsLabel =
        clearLabel(ui::Rect(growth + kMiddleLeft, 9, 50, 18), 14, ui::Color::blackColor(), ui::TextAlignment::Right,
              "seconds");
    bubble.secondsLabel->setText(secondsText);
    bubble.view->addSubview(bubble.secondsLabel);

    const double middleRight = middle->frame().maxX();
    bubble.view->addSubview(picture(ui::Rect(middleRight, 0, kRightCapWidth, kHeight),
                                    "Traffic_VoiceCell_RightImage.png", "voiceRightCap"));
    bubble.unreadDot = picture(ui::Rect(middleRight, 6, kDotSize, kDotSize), "Traffic_DDop_Image.png", "unreadDot");
    bubble.unreadDot->setHidden(read);
    bubble.view->addSubview(bubble.unreadDot);

    bubble.voiceMark = picture(ui::Rect(10, 9, 11, 18), kVoiceMarkPicture, "voiceMark");
    bubble.view->addSubview(bubble.voiceMark);

    // Added last to lie above the pictures and take the taps. Its width, growth + 77, reaches the
    // right cap's end.
    bubble.button = ui::Button::create(ui::Rect(0, 0, middleWidth + kCapWidth, kHeight));
    bubble.button->setName("voiceButton");
    bubble.button->setSelected(false);
    bubble.view->addSubview(bubble.button);
    return bubble;
}

void animateVoiceMark(ui::ImageView& mark) {
    mark.setAnimationImages({ui::Image::imageNamed("Traffic_VoiceMark_Image1.png"),
                             ui::Image::imageNamed("Traffic_VoiceMark_Image2.png"),
                             ui::Image::imageNamed(kVoiceMarkPicture)});
    mark.setAnimationDuration(kVoiceMarkCycle);
    mark.startAnimating();
}

std::shared_ptr<ui::ImageView> thumbnail(const ui::Rect& frame, const std::string& address, const std::string& name) {
    auto view = picture(frame, "", name);
    sdk::setImageWithURL(view, address, ui::Image::imageNamed(kPicturePlaceholder));
    return view;
}

SinglePictureBox SinglePictureBox::build(double top, const std::string& address) {
    SinglePictureBox box;
    box.view = picture(ui::Rect(VoiceBubble::kLeft, top, kWidth, kHeight), "Traffic_ListImagebg.png", "singlePhoto");
    // The qualifier is needed: inside this type, thumbnail alone names the member, not the
    // function.
    box.thumbnail = traffic_row::thumbnail(ui::Rect(13, 16, 75, 75), address, "thumbnail");
    box.view->addSubview(box.thumbnail);
    return box;
}

}  // namespace traffic_row
