/*
 * Makes bar button items and titles for a screen's navigation item, and puts progress and tip
 * overlays over screens. The item makers share one path: makeItemButton creates a button with its
 * frame and action, the maker adds pictures and title, and itemWith wraps the button as a bar
 * item. Makers only return the item, while the customBackBarItem and AddLeftBarItem families also
 * install it on the left. No overlay is stored here: each is found again by its tag in the view it
 * was added to.
 */
#include "app/kit/nav/ViewControllerCustom.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/kit/frame/FrameMetrics.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Label.h"

namespace {

using ui::ControlState;

// Every item maker's button: a custom button with the target's action on
// touch-up-inside.
std::shared_ptr<ui::Button> makeItemButton(const ui::Rect& frame, const BarTarget& target) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    target.attachTo(*button);
    return button;
}

// The titled item buttons' title: bold 17 points, raised a point. With a
// highlighted colour the highlighted state gets the title and that colour.
void setItemTitle(ui::Button& button, std::string_view title, const ui::Color& color,
                  const std::optional<ui::Color>& highlightedColor = std::nullopt) {
    button.setTitle(std::string(title), ControlState::Normal);
    if (highlightedColor) button.setTitle(std::string(title), ControlState::Highlighted);
    button.setTitleEdgeInsets(ui::EdgeInsets{-1, 0, 0, 0});
    button.setTitleColor(color, ControlState::Normal);
    if (highlightedColor) button.setTitleColor(*highlightedColor, ControlState::Highlighted);
    button.titleLabel()->setFont(ui::Font::boldSystemFontOfSize(17));
}

// The bordered item whose custom view is the button.
ui::BarButtonItemPtr itemWith(const std::shared_ptr<ui::Button>& button) {
    auto item = ui::BarButtonItem::createWithCustomView(button);
    item->setStyle(ui::BarButtonItemStyle::Bordered);
    return item;
}

// An empty name gives null without a lookup, so image names are optional for the makers. Callers
// pass the null on or test for it before using the picture.
ui::ImagePtr image(std::string_view name) {
    if (name.empty()) return nullptr;
    return ui::Image::imageNamed(name);
}

// The caps are the strips at the left and top that keep their size while the picture stretches:
// with 17 and 15, the first 17 points across and 15 down are not stretched. A missing picture
// stays null instead of being called on.
ui::ImagePtr stretchable(std::string_view name, double left, double top) {
    auto picture = image(name);
    return picture ? picture->stretchableImage(left, top) : nullptr;
}

// The width a title takes on one line, tail truncated, within a height; the
// width is unbounded.
double titleWidth(std::string_view title, const ui::Font& font, double height) {
    return ui::TextMetrics::sizeWithFont(title, font, ui::Size(ui::kCGFloatMax, height),
                                         ui::LineBreakMode::TruncateTail)
        .width;
}

// A title shown in white bold 17 for both states, tail truncated.
void setWhiteTitle(ui::Button& button, std::string_view title, const ui::EdgeInsets& insets) {
    // Both states get the same title and colour, so pressing the button does not change its text.
    button.setTitle(std::string(title), ControlState::Normal);
    button.setTitle(std::string(title), ControlState::Highlighted);
    button.titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    button.setTitleEdgeInsets(insets);
    button.titleLabel()->setFont(ui::Font::boldSystemFontOfSize(17));
    button.setTitleColor(ui::Color::whiteColor(), ControlState::Normal);
    button.setTitleColor(ui::Color::whiteColor(), ControlState::Highlighted);
}

void setLeftItem(ui::ViewController& screen, ui::BarButtonItemPtr item) {
    screen.navigationItem()->setLeftBarButtonItem(std::move(item));
}

// A left item whose button shows a foreground image.
void addImageLeftItem(ui::ViewController& screen, const ui::Rect& frame, std::string_view normal,
                      std::string_view highlighted, const BarTarget& target) {
    auto button = makeItemButton(frame, target);
    button->setImage(image(normal), ControlState::Normal);
    // With no highlighted name the state is left unset, rather than being given a null picture.
    if (!highlighted.empty()) button->setImage(image(highlighted), ControlState::Highlighted);
    setLeftItem(screen, itemWith(button));
}

