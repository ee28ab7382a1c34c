/*
 * Shows a fixed menu driven by one array, kRows: the row count, the heights, the cells and the
 * taps are looked up there by row index, so a change to the menu is a change to that array. create
 * installs the default screen maker, and viewDidLoad builds the table and makes this object its
 * data source and delegate. A tap hands the row's class name to screenMaker_ and pushes the screen
 * that comes back.
 */
#include "app/traffic/accident/AccidentHelpViewController.h"

#include <iterator>

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

const ui::Color kHelpPageGrey = ui::Color::grey255(248);
const ui::Color kHelpSpacerGrey = ui::Color::grey255(220);
constexpr double kHelpRowFontSize = 17;
constexpr double kHairline = 0.5;

}  // namespace

// The position in the array is the row number on screen. An empty screen name makes a row do
// nothing when tapped, which is how the two spacers stay inert.
const AccidentHelpViewController::Row AccidentHelpViewController::kRows[4] = {
    {15, true, "", ""},
    {50, false, "体验区", kExperienceScreen},
    {50, false, "事故理赔中心", kClaimsCentresScreen},
    {15, true, "", ""},
};

std::shared_ptr<AccidentHelpViewController> AccidentHelpViewController::create() {
    auto screen = std::shared_ptr<AccidentHelpViewController>(new AccidentHelpViewController());
    // The lambda looks the class name up only when a row is tapped. setScreenMaker can replace it
    // at any time before that.
    screen->screenMaker_ = [](const std::string& className) { return ScreenTable::makeScreen(className); };
    return screen;
}

void AccidentHelpViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    navBackView_->setBackgroundColor(kHelpPageGrey);
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::blackColor());
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    leftButton_->setTag(static_cast<long>(kit::BackTag::Pop));
    leftButton_->setHidden(false);

    const double top = ios7Hight_ + kit::kBarHeight;
    // The table starts under the bar and takes the rest of the view's height, so its bottom edge
    // meets the view's. FlexibleHeight lets it follow later changes of that height.
    myTable_ = ui::TableView::create(ui::Rect(0, top, view()->bounds().size.width, view()->bounds().size.height - top),
                                     ui::TableViewStyle::Plain);
    myTable_->setName("helpTable");
    myTable_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    myTable_->setBackgroundColor(kHelpPageGrey);
    myTable_->setSeparatorColor(ui::Color::clearColor());
    // The screen owns the table, so the table gets weak pointers back; strong ones would form a
    // cycle and neither would be released.
    auto self = sharedFromThis<AccidentHelpViewController>();
    myTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    myTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(myTable_);
}

long AccidentHelpViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(std::size(kRows));
}

ui::TableViewCellPtr AccidentHelpViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                      const ui::IndexPath& indexPath) {
    // The index is not checked here or in heightForRowAtIndexPath. Both rely on the table asking
    // only for rows below numberOfRowsInSection.
    const Row& row = kRows[indexPath.row];
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "helpRow");
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->setBackgroundColor(row.spacer ? kHelpSpacerGrey : kHelpPageGrey);
    cell->textLabel()->setText(row.text);
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(kHelpRowFontSize));
    if (!row.spacer) cell->setAccessoryType(ui::CellAccessoryType::DisclosureIndicator);
    // The hairline spans the screen, whatever width the table was given.
    const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
    // Sits on the row's bottom edge: y 49.5 in a row of 50, y 14.5 in a spacer of 15.
    auto line = ui::ImageView::create(ui::Rect(0, row.height - kHairline, screenWidth, kHairline));
    line->setName("hairline");
    line->setImage(ui::Image::imageNamed("GameCentre-Line.png"));
    cell->contentView()->addSubview(line);
    return cell;
}

std::optional<double> AccidentHelpViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                         const ui::IndexPath& indexPath) {
    return kRows[indexPath.row].height;
}

void AccidentHelpViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // A caller may pass any index path, so the range is checked before kRows is read.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(std::size(kRows))) return;
    const std::string screenName = kRows[indexPath.row].screen;
    // Calling an empty std::function throws, so a maker that was set to nothing ends the tap here.
    if (screenName.empty() || !screenMaker_) return;
    auto navigation = navigationController();
    auto screen = screenMaker_(screenName);
    // Nothing happens when the maker returns null for the name, or when this screen is not inside
    // a navigation controller.
    if (navigation && screen) navigation->pushViewController(screen, ui::Animated::Yes);
}
