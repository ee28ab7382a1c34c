/*
 * Shows the numbers of one directory category and lets the user call one or open its detail.
 * Loading the view builds an empty table and sends one request with the category id; the reply
 * fills mainArray_ and reloads the table. From then on rows, call buttons and selections all find
 * their entry in that array by row number. The category's name and id must therefore be set before
 * the view is loaded.
 */
#include "app/shell/directory/QDRAllNumViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/ServerSettings.h"
#include "app/shell/directory/DirectoryRows.h"
#include "app/shell/directory/QDRNumDetailViewController.h"
#include "platform/base/Format.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/web/WebView.h"

namespace {

constexpr const char* kNumberCellIdentifier = "NumberEntryCell";
const ui::Color kPanelGrey = ui::Color::grey255(248);

std::shared_ptr<ui::Label> rowLabel(const char* name, const ui::Rect& frame, double size, const ui::Color& colour,
                                    std::string text) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(colour);
    label->setText(std::move(text));
    return label;
}

}  // namespace

std::shared_ptr<QDRAllNumViewController> QDRAllNumViewController::create() {
    return std::shared_ptr<QDRAllNumViewController>(new QDRAllNumViewController());
}

void QDRAllNumViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    titleLabel_->setText(nameMain_);
    titleLabel_->setTextColor(ui::Color::blackColor());
    directory::useDetailBar(*navBackView_, *leftButton_);
    leftButton_->setHidden(false);

    // The table begins below the bar and takes the rest of the height: with a top of 64, a view
    // 568 points high leaves it 504.
    const double top = ios7Hight_ + kit::kBarHeight;
    const ui::Size size = view()->bounds().size;
    myTableView_ = ui::TableView::create(ui::Rect(0, top, size.width, size.height - top));
    myTableView_->setName("myTableView");
    myTableView_->setBackgroundColor(kPanelGrey);
    // The table's own lines are made invisible because every cell draws its line as a picture.
    myTableView_->setSeparatorColor(ui::Color::clearColor());
    myTableView_->setDataSource(sharedFromThis<QDRAllNumViewController>());
    myTableView_->setDelegate(sharedFromThis<QDRAllNumViewController>());
    view()->addSubview(myTableView_);

    requestData_ = SendPublicNetworkRequest::initWithTarget(this, sharedFromThis<QDRAllNumViewController>());
    // An empty category id is left out of the body: the server decides.
    requestData_->add_PostData(base::Value(idMain_), "pid");
    requestData_->setHttpIP(ServerSettings::value(ServerSettings::kNewHost), directory::kNumbersPath);
    // Sent last, after the body and the address are in place. The request type given here is what
    // withOpt compares when the reply arrives.
    requestData_->doPostAsyncConnnect_RequestWithType(directory::kNumbersRequestType);
}

void QDRAllNumViewController::viewWillAppear(bool animated) {
    BaseOfDravinViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void QDRAllNumViewController::viewWillDisappear(bool animated) {
    BaseOfDravinViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

long QDRAllNumViewController::numberOfRowsInSection(ui::TableView&, long) {
    // Zero until the reply has come, so the table starts out empty.
    return static_cast<long>(mainArray_.size());
}

ui::TableViewCellPtr QDRAllNumViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return numberCell(mainArray_.at(static_cast<std::size_t>(ip.row)), ip.row);
}

// Builds a new cell on every call instead of taking a used one back from the table, so no text,
// icon or tag of another row can be left in it.
ui::TableViewCellPtr QDRAllNumViewController::numberCell(const base::Value& entry, long row) {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kNumberCellIdentifier);
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    const auto& content = cell->contentView();
    content->addSubview(directory::logoView(directory::recordOf(entry), ui::Rect(10, 12, 36, 36)));
    content->addSubview(rowLabel("title", ui::Rect(56, 10, 200, 20), 16, ui::Color::blackColor(),
                                 directory::plainText(entry, "title")));
    content->addSubview(rowLabel("tell", ui::Rect(56, 35, 200, 20), 14, ui::Color::colorWithWhite(0.4, 1),
                                 base::format(kHotlineFormat, directory::textOf(entry, "tell"))));
    auto callButton = ui::Button::create(ui::Rect(280, 15, 30, 30));
    callButton->setName("call");
    callButton->setImage(ui::Image::imageNamed("numberSense_nextDetail.png"), ui::ControlState::Normal);
    // The tag carries the row to callPhone, which gets only the button. Row 3 is stored as
    // kFirstCallTag + 3, and subtracting the same constant gives 3 again.
    callButton->setTag(kFirstCallTag + row);
    callButton->addTarget(sharedFromThis<QDRAllNumViewController>(), &QDRAllNumViewController::callPhone,
                          ui::ControlEvent::TouchUpInside);
    content->addSubview(callButton);
    content->addSubview(directory::pictureView("numberSense_lineT.png", ui::Rect(0, 59, 320, 1)));
    return cell;
}

void QDRAllNumViewController::callPhone(ui::Control& sender) {
    const auto row = static_cast<std::size_t>(sender.tag() - kFirstCallTag);
    // Looks the number up at the moment of the tap, so it comes from the array as it is now. The
    // caller object lives as long as this screen and keeps its web view in the screen's view.
    caller_.call(directory::textOf(mainArray_.at(row), "tell"), *view());
}

void QDRAllNumViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto detail = QDRNumDetailViewController::create();
    // An entry that is no dictionary still opens the detail screen, with an empty record.
    detail->setAllDic(directory::recordOf(mainArray_.at(static_cast<std::size_t>(ip.row))));
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}

void QDRAllNumViewController::withOpt(PublicHttpNetworkRequest& request, const base::Value& info) {
    // Replies to any other type of request are ignored and leave the rows alone.
    if (request.requestType() != directory::kNumbersRequestType) return;
    // The array is replaced before the reload, because the table asks for its count and cells from
    // it. A reply without "data" gives no rows and so empties the table.
    mainArray_ = directory::rowsOf(info);
    myTableView_->reloadData();
}

void QDRAllNumViewController::withOpt(PublicHttpNetworkRequest&, const std::optional<fnd::Error>&) {
    // A failure only shows the toast: the rows stay as they were and no new request is sent.
    sdk::Toast::show(directory::kFailureToast);
}
