/*
 * Shows a menu of four rows, each in a section of its own, and opens the screen that belongs to
 * the tapped row. The section number ties it together: it picks the title, decides between the
 * switch and the disclosure arrow, and selects the branch in didSelectRowAtIndexPath. The
 * do-not-disturb switch is a single button built in viewDidLoad from the stored close tag and lent
 * to its row. Each tap on it stores the new state through traffic_settings.
 */
#include "app/traffic/more/ScreeningMainViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/traffic/more/SittingTopicViewController.h"
#include "app/traffic/more/TrafficSettingFiles.h"
#include "app/traffic/ranking/RankingViewController.h"
#include "app/traffic/reports/TrafficMyTopicController.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/text/Font.h"

namespace {

constexpr double kMenuTabBarHeight = 49;
constexpr double kMenuRowHeight = 50;
constexpr double kMenuHeaderHeight = 20;
constexpr double kMenuFooterHeight = 1;
// Indexed by section, so its order must match the section constants and its length the 4 from
// numberOfSectionsInTableView; a further section would read past the end.
constexpr const char* kMenuRowTitles[] = {"我的话题", "排行榜", "话题过滤", "勿扰"};

}  // namespace

std::shared_ptr<ScreeningMainViewController> ScreeningMainViewController::create() {
    return std::shared_ptr<ScreeningMainViewController>(new ScreeningMainViewController());
}

void ScreeningMainViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    styleHouseBar(kMoreTitle, kit::BackTag::Dismiss);

    // Loaded before the switch is built, since its first state comes from this value.
    closeTag_ = traffic_settings::loadOrCreateCloseTag();

    const double width = kit::screenWidth();
    const double top = ios7Hight_ + kit::kBarHeight;
    // The bar height and ios7Hight_ are in both the top and the height, so they cancel out and the
    // table ends 49 points above the view's bottom, leaving room for the tab bar.
    listTable_ = ui::TableView::create(
        ui::Rect(0, top, width, view()->bounds().size.height - kit::kBarHeight - kMenuTabBarHeight - ios7Hight_),
        ui::TableViewStyle::Grouped);
    listTable_->setName("moreTable");
    listTable_->setBackgroundView(nullptr);
    listTable_->setSeparatorStyle(ui::SeparatorStyle::None);
    auto self = sharedFromThis<ScreeningMainViewController>();
    // The screen owns the table, so the table gets weak pointers to avoid a cycle.
    listTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    listTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(listTable_);

    // The frame is meant for the row, not for this view: on a screen 320 wide it spans 260 to 310,
    // and its height of 30 leaves 10 points above and below in a row of 50. cellForRowAtIndexPath
    // does the adding, so the button must exist before the table asks for its rows.
    selectBtn_ = ui::Button::create(ui::Rect(width - 60, 10, 50, 30));
    selectBtn_->setName("doNotDisturbSwitch");
    selectBtn_->setBackgroundImage(ui::Image::imageNamed("switchDude.png"), ui::ControlState::Normal);
    selectBtn_->setBackgroundImage(ui::Image::imageNamed("switchDudeOn.png"), ui::ControlState::Selected);
    // A stored value other than "1" shows the switch as off.
    selectBtn_->setSelected(closeTag_ == "1");
    selectBtn_->addTarget(self, &ScreeningMainViewController::showLogistic, ui::ControlEvent::TouchUpInside);
}

void ScreeningMainViewController::viewDidAppear(bool animated) {
    BaseOfBelvoViewController::viewDidAppear(animated);
    // Begin and end both take the name from className(), so the pair matches in a derived class
    // too.
    sdk::AppAnalytics::beginLogPageView(className());
}

void ScreeningMainViewController::viewDidDisappear(bool animated) {
    BaseOfBelvoViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void ScreeningMainViewController::showLogistic() {
    // The button holds the current state; closeTag_ keeps the value read at loading and is not
    // updated here.
    const bool wasOn = selectBtn_->isSelected();
    traffic_settings::writeCloseTag(wasOn ? "0" : "1");
    selectBtn_->setSelected(!wasOn);
}

// One row per section lets the header and footer heights space the rows: 20 + 50 + 1 = 71 points
// each, 284 for all four.
long ScreeningMainViewController::numberOfSectionsInTableView(ui::TableView&) { return 4; }

long ScreeningMainViewController::numberOfRowsInSection(ui::TableView&, long) { return 1; }

ui::TableViewCellPtr ScreeningMainViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                       const ui::IndexPath& indexPath) {
    // A new cell is made each time instead of reusing one, so the switch cannot turn up in another
    // section's row.
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "moreRow");
    const long section = indexPath.section;
    cell->textLabel()->setText(kMenuRowTitles[section]);
    cell->textLabel()->setFont(ui::Font::boldSystemFontOfSize(16));
    cell->textLabel()->setBackgroundColor(ui::Color::clearColor());
    if (section == kDoNotDisturb) {
        // A view has one parent, so when this row is built again the same button moves to the new
        // cell and keeps its state.
        cell->contentView()->addSubview(selectBtn_);
    } else {
        cell->setAccessoryType(ui::CellAccessoryType::DisclosureIndicator);
    }
    return cell;
}

std::optional<double> ScreeningMainViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kMenuRowHeight;
}

std::optional<double> ScreeningMainViewController::heightForHeaderInSection(ui::TableView&, long) {
    return kMenuHeaderHeight;
}

std::optional<double> ScreeningMainViewController::heightForFooterInSection(ui::TableView&, long) {
    return kMenuFooterHeight;
}

void ScreeningMainViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Deselected first, so the row is not still highlighted when the user comes back from the
    // opened screen.
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
    switch (indexPath.section) {
        case kMyTopics:
            // The user id is checked at each tap, so signing in or out takes effect without
            // reloading the menu.
            if (InforResource::signedInUserId().empty()) {
                account::SignInPresentation plain;
                plain.featureLayout = false;
                account::presentSignIn(sharedFromThis<ScreeningMainViewController>(), plain);
            } else {
                push(TrafficMyTopicController::create());
            }
            break;
        case kRanking: push(RankingViewController::create()); break;
        case kTopicFilter: push(SittingTopicViewController::create()); break;
        // The do-not-disturb row ends here: it has no screen, and its switch handles its own
        // touches.
        default: break;
    }
}

void ScreeningMainViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
    // Inside the module's tab controller the stack is the tab controller's.
    auto navigation = navigationController();
    // Without a navigation controller the screen is dropped and the tap only deselects the row.
    if (!navigation) return;
    navigation->pushViewController(screen, ui::Animated::Yes);
}