// The back items of the two house styles: the images only with a target.
ui::BarButtonItemPtr backStyleItem(const BarTarget& target, std::string_view normal, std::string_view highlighted) {
    auto button = makeItemButton(ui::Rect(0, 0, 50, 44), target);
    // Without a target the item is still returned, as an empty button of 50 by 44.
    if (target.hasTarget()) {
        button->setImage(image(normal), ControlState::Normal);
        button->setImage(image(highlighted), ControlState::Highlighted);
        // Left -10 and right 10 cancel out in width: the image moves ten points to the left and
        // keeps its size.
        button->setImageEdgeInsets(ui::EdgeInsets{0, -10, 0, 10});
    }
    return itemWith(button);
}

// The back item installed on screens above the root of their stack.
void installBackItem(ui::ViewController& screen, ui::BarButtonItemPtr (*maker)(const BarTarget&)) {
    auto navigation = screen.navigationController();
    // The screen must already be in its stack when this is called. With one screen in the stack
    // the left item stays as it was; from two on it is replaced. Only the size of the stack is
    // tested, not the screen's place in it.
    if (!navigation || navigation->viewControllers().size() <= 1) return;
    // The screen owns its navigation item, and the item's button keeps the action, so a strong
    // pointer in the action would keep the screen alive through itself.
    std::weak_ptr<ui::ViewController> weak = screen.sharedFromThis<ui::ViewController>();
    setLeftItem(screen, maker(BarTarget::block(base::guard(
                            weak, [](ui::ViewController& back) { ViewControllerCustom::backAction(back); }))));
}

}  // namespace

// Turns a callable into a target that can be attached to buttons. An empty callable leaves
// present_ false and attach_ unset.
BarTarget BarTarget::block(std::function<void()> action) {
    BarTarget target;
    // Read before the move below, after which the callable's state is no longer known.
    target.present_ = static_cast<bool>(action);
    if (action) {
        // The stored function copies the action into the handler of each button it is given, so
        // one target can serve several buttons and need not outlive them.
        target.attach_ = [action = std::move(action)](ui::Button& button) {
            button.addAction(
                "barTarget", [action](ui::Control&, const ui::Event*) { action(); },
                ui::ControlEvent::TouchUpInside);
        };
    }
    return target;
}

// ---- back and home items ----

