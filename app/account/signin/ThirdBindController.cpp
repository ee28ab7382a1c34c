/*
 * Builds a two-row screen in code and keeps each row's button in step with the authorisations held
 * by the sharing client. The row tag ties the parts together: platformOf turns it into the
 * client's platform name, buttonOf into the button, and it travels with the login callback and the
 * action sheet. The button's title doubles as the bound flag, written by showBound and read back
 * by isBound. viewDidLoad must have run before authorizeDidFinishWithClient, which dereferences
 * both buttons.
 */
#include "app/account/signin/ThirdBindController.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kUnbindTitle = "解除授权";

}  // namespace

std::shared_ptr<ThirdBindController> ThirdBindController::init() {
    return std::shared_ptr<ThirdBindController>(new ThirdBindController());
}

std::shared_ptr<ThirdBindController> ThirdBindController::initWithNibName(const std::string&) { return init(); }

// An unknown tag gives an empty name, and so does 0, the value of currentInt_ before the first
// tap.
std::string ThirdBindController::platformOf(long tag) {
    if (tag == kRenRenTag) return "renren";
    if (tag == kSinaTag) return "sina";
    return {};
}

// The bound title is a single space, which looks the same as no title but compares differently. A
// button with no title at all counts as unbound.
bool ThirdBindController::isBound(const ui::Button& button) {
    return button.titleForState(ui::ControlState::Normal).value_or("") == kBoundTitle;
}

void ThirdBindController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    // From system 7 the view reaches under the status bar: its coordinates
    // start 20 points higher, so the layout is the same on every system.
    const double offset = kit::statusBarOffset();
    if (offset > 0) {
        const ui::Rect bounds = view()->bounds();
        // Moving the bounds origin shifts all the content at once. With an offset of 20 the
        // visible area starts at y -20, so the bar below runs from -20 with a height of 70 and
        // still ends at y 50, where the first row begins.
        view()->setBounds(ui::Rect(0, -offset, bounds.size.width, bounds.size.height));
    }
    view()->setBackgroundColor(ui::Color::whiteColor());
    auto bar = ui::ImageView::create(ui::Rect(0, -offset, 320, 50 + offset));
    bar->setName("titleBar");
    bar->setBackgroundColor(ui::Color::rgb255(87, 189, 235));
    view()->addSubview(bar);
    auto title = ui::Label::create(ui::Rect(0, 0, 320, 50));
    title->setName("title");
    title->setText(kTitle);
    title->setFont(ui::Font::boldSystemFontOfSize(20));
    title->setTextColor(ui::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(title);
    auto back = kit::makeBarButton("back", ui::Rect(10, 5, 40, 40), "Public-BackBtn.png", "Public-BackBtnON.png");
    back->setHidden(false);
    back->addTarget(sharedFromThis<ThirdBindController>(), &ThirdBindController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);

    // Rows are 70 points high: the first spans 50 to 120 and the second starts right there.
    selectBindSecond_ = addRow(50, "User_third_bind_renren.png", "绑定人人网", kRenRenTag, true);
    selectBindThrid_ = addRow(120, "User_third_bind_sina.png", "绑定新浪微博", kSinaTag, false);
}

std::shared_ptr<ui::Button> ThirdBindController::addRow(double top, const char* icon, const char* text, RowTag tag,
                                                        bool shaded) {
    auto row = ui::View::create(ui::Rect(0, top, 320, 70));
    if (shaded) row->setBackgroundColor(ui::Color::grey255(247));
    view()->addSubview(row);
    auto image = ui::ImageView::create(ui::Rect(20, 25, 20, 20));
    image->setImage(ui::Image::imageNamed(icon));
    row->addSubview(image);
    auto label = ui::Label::create(ui::Rect(60, 20, 160, 30));
    label->setText(text);
    row->addSubview(label);

    // The button is added to the screen's view, not to the row, so its y includes the row's top:
    // 70 for the first row and 140 for the second. The 20 points centre a 30-point button in the
    // 70-point row.
    auto button = ui::Button::create(ui::Rect(250, top + 20, 50, 30));
    button->setName(tag == kRenRenTag ? "renrenButton" : "sinaButton");
    button->setTag(tag);
    button->addTarget(sharedFromThis<ThirdBindController>(), &ThirdBindController::bandBtnPressed,
                      ui::ControlEvent::TouchUpInside);
    // Only a starting look; viewWillAppear replaces it with the client's real state.
    showBound(*button, false);
    view()->addSubview(button);
    return button;
}

// Title and picture must change together, because the user sees the picture while bandBtnPressed
// decides by the title.
void ThirdBindController::showBound(ui::Button& button, bool bound) {
    button.setTitle(bound ? kBoundTitle : "", ui::ControlState::Normal);
    button.setBackgroundImage(ui::Image::imageNamed(bound ? "User_Password_OnImage.png" : "User_Password_offImage.png"),
                              ui::ControlState::Normal);
    if (bound) button.setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
}

std::shared_ptr<ui::Button> ThirdBindController::buttonOf(long tag) const {
    if (tag == kRenRenTag) return selectBindSecond_;
    if (tag == kSinaTag) return selectBindThrid_;
    return nullptr;
}

void ThirdBindController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, ui::Animated::Yes);
    authorizeDidFinishWithClient();
}

void ThirdBindController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void ThirdBindController::authorizeDidFinishWithClient() {
    const auto& client = sdk::ShareClient::shared();
    showBound(*selectBindSecond_, client.isAuthorized(platformOf(kRenRenTag)));
    showBound(*selectBindThrid_, client.isAuthorized(platformOf(kSinaTag)));
}

void ThirdBindController::bandBtnPressed(ui::Button& sender) {
    // Remembered for the removal callback, which finds the row to refresh through this field. The
    // login callback carries its own copy of the tag instead.
    currentInt_ = static_cast<int>(sender.tag());
    if (isBound(sender)) {
        auto sheet = ui::ActionSheet::create("", std::weak_ptr<ui::ActionSheetDelegate>(sharedFromThis<ThirdBindController>()),
                                             "取消", kUnbindTitle);
        // Tells clickedButtonAtIndex which platform to remove, since the sheet is all it gets.
        sheet->setTag(sender.tag());
        sheet->showInView(view());
        return;
    }
    const long tag = sender.tag();
    sdk::ShareClient::shared().loginWithPlatform(
        platformOf(tag), sharedFromThis<ThirdBindController>(),
        base::guard(std::weak_ptr<ThirdBindController>(sharedFromThis<ThirdBindController>()),
                    [tag](ThirdBindController& self, const sdk::ShareResponse& response) {
                        if (response.responseCode != sdk::kShareResponseSuccess) return;
                        if (auto button = self.buttonOf(tag)) showBound(*button, true);
                    }));
}

// The destructive button comes first. Once the removal request has ended
// the remembered row shows what the client now holds: unbound after a
// removal, still bound when the removal failed.
void ThirdBindController::clickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    if (index != 0) return;
    sdk::ShareClient::shared().removeAuthorization(
        platformOf(sheet.tag()),
        base::guard(std::weak_ptr<ThirdBindController>(sharedFromThis<ThirdBindController>()),
                    [](ThirdBindController& self, const sdk::ShareResponse&) {
                        // buttonOf returns null for a tag that belongs to no row, hence the check
                        // before the button is used.
                        if (auto button = self.buttonOf(self.currentInt_)) {
                            showBound(*button, sdk::ShareClient::shared().isAuthorized(platformOf(self.currentInt_)));
                        }
                    }));
}

void ThirdBindController::popSuperView() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}
