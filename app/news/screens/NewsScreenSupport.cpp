/*
 * Gives the news screens shared helpers for reading optional record fields, placing content below
 * the status bar and building a tab's title bar. The layout helpers work in one coordinate system:
 * startBelowStatusBar shifts the view's bounds and returns their top, which addNewsTabTitleBar
 * takes as `top` and listsBottom reads back from the view. The shift therefore has to come before
 * listsBottom is asked.
 */
#include "app/news/screens/NewsScreenSupport.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/news/screens/QVInfor_MainTabBarController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace news_screens {

std::optional<std::string> optionalText(const base::Dictionary& record, std::string_view key) {
    const base::Value* value = record.find(key);
    if (!value || value->isNull()) return std::nullopt;
    return value->description();
}

std::optional<std::string> optionalPlainText(const base::Dictionary& record, std::string_view key) {
    const base::Value* value = record.find(key);
    // Both a missing key and a value that is not text end as a null pointer here, so one test
    // covers them.
    const std::string* text = value ? value->asString() : nullptr;
    if (!text) return std::nullopt;
    return *text;
}

double startBelowStatusBar(ui::View& view) {
    const double top = -kit::statusBarOffset();
    if (top < 0) {
        ui::Rect bounds = view.bounds();
        // A negative origin moves the content down: with -20, a subview at y 0 appears 20 points
        // below the view's top edge. The value is assigned, not subtracted, so a second call does
        // not shift further.
        bounds.origin.y = top;
        view.setBounds(bounds);
    }
    return top;
}

double listsBottom(ui::ViewController& tab) {
    // This is a coordinate, not a height. With a 568 point screen and bounds starting at -20 it is
    // 548, and a list placed at y 44 would be 504 high before the bottom bar is taken off.
    const double bottom = tab.view()->bounds().origin.y + kit::screenHeight();
    // Without a tab bar controller the cast gives null, and the list runs to the foot of the
    // screen.
    const bool underSectionBar = std::dynamic_pointer_cast<QVInfor_MainTabBarController>(tab.tabBarController()) != nullptr;
    return underSectionBar ? bottom - QVInfor_MainTabBarController::kBottomBarHeight : bottom;
}

NewsTabTitleBar addNewsTabTitleBar(ui::View& view, double top, const std::string& title) {
    constexpr double kBarHeight = 44;
    const double width = kit::screenWidth();
    NewsTabTitleBar bar;
    // The lower edge stays at 44 whatever `top` is: -20 gives a height of 64, and 0 gives 44.
    bar.navBarImage = ui::ImageView::create(ui::Rect(0, top, width, kBarHeight - top));
    bar.navBarImage->setName("navBarImage");
    bar.navBarImage->setBackgroundColor(kit::houseBlue());
    bar.navBarImage->setImage(ui::Image::imageNamed("Public-NarBar-Image"));
    view.addSubview(bar.navBarImage);

    // On a 320 point screen the left edge is (320 - 44) / 2 = 138. The label is added after the
    // picture so that it draws over it.
    bar.titleLabel = ui::Label::create(ui::Rect((width - kBarHeight) / 2, 0, kBarHeight, kBarHeight));
    bar.titleLabel->setName("titleLabel");
    bar.titleLabel->setBackgroundColor(ui::Color::clearColor());
    bar.titleLabel->setTextAlignment(ui::TextAlignment::Center);
    bar.titleLabel->setFont(ui::Font::boldSystemFontOfSize(20));
    bar.titleLabel->setTextColor(ui::Color::whiteColor());
    bar.titleLabel->setText(title);
    view.addSubview(bar.titleLabel);

    bar.backButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    bar.backButton->setName("backButton");
    bar.backButton->setFrame(ui::Rect(0, 0, 50, kBarHeight));
    bar.backButton->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    view.addSubview(bar.backButton);
    return bar;
}

}  // namespace news_screens
