#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/account/signin/AccountReplyValues.h"

namespace ui {
class Button;
class TextField;
class View;
}  // namespace ui

// What the three screens of the security-question reset share: the
// pay-password frame titled "密保问题重置" on a light grey view, a content
// view right below the bar, the no-network cover, and the blue captioned
// bars that hold their fields.
namespace question_reset {

inline constexpr const char* kTitle = "密保问题重置";
inline constexpr const char* kErrorTitle = "设置密码结果";
inline constexpr const char* kNoReplyMessage = "网络连接失败";

// What the error panel says after a refused check: the reply's "errorMsg"
// as it comes (nothing when it has none), or "网络连接失败" when no reply
// came at all.
inline std::string checkFailureMessage(const std::optional<base::Dictionary>& reply) {
    if (!reply) return kNoReplyMessage;
    return account_reply::messageOf(reply).value_or(std::string());
}

struct Frame {
    std::shared_ptr<ui::Button> back;
    std::shared_ptr<ui::View> content;
};
// The frame on `root`; the caller wires the back button.
Frame buildFrame(ui::View& root);

// Without a network, the no-network picture over the middle of the screen,
// taking the touches there.
void coverWhenOffline(ui::View& root);

// A bar of the reset's forms in the band colour at `frame`, added to
// `parent`: the white caption, centred, `captionWidth` wide on its left, and
// the field (white, black 16-point text) in the frame it has inside the bar.
std::shared_ptr<ui::View> addCaptionedBar(ui::View& parent, double x, double top, double width, double height,
                                          const std::string& caption, double captionWidth,
                                          const std::shared_ptr<ui::TextField>& field);

}  // namespace question_reset
