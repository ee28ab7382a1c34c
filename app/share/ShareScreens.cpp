/*
 * Turns the properties of an open-by-name request into a ready screen. registerShareScreens hands
 * ScreenTable one maker per class name, and each maker creates its screen and copies the
 * properties it knows into it before returning it. An absent property falls back to a default. The
 * makers are reached through the table alone, so registration has to come before the first request
 * for one of these names.
 */
#include "app/share/ShareScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/news/News.h"
#include "app/share/ShareDialogViewController.h"
#include "app/share/SocialBandSettingViewController.h"
#include "app/share/votes/VoteidViewController.h"

namespace {

// An absent key reads as false, so openers pass just the flags they want set.
bool flag(const ScreenTable::Properties& properties, std::string_view key) {
    const base::Value* value = properties.find(key);
    return value && value->boolValue();
}

std::shared_ptr<ui::ViewController> makeVoteScreen(const ScreenTable::Properties& properties) {
    // The news list's poll item opens the screen by its interface name (with
    // the item's poll, when it names one); the home module and the news tab
    // open it plainly.
    const std::string* nibName = properties.findString("nibName");
    const std::string* voteId = properties.findString("voteId");
    if (!nibName && !voteId) return VoteidViewController::create();
    // A poll id without an interface name still needs one here, so the class name stands in.
    auto screen = VoteidViewController::initWithNibName(nibName ? *nibName : "VoteidViewController");
    if (voteId) screen->setVoteId(*voteId);
    return screen;
}

std::shared_ptr<ui::ViewController> makeBindingScreen(const ScreenTable::Properties& properties) {
    auto screen = SocialBandSettingViewController::initWithNibName();
    screen->setBCalledFromOtherModel(flag(properties, "bCalledFromOtherModel"));
    screen->setBCalledFromRegister(flag(properties, "bCalledFromRegister"));
    return screen;
}

std::shared_ptr<ui::ViewController> makeShareDialog(const ScreenTable::Properties& properties) {
    auto dialog = ShareDialogViewController::initWithNibName();
    // newsId decides the kind of share: with it, clientName and content are ignored even when
    // present.
    if (const std::string* newsId = properties.findString("newsId")) {
        auto news = News::create();
        news->newsId = *newsId;
        if (const std::string* title = properties.findString("newsTitle")) news->title = *title;
        const base::Value* shareType = properties.find("shareType");
        // A missing shareType counts as 0. The news is moved away here, so its fields must be
        // filled in before this call.
        dialog->setUpShareNews(std::move(news), shareType ? static_cast<std::int32_t>(shareType->intValue()) : 0);
    } else {
        const std::string* client = properties.findString("clientName");
        const std::string* content = properties.findString("content");
        dialog->setUpShareMedia(client ? *client : "", content ? *content : "");
    }
    return dialog;
}

}  // namespace

void registerShareScreens() {
    ScreenTable::registerMaker("VoteidViewController", makeVoteScreen);
    ScreenTable::registerMaker("SocialBandSettingViewController", makeBindingScreen);
    ScreenTable::registerMaker("ShareDialogViewController", makeShareDialog);
}
