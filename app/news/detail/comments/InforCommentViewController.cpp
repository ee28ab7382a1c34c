/*
 * Runs the comment screen: it loads pages of comments, shows each comment as a table section with
 * its replies as rows, sends comments and opens the report screen. reloadUpViewData copies the
 * request and starts loadPage on another thread; the answer returns to the main thread, where
 * finishRequestUpViewData appends it to listArray_, which the table callbacks read by section and
 * row. loadToken_ makes an answer count only if no newer load has started. A send takes its target
 * from currentMark_ and currentTag_, set when the panel opens, and on success restarts the paging
 * and replaces the list.
 */
#include "app/news/detail/comments/InforCommentViewController.h"

#include <cmath>
#include <functional>

#include "app/account/record/InforResource.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/news/detail/comments/QVJubaoViewController.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Thread.h"
#include "app/network/NullSafe.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kReplyCellIdentifier = "CommentReplyCell";
constexpr const char* kProgrammeTypeId = "2";
constexpr const char* kProgrammePageSize = "10";
// Space on each side of the bubble and its caps, so a 320-point screen gives a bubble 290 wide.
constexpr double kReplyInset = 15;
constexpr double kCapHeight = 12;

void showPlainAlert(const std::string& message) {
    ui::AlertView::create(std::nullopt, message, {}, std::string("确定"))->show();
}

// What one page load needs, copied for the thread that starts it.
struct PageRequest {
    // Plain copies, so the loading thread does not read the screen's fields while the main thread
    // may be changing them.
    comments::Source source;
    bool isHuodong;
    std::string superId;
    std::int64_t page;
    std::int64_t newsType;
};

// How a load answers; each runs on the main thread.
struct PageAnswers {
    // The page's reply, or nothing for a failed load.
    std::function<void(const std::optional<base::Value>&)> arrived;
    // Takes the spinner away while the load goes on; the paging state is left alone, as an answer
    // is still to come.
    std::function<void()> hideProgress;
    // The news list asked for without a signed-in user.
    std::function<void()> notListed;
};

// Runs on the load's own thread. The old service's page is asked for
// synchronously here; the engine's requests only start here and answer on
// the main queue.
void loadPage(const PageRequest& request, const PageAnswers& answers) {
    // The order of the cases matters: source decides first, and isHuodong counts only when the
    // source is neither Programme nor VideoActivity. sendToService picks its call in the same
    // order.
    if (request.source == comments::Source::Programme) {
        std::optional<base::Value> reply = NewPublicNetWorkClass().getProgramCommentData(
            request.superId, kProgrammeTypeId, base::format("%lld", static_cast<long long>(request.page)),
            kProgrammePageSize);
        // This call blocks its thread until the reply is in, so the answer has to be handed to the
        // main thread explicitly. An empty reply travels the same way and is treated as a failed
        // load.
        rt::performOnMainThread([arrived = answers.arrived, reply = std::move(reply)] { arrived(reply); });
        return;
    }
    // Both engine callbacks end in the one arrived handler: a failure becomes an empty optional
    // and the error itself is dropped, so finishRequestUpViewData has a single failure path.
    auto succeeded = [arrived = answers.arrived](const QVHTTPRequestOperation::Pointer&,
                                                 const std::optional<base::Value>& reply) { arrived(reply); };
    auto failed = [arrived = answers.arrived](const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
        arrived(std::nullopt);
    };
    auto engine = QVHTTPRequestEngine::getInstance();
    if (request.source == comments::Source::VideoActivity) {
        // Listed for everyone; without a user the list loads with no spinner over it.
        if (!InforResource::signedInUser()) rt::performOnMainThread(answers.hideProgress);
        engine->getActiveCommentsListWithID(request.superId, request.page, std::move(succeeded), std::move(failed));
        return;
    }
    // Listed without asking for a signed-in user, unlike the news comments below.
    if (request.isHuodong) {
        engine->getHuodongCommentsListWithID(request.superId, request.page, request.newsType, std::move(succeeded),
                                             std::move(failed));
        return;
    }
    if (!InforResource::signedInUser()) {
        // The news comments are listed for signed-in users only.
        rt::performOnMainThread(answers.notListed);
        return;
    }
    engine->getNewsCommentsListWithID(request.superId, request.page, request.newsType, std::move(succeeded),
                                      std::move(failed));
}

}  // namespace

std::shared_ptr<InforCommentViewController> InforCommentViewController::create() {
    return std::shared_ptr<InforCommentViewController>(new InforCommentViewController());
}

