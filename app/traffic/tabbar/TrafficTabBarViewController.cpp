/*
 * Builds the traffic module's three pages and the custom bar that switches between them. create
 * fills the controller with pages before the view loads; viewDidLoad then hides the platform's bar
 * and lays the custom one over the view. A tap reaches bottomButtonPressed, which moves the
 * selected mark and passes the button's tag to setSelectedIndex. The page names, the pictures and
 * the frames share one index, so their orders must agree.
 */
#include "app/traffic/tabbar/TrafficTabBarViewController.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/VekTaTabBarController.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

struct BarButtonImages {
    const char* normal;
    const char* selected;
};

// Indexed like kPageClassNames and the frames in buildBottomBar: a new page needs an entry in all
// three, and their array sizes changed with them.
constexpr std::array<BarButtonImages, 3> kButtonImages = {{
    {"Traffic_Voice_nomalImage.png", "Traffic_Voice_selectedImage.png"},
    {"Traffic_Screening_nomalImage.png", "Traffic_Screening_selectedImage.png"},
    {"Traffic_Accident_nomalImage.png", "Traffic_Accident_selectedImage.png"},
}};

const ui::Color kTitleBarColour = ui::Color::rgb255(88, 120, 201);
const ui::Color kDividerColour = ui::Color::grey255(204);
// Before system 7 the bar sits above a visible navigation bar's height.
constexpr double kOldNavigationOffset = 64;

}  // namespace

std::shared_ptr<TrafficTabBarViewController> TrafficTabBarViewController::create(PageFactory makePage) {
    std::shared_ptr<TrafficTabBarViewController> controller(new TrafficTabBarViewController());
    if (!makePage) {
        makePage = [](const std::string& className) { return ScreenTable::makeScreen(className, {}); };
    }
    std::vector<ui::ViewControllerPtr> pages;
    for (const char* className : kPageClassNames) pages.push_back(makePage(className));
    controller->setViewControllers(std::move(pages));
    return controller;
}

TrafficTabBarViewController::~TrafficTabBarViewController() { setDelegate({}); }

void TrafficTabBarViewController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    hideFirstTabBarIn(*view());
    buildBottomBar();
}

// The bar's top edge in the view's coordinates. A view 568 high gives 568 - 49 = 519; before
// system 7 with the navigation bar showing, 519 - 64 = 455. Without a navigation controller
// nothing is taken off.
double TrafficTabBarViewController::barTop() {
    const double top = view()->bounds().size.height - kBarHeight;
    if (ui::DeviceProfile::current().systemVersionFloat() >= 7.0) return top;
    auto navigation = navigationController();
    const bool barShown = navigation && !navigation->isNavigationBarHidden();
    return barShown ? top - kOldNavigationOffset : top;
}

void TrafficTabBarViewController::buildBottomBar() {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    bottomView_ = ui::View::create(ui::Rect(0, barTop(), width, kBarHeight));
    bottomView_->setName("trafficBar");
    bottomView_->setBackgroundColor(ui::Color::grayColor());

    auto background = KTGeneralControl::createImageView(ui::Rect(0, 0, width, kBarHeight), "");
    background->setBackgroundColor(kTitleBarColour);
    bottomView_->addSubview(background);

    // The divider halves the bar; the voice and more buttons are centred
    // in the halves.
    auto divider = KTGeneralControl::createImageView(ui::Rect(width / 2, 0, 0.5, kBarHeight), "");
    divider->setName("divider");
    divider->setBackgroundColor(kDividerColour);
    bottomView_->addSubview(divider);
    // At a width of 320 the voice button covers 40 to 120, the more button 200 to 280 and the
    // accident button 280 to 320. The last two just touch there; a narrower bar would make them
    // overlap.
    const std::array<ui::Rect, 3> frames = {
        ui::Rect(width / 4 - kButtonWidth / 2, 0, kButtonWidth, kBarHeight),
        ui::Rect(3 * width / 4 - kButtonWidth / 2, 0, kButtonWidth, kBarHeight),
        // The accident page has no other way in, so its button stands at
        // the bar's right end, clear of the more button.
        ui::Rect(width - kAccidentButtonWidth, 0, kAccidentButtonWidth, kBarHeight),
    };
    auto self = sharedFromThis<TrafficTabBarViewController>();
    // Buttons of an earlier bar must go first, or the new ones would be appended behind them and
    // no longer stand at the index of their tag.
    buttons_.clear();
    for (std::size_t index = 0; index < kButtonImages.size(); ++index) {
        auto button = ui::Button::create(frames[index]);
        button->setName(std::string("barButton") + std::to_string(index));
        button->setTag(static_cast<long>(index));
        button->setImage(ui::Image::imageNamed(kButtonImages[index].normal), ui::ControlState::Normal);
        button->setImage(ui::Image::imageNamed(kButtonImages[index].selected), ui::ControlState::Selected);
        button->addTarget(self, &TrafficTabBarViewController::bottomButtonPressed, ui::ControlEvent::TouchUpInside);
        bottomView_->addSubview(button);
        buttons_.push_back(std::move(button));
    }
    // The voice button is current at first; a bar built again (the view
    // loaded again after a memory warning) marks the page still shown.
    const std::size_t shown = selectedIndex() < buttons_.size() ? selectedIndex() : 0;
    buttons_[shown]->setSelected(true);
    select_but_ = buttons_[shown];
    view()->addSubview(bottomView_);
}

// The navigation bar is hidden before the early return, so even a tap on the current button hides
// it. For that button nothing else changes.
void TrafficTabBarViewController::bottomButtonPressed(ui::Button& sender) {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    auto current = select_but_.lock();
    if (current.get() == &sender) return;
    if (current) current->setSelected(false);
    sender.setSelected(true);
    // Held weakly, as buttons_ and the bar own the button; the lock above can therefore give null,
    // and then there is no mark to take away.
    select_but_ = sender.sharedFromThis<ui::Button>();
    setSelectedIndex(static_cast<std::size_t>(sender.tag()));
}
