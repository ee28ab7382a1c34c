/*
 * Makes the pieces the bar screens are put together from and fits a screen to the space around the
 * status bar. makeBarTitle and makeBarButton leave adding the view to the caller, while
 * addContentViewBelowBar adds its view itself. statusBarOverlaps decides both the screen's frame
 * and the bar offset, so the two agree.
 */
#include "app/kit/frame/BaseScreenBuilders.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace kit {

std::shared_ptr<ui::Label> makeBarTitle(const ui::Rect& frame) {
    auto title = ui::Label::create(frame);
    title->setName("title");
    title->setBackgroundColor(ui::Color::clearColor());
    title->setFont(ui::Font::fontWithName("Arial", 20));
    title->setTextColor(ui::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    return title;
}

std::shared_ptr<ui::Button> makeBarButton(const char* name, const ui::Rect& frame, const std::string& normal,
                                          const std::string& highlighted) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(name);
    button->setFrame(frame);
    if (!normal.empty()) button->setBackgroundImage(ui::Image::imageNamed(normal), ui::ControlState::Normal);
    if (!highlighted.empty()) {
        button->setBackgroundImage(ui::Image::imageNamed(highlighted), ui::ControlState::Highlighted);
    }
    // A subclass has to show each button it uses, as styleHouseBar does for the left one.
    button->setHidden(true);
    return button;
}

void sizeViewToScreen(ui::ViewController& screen) {
    const auto& view = screen.viewIfLoaded();
    // Without a loaded view there is nothing to size.
    if (!view) return;
    const ui::Rect bounds = ui::Screen::mainScreen().bounds();
    view->setFrame(statusBarOverlaps() ? bounds : ui::Screen::mainScreen().applicationFrame());
}

void adoptFullScreenLayout(ui::ViewController& screen) {
    screen.setEdgesForExtendedLayout(ui::RectEdge::None);
    screen.setAutomaticallyAdjustsScrollViewInsets(false);
}

double adoptStatusBarOffset(ui::ViewController& screen) {
    // The view's frame then starts below the status bar already, so the bar needs no offset and
    // the layout settings stay as they are.
    if (!statusBarOverlaps()) return 0;
    adoptFullScreenLayout(screen);
    return 20;
}

std::shared_ptr<ui::View> addContentViewBelowBar(ui::View& root, double top) {
    // Takes root's height as it is now, so root must be sized first: 480 high with a top of 64
    // leaves 416.
    auto content = ui::View::create(ui::Rect(0, top, screenWidth(), root.bounds().size.height - top));
    content->setName("content");
    content->setBackgroundColor(ui::Color::clearColor());
    root.addSubview(content);
    return content;
}

}  // namespace kit