// A Programme send names this screen as its delegate, so its operations are cancelled before the
// screen goes. The raw pointer is used because sharedFromThis no longer works during destruction.
InforCommentViewController::~InforCommentViewController() { DownloadOperation::cancelDownloadByDelegate(this); }

// Converts the type id to a number at each call, so a load or send uses the value superTypeId_ has
// at that moment.
std::int64_t InforCommentViewController::newsType() const { return base::Value(superTypeId_).intValue(); }

// ---- set-up ----

void InforCommentViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    auto self = sharedFromThis<InforCommentViewController>();
    const ui::Color background = ui::Color::grey255(248);
    view()->setBackgroundColor(background);
    // Set before the bars and the table are built, since both are placed below this offset.
    ios7Hight_ = static_cast<float>(kit::statusBarOffset());
    buildBars(ios7Hight_);

    const ui::Size size = view()->bounds().size;
    // The table fills what is left between the title strip and the bottom bar: its height is the
    // view's height less the bottom bar and everything above tableTop.
    const double tableTop = ios7Hight_ + kBarContentHeight + kStripHeight;
    myTableView_ = ui::TableView::create(ui::Rect(0, tableTop, size.width, size.height - kBottomBarHeight - tableTop));
    myTableView_->setName("myTableView");
    myTableView_->setBackgroundColor(background);
    myTableView_->setSeparatorColor(ui::Color::clearColor());
    myTableView_->setDataSource(self);
    myTableView_->setDelegate(self);
    view()->addSubview(myTableView_);

    commentProgress_ = sdk::ProgressHUD::create(myTableView_->frame());
    commentProgress_->setName("commentProgress");
    commentProgress_->setLabelText(kLoadingText);
    view()->addSubview(commentProgress_);

    buildBottomBar();

    // Weak, because the screen owns commentView_ and a strong pointer in the panel's callback
    // would keep both alive for good.
    std::weak_ptr<InforCommentViewController> weak = self;
    commentView_ = QVCommentView::createCommentView(
        base::guard(weak, [](InforCommentViewController& screen, ui::Button&, const std::string& text) {
            screen.sendComment(text);
        }));
    // Added last so that the panel lies above the table and the bottom bar. It may be null, which
    // is why every later use checks it first.
    if (commentView_) view()->addSubview(commentView_);

    // Paging and list are reset before the first request, because reloadUpViewData reads the page
    // number from paging_ right away.
    paging_.restart();
    currentMark_ = 0;
    currentTag_ = 0;
    listArray_.clear();
    commentProgress_->show(ui::Animated::Yes);
    reloadUpViewData();
}

void InforCommentViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Begin and end use the same name, className(), so that the two calls pair up for one page
    // view.
    sdk::AppAnalytics::beginLogPageView(className());
}

void InforCommentViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void InforCommentViewController::buildBars(double top) {
    const double width = view()->bounds().size.width;
    // The picture starts at the very top and runs behind the status bar, while the title and the
    // back button start at `top`.
    auto bar = ui::ImageView::create(ui::Rect(0, 0, width, top + kBarContentHeight));
    bar->setName("bar");
    bar->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    view()->addSubview(bar);

    // Inset by 60 on both sides, which keeps the title centred on the screen and clear of the
    // 50-point back button.
    auto title = ui::Label::create(ui::Rect(60, top, width - 120, kBarContentHeight));
    title->setName("title");
    title->setText(kTitle);
    title->setFont(ui::Font::fontWithName("Arial", 20));
    title->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(title);

    auto back = ui::Button::create(ui::Rect(0, top, 50, kBarContentHeight));
    back->setName("back");
    back->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    back->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
    back->addTarget(sharedFromThis<InforCommentViewController>(), &InforCommentViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);

    const double stripTop = top + kBarContentHeight;
    auto strip = ui::ImageView::create(ui::Rect(0, stripTop, width, kStripHeight));
    strip->setName("titleStrip");
    strip->setImage(ui::Image::imageNamed("Comment_TitleBack_Image.png"));
    view()->addSubview(strip);
    auto mark = ui::ImageView::create(ui::Rect(10, stripTop + 12, 4, 16));
    mark->setImage(ui::Image::imageNamed("Comment_MarkNew_Image.png"));
    view()->addSubview(mark);
    auto itemTitle = ui::Label::create(ui::Rect(20, stripTop, width - 30, kStripHeight));
    itemTitle->setName("commentTitle");
    // Read while the bars are built, so commentTitle_ has to be set before the view loads.
    itemTitle->setText(commentTitle_);
    itemTitle->setFont(ui::Font::boldSystemFontOfSize(17));
    view()->addSubview(itemTitle);
}

