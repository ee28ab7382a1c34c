/*
 * Lays out a title bar, a picture and a table of categories, and turns the ticked row into a
 * report request. The chosen number is the shared state: selecting a row writes it, drawing the
 * rows reads it for the check mark, and sending passes it to the request engine. The engine's
 * callbacks end either in an alert whose button leaves the screen or in a toast that leaves it
 * open. The way out is a free function, so it works for a screen that was pushed as well as for
 * one that was presented.
 */
#include "app/news/detail/comments/QVJubaoViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/frame/QVTitleBarView.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kReportCellIdentifier = "JubaoTypeCell";
constexpr double kSendButtonWidth = 60;

}  // namespace

// The pop removes whatever is on top of the stack, so the screen is expected to be the top one
// when it calls this. With a stack of A and B, B is popped back to A. A stack holding A alone has
// nothing to go back to and is dismissed instead, as is a screen without a stack.
void leavePushedOrPresented(ui::ViewController& screen) {
    auto navigation = screen.navigationController();
    if (navigation && navigation->viewControllers().size() > 1 &&
        navigation->viewControllers().front().get() != &screen) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    screen.dismissViewControllerAnimated(ui::Animated::Yes);
}

std::shared_ptr<QVJubaoViewController> QVJubaoViewController::create() {
    return std::shared_ptr<QVJubaoViewController>(new QVJubaoViewController());
}

void QVJubaoViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    auto self = sharedFromThis<QVJubaoViewController>();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Any names set before the view loads are replaced here; names meant to differ have to be set
    // afterwards.
    jubaoTypeNames_.assign(kCategoryNames.begin(), kCategoryNames.end());

    titleBar_ = QVTitleBarView::initWithTitle(std::string(kTitle), ui::Color::whiteColor(),
                                              std::string("Public_navDetailBack_Image"), self,
                                              &QVJubaoViewController::backBtnClicked);
    titleBar_->setName("titleBar");
    view()->addSubview(titleBar_);

    sendButton_ = titleBar_->addRightBarButtonWithImage("comment_jubao_send", self, &QVJubaoViewController::sendJubao);
    sendButton_->setName("send");
    sendButton_->setBackgroundImage(ui::Image::imageNamed("comment_jubao_sendDisable"), ui::ControlState::Disabled);
    // The button is moved to the bar's right end and given a fixed touch area: in a bar 320 wide
    // it starts at 260.
    ui::Rect sendFrame = sendButton_->frame();
    sendFrame.origin.x = titleBar_->frame().size.width - kSendButtonWidth;
    sendFrame.size = ui::Size(kSendButtonWidth, kit::kBarHeight);
    sendButton_->setFrame(sendFrame);
    // Keeps the button from sending the initial 0, which stands for no row.
    sendButton_->setEnabled(false);

    const double barBottom = titleBar_->frame().maxY();
    const double width = view()->bounds().size.width;
    // The line covers the bar's last point, and the picture starts right below it. With the bar
    // ending at 64, the line lies at 63, the picture at 64 and the table at 64 + 156 = 220.
    auto line = ui::ImageView::create(ui::Rect(0, barBottom - 1, width, 1));
    line->setName("titlebar_line");
    line->setImage(ui::Image::imageNamed("titlebar_line"));
    view()->addSubview(line);

    auto picture = ui::ImageView::create(ui::Rect(0, barBottom, width, kPictureHeight));
    picture->setName("jb");
    picture->setImage(ui::Image::imageNamed("jb"));
    view()->addSubview(picture);

    const double tableTop = barBottom + kPictureHeight;
    tableView_ = ui::TableView::create(ui::Rect(0, tableTop, width, view()->bounds().size.height - tableTop));
    tableView_->setName("jubaoTypes");
    tableView_->setBounces(false);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
}

void QVJubaoViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Begin and end both take the name from className(), so the two calls stay matched.
    sdk::AppAnalytics::beginLogPageView(className());
}

void QVJubaoViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

ui::TableViewCellPtr QVJubaoViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kReportCellIdentifier);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kReportCellIdentifier);
    const auto row = static_cast<std::size_t>(ip.row);
    // The row count comes from the fixed categories while the names can be replaced through the
    // setter, so the index is checked: with three names set, the rows at index 3 and 4 are blank.
    cell->textLabel()->setText(row < jubaoTypeNames_.size() ? jubaoTypeNames_[row] : std::string());
    const bool chosen = jubaoType_ == ip.row + 1;
    // Both outcomes are set because a reused cell may still carry another row's check mark.
    cell->setAccessoryType(chosen ? ui::CellAccessoryType::Checkmark : ui::CellAccessoryType::None);
    return cell;
}

void QVJubaoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    jubaoType_ = ip.row + 1;
    sendButton_->setEnabled(true);
    // Redrawing the whole table removes the mark from the row chosen before as well as setting the
    // new one.
    table.reloadData();
}

void QVJubaoViewController::sendJubao(ui::Button&) {
    if (commentSource_ != 0) return;
    if (!id_ || id_->empty()) {
        // Nothing can be reported without the thing's id.
        reportFailed();
        return;
    }
    // The callbacks hold the screen weakly, so a request still under way does not keep it alive.
    std::weak_ptr<QVJubaoViewController> weak = sharedFromThis<QVJubaoViewController>();
    QVHTTPRequestEngine::getInstance()->commentJubaoWithModule(
        commentModule_, *id_, jubaoType_,
        base::guard(weak,
                    [](QVJubaoViewController& self, const std::shared_ptr<QVHTTPRequestOperation>&,
                       const std::optional<base::Value>& reply) {
                        if (reply && reply->isDictionary()) {
                            self.reportSucceeded();
                        } else {
                            reportFailed();
                        }
                    }),
        base::guard(weak, [](QVJubaoViewController&, const std::shared_ptr<QVHTTPRequestOperation>&,
                             const fnd::Error&) { reportFailed(); }));
}

void QVJubaoViewController::reportSucceeded() {
    std::weak_ptr<QVJubaoViewController> weak = sharedFromThis<QVJubaoViewController>();
    // The screen is left from the alert's callback, so the message stays until the button is
    // pressed. The button index is ignored because the alert is given just one button title.
    QVAlertView::showWithTitle(std::string(kSuccessTitle), std::string(kSuccessMessage),
                               base::guard(weak, [](QVJubaoViewController& self, long) { self.leave(); }),
                               std::string("确定"), std::nullopt);
}

void QVJubaoViewController::reportFailed() { sdk::Toast::show(kFailureToast); }

void QVJubaoViewController::backBtnClicked(ui::Button&) { leave(); }

void QVJubaoViewController::leave() { leavePushedOrPresented(*this); }
