/*
 * Fetches the directory's categories and lists them in a table. viewDidLoad sets up the bar, then
 * the table, then sends one request; the success callback replaces arrayData_ and reloads, and the
 * table methods read their rows from that array. Until a reply arrives the table has no rows. A
 * tap copies the category's id and title into a new QDRAllNumViewController and pushes it on the
 * same navigation stack.
 */
#include "app/shell/directory/QDRNumMainViewController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/network/ServerSettings.h"
#include "app/shell/directory/DirectoryRows.h"
#include "app/shell/directory/QDRAllNumViewController.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kCategoryCellIdentifier = "NumberCategoryCell";

// Builds a new cell with all its subviews for each call and takes none from the table for reuse,
// so no text or icon of another row has to be cleared.
ui::TableViewCellPtr categoryCell(const base::Value& category) {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCategoryCellIdentifier);
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    const auto& content = cell->contentView();
    content->addSubview(directory::logoView(directory::recordOf(category), ui::Rect(15, 15, 25, 25)));
    auto name = ui::Label::create(ui::Rect(55, 15, 80, 20));
    name->setName("title");
    name->setFont(ui::Font::systemFontOfSize(16));
    name->setTextColor(ui::Color::blackColor());
    name->setText(directory::plainText(category, "title"));
    content->addSubview(name);
    content->addSubview(directory::pictureView("numberSense_rowJ.png", ui::Rect(300, 20, 5, 10)));
    // The 1-point line at 49 fills the last point of the 50-point row and stands in for the
    // table's separator, which viewDidLoad makes clear. It has to move if kRowHeight changes.
    content->addSubview(directory::pictureView("numberSense_lineF.png", ui::Rect(7, 49, 305, 1)));
    return cell;
}

}  // namespace

std::shared_ptr<QDRNumMainViewController> QDRNumMainViewController::create() {
    return std::shared_ptr<QDRNumMainViewController>(new QDRNumMainViewController());
}

void QDRNumMainViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Public-BackBtnOn.png"), ui::ControlState::Highlighted);
    leftButton_->setHidden(false);
    // The root of the stack the home page presented: back closes the stack.
    leftButton_->setTag(static_cast<long>(kit::BackTag::Dismiss));

    const double top = ios7Hight_ + kit::kBarHeight;
    // The table exists before the request is sent because the success callback reloads it without
    // a null check.
    mainTableView_ = ui::TableView::create(ui::Rect(0, top, 320, view()->bounds().size.height - top));
    mainTableView_->setName("mainTableView");
    mainTableView_->setSeparatorColor(ui::Color::clearColor());
    mainTableView_->setDataSource(sharedFromThis<QDRNumMainViewController>());
    mainTableView_->setDelegate(sharedFromThis<QDRNumMainViewController>());
    view()->addSubview(mainTableView_);

    request_ = SendPublicNetworkRequest::initWithTarget(this, sharedFromThis<QDRNumMainViewController>());
    request_->setHttpIP(ServerSettings::value(ServerSettings::kNewHost), directory::kCategoriesPath);
    request_->doPostAsyncConnnect_RequestWithType(directory::kCategoriesRequestType);
}

void QDRNumMainViewController::viewWillAppear(bool animated) {
    BaseOfDravinViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void QDRNumMainViewController::viewWillDisappear(bool animated) {
    BaseOfDravinViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

long QDRNumMainViewController::numberOfRowsInSection(ui::TableView&, long) {
    // Row numbers index arrayData_ directly, so the array may change only together with a reload;
    // otherwise the table could ask for a row that is gone.
    return static_cast<long>(arrayData_.size());
}

ui::TableViewCellPtr QDRNumMainViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return categoryCell(arrayData_.at(static_cast<std::size_t>(ip.row)));
}

void QDRNumMainViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const base::Value& category = arrayData_.at(static_cast<std::size_t>(ip.row));
    auto numbers = QDRAllNumViewController::create();
    // Both values are set before the push, as the next screen expects its category by then.
    numbers->setIdMain(directory::textOf(category, "id"));
    numbers->setNameMain(directory::plainText(category, "title"));
    // Without a navigation controller the new screen is simply dropped.
    if (auto navigation = navigationController()) navigation->pushViewController(numbers, ui::Animated::Yes);
}

void QDRNumMainViewController::withOpt(PublicHttpNetworkRequest& request, const base::Value& info) {
    // A reply of another request type is ignored and leaves the shown rows alone.
    if (request.requestType() != directory::kCategoriesRequestType) return;
    arrayData_ = directory::rowsOf(info);
    mainTableView_->reloadData();
}

void QDRNumMainViewController::withOpt(PublicHttpNetworkRequest&, const std::optional<fnd::Error>&) {
    // Only the toast appears: arrayData_ is untouched, and no new request is sent from here.
    sdk::Toast::show(directory::kFailureToast);
}
