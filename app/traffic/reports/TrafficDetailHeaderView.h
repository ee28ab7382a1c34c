#pragma once

// The report part of the road-report detail, shown as its table's header:
// the author (avatar, badge and name colour by reporter level), the time in
// the service city's clock, the topic mark, the abuse button, the voice
// bubble with its play button, the text, and up to three pictures stacked
// under it. Pictures arrive one at a time (showPicture); each arrival lays
// the pictures out again and the view takes its new height, which the
// owner gives back to the table.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/traffic/models/TrafficReport.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class TrafficDetailHeaderView : public ui::View {
public:
    static constexpr double kBubbleLeft = 52;
    static constexpr double kBubbleColumn = 249;
    static constexpr double kTextWidth = 230;
    static constexpr double kLeastTextHeight = 30;
    static constexpr double kWidestPicture = 240;
    static constexpr double kPlaceholderHeight = 100;
    static constexpr double kPictureGap = 10;
    static constexpr double kBottomMargin = 20;
    static constexpr const char* kPicturePlaceholder = "default_174_130.png";

    static std::shared_ptr<TrafficDetailHeaderView> create(const TrafficReport& report, double width);
    std::string className() const override { return "TrafficDetailHeaderView"; }

    // The width of the bubble's middle for a recording of `seconds`: 50
    // points and 2 a second up to a minute, 20 for a length of 0.
    static double voiceMiddleWidth(std::int64_t seconds);
    // How many pictures a report shows: "img3" of at least 9 characters
    // gives 3, else "img2" 2, else "img1" 1, else none ("(null)" is none).
    static int pictureCount(const TrafficReport& report);
    // The address of picture `index` (from 0).
    static std::string pictureAddress(const TrafficReport& report, int index);

    // Picture `index` arrived: it shows at its own size, scaled down to
    // 240 points wide when wider, and the view is laid out again.
    void showPicture(int index, const ui::ImagePtr& image);

    const std::vector<std::shared_ptr<ui::ImageView>>& pictures() const { return pictures_; }
    const std::shared_ptr<ui::ImageView>& avatar() const { return avatar_; }
    const std::shared_ptr<ui::ImageView>& badge() const { return badge_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::ImageView>& topicMark() const { return topicMark_; }
    const std::shared_ptr<ui::Button>& jubaoButton() const { return jubaoButton_; }
    const std::shared_ptr<ui::View>& voiceBubble() const { return voiceBubble_; }
    const std::shared_ptr<ui::View>& voiceMiddle() const { return voiceMiddle_; }
    const std::shared_ptr<ui::Label>& secondsLabel() const { return secondsLabel_; }
    const std::shared_ptr<ui::ImageView>& voiceMark() const { return voiceMark_; }
    const std::shared_ptr<ui::Button>& voiceButton() const { return voiceButton_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::View>& pictureArea() const { return pictureArea_; }

protected:
    explicit TrafficDetailHeaderView(double width);

private:
    void buildAuthor(const TrafficReport& report);
    void buildVoice(const TrafficReport& report);
    void buildText(const std::string& content);
    void buildPictures(int count);
    // Stacks the pictures (each at its height, 10 points after each) and
    // ends the view 20 points below them.
    void layoutPictures();

    std::shared_ptr<ui::ImageView> avatar_;
    std::shared_ptr<ui::ImageView> badge_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::ImageView> topicMark_;
    std::shared_ptr<ui::Button> jubaoButton_;
    std::shared_ptr<ui::View> voiceBubble_;
    std::shared_ptr<ui::View> voiceMiddle_;
    std::shared_ptr<ui::Label> secondsLabel_;
    std::shared_ptr<ui::ImageView> voiceMark_;
    std::shared_ptr<ui::Button> voiceButton_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::View> pictureArea_;
    std::vector<std::shared_ptr<ui::ImageView>> pictures_;
    double textBottom_ = 0;
};
