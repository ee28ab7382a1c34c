#include "app/share/weibo/WeiboScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/share/weibo/CommentAndForwardViewController.h"
#include "app/share/weibo/WeiBoQuanViewController.h"

namespace {

// The composer as a post's page opens it; forwarding asks for the Sina
// Weibo account first, so it is how the social sign-in is reached.
std::shared_ptr<ui::ViewController> makeComposer(const ScreenTable::Properties& properties) {
    auto screen = CommentAndForwardViewController::create();
    if (const std::string* id = properties.findString("weiBoId")) screen->setWeiBoId(*id);
    if (const std::string* content = properties.findString("content")) screen->setContent(*content);
    const base::Value* mode = properties.find("weiBoSendtype");
    screen->setWeiBoSendtype(mode && mode->intValue() == CommentAndForwardViewController::kForwardMode
                                 ? CommentAndForwardViewController::kForwardMode
                                 : CommentAndForwardViewController::kCommentMode);
    return screen;
}

}  // namespace

void registerWeiboScreens() {
    ScreenTable::registerMaker("WeiBoQuanViewController",
                               [](const ScreenTable::Properties&) { return WeiBoQuanViewController::init(); });
    ScreenTable::registerMaker("CommentAndForwardViewController", makeComposer);
}
