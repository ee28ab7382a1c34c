/*
 * Runs a tab controller behind a bottom bar of its own making. Loading goes in a fixed order: the
 * platform's bar is hidden, the buttons are built, the screens are installed, and last the tab for
 * the stored jump type is opened, which needs both buttons and screens. Taps and jumps from code
 * both end in bottomButtonPressed, so the highlighted button and the shown tab change together.
 * Button tags, the image table and the class names share one order: an index means the same tab in
 * each.
 */
#include "app/news/screens/QVInfor_MainTabBarController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/VekTaTabBarController.h"
#include "app/news/screens/InforViewController.h"
#include "app/storage/HomeAdJumpSingleton.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

struct TabLook {
    const char* normal;
    const char* selected;
};

// Row i dresses the button with tag i, so the rows must follow the order of tabClassNames(). A
// missing row would still compile and leave null image names.
constexpr TabLook kTabLooks[QVInfor_MainTabBarController::kTabCount] = {
    {"infoNews_menuxw.png", "infoNews_menuxwON.png"},
    {"infoNews_menusp.png", "infoNews_menuspON.png"},
    {"infoNews_menutp.png", "infoNews_menutpON.png"},
    {"infoNews_menuzt.png", "infoNews_menuztOn.png"},
    {"infoNews_vote.png", "infoNews_voteON.png"},
};

// The event a jump to a tab records, by jump type 1 to 3.
const char* jumpEventName(std::int64_t jumpType) {
    // A null result tells openTabOfJumpType that the type has no tab to jump to.
    switch (jumpType) {
    case 1: return "视频新闻";
    case 2: return "图片新闻";
    case 3: return "专题新闻";
    default: return nullptr;
    }
}

}  // namespace

const std::vector<std::string>& QVInfor_MainTabBarController::tabClassNames() {
    static const std::vector<std::string> names = {"InforViewController", "VideoNewsViewController", "ImageNews",
                                                   "SubjectNewsViewController", "VoteidViewController"};
    return names;
}

std::shared_ptr<QVInfor_MainTabBarController> QVInfor_MainTabBarController::create() {
    return std::shared_ptr<QVInfor_MainTabBarController>(new QVInfor_MainTabBarController());
}

void QVInfor_MainTabBarController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    hideDefaultTabBarView();
    bulidBottomView();
    // The first screen is created directly, so the loop starts at 1 and name 0 is not looked up in
    // the screen table.
    std::vector<ui::ViewControllerPtr> screens{InforViewController::create()};
    for (std::size_t i = 1; i < tabClassNames().size(); ++i) {
        screens.push_back(ScreenTable::makeScreen(tabClassNames()[i]));
    }
    setViewControllers(std::move(screens));
    openTabOfJumpType();
}

void QVInfor_MainTabBarController::viewWillAppear(bool animated) {
    ui::TabBarController::viewWillAppear(animated);
    isShowHelpView();
}

// The jump type is read, not reset: it stays until the home page or another
// advert sets it again.
void QVInfor_MainTabBarController::openTabOfJumpType() {
    const std::int64_t type = HomeAdJumpSingleton::getInstance().currentJumpType();
    // On a fresh load button 0 is already selected, so this jump returns early in
    // bottomButtonPressed.
    if (type == 0) {
        jumpViewWithIndex(0);
    } else if (const char* event = jumpEventName(type)) {
        // The type doubles as the tab index: type 2 records "图片新闻" and opens tab 2, "ImageNews".
        // Type 4 has no event name, so nothing is recorded and the current tab stays.
        sdk::AppAnalytics::event(event, event, "列表");
        jumpViewWithIndex(type);
    }
}

void QVInfor_MainTabBarController::hideDefaultTabBarView() { hideFirstTabBarIn(*view()); }

void QVInfor_MainTabBarController::bulidBottomView() {
    auto root = view();
    const double width = kit::screenWidth();
    // The bar sits flush with the bottom edge: in a view 568 points high it starts at 519.
    bottomView_ = ui::View::create(ui::Rect(0, root->frame().size.height - kBottomBarHeight, width, kBottomBarHeight));
    bottomView_->setName("bottomView");
    bottomView_->setBackgroundColor(ui::Color::whiteColor());
    auto background = ui::ImageView::create(bottomView_->bounds());
    background->setName("bottomBarImage");
    background->setImage(ui::Image::imageNamed(kBottomBarImage));
    bottomView_->addSubview(background);

    // A view loaded again gets a bar of its own: the buttons of the one
    // before went with the old view.
    bottomButtons_.clear();
    // On a screen 320 points wide each button gets 64 points, and the one with tag 3 starts at
    // 192.
    const double buttonWidth = width / static_cast<double>(kTabCount);
    for (std::size_t tag = 0; tag < kTabCount; ++tag) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setName("tab" + std::to_string(tag));
        button->setTag(static_cast<long>(tag));
        button->setFrame(ui::Rect(static_cast<double>(tag) * buttonWidth, 0, buttonWidth, kBottomBarHeight));
        button->setImage(ui::Image::imageNamed(kTabLooks[tag].normal), ui::ControlState::Normal);
        button->setImage(ui::Image::imageNamed(kTabLooks[tag].selected), ui::ControlState::Selected);
        button->addTarget(sharedFromThis<QVInfor_MainTabBarController>(),
                          &QVInfor_MainTabBarController::bottomButtonPressed, ui::ControlEvent::TouchUpInside);
        bottomView_->addSubview(button);
        bottomButtons_.push_back(button);
    }
    // bottomButtonPressed dereferences select_but_ without a null check, so a button must be
    // selected here before the first press or jump.
    select_but_ = bottomButtons_.front();
    select_but_->setSelected(true);
    root->addSubview(bottomView_);
}

void QVInfor_MainTabBarController::bottomButtonPressed(ui::Button& button) {
    if (select_but_.get() == &button) return;
    select_but_->setSelected(false);
    button.setSelected(true);
    select_but_ = button.sharedFromThis<ui::Button>();
    // The tag given in bulidBottomView is the tab index, so no search through the buttons is
    // needed.
    setSelectedIndex(static_cast<std::size_t>(button.tag()));
}

void QVInfor_MainTabBarController::jumpViewWithIndex(std::int64_t index) {
    // Before the bar is built the button list is empty, so this check also turns an early jump
    // into a no-op.
    if (index < 0 || index >= static_cast<std::int64_t>(bottomButtons_.size())) return;
    bottomButtonPressed(*bottomButtons_[static_cast<std::size_t>(index)]);
}
