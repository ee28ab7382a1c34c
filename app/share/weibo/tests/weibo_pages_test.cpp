// The circle's pages on their own: the new-post banner's timing, the
// personal page's title, and buttons without a holder.

#include <gtest/gtest.h>

#include "app/share/weibo/tests/weibo_fixture.h"

namespace weibo_test {
namespace {

using Pages = WeiboTest;

TEST_F(Pages, two_banner_shows_a_second_apart_keep_it_down_until_two_seconds_after_the_second) {
    auto main = WBQMainWebViewController::create();
    showInNavigation(main);
    auto bannerY = [&] { return main->updateBackView()->frame().origin.y; };
    EXPECT_EQ(bannerY(), WBQMainWebViewController::kBannerRestingY);

    main->showUpdateBackView();
    loop.advance(1.0);
    EXPECT_EQ(bannerY(), WBQMainWebViewController::kBannerShownY);
    main->showUpdateBackView();
    loop.advance(1.5);  // the first hide has come and gone
    EXPECT_EQ(bannerY(), WBQMainWebViewController::kBannerShownY);
    EXPECT_EQ(main->numOfHidden(), 1);
    loop.advance(0.6);
    EXPECT_EQ(bannerY(), WBQMainWebViewController::kBannerRestingY);
    EXPECT_EQ(main->numOfHidden(), 0);
}

TEST_F(Pages, the_personal_title_follows_the_presenters_name) {
    auto personal = WBQPersonalWebViewController::create();
    showInNavigation(personal);
    EXPECT_EQ(personal->weiBoTitle()->text(), "个人微博");
    personal->setWebViewTitle("小美");
    EXPECT_EQ(personal->weiBoTitle()->text(), "小美的微博");
    personal->setWebViewTitle("交通台微博");
    EXPECT_EQ(personal->weiBoTitle()->text(), "交通台微博");
}

TEST_F(Pages, a_button_without_a_holder_does_nothing) {
    auto main = WBQMainWebViewController::create();
    showInNavigation(main);
    for (const char* name : {"home", "refresh"}) {
        auto button = ui::query::find<ui::Button>(main->view(), name);
        ASSERT_TRUE(button) << name;
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(navigation->topViewController(), main);
}

}  // namespace
}  // namespace weibo_test
