#pragma once

#include <functional>
#include <memory>

namespace sdk {
class ProgressHUD;
}
namespace ui {
class View;
}

// Clearing the stored news, shared by the settings screen and the network
// settings: channels, subjects and every visible news item that is not a
// favourite, with its rendered page and list picture, are deleted from the
// application database on a detached thread, under the screen's progress
// HUD ("正在清除数据..."), which hides and leaves when the database has
// answered; without a HUD none shows (a screen hands its HUD to its first
// clear only). `done` runs on the main thread with whether every delete
// reached the database; favourites, files and user defaults stay.
namespace cache_clearing {

inline constexpr const char* kProgressText = "正在清除数据...";
inline constexpr const char* kFailedMessage = "清除数据失败，请稍后重试";

// The deletes themselves, run on the clearing thread: every one is tried,
// even after one failed; true when all reached the database.
bool removingRequestData();

// The clearing HUD a screen adds when it opens: over `over`, hidden until a
// clear shows it, gone from the view once that clear has hidden it.
std::shared_ptr<sdk::ProgressHUD> addProgressHUD(const std::shared_ptr<ui::View>& over);

// `work` is what the clearing thread runs (a screen's own name for the
// deletes above).
void clearStoredNews(std::shared_ptr<sdk::ProgressHUD> hud, std::function<void(bool cleared)> done,
                     std::function<bool()> work = removingRequestData);

}  // namespace cache_clearing