void InforCommentViewController::buildBottomBar() {
    const ui::Size size = view()->bounds().size;
    const double top = size.height - kBottomBarHeight;
    auto bar = ui::ImageView::create(ui::Rect(0, top, size.width, kBottomBarHeight));
    bar->setName("bottomBar");
    bar->setImage(ui::Image::imageNamed("Infor_DetailBottom_Image.png"));
    view()->addSubview(bar);
    auto field = ui::ImageView::create(ui::Rect(10, top + 8, size.width - 20, 30));
    field->setImage(ui::Image::imageNamed("Public_InputBackGround_Image.png"));
    view()->addSubview(field);
    auto fieldMark = ui::ImageView::create(ui::Rect(18, top + 15, 16, 16));
    fieldMark->setImage(ui::Image::imageNamed("Public_InputMark_Image.png"));
    view()->addSubview(fieldMark);
    // The input field above is only a picture. This button has no image of its own, covers the
    // whole bar and is added last, so a tap anywhere on the bar opens the panel.
    auto button = ui::Button::create(ui::Rect(0, top, size.width, kBottomBarHeight));
    button->setName("writeComment");
    button->addTarget(sharedFromThis<InforCommentViewController>(),
                      &InforCommentViewController::locationCommentButtonPressed, ui::ControlEvent::TouchUpInside);
    view()->addSubview(button);
}

// ---- loading ----

void InforCommentViewController::reloadUpViewData() {
    // Each load takes a new number, which makes the answers of earlier loads stale. If load 3 is
    // still running when a successful send starts load 4, the answer to 3 is dropped and cannot
    // add an old page to the restarted list.
    const std::uint64_t token = ++loadToken_;
    // Comes before page() is read for the request. The current load later reports back with
    // arrived() or failed(); a stale one reports neither, since paging_ then belongs to the newer
    // load.
    paging_.requested();
    std::weak_ptr<InforCommentViewController> weak = sharedFromThis<InforCommentViewController>();
    PageAnswers answers;
    answers.arrived = base::guard(weak, [token](InforCommentViewController& self,
                                                const std::optional<base::Value>& reply) {
        if (token == self.loadToken_) self.finishRequestUpViewData(reply);
    });
    answers.hideProgress = base::guard(
        weak, [](InforCommentViewController& self) { self.commentProgress_->hide(ui::Animated::Yes); });
    // Treated like a failed load: the paging is released and the spinner hidden, while the records
    // already listed stay.
    answers.notListed = base::guard(weak, [token](InforCommentViewController& self) {
        if (token != self.loadToken_) return;
        self.paging_.failed();
        self.commentProgress_->hide(ui::Animated::Yes);
    });
    // Built here on the main thread, because source(), newsType() and the fields belong to the
    // screen.
    const PageRequest request{source(), isHuodong_, superId_, paging_.page(), newsType()};
    // Every load starts on a thread of its own; each answer comes back to the main thread.
    rt::Thread::detach([request, answers = std::move(answers)] { loadPage(request, answers); });
}

void InforCommentViewController::finishRequestUpViewData(const std::optional<base::Value>& reply) {
    commentProgress_->hide(ui::Animated::Yes);
    // A failed page changes nothing: the counter goes back to the last page in.
    if (!reply || !reply->isDictionary()) {
        paging_.failed();
        return;
    }
    paging_.arrived();
    const base::Dictionary data = dictionaryObjectForKey(*reply, "data");
    // After a send the old list stays on screen until the new first page is in, and only then is
    // it dropped. A failed load returns above and leaves diffInt_ at 1, so the next page that
    // arrives still replaces the list.
    if (diffInt_ == 1) {
        listArray_.clear();
        diffInt_ = 0;
    }
    // New records go to the end, so the section numbers of those already listed, which the header
    // buttons carry as tags, stay right.
    for (auto& record : arrayObjectForKey(data, "list")) listArray_.push_back(std::move(record));
    // Zero means that more pages may follow; scrollViewDidScroll asks for another page only then.
    isEnd_ = static_cast<int>(base::Value(stringObjectForKey(data, "isend")).intValue());
    showEmptyPicture(listArray_.empty());
    // Also when the list came back empty: a restarted list that is now empty
    // must not keep showing the sections of the records it dropped.
    myTableView_->reloadData();
}

