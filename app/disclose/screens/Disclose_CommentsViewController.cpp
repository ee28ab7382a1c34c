/*
 * Shows the paged comments of one tip-off, using a request sender that reports back through shared
 * success and failure hooks. Loading the view resets the paging state, builds the views, makes the
 * sender and asks for page 1; scrolling and sent comments lead back to the same request method.
 * Two counters pair replies with requests by order alone, so each list request must be counted out
 * and each list reply counted in. The tip-off record has to be set before the view loads, because
 * the heading and the first request read it then.
 */
#include "app/disclose/screens/Disclose_CommentsViewController.h"

#include "app/disclose/comments/DiscloseCommentRequests.h"
#include "app/disclose/models/Disclose_listCellModel.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/network/ServerSettings.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kCommentsBarHeight = 44;
constexpr double kHeadingHeight = 40;
constexpr double kCommentsBottomHeight = 49;

}  // namespace

// The constructor is protected, so std::make_shared cannot reach it. The screen must be owned by a
// shared_ptr before its view loads, because building the table and the bottom bar calls
// sharedFromThis().
std::shared_ptr<Disclose_CommentsViewController> Disclose_CommentsViewController::create() {
    return std::shared_ptr<Disclose_CommentsViewController>(new Disclose_CommentsViewController());
}

Disclose_CommentsViewController::Disclose_CommentsViewController()
    : DiscloseCommentingScreen(kWidth, Disclose_CommentSectionView::ButtonPlacement::CommentsScreen,
                               CommentReportGate::Open, kReportModuleComment) {}

void Disclose_CommentsViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    buidNavView();
    view()->setBackgroundColor(ui::Color::grey255(248));
    currentMark_ = CommentMark::Reply;
    currentTag_ = 0;
    diffInt_ = false;
    // A view loaded again starts over: page 1 into an empty list with no
    // end mark, and no empty-list picture (the one shown went with the
    // view that was unloaded).
    isEnd_ = "0";
    commentTable_.comments().clear();
    reportImageV_.reset();
    commentTable_.restart();
    // The sender made below is new: the old one's replies never come.
    listRepliesDue_ = 0;
    overtakenReplies_ = 0;
    firstPageAgain_ = false;
    buildHeading();
    buildTable();
    buildBottomView();
    buildCommentPanel();
    // The panel is made from the table, so buildTable() has to run before this; it is added last
    // to lie over the other views.
    publicProgress_ = ProgressPanel::initWithDiscloseView(tableView_);
    publicProgress_->setName("publicProgress");
    view()->addSubview(publicProgress_);
    // The sender must exist before the first request: getDisclose_commentInfor() returns without
    // asking when request_ is null.
    makeRequestSender();
    getDisclose_commentInfor();
}

