#pragma once

#include <memory>
#include <string>

class VekTaCuteMovieViewControllerViewController;
class VekTaMovieViewControllerDelegate;
namespace ui {
class ViewController;
}

namespace videonews {

// The text every video news screen shows for an item it cannot play.
inline constexpr const char* kDeletedToast = "该视频已删除";

// Presents the kit's stream player full screen over `presenter` (animated)
// and plays the address; the delegate is told when the player closes.
std::shared_ptr<VekTaCuteMovieViewControllerViewController> playFullScreen(
    const std::shared_ptr<ui::ViewController>& presenter, const std::string& address,
    std::weak_ptr<VekTaMovieViewControllerDelegate> delegate);

}  // namespace videonews