void InforCommentViewController::showEmptyPicture(bool show) {
    if (!show) {
        // Clearing the pointer marks the picture as absent. The method can thus be called after
        // every page: a repeated show returns early and a repeated hide finds nothing to remove.
        if (reportImageV_) reportImageV_->removeFromSuperview();
        reportImageV_.reset();
        return;
    }
    if (reportImageV_) return;
    const ui::Size size = view()->bounds().size;
    reportImageV_ = ui::ImageView::create(
        ui::Rect(0, (size.height - kEmptyPictureHeight) / 2, size.width, kEmptyPictureHeight));
    reportImageV_->setName("noComment");
    reportImageV_->setImage(ui::Image::imageNamed("Public_NoCommentObj_Image.png"));
    view()->addSubview(reportImageV_);
}

void InforCommentViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != myTableView_.get()) return;
    // The second argument is true only when the last page was not marked as the end and there is
    // something listed. takeScroll makes the final decision, so one drag, which reports many
    // scroll steps, need not mean many loads.
    if (!paging_.takeScroll(scrollView, isEnd_ == 0 && !listArray_.empty())) return;
    commentProgress_->show(ui::Animated::Yes);
    reloadUpViewData();
}

// ---- sending ----

void InforCommentViewController::locationCommentButtonPressed(ui::Button&) {
    // 1 means a new comment on the item itself; any other value means a reply to the comment at
    // currentTag_.
    currentMark_ = 1;
    if (commentView_) commentView_->open();
}

void InforCommentViewController::replaceButtonPressed(ui::Button& sender) {
    currentMark_ = 0;
    // The tag is the section index given by viewForHeaderInSection. It is kept until the text is
    // sent, so sendComment checks it again against the list.
    currentTag_ = static_cast<int>(sender.tag());
    if (commentView_) commentView_->open();
}

void InforCommentViewController::resignFirstWhenTaped() {
    if (commentView_) commentView_->close();
    ui::endEditing(*view(), ui::Force::Yes);
}

void InforCommentViewController::sendComment(const std::string& text) {
    // Ignores a second tap while a send is running. The flag is set only after all checks below
    // have passed, and sendSucceeded or sendFailed clears it; an early return after setting it
    // would block sending for good.
    if (sending_) return;
    if (text.empty()) {
        showPlainAlert(kEmptyTextMessage);
        return;
    }
    auto user = InforResource::signedInUser();
    if (!user) {
        // The sign-in screen in its own layout, with nothing more than its way back set.
        account::SignInPresentation how;
        how.featureLayout = false;
        account::presentSignIn(sharedFromThis<InforCommentViewController>(), how);
        return;
    }
    const bool reply = currentMark_ != 1;
    // sendToService indexes the list without a check, so a bad index has to stop here. With three
    // comments the valid tags are 0 to 2; a tag of 3, left from a longer list, sends nothing. A
    // new comment skips the test, as it uses no tag.
    if (reply && (currentTag_ < 0 || static_cast<std::size_t>(currentTag_) >= listArray_.size())) return;
    // The panel goes down but keeps the text until the service took it.
    if (commentView_) commentView_->closeWithClean(false);
    sending_ = true;
    commentProgress_->show(ui::Animated::Yes);
    sendToService(text, user->userId, user->nickname.value_or(""));
}