void Disclose_CommentsViewController::viewWillAppear(bool animated) {
    DiscloseCommentingScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void Disclose_CommentsViewController::buidNavView() {
    leftButton_->setHidden(false);
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
}

void Disclose_CommentsViewController::buildHeading() {
    auto heading = ui::ImageView::create(ui::Rect(0, ios7Hight_ + kCommentsBarHeight, kWidth, kHeadingHeight));
    heading->setName("heading");
    heading->setImage(ui::Image::imageNamed("Comment_TitleBack_Image.png"));
    auto mark = ui::ImageView::create(ui::Rect(0, 3, 7.5, 34));
    mark->setName("headingMark");
    mark->setImage(ui::Image::imageNamed("Comment_MarkNew_Image.png"));
    heading->addSubview(mark);
    auto title = ui::Label::create(ui::Rect(20, 0, 290, kHeadingHeight));
    title->setName("headingTitle");
    title->setFont(ui::Font::boldSystemFontOfSize(17));
    // Read once while the view is built. A record set later does not change the heading, and
    // without a record the strip stays blank.
    title->setText(detailCellModel_ ? detailCellModel_->title : std::string());
    heading->addSubview(title);
    view()->addSubview(heading);
}

void Disclose_CommentsViewController::buildTable() {
    const double height = view()->bounds().size.height;
    const double top = ios7Hight_ + kCommentsBarHeight + kHeadingHeight;
    // The table starts 84 points below ios7Hight_ and is 130 shorter than the space under it, so
    // it ends 46 points above the view's bottom. Its last 3 points lie behind the 49-point bottom
    // bar, which is added afterwards.
    tableView_ = ui::TableView::create(ui::Rect(0, top, kWidth, height - ios7Hight_ - 130));
    tableView_->setName("myTableView");
    tableView_->setBackgroundColor(ui::Color::grey255(248));
    tableView_->setSeparatorColor(ui::Color::clearColor());
    // A short list can still be pulled past its end for the next page.
    tableView_->setAlwaysBounceVertical(true);
    tableView_->setDataSource(sharedFromThis<Disclose_CommentsViewController>());
    tableView_->setDelegate(sharedFromThis<Disclose_CommentsViewController>());
    view()->addSubview(tableView_);
}

void Disclose_CommentsViewController::buildBottomView() {
    // The screen owns the button and the button owns this action, so a strong capture would keep
    // both alive for good.
    const std::weak_ptr<Disclose_CommentsViewController> weak = sharedFromThis<Disclose_CommentsViewController>();
    const double height = view()->bounds().size.height;
    auto bar = ui::ImageView::create(ui::Rect(0, height - kCommentsBottomHeight, kWidth, kCommentsBottomHeight));
    bar->setName("bottomView");
    bar->setImage(ui::Image::imageNamed("TableBar_Background_Image.png"));
    // Image views start with touches turned off, and a button inside one would then receive none.
    bar->setUserInteractionEnabled(true);
    commentBarButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    commentBarButton_->setName("commentButton");
    commentBarButton_->setFrame(ui::Rect(15, 5, 290, 38));
    commentBarButton_->setImage(ui::Image::imageNamed("Public_commentMark_Image"), ui::ControlState::Normal);
    commentBarButton_->addAction("commentButtonPressed",
                                 base::guard(weak, [](Disclose_CommentsViewController& self, ui::Control&,
                                                      const ui::Event*) { self.commentButtonPressed(); }),
                                 ui::ControlEvent::TouchUpInside);
    bar->addSubview(commentBarButton_);
    bottomView_ = bar;
    view()->addSubview(bottomView_);
}

void Disclose_CommentsViewController::loadCommentPage() {
    // The scroll counted the page up; a failed page 1 is asked for again.
    if (firstPageAgain_) commentTable_.restart();
    getDisclose_commentInfor();
}

// Sends nothing, and leaves the counters alone, until both the record and the sender exist. The
// page number comes from commentTable_, so a caller that wants page 1 must have put the table back
// to it first.
void Disclose_CommentsViewController::getDisclose_commentInfor() {
    if (!detailCellModel_ || !request_) return;
    publicProgress_->show(ui::Animated::Yes);
    commentTable_.pageRequested();
    // Page 1 is on its way again, so the retry mark is dropped; another failure sets it anew.
    if (commentTable_.currentPage() == 1) firstPageAgain_ = false;
    request_->add_PostData(base::Value(std::to_string(commentTable_.currentPage())), "page");
    request_->add_PostData(base::Value(detailCellModel_->disclose_id), "disclose_id");
    // The sender appends each pair as "&key=value".
    request_->setHttpIP(ServerSettings::value(ServerSettings::kNewHost), std::string(disclose_comments::kListPath) + "?");
    request_->doGetAsyncConnnect_RequestWithType(disclose_comments::kListRequestType);
    // Each request sent adds one here, and its success or its failure takes one off in
    // listReplyOvertaken().
    ++listRepliesDue_;
}

// Call it exactly once for each list reply, failed ones included, or later replies are matched to
// the wrong requests. With two replies due when a comment is sent, overtakenReplies_ becomes 2 and
// the reload makes three due: the first two calls return true and the third, for the reload,
// returns false.
bool Disclose_CommentsViewController::listReplyOvertaken() {
    if (listRepliesDue_ > 0) --listRepliesDue_;
    if (overtakenReplies_ == 0) return false;
    --overtakenReplies_;
    return true;
}

void Disclose_CommentsViewController::otherRequestSucceeded(PublicHttpNetworkRequest& request,
                                                           const base::Value& info) {
    // Replies to other requests leave here before the counters are touched, since those count list
    // requests alone.
    if (request.requestType() != disclose_comments::kListRequestType) return;
    // An overtaken reply leaves the progress panel up, because the reload that replaced it is
    // still under way.
    if (listReplyOvertaken()) return;
    publicProgress_->hide(ui::Animated::Yes);
    takeCommentPage(Disclose_CommentPage::withData(info.get("data")), diffInt_);
    // Cleared only once a page has been placed. If the reload fails the flag stays set, so the
    // page 1 that is asked for next still replaces the old list instead of being appended to it.
    diffInt_ = false;
    // Tests the whole list, not the page that came: an empty later page leaves the picture hidden
    // while earlier comments are there.
    showEmptyPicture(commentTable_.comments().empty());
}

void Disclose_CommentsViewController::otherRequestFailed(PublicHttpNetworkRequest& request,
                                                        const std::optional<fnd::Error>&) {
    if (request.requestType() != disclose_comments::kListRequestType) return;
    if (listReplyOvertaken()) return;
    // Tested before pageFailed() is called, so that the number looked at is that of the page just
    // asked for.
    if (commentTable_.currentPage() == 1) firstPageAgain_ = true;
    commentTable_.pageFailed();
    publicProgress_->hide(ui::Animated::Yes);
    sdk::Toast::show(kListFailedToast);
}

// A null reportImageV_ means that no picture is up. Showing twice therefore adds one picture, and
// hiding twice does nothing.
void Disclose_CommentsViewController::showEmptyPicture(bool shown) {
    if (!shown) {
        if (reportImageV_) reportImageV_->removeFromSuperview();
        reportImageV_.reset();
        return;
    }
    if (reportImageV_) return;
    const ui::Size size = view()->bounds().size;
    // Centred in the view: at 320 by 480 points the 320 by 120 picture sits at x 0 and y 180.
    reportImageV_ = ui::ImageView::create(ui::Rect((size.width - 320) / 2, (size.height - 120) / 2, 320, 120));
    reportImageV_->setName("reportImageV");
    reportImageV_->setImage(ui::Image::imageNamed(kEmptyPicture));
    view()->addSubview(reportImageV_);
}

void Disclose_CommentsViewController::commentWasSent(const base::Value&) {
    // Must come before the reload is sent. The replies due at this moment are all for the old
    // list; taken after getDisclose_commentInfor(), the count would include the reload, and its
    // page would be dropped too.
    overtakenReplies_ = listRepliesDue_;
    publicProgress_->hide(ui::Animated::Yes);
    diffInt_ = true;
    getDisclose_commentInfor();
}

void Disclose_CommentsViewController::viewWillDisappear(bool animated) {
    BaseOfDravinViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
    // Leaving for good empties the panel; a screen presented over this one
    // (the sign-in) leaves the typed text for the user's return.
    lowerCommentPanel(isMovingFromParentViewController() || isBeingDismissed());
}
