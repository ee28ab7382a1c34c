#pragma once

#include <functional>
#include <memory>

namespace ui {
class View;
}

// Clearing the stored news, shared by the settings screen and the network
// settings: channels, subjects and every visible news item that is not a
// favourite, with its rendered page and list picture, are deleted from the
// application database on a detached thread, under a progress HUD
// ("正在清除数据...") over `over`, which hides and leaves when the database
// has answered; without `over` no HUD shows (a screen shows it for its
// first clear only). `done` runs on the main thread with whether every
// delete reached the database; favourites, files and user defaults stay.
namespace cache_clearing {

inline constexpr const char* kProgressText = "正在清除数据...";
inline constexpr const char* kFailedMessage = "清除数据失败，请稍后重试";

// The deletes themselves, run on the clearing thread: every one is tried,
// even after one failed; true when all reached the database.
bool removingRequestData();

// `work` is what the clearing thread runs (a screen's own name for the
// deletes above).
void clearStoredNews(const std::shared_ptr<ui::View>& over, std::function<void(bool cleared)> done,
                     std::function<bool()> work = removingRequestData);

}  // namespace cache_clearing
