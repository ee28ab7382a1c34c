/*
 * Sizes and dresses a comment-count button from a count held as text. A caller makes the button
 * once, reads the count out of the reply, then has it shown. Each showing sets the frame, the
 * title and both backgrounds afresh, so the button can change between its two looks in either
 * order, and needs barTop again each time.
 */
#include "app/video/screens/CommentCountButton.h"

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/NullSafe.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace video_comments {

namespace {

constexpr double kMinimumWidth = 55;
constexpr double kTextPadding = 25;

void frameForTitle(ui::Button& button, const std::string& title, double measureSize, double barTop) {
    // The text's width plus 25, but at least 55: a title measured at 20 gives 45 and so takes 55,
    // one measured at 60 takes 85. The right edge stays 5 points from the screen's, so a longer
    // title grows to the left.
    const double width =
        std::max(kMinimumWidth, ui::TextMetrics::sizeWithFont(title, ui::Font::systemFontOfSize(measureSize)).width +
                                    kTextPadding);
    button.setFrame(ui::Rect(kit::screenWidth() - 5 - width, barTop + 10, width, 24));
    button.setTitle(title, ui::ControlState::Normal);
    button.setBackgroundImage(ui::Image::imageNamed("Live_Comment_BackImage.png"), ui::ControlState::Normal);
    button.setBackgroundImage(ui::Image::imageNamed("Live_Comment_BackImageON.png"), ui::ControlState::Highlighted);
}

}  // namespace

std::shared_ptr<ui::Button> makeCommentCountButton(double barTop, std::optional<ui::Color> titleColour) {
    auto button = ui::Button::create();
    button->setName("commentCount");
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    if (titleColour) button->setTitleColor(*titleColour, ui::ControlState::Normal);
    frameForTitle(*button, kInitialTitle, 15, barTop);
    return button;
}

void showCommentCount(ui::Button& button, const std::string& count, double barTop) {
    // Compared as text: an empty count or "00" doesn't match and gets the titled look below.
    if (count == "0") {
        button.setFrame(ui::Rect(kit::screenWidth() - 50, barTop, 50, 44));
        button.setTitle("", ui::ControlState::Normal);
        button.setBackgroundImage(ui::Image::imageNamed("Live_commentNull_Image.png"), ui::ControlState::Normal);
        button.setBackgroundImage(ui::Image::imageNamed("Live_commentNull_ImageON.png"),
                                  ui::ControlState::Highlighted);
        return;
    }
    frameForTitle(button, count + " 评论", 12, barTop);
}

std::optional<std::string> countFromReply(const base::Value* reply) {
    // No value here lets the caller tell an unusable reply from a real count of "0".
    if (!reply || !reply->isDictionary()) return std::nullopt;
    return stringObjectForKey(dictionaryObjectForKey(*reply, "data"), "ct");
}

}  // namespace video_comments
