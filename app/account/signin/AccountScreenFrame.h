#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/kit/frame/ShowErrorView.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/text/Font.h"

namespace ui {
class Button;
class ImageView;
class NavigationController;
class PickerView;
class ScrollView;
class ScrollViewDelegate;
class TextField;
class View;
}  // namespace ui

// What the account screens that draw their own bar share: the blue title
// bar and the error panel that fades in over the screen.
namespace account_frame {

inline constexpr double kErrorFadeSeconds = 0.3;
inline constexpr double kErrorFadedAlpha = 0.1;

// The bar across the top of `root`: the application blue from the top of
// the view to 50 points below the status-bar offset ("titleBar"), the title
// in the house font ("title") and a 50 x 44 back button ("back") showing
// `backImage` in both states. The caller wires the back button.
std::shared_ptr<ui::Button> buildTitleBar(ui::View& root, const std::string& title, const std::string& backImage);

// A picker row of the account screens: `text` centred in bold 20 points,
// shrinking to 8 points to fit the row.
std::shared_ptr<ui::View> pickerRowLabel(ui::PickerView& picker, long component, const std::string& text);

// A black strip 20 points high just above `root` (0, -20, width, 20)
// ("statusStrip"), behind every other view of `root`.
void addStatusBarStrip(ui::View& root);

// The order pages' bar, 320 x 44 at the top of `root`: the picture
// "User_Order_headBackGroud.png" ("titleBar"), the title in bold blue of
// `titleSize` points ("title") and a 50 x 44 back button ("back",
// "User_Orderback.png", highlighted "User_OrderbackOn.png"). The caller
// wires the back button.
std::shared_ptr<ui::Button> buildOrderTitleBar(ui::View& root, const std::string& title, double titleSize);

// For screens that lay out as if the status bar were not there: from
// system 7, where the view reaches under the status bar, its coordinates
// start 20 points higher, so the layout is the same on every system.
void extendUnderStatusBar(ui::View& root);
// The bar of a screen laid out that way: the application blue from the top
// of the view to y 50 ("titleBar"), the title in the house font ("title")
// and a 50 x 44 back button ("back", "Public-BackBtn.png", highlighted
// "Public-BackBtnON.png"). The caller wires the back button.
std::shared_ptr<ui::Button> buildExtendedTitleBar(ui::View& root, const std::string& title);

// The same bar in another look: its colour, the title's font and the
// button's frame and pictures.
struct ExtendedBarLook {
    ui::Color barColour;
    ui::Font titleFont;
    ui::Rect buttonFrame;
    std::string buttonImage;
    std::string buttonHighlightedImage;
};
// The look of buildExtendedTitleBar(root, title).
ExtendedBarLook houseExtendedBarLook();
std::shared_ptr<ui::Button> buildExtendedTitleBar(ui::View& root, const std::string& title,
                                                  const ExtendedBarLook& look);
// The same bar ending at `barBottom` instead of y 50.
std::shared_ptr<ui::Button> buildExtendedTitleBar(ui::View& root, const std::string& title,
                                                  const ExtendedBarLook& look, double barBottom);
// The no-network picture ("noNetwork"), full width and 120 high at y 170,
// added to `root` and returned.
std::shared_ptr<ui::ImageView> showNoNetworkImage(ui::View& root);
// The same picture at a fixed width.
std::shared_ptr<ui::ImageView> showNoNetworkImage(ui::View& root, double width);

// ---- the pay-password screens ----
// Their band colour: the title bar and the form's rows.
ui::Color payBandColour();
// White, laid out as if the status bar were not there, with the bar in the
// band colour; the caller wires the back button it returns.
std::shared_ptr<ui::Button> buildPayPasswordFrame(ui::View& root, const std::string& title);
// The height a pay-password form's scroll view gives up to the bar: 70
// from system 7, else 50.
double payFormInset();
// A row of a pay-password form, `width` wide and 43 high at (20, top) in
// the band colour, added to `form`: a white label at (10, 0, 70, 43)
// (centred unless `centredLabel` is false)
// and the field in a white box 5 points wider on its left, in black system
// 16 points unless `bandFieldText` is false (then in the field's own font
// and colour). The caller gives the field its frame inside the row first.
std::shared_ptr<ui::View> addBandRow(ui::View& form, double top, double width, const std::string& label,
                                     const std::shared_ptr<ui::TextField>& field,
                                     bool centredLabel = true, bool bandFieldText = true);
// The grey hint under a pay-password form: the report icon at (20, top) and
// the text beside it on two lines.
void addBandHint(ui::View& form, double top, double height, double fontSize, const std::string& text);
// The same with the icon at `iconX`, the text from `textX` to 10 points
// before the form's 320-point width, and the text in `colour` (the label's
// own colour without one).
void addBandHint(ui::View& form, double iconX, double textX, double top, double height, double fontSize,
                 const std::string& text, const std::optional<ui::Color>& colour);

// A button of the security screens' forms ("确 定", "下一步"): white title on
// the submit blue, named after its title, added to `form`.
std::shared_ptr<ui::Button> addSubmitButton(ui::View& form, const ui::Rect& frame, const std::string& title);

// A mobile number as the account screens show it: its first three and the
// four characters from the eighth ("138****8000"); empty for a number
// shorter than 11 characters, which has none to keep there.
std::string maskedMobileNumber(const std::string& number);

// Pops back, animated, to the first user centre from the bottom of the
// stack; false (and nothing popped) when the stack holds none.
bool popToFirstUserCentre(ui::NavigationController& navigation);

// Where a form's scroll view rests: right below the bar (64 from system 7,
// else 44).
double formTop();
// Where a form's scroll view is made: y 64 on every system, so before
// system 7 it rises to formTop() after the first drag.
inline constexpr double kFormStartTop = 64;
// The form's scroll view ("scrollView") from kFormStartTop to the bottom of
// `root`, its content the height of `root` less 43, added to `root`.
std::shared_ptr<ui::ScrollView> addFormScrollView(ui::View& root, std::weak_ptr<ui::ScrollViewDelegate> delegate);
// Adds `view` to `root` just beneath the title band ("titleBar"), so a form
// raised for the keyboard slides under the band and its back button stays
// whole and answering; on top of `root` when `root` has no band.
void addBeneathTitleBand(ui::View& root, const std::shared_ptr<ui::View>& view);
// Moves the form's scroll view to `top` over 0.3 s, keeping its size.
void moveFormScrollView(const std::shared_ptr<ui::ScrollView>& scrollView, double top);
// The same to (0, top, screen width, height).
void moveFormScrollView(const std::shared_ptr<ui::ScrollView>& scrollView, double top, double height);

// The error panel of one screen: at most one on show. It is added to the
// screen's root view at the frame asked for, at alpha 0.1, and faded in over
// 0.3 s; fadeOut() fades it back and removes it. The screen beside it goes on
// answering touches, and a message that comes meanwhile replaces it. A screen
// that goes takes its panel with it.
class ErrorPanel {
public:
    ErrorPanel() = default;
    ErrorPanel(const ErrorPanel&) = delete;
    ErrorPanel& operator=(const ErrorPanel&) = delete;
    ~ErrorPanel();

    void show(ui::View& root, const ui::Rect& frame, std::string_view title, const std::string& message,
              std::weak_ptr<showErrorDelegate> delegate);
    // Nothing when no panel is on show.
    void fadeOut();

    // The panel last shown, until it fades out.
    const std::shared_ptr<ShowErrorView>& view() const { return view_; }
    // The message of the panel on show, or nothing.
    std::optional<std::string> shownMessage() const;

private:
    std::shared_ptr<ShowErrorView> view_;
};

}  // namespace account_frame