void InforCommentViewController::sendToService(const std::string& text, const std::string& userId,
                                               const std::string& nickname) {
    const bool reply = currentMark_ != 1;
    // Points into listArray_, so it may be used only until the list next changes; the values
    // needed are copied out before the request starts.
    const base::Value* parent = reply ? &listArray_[static_cast<std::size_t>(currentTag_)] : nullptr;
    if (source() == comments::Source::Programme) {
        // Drops any operation still registered for this screen before the new one is set up under
        // the same delegate.
        DownloadOperation::cancelDownloadByDelegate(this);
        auto operation = WSOperation::operationWithType(kSaveCommentMethod, sharedFromThis<InforCommentViewController>());
        operation->addPostData("relateId", base::Value(superId_));
        operation->addPostData("type", base::Value("2"));
        operation->addPostData("comment", base::Value(text));
        operation->addPostData("userId", base::Value(userId));
        operation->addPostData("username", base::Value(nickname));
        // Replies name their parent by its "orderid" here, whereas the engine's calls below use
        // "id". For a new comment the field is left out altogether.
        if (parent) operation->addPostData("relatedOrder", base::Value(comments::textOf(*parent, "orderid")));
        operation->doAsyncConnnect();
        return;
    }
    // The parent's id as a number: "57" gives 57, and a new comment sends 0.
    const std::int64_t fid = parent ? base::Value(comments::textOf(*parent, "id")).intValue() : 0;
    std::weak_ptr<InforCommentViewController> weak = sharedFromThis<InforCommentViewController>();
    // The reply's content is not looked at: reaching this callback counts as sent, and the reload
    // fetches the new state.
    auto succeeded = base::guard(weak, [](InforCommentViewController& self, const QVHTTPRequestOperation::Pointer&,
                                          const std::optional<base::Value>&) { self.sendSucceeded(); });
    auto failed = base::guard(weak, [](InforCommentViewController& self, const QVHTTPRequestOperation::Pointer&,
                                       const fnd::Error&) { self.sendFailed(); });
    auto engine = QVHTTPRequestEngine::getInstance();
    if (source() == comments::Source::VideoActivity) {
        engine->sendActiveWithID(superId_, fid, text, std::move(succeeded), std::move(failed));
    } else if (isHuodong_) {
        engine->sendHuodongCommentWithID(superId_, fid, newsType(), text, std::move(succeeded), std::move(failed));
    } else {
        engine->sendCommentWithID(superId_, fid, newsType(), text, std::move(succeeded), std::move(failed));
    }
}

void InforCommentViewController::sendSucceeded() {
    // diffInt_ and the paging are set before the reload, so that it asks for the first page and
    // the answer replaces the list instead of being added to it. The spinner stays hidden during
    // this reload, with the old comments still showing.
    sending_ = false;
    commentProgress_->hide(ui::Animated::Yes);
    currentMark_ = 0;
    sdk::Toast::show(kSentToast);
    diffInt_ = 1;
    paging_.restart();
    reloadUpViewData();
    resignFirstWhenTaped();
}

void InforCommentViewController::sendFailed() {
    sending_ = false;
    commentProgress_->hide(ui::Animated::Yes);
    // The text stays in the panel, meant for the same comment, for another try.
    showPlainAlert(kSendFailedMessage);
}

void InforCommentViewController::wsopt(WSOperation& operation, const base::Value&) {
    // Only the Programme send uses this path; it ends in the same two methods as the engine's
    // callbacks, so sending_ is cleared whichever service was used.
    if (operation.optType() == kSaveCommentMethod) sendSucceeded();
}

bool InforCommentViewController::wsopt(WSOperation& operation, const fnd::Error&) {
    if (operation.optType() == kSaveCommentMethod) sendFailed();
    return true;
}

// ---- reports ----

void InforCommentViewController::jubaoBtnPressed(ui::Button& sender) {
    const long section = sender.tag();
    // The tag was set when the header was built, so it is checked against the list as it is now.
    if (section < 0 || section >= static_cast<long>(listArray_.size())) return;
    presentReport(comments::reportTargetOfComment(listArray_[static_cast<std::size_t>(section)], superType_));
}

void InforCommentViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Deselected first, so the row is not left highlighted behind the report screen. A row without
    // a reply opens nothing.
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    if (const base::Value* reply = replyAt(ip)) presentReport(comments::reportTargetOfReply(*reply));
}

void InforCommentViewController::presentReport(const comments::ReportTarget& target) {
    auto report = QVJubaoViewController::create();
    // Both values are set before presenting, so they are in place when the report screen comes up.
    report->setID(target.id);
    report->setCommentModule(target.module);
    presentViewController(report, ui::Animated::Yes);
}

// Dismisses rather than pops, so this screen has to be shown by presenting it.
void InforCommentViewController::popSuperView(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }

// ---- table ----

const base::Value* InforCommentViewController::replyAt(const ui::IndexPath& ip) const {
    // Gives null for a section or row outside the list, so callers need a single test. The pointer
    // leads into listArray_ and holds only until the list changes.
    if (ip.section < 0 || ip.section >= static_cast<long>(listArray_.size())) return nullptr;
    const base::Array& replies = comments::repliesOf(listArray_[static_cast<std::size_t>(ip.section)]);
    if (ip.row < 0 || ip.row >= static_cast<long>(replies.size())) return nullptr;
    return &replies[static_cast<std::size_t>(ip.row)];
}

long InforCommentViewController::numberOfRowsInSection(ui::TableView&, long section) {
    if (section < 0 || section >= static_cast<long>(listArray_.size())) return 0;
    return static_cast<long>(comments::repliesOf(listArray_[static_cast<std::size_t>(section)]).size());
}

