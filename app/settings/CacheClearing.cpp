/*
 * Moves the deletes off the calling thread and brings their answer back to the main one.
 * clearStoredNews shows the HUD at once, runs the work on a detached thread, then queues a single
 * main-thread block that hides the HUD before it calls done, so done may touch views.
 */
#include "app/settings/CacheClearing.h"

#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/views/View.h"

namespace cache_clearing {

// Every delete runs, even after one failed, so as much as can go goes.
bool removingRequestData() {
    const auto db = Resource::sharedResource()->db();
    if (!db) return false;
    // Each result is kept in a local first: chaining the calls with && would skip the later
    // deletes once one returned false.
    const bool channels = db->deleteChannelList();
    const bool subjects = db->deleteSubjectList();
    const bool news = db->deleteNews();
    return channels && subjects && news;
}

std::shared_ptr<sdk::ProgressHUD> addProgressHUD(const std::shared_ptr<ui::View>& over) {
    auto hud = sdk::ProgressHUD::initWithView(over);
    hud->setLabelText(kProgressText);
    hud->setRemoveFromSuperViewOnHide(true);
    over->addSubview(hud);
    return hud;
}

void clearStoredNews(std::shared_ptr<sdk::ProgressHUD> hud, std::function<void(bool cleared)> done,
                     std::function<bool()> work) {
    if (hud) hud->show(ui::Animated::Yes);
    // The closure holds the HUD and both callbacks, so they outlive the caller; mutable lets the
    // inner block take them by move.
    rt::Thread::detach([hud, done = std::move(done), work = std::move(work)]() mutable {
        const bool cleared = work ? work() : removingRequestData();
        rt::DispatchQueue::main()->async([hud = std::move(hud), done = std::move(done), cleared] {
            if (hud) hud->hide(ui::Animated::Yes);
            if (done) done(cleared);
        });
    });
}

}  // namespace cache_clearing