void ViewControllerCustom::backAction(ui::ViewController& screen) {
    // The pop takes the top screen off the stack, which is this screen only while it is on top.
    // Outside a navigation controller nothing happens.
    if (auto navigation = screen.navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

// Differs from NewcustomBackBarItem only in the maker it passes on, and so in the pictures. Both
// replace the left item only on a stack of at least two screens.
void ViewControllerCustom::customBackBarItem(ui::ViewController& screen) {
    installBackItem(screen, &ViewControllerCustom::leftBarItemNewSyleButtonTarget);
}

void ViewControllerCustom::NewcustomBackBarItem(ui::ViewController& screen) {
    installBackItem(screen, &ViewControllerCustom::leftBarItemDetailSyleButtonTarget);
}

// Unlike customBackBarItem, this sets the item whatever the stack looks like, and the caller
// supplies the action.
void ViewControllerCustom::AddLeftBarItem(ui::ViewController& screen, const BarTarget& target) {
    addImageLeftItem(screen, ui::Rect(0, 0, 50, 44), "Public-BackBtn.png", "Public-BackBtnOn.png", target);
}

// This item and the bicycle one name no highlighted picture; they differ from each other in
// picture and size, 75 by 33 here and 71 by 32 there.
void ViewControllerCustom::AddTVLeftBarItem(ui::ViewController& screen, const BarTarget& target) {
    addImageLeftItem(screen, ui::Rect(6, 6, 75, 33), "TVhome.png", {}, target);
}

void ViewControllerCustom::AddBikeLeftBarItem(ui::ViewController& screen, const BarTarget& target) {
    addImageLeftItem(screen, ui::Rect(6, 6, 71, 32), "BicycleHome.png", {}, target);
}

// ---- item makers ----

ui::BarButtonItemPtr ViewControllerCustom::leftBarItemNewSyleButtonTarget(const BarTarget& target) {
    return backStyleItem(target, "Home_Back_ButImage.png", "Home_Back_ButImage_ON.png");
}

// The same layout and rules as leftBarItemNewSyleButtonTarget, with other pictures.
ui::BarButtonItemPtr ViewControllerCustom::leftBarItemDetailSyleButtonTarget(const BarTarget& target) {
    return backStyleItem(target, "Public-BackBtn.png", "Public_navDetailBack_ImageON.png");
}

ui::BarButtonItemPtr ViewControllerCustom::leftBarItemOnlyButtonWithTitle(std::string_view title,
                                                                          std::string_view imageName,
                                                                          const BarTarget& target) {
    // The size depends on the layout: 50 by 44 where the status bar overlaps, otherwise 40 by 32.
    const ui::Rect frame = kit::statusBarOverlaps() ? ui::Rect(0, 0, 50, 44) : ui::Rect(0, 0, 40, 32);
    auto button = makeItemButton(frame, target);
    button->setBackgroundImage(stretchable(imageName, 17, 15), ControlState::Normal);
    // The left inset of 12 leaves the title 38 points in the wider frame and 28 in the narrower
    // one; a longer title is cut at its tail, as the frame does not grow with the text.
    setWhiteTitle(*button, title, ui::EdgeInsets{-1, 12, 0, 0});
    return itemWith(button);
}

ui::BarButtonItemPtr ViewControllerCustom::leftBarItemBookButtonWithTitle(std::string_view title,
                                                                          std::string_view imageName,
                                                                          const BarTarget& target) {
    // A fixed frame: after the inset of 12 the title has 24 of the 36 points.
    auto button = makeItemButton(ui::Rect(6, 2, 36, 40), target);
    button->setBackgroundImage(stretchable(imageName, 7, 5), ControlState::Normal);
    setWhiteTitle(*button, title, ui::EdgeInsets{-1, 12, 0, 0});
    return itemWith(button);
}

ui::BarButtonItemPtr ViewControllerCustom::rightBarItemNewSyleButtonWithImageName(std::string_view imageName,
                                                                                  std::string_view highlightedImage,
                                                                                  const BarTarget& target) {
    auto picture = image(imageName);
    // The button is half as wide and half as high as the picture's size: 60 by 88 gives 30 by 44.
    // Without a picture a default size is used, so nothing is read through null.
    const ui::Size size = picture ? picture->size() : ui::Size();
    auto button = makeItemButton(ui::Rect(0, 0, size.width / 2, size.height / 2), target);
    button->setImage(picture, ControlState::Normal);
    if (!highlightedImage.empty()) button->setImage(image(highlightedImage), ControlState::Highlighted);
    // The image area's left edge moves right by 15 and its right edge by 10, so it reaches past
    // the button and is five points narrower than it.
    button->setImageEdgeInsets(ui::EdgeInsets{0, 15, 0, -10});
    return itemWith(button);
}

// Sized like rightBarItemNewSyleButtonWithImageName, but the image is not shifted.
ui::BarButtonItemPtr ViewControllerCustom::NewrightBarItemNewSyleButtonWithImageName(
    std::string_view imageName, std::string_view highlightedImage, const BarTarget& target) {
    auto picture = image(imageName);
    const ui::Size size = picture ? picture->size() : ui::Size();
    auto button = makeItemButton(ui::Rect(0, 0, size.width / 2, size.height / 2), target);
    button->setImage(picture, ControlState::Normal);
    // Without a highlighted name the normal picture serves both states; the other maker leaves the
    // highlighted state unset in that case.
    button->setImage(highlightedImage.empty() ? picture : image(highlightedImage), ControlState::Highlighted);
    return itemWith(button);
}

ui::BarButtonItemPtr ViewControllerCustom::rightBarItemNewStyleButtonWithTitle(std::string_view title,
                                                                               std::string_view imageName,
                                                                               const BarTarget& target) {
    // The button grows with its title but never falls below 50: a title measuring 30 gives 45 and
    // is raised to 50, one measuring 60 gives 75.
    const double width = std::max(titleWidth(title, ui::Font::systemFontOfSize(17), 18) + 15, 50.0);
    auto button = makeItemButton(ui::Rect(0, 0, width, 44), target);
    // A picture of 35 by 44 gives caps of 3 and 17, cut from 3.5 and 17.6. Without a picture the
    // button has its title and no background.
    if (auto picture = image(imageName)) {
        // Caps cut to whole points: a tenth of the width, four tenths of the height.
        auto background = picture->stretchableImage(std::trunc(picture->size().width * 0.1),
                                                    std::trunc(picture->size().height * 0.4));
        button->setBackgroundImage(background, ControlState::Normal);
        button->setBackgroundImage(background, ControlState::Highlighted);
    }
    setItemTitle(*button, title, ui::Color::whiteColor());
    return itemWith(button);
}

ui::BarButtonItemPtr ViewControllerCustom::rightBarItemStyleButtonWithTitle(std::string_view title,
                                                                            std::string_view imageName,
                                                                            const BarTarget& target) {
    // The same rule with 25 points added and a least width of 40: a title measuring 10 gives 35
    // and is raised to 40, one measuring 50 gives 75.
    const double width = std::max(titleWidth(title, ui::Font::systemFontOfSize(17), 18) + 25, 40.0);
    auto button = makeItemButton(ui::Rect(0, 0, width, 32), target);
    // Made once and shared by both states; if the picture is missing, both are given null.
    auto background = stretchable(imageName, 6, 5);
    button->setBackgroundImage(background, ControlState::Normal);
    button->setBackgroundImage(background, ControlState::Highlighted);
    setItemTitle(*button, title, ui::Color::whiteColor());
    return itemWith(button);
}

ui::BarButtonItemPtr ViewControllerCustom::rightBarItemStyleButtonWithTitle(std::string_view title,
                                                                            const BarTarget& target) {
    // Measured at 20 points, although setItemTitle shows the title at 17. Up to a measure of 39
    // the width stays at 49.
    const double width = std::max(titleWidth(title, ui::Font::systemFontOfSize(20), 30) + 10, 49.0);
    auto button = makeItemButton(ui::Rect(0, 0, width, 30), target);
    // The background is a piece of 59 by 30 cut from a larger sheet at (432, 13). If the sheet or
    // the cut gives nothing, the button keeps its title and goes without a background.
    if (auto sheet = image("combine-image.png")) {
        if (auto part = cropImageToRect(sheet, ui::Rect(432, 13, 59, 30))) {
            button->setBackgroundImage(part->stretchableImage(6, 7), ControlState::Normal);
        }
    }
    setItemTitle(*button, title, ui::Color::blackColor(), ui::Color::grayColor());
    return itemWith(button);
}

ui::BarButtonItemPtr ViewControllerCustom::rightBarItemMainButtonWithTitle(std::string_view title,
                                                                           const BarTarget& target) {
    const double width = std::max(titleWidth(title, ui::Font::systemFontOfSize(17), 30) + 10, 49.0);
    auto button = makeItemButton(ui::Rect(0, 0, width, 30), target);
    button->setBackgroundImage(stretchable("infoNews_topbntbg.png", 17, 15), ControlState::Normal);
    const ui::Color blue = ui::Color::rgb255(77, 188, 230);
    // Passing the blue a second time is what gives the highlighted state its own title; as the
    // colours are equal, the text looks the same while pressed.
    setItemTitle(*button, title, blue, blue);
    return itemWith(button);
}

ui::BarButtonItemPtr ViewControllerCustom::rightBarNewsDetailCommonTitle(std::string_view count, std::string_view,
                                                                         const BarTarget& target) {
    auto button = makeItemButton(ui::Rect(0, 0, 50, 44), target);
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    // Without a target the button stays empty in its first frame. With one, both branches replace
    // that frame.
    if (target.hasTarget()) {
        // The count is compared as text: only "0" takes the picture without a title, while an
        // empty count or "00" goes to the other branch.
        if (count == "0") {
            button->setFrame(ui::Rect(270, 0, 50, 44));
            button->setTitle(std::string(), ControlState::Normal);
            button->setBackgroundImage(image("Infor_commentNull_Image.png"), ControlState::Normal);
            button->setBackgroundImage(image("Infor_commentNull_ImageON.png"), ControlState::Highlighted);
        } else {
            const std::string title = base::format("%@ 评论", std::string(count));
            const double width = std::max(titleWidth(title, ui::Font::systemFontOfSize(15), 18) + 25, 55.0);
            // The right edge stays at 315 while the button grows to the left: a title measuring 60
            // gives a width of 85 and x 230, and the least width of 55 gives x 260.
            button->setFrame(ui::Rect(315 - width, 10, width, 24));
            button->setTitle(title, ControlState::Normal);
            button->setBackgroundImage(image("Infor_Comment_BackImage.png"), ControlState::Normal);
            button->setBackgroundImage(image("Infor_Comment_BackImageON.png"), ControlState::Highlighted);
        }
    }
    return itemWith(button);
}

// ---- titles ----

void ViewControllerCustom::installTitle(ui::ViewController& screen, const std::string& text, bool shadow) {
    // The text goes to the screen itself as well as to the label in its bar.
    screen.setTitle(text);
    auto item = screen.navigationItem();
    // A label that is already the title view is reused with its font, colours and shadow, so the
    // shadow argument counts only when a label is made. A title view of another class is replaced.
    auto label = std::dynamic_pointer_cast<ui::Label>(item->titleView());
    if (label) {
        label->setText(text);
    } else {
        label = ui::Label::create();
        label->setBackgroundColor(ui::Color::clearColor());
        label->setFont(ui::Font::boldSystemFontOfSize(20));
        if (shadow) label->setShadowColor(ui::Color::colorWithWhite(0, 0.5));
        label->setTextColor(ui::Color::whiteColor());
        label->setText(text);
        item->setTitleView(label);
    }
    // Done last on both paths, because the fitting size depends on the text just set.
    label->sizeToFit();
}

// The one title that asks for a shadow, half-transparent black; customMainTitle and
// customTitleSubway give the same label without it.
void ViewControllerCustom::customTitle(ui::ViewController& screen, const std::string& text) {
    installTitle(screen, text, true);
}

void ViewControllerCustom::customMainTitle(ui::ViewController& screen, const std::string& text) {
    installTitle(screen, text, false);
}

void ViewControllerCustom::customTitleSubway(ui::ViewController& screen, const std::string& text) {
    installTitle(screen, text, false);
}

// ---- progress and tips ----

void ViewControllerCustom::addProgressingViewWithMessage(ui::ViewController& screen, const std::string& text) {
    auto navigation = screen.navigationController();
    // The overlay covers the navigation controller's view, not just the screen's, so without a
    // controller nothing is shown. Each call adds an overlay and removeProgressingView takes one
    // away, so calls belong in pairs.
    if (!navigation) return;
    auto host = navigation->view();
    auto hud = sdk::ProgressHUD::initWithView(host);
    hud->setLabelText(text);
    // The tag is the only link to the overlay: removeProgressingView finds it by this number.
    hud->setTag(kProgressTag);
    hud->show(ui::Animated::Yes);
    host->addSubview(hud);
}

// Looks in the view of the screen's current navigation controller, so the screen must still be in
// the stack it was in when the overlay was added.
void ViewControllerCustom::removeProgressingView(ui::ViewController& screen) {
    auto navigation = screen.navigationController();
    if (!navigation) return;
    auto found = navigation->view()->viewWithTag(kProgressTag);
    if (!found) return;
    // A view of another class carrying the tag is not asked to hide, but is removed all the same.
    // The removal follows at once and does not wait for the hiding animation.
    if (auto hud = std::dynamic_pointer_cast<sdk::ProgressHUD>(found)) hud->hide(ui::Animated::Yes);
    found->removeFromSuperview();
}

void ViewControllerCustom::showTip(ui::ViewController& screen, const std::string& text) {
    auto root = screen.view();
    // A label already carrying the tag only gets the new text and keeps its place, so repeated
    // calls do not pile up tips.
    if (auto existing = std::dynamic_pointer_cast<ui::Label>(root->viewWithTag(kTipTag))) {
        existing->setText(text);
        return;
    }
    // Centred in height: a view 480 high puts the tip at 200 to 280. Across, the frame is fixed,
    // and leaves 20 points on each side of a view 320 wide.
    auto tip = ui::Label::create(ui::Rect(20, (root->bounds().size.height - 80) / 2, 280, 80));
    tip->setBackgroundColor(ui::Color::colorWithWhite(200.0 / 255.0, 1));
    tip->setTextAlignment(ui::TextAlignment::Center);
    tip->setTextColor(ui::Color::rgb255(63, 41, 34));
    tip->setFont(ui::Font::boldSystemFontOfSize(20));
    tip->setMinimumFontSize(10);
    tip->setNumberOfLines(0);
    tip->layer().setCornerRadius(10);
    tip->setTag(kTipTag);
    tip->setText(text);
    root->addSubview(tip);
}

void ViewControllerCustom::removeTip(ui::ViewController& screen) {
    // The tip lies in the screen's own view, so no navigation controller is needed here; with no
    // tagged view the call does nothing.
    if (auto tip = screen.view()->viewWithTag(kTipTag)) tip->removeFromSuperview();
}
