/*
 * Builds the pieces the account screens have in common: title bars, form rows, hints, buttons, a
 * scroll view and an error panel. The builders create views, name most of them, add them to the
 * root or form passed in and leave the wiring to the caller. Views are added back to front, so a
 * button added last lies over its bar. Vertical positions depend on the root's coordinate origin,
 * so extendUnderStatusBar() has to run before a bar that reads that origin is built. Apart from
 * ErrorPanel, which holds the panel it last showed, nothing here keeps state between calls.
 */
#include "app/account/signin/AccountScreenFrame.h"

#include <algorithm>

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Text.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace account_frame {

std::shared_ptr<ui::Button> buildTitleBar(ui::View& root, const std::string& title, const std::string& backImage) {
    const double width = kit::screenWidth();
    const double offset = kit::statusBarOffset();
    auto bar = ui::ImageView::create(ui::Rect(0, 0, width, offset + 50));
    bar->setName("titleBar");
    bar->setBackgroundColor(kit::houseBlue());
    root.addSubview(bar);

    auto label = kit::makeBarTitle(ui::Rect(0, offset, width, 50));
    label->setName("title");
    label->setText(title);
    root.addSubview(label);

    // The 44-point button is centred in the 50-point band by the 3 points above it. With an offset
    // of 20 the bar is 70 high and the button covers y 23 to 67.
    auto back = kit::makeBarButton("back", ui::Rect(0, offset + 3, 50, 44), backImage);
    back->setHidden(false);
    root.addSubview(back);
    return back;
}

std::shared_ptr<ui::View> pickerRowLabel(ui::PickerView& picker, long component, const std::string& text) {
    const ui::Size rowSize = picker.rowSizeForComponent(component);
    auto label = ui::Label::create(ui::Rect(0, 0, rowSize.width, rowSize.height));
    label->setText(text);
    label->setFont(ui::Font::boldSystemFontOfSize(20));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    // The minimum size below matters only while this shrinking is switched on; text that fits the
    // row keeps its 20 points.
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(8);
    return label;
}

void addStatusBarStrip(ui::View& root) {
    auto strip = ui::View::create(ui::Rect(0, -20, kit::screenWidth(), 20));
    strip->setName("statusStrip");
    strip->setBackgroundColor(ui::Color::blackColor());
    root.insertSubviewAtIndex(strip, 0);
}

// Moves the origin of the root's own coordinates without changing its frame, so a child at y 0
// appears 20 points below the top edge. The size stays the same: a view 568 high then shows y -20
// to 548. The origin is set rather than shifted, so a second call changes nothing.
void extendUnderStatusBar(ui::View& root) {
    if (!kit::statusBarOverlaps()) return;
    const ui::Rect bounds = root.bounds();
    root.setBounds(ui::Rect(0, -20, bounds.size.width, bounds.size.height));
}

std::shared_ptr<ui::Button> buildOrderTitleBar(ui::View& root, const std::string& title, double titleSize) {
    constexpr double kWidth = 320;
    constexpr double kHeight = 44;
    auto bar = ui::ImageView::create(ui::Rect(0, 0, kWidth, kHeight));
    bar->setName("titleBar");
    bar->setImage(ui::Image::imageNamed("User_Order_headBackGroud.png"));
    root.addSubview(bar);

    auto label = ui::Label::create(ui::Rect(0, 0, kWidth, kHeight));
    label->setName("title");
    label->setText(title);
    label->setFont(ui::Font::boldSystemFontOfSize(titleSize));
    label->setTextColor(ui::Color::rgb255(45, 125, 235));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    root.addSubview(label);

    auto back = ui::Button::create(ui::Rect(0, 0, 50, kHeight));
    back->setName("back");
    back->setImage(ui::Image::imageNamed("User_Orderback.png"), ui::ControlState::Normal);
    back->setImage(ui::Image::imageNamed("User_OrderbackOn.png"), ui::ControlState::Highlighted);
    root.addSubview(back);
    return back;
}

std::shared_ptr<ui::Button> buildExtendedTitleBar(ui::View& root, const std::string& title) {
    return buildExtendedTitleBar(root, title, houseExtendedBarLook());
}

// Returned by value, so a caller can alter one field and pass the rest on, as
// buildPayPasswordFrame() does with the colour.
ExtendedBarLook houseExtendedBarLook() {
    return ExtendedBarLook{kit::houseBlue(), ui::Font::fontWithName("Arial", 20), ui::Rect(0, 3, 50, 44),
                           "Public-BackBtn.png", "Public-BackBtnON.png"};
}

std::shared_ptr<ui::Button> buildExtendedTitleBar(ui::View& root, const std::string& title,
                                                  const ExtendedBarLook& look) {
    return buildExtendedTitleBar(root, title, look, 50);
}

std::shared_ptr<ui::Button> buildExtendedTitleBar(ui::View& root, const std::string& title,
                                                  const ExtendedBarLook& look, double barBottom) {
    const double width = kit::screenWidth();
    // The bar starts wherever the root's coordinates start, so its lower edge lands on `barBottom`
    // either way: with 50, it is 50 high from y 0, or 70 high from y -20. The title below starts
    // at y 0 instead, which keeps it centred clear of the status-bar strip.
    const double top = root.bounds().origin.y;
    auto bar = ui::ImageView::create(ui::Rect(0, top, width, barBottom - top));
    bar->setName("titleBar");
    bar->setBackgroundColor(look.barColour);
    root.addSubview(bar);

    auto label = kit::makeBarTitle(ui::Rect(0, 0, width, barBottom));
    label->setName("title");
    label->setFont(look.titleFont);
    label->setText(title);
    root.addSubview(label);

    auto back = kit::makeBarButton("back", look.buttonFrame, look.buttonImage, look.buttonHighlightedImage);
    back->setHidden(false);
    root.addSubview(back);
    return back;
}

std::shared_ptr<ui::ImageView> showNoNetworkImage(ui::View& root) {
    return showNoNetworkImage(root, kit::screenWidth());
}

std::shared_ptr<ui::ImageView> showNoNetworkImage(ui::View& root, double width) {
    auto image = ui::ImageView::create(ui::Rect(0, 170, width, 120));
    image->setName("noNetwork");
    image->setImage(ui::Image::imageNamed("Public_NoNetworkObj_Image.png"));
    root.addSubview(image);
    return image;
}

ui::Color payBandColour() { return ui::Color::rgb255(87, 189, 235); }

std::shared_ptr<ui::Button> buildPayPasswordFrame(ui::View& root, const std::string& title) {
    root.setBackgroundColor(ui::Color::whiteColor());
    // Has to come before the bar is built: the bar reads the origin set here, and in the other
    // order it would start at y 0 and leave the 20 points above it white.
    extendUnderStatusBar(root);
    ExtendedBarLook look = houseExtendedBarLook();
    look.barColour = payBandColour();
    return buildExtendedTitleBar(root, title, look);
}

// The bar ends at y 50, and a shifted root also loses 20 points at its lower end. In a root 568
// high, a form from y 50 can then be 498 high, against 518 without the shift.
double payFormInset() { return kit::statusBarOverlaps() ? 70 : 50; }

std::shared_ptr<ui::View> addBandRow(ui::View& form, double top, double width, const std::string& label,
                                     const std::shared_ptr<ui::TextField>& field, bool centredLabel,
                                     bool bandFieldText) {
    auto row = ui::View::create(ui::Rect(20, top, width, 43));
    row->setBackgroundColor(payBandColour());
    form.addSubview(row);

    auto text = ui::Label::create(ui::Rect(10, 0, 70, 43));
    text->setText(label);
    text->setFont(ui::Font::systemFontOfSize(16));
    text->setTextColor(ui::Color::whiteColor());
    if (centredLabel) text->setTextAlignment(ui::TextAlignment::Center);
    row->addSubview(text);

    // The box is derived from the frame the field has now, so a frame set later would leave the
    // box behind. A field at x 90 and 180 wide gets a box from x 85, 185 wide; both end at x 270.
    // The box's 37 points leave 3 above and below within the row's 43.
    const ui::Rect fieldFrame = field->frame();
    auto box = ui::View::create(ui::Rect(fieldFrame.origin.x - 5, 3, fieldFrame.size.width + 5, 37));
    box->setBackgroundColor(ui::Color::whiteColor());
    row->addSubview(box);
    if (bandFieldText) {
        field->setFont(ui::Font::systemFontOfSize(16));
        field->setTextColor(ui::Color::blackColor());
    }
    // Added after the box, which would otherwise cover the field with white.
    row->addSubview(field);
    return row;
}

void addBandHint(ui::View& form, double top, double height, double fontSize, const std::string& text) {
    // The text at 46 starts 10 points after the 16-point icon at 20, and is 310 - 46 = 264 points
    // wide.
    addBandHint(form, 20, 46, top, height, fontSize, text, ui::Color::grey255(203));
}

void addBandHint(ui::View& form, double iconX, double textX, double top, double height, double fontSize,
                 const std::string& text, const std::optional<ui::Color>& colour) {
    auto icon = ui::ImageView::create(ui::Rect(iconX, top, 16, 16));
    icon->setImage(ui::Image::imageNamed("User_SafetyReport_Image.png"));
    form.addSubview(icon);
    // The width shrinks as `textX` grows, so `textX` has to stay below 310 to leave room for the
    // text.
    auto hint = ui::Label::create(ui::Rect(textX, top, 310 - textX, height));
    hint->setName("hint");
    hint->setText(text);
    hint->setNumberOfLines(2);
    hint->setFont(ui::Font::systemFontOfSize(fontSize));
    if (colour) hint->setTextColor(*colour);
    form.addSubview(hint);
}

std::shared_ptr<ui::Button> addSubmitButton(ui::View& form, const ui::Rect& frame, const std::string& title) {
    auto button = ui::Button::create(frame);
    button->setName(title);
    button->setBackgroundColor(ui::Color::rgb255(17, 99, 141));
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    form.addSubview(button);
    return button;
}

std::string maskedMobileNumber(const std::string& number) {
    // Counted and cut in characters (UTF-16 units), not bytes.
    if (base::text::utf16Length(number) < 11) return "";
    // The length check above guarantees that both ranges exist. Characters after the eleventh are
    // dropped, and the asterisks are always four: "8613800138000" becomes "861****1380".
    return base::text::substring(number, base::Range{0, 3}) + "****" +
           base::text::substring(number, base::Range{7, 4});
}

bool popToFirstUserCentre(ui::NavigationController& navigation) {
    for (const auto& screen : navigation.viewControllers()) {
        if (screen->className() == "UserCenterViewController") {
            navigation.popToViewController(screen, ui::Animated::Yes);
            // Leaves at once, so the loop does not go on over a stack the pop has just changed.
            return true;
        }
    }
    return false;
}

double formTop() { return kit::statusBarOverlaps() ? 64 : 44; }

std::shared_ptr<ui::ScrollView> addFormScrollView(ui::View& root, std::weak_ptr<ui::ScrollViewDelegate> delegate) {
    const double width = kit::screenWidth();
    const double height = root.bounds().size.height;
    auto scrollView = ui::ScrollView::create(ui::Rect(0, kFormStartTop, width, height - kFormStartTop));
    scrollView->setName("scrollView");
    // The content is 21 points taller than the scroll view, since the frame gives up 64 and the
    // content only 43. A root 568 high gets a frame of 504 and content of 525, so the form can be
    // scrolled even when its fields would fit.
    scrollView->setContentSize(ui::Size(width, height - 43));
    scrollView->setDelegate(std::move(delegate));
    root.addSubview(scrollView);
    return scrollView;
}

void addBeneathTitleBand(ui::View& root, const std::shared_ptr<ui::View>& view) {
    const auto& subviews = root.subviews();
    // Finds the band by the name the title-bar builders give it, so renaming it there would send
    // forms to the top of the root. The first match counts.
    const auto band =
        std::find_if(subviews.begin(), subviews.end(), [](const auto& sub) { return sub->name() == "titleBar"; });
    if (band == subviews.end()) {
        root.addSubview(view);
        return;
    }
    // A copy of the pointer, because inserting may change the list that `band` points into.
    const std::shared_ptr<ui::View> bandView = *band;
    root.insertSubviewBelow(view, bandView);
}

void moveFormScrollView(const std::shared_ptr<ui::ScrollView>& scrollView, double top, double height) {
    const ui::Rect frame(0, top, kit::screenWidth(), height);
    ui::View::animateWithDuration(0.3, [scrollView, frame] { scrollView->setFrame(frame); });
}

// Starts from the frame the scroll view has at the call and replaces only y, so x, width and
// height carry over. The block holds its own pointer to the scroll view and a copy of the frame,
// and needs nothing from the caller afterwards.
void moveFormScrollView(const std::shared_ptr<ui::ScrollView>& scrollView, double top) {
    ui::Rect frame = scrollView->frame();
    frame.origin.y = top;
    ui::View::animateWithDuration(0.3, [scrollView, frame] { scrollView->setFrame(frame); });
}

// Only lets go of the pointer; a panel still on show is not taken out of its root here, but goes
// when the root does.
ErrorPanel::~ErrorPanel() = default;

void ErrorPanel::show(ui::View& root, const ui::Rect& frame, std::string_view title, const std::string& message,
                      std::weak_ptr<showErrorDelegate> delegate) {
    // An earlier panel is removed without a fade, which keeps the screen to one held panel.
    // `view_` may also point to a panel that has already left its root.
    if (view_) view_->removeFromSuperview();
    view_ = ShowErrorView::create(frame);
    view_->title()->setText(std::string(title));
    view_->content()->setText(message);
    view_->setDelegate(std::move(delegate));
    // Set before the panel is added, so it does not appear at full strength before the fade
    // starts.
    view_->setAlpha(kErrorFadedAlpha);
    root.addSubview(view_);
    // The block captures the panel itself and not this object, so replacing or clearing `view_`
    // during the fade does not affect it.
    ui::View::animateWithDuration(kErrorFadeSeconds, [panel = view_] { panel->setAlpha(1); });
}

void ErrorPanel::fadeOut() {
    // Empties `view_` before the fade starts. A second fadeOut() then finds nothing to do, and a
    // show() during the fade makes a new panel while the old one finishes by itself.
    auto panel = std::exchange(view_, nullptr);
    if (!panel) return;
    // With `view_` empty, the captured pointers keep the panel reachable until the completion
    // removes it. The completion ignores its argument, so the panel is removed whether or not the
    // fade ran to its end.
    ui::View::animateWithDuration(
        kErrorFadeSeconds, [panel] { panel->setAlpha(kErrorFadedAlpha); },
        [panel](bool) { panel->removeFromSuperview(); });
}

std::optional<std::string> ErrorPanel::shownMessage() const {
    // Having a panel is not enough: one removed from its root by other means than fadeOut() is
    // still held in `view_`, and only the missing superview tells that it is no longer on show.
    if (!view_ || !view_->superview()) return std::nullopt;
    return view_->content()->text();
}

}  // namespace account_frame