std::optional<double> InforCommentViewController::heightForHeaderInSection(ui::TableView&, long section) {
    // The key names differ by source, so they are looked up before any text is read. Unlike
    // replyAt, this expects a section that exists.
    const auto keys = comments::keysOf(source());
    return comments::headerHeight(comments::textOf(listArray_.at(static_cast<std::size_t>(section)), keys.text),
                                  view()->bounds().size.width);
}

std::shared_ptr<ui::View> InforCommentViewController::viewForHeaderInSection(ui::TableView& table, long section) {
    const base::Value& record = listArray_.at(static_cast<std::size_t>(section));
    const auto keys = comments::keysOf(source());
    const std::string text = comments::textOf(record, keys.text);
    const double width = view()->bounds().size.width;
    // Uses the same text and width as heightForHeaderInSection, so the header's frame matches the
    // space the table keeps for it. The section becomes the tag of both buttons.
    auto header = CommentSectionView::initWithFrame(ui::Rect(0, 0, width, comments::headerHeight(text, width)), section);
    header->setDelegate(sharedFromThis<InforCommentViewController>());
    header->showComment(comments::textOf(record, keys.author), comments::textOf(record, keys.time), text,
                        !comments::repliesOf(record).empty());
    (void)table;
    return header;
}

std::optional<double> InforCommentViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const base::Value* reply = replyAt(ip);
    if (!reply) return 0.0;
    // The count tells replyRowHeight whether this is the last row. Indexing is fine without a
    // test, since replyAt has already accepted the section.
    const std::size_t count = comments::repliesOf(listArray_[static_cast<std::size_t>(ip.section)]).size();
    return comments::replyRowHeight(comments::textOf(*reply, comments::keysOf(source()).text),
                                    view()->bounds().size.width, static_cast<std::size_t>(ip.row), count);
}

ui::TableViewCellPtr InforCommentViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& ip) {
    // Rows are built afresh each time they show.
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kReplyCellIdentifier);
    cell->setBackgroundColor(ui::Color::grey255(248));
    const base::Value* reply = replyAt(ip);
    // An empty cell fits the height of 0 that heightForRowAtIndexPath gives for the same case.
    if (!reply) return cell;
    const auto keys = comments::keysOf(source());
    const double width = view()->bounds().size.width;
    const std::size_t count = comments::repliesOf(listArray_[static_cast<std::size_t>(ip.section)]).size();
    const auto row = static_cast<std::size_t>(ip.row);
    const std::string text = comments::textOf(*reply, keys.text);
    const double height = comments::replyRowHeight(text, width, row, count);
    // The first row leaves 12 points above the bubble for the upper cap. The last row leaves 22
    // below, for the lower cap and the line; other rows leave 1. A sole reply in a row 120 high
    // gets a bubble from 12 to 98, a lower cap from 98 to 110 and the line at 114.
    const double top = row == 0 ? kCapHeight : 0;
    const double bottomExtra = row + 1 == count ? kCapHeight + 10 : 1;
    const auto& content = cell->contentView();
    if (row == 0) {
        auto cap = ui::ImageView::create(ui::Rect(kReplyInset, 0, width - 2 * kReplyInset, kCapHeight));
        cap->setImage(ui::Image::imageNamed("Comment_upBackground_image.png"));
        content->addSubview(cap);
    }
    // The bubble gets what the caps leave of the row's height, so top and bottomExtra must match
    // what replyRowHeight added, or the text and icon no longer fit.
    auto bubble = CommentRowView::initWithFrame(
        ui::Rect(kReplyInset, top, width - 2 * kReplyInset, height - top - bottomExtra));
    bubble->setName("reply");
    bubble->showReply(comments::textOf(*reply, keys.author), comments::textOf(*reply, keys.time), text);
    content->addSubview(bubble);
    // A sole reply is both first and last, so it gets both caps. The line closes the whole comment
    // here, because showComment leaves it out when there are replies.
    if (row + 1 == count) {
        auto cap = ui::ImageView::create(
            ui::Rect(kReplyInset, height - bottomExtra, width - 2 * kReplyInset, kCapHeight));
        cap->setImage(ui::Image::imageNamed("Comment_bottomBackground_image.png"));
        content->addSubview(cap);
        auto line = ui::ImageView::create(ui::Rect(0, height - 6, width, 1));
        line->setImage(ui::Image::imageNamed("Public-segmentationLine.png"));
        content->addSubview(line);
    }
    (void)table;
    return cell;
}
