/*
 * Collects comment text from the input panel, posts it as a comment or a reply, and feeds the
 * comment table from the pages the server returns. Opening the panel stores what is being answered
 * in `currentMark_` and `currentTag_`; these are read only later, when the panel hands over its
 * text. Replies of the send request are handled here and those of other types go to the derived
 * screen's hooks. The derived screen has to build the panel, the sender, the table view and the
 * HUD, and it supplies the tip-off and the page loading.
 */
#include "app/disclose/screens/DiscloseCommentingScreen.h"

#include "app/account/record/InforResource.h"
#include "app/account/record/PersonalInfo.h"
#include "app/disclose/comments/DiscloseCommentRequests.h"
#include "app/disclose/models/Disclose_listCellModel.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/widgets/QVCommentView.h"
#include "platform/base/Guard.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/views/Button.h"

namespace {

constexpr const char* kConfirmTitle = "确定";

}  // namespace

// The sender is shared and can outlive the screen, for instance during a running request, so its
// link back to the screen is cut here. It is null if `makeRequestSender()` never ran.
DiscloseCommentingScreen::~DiscloseCommentingScreen() {
    if (request_) request_->setDelegateMainDisclose();
}

void DiscloseCommentingScreen::buildCommentPanel() {
    // The screen holds the panel and the panel holds this callback, so a strong handle here would
    // form a cycle that keeps both alive.
    const std::weak_ptr<DiscloseCommentingScreen> weak = sharedFromThis<DiscloseCommentingScreen>();
    input_textView_ = QVCommentView::createCommentView(
        base::guard(weak, [](DiscloseCommentingScreen& self, ui::Button&, const std::string& text) {
            self.sure_EditorTextViewWithInfor(text);
        }));
    if (input_textView_) view()->addSubview(input_textView_);
}

void DiscloseCommentingScreen::makeRequestSender() {
    request_ = SendPublicNetworkRequest::initWithTarget(this, sharedFromThis<DiscloseCommentingScreen>());
}

void DiscloseCommentingScreen::lowerCommentPanel(bool clean) {
    if (input_textView_) input_textView_->closeWithClean(clean);
}

// ---- writing ----

void DiscloseCommentingScreen::commentButtonPressed() { openCommentPanel(CommentMark::TipOff); }

void DiscloseCommentingScreen::replaceButtonPressed(ui::Button& sender) {
    // The section has to be remembered now, because the text arrives later through a callback that
    // carries no section.
    currentTag_ = static_cast<std::int32_t>(sender.tag());
    openCommentPanel(CommentMark::Reply);
}

// The mark is set on each opening, so text left over from an earlier attempt is sent according to
// the button pressed last.
void DiscloseCommentingScreen::openCommentPanel(CommentMark mark) {
    currentMark_ = mark;
    if (input_textView_) input_textView_->open();
}

void DiscloseCommentingScreen::sure_EditorTextViewWithInfor(const std::string& text) {
    // The text stays in the panel until the server has taken it.
    lowerCommentPanel(false);
    // The sign-in check comes before the empty-text check: a signed-out user who sends nothing
    // sees the sign-in screen and no alert. Nothing is sent automatically after signing in; the
    // user presses send again.
    if (!InforResource::signedInUser()) {
        account::presentSignIn(sharedFromThis<DiscloseCommentingScreen>(), {.featureLayout = false,
                                                                             .sizedToPresenter = false,
                                                                             .afterSignIn = {}});
        return;
    }
    if (text.empty()) {
        QVAlertView::showWithTitle(std::nullopt, disclose_comments::kEmptyTextMessage, nullptr, kConfirmTitle,
                                   std::nullopt);
        return;
    }
    // The HUD is shown only if a request really went out, as it is the reply that leads to its
    // being taken down.
    if (sendComment(text)) publicProgress_->show(ui::Animated::Yes);
}

// Returns false without sending when the tip-off, the sender, the user or the comment replied to
// is absent. For a comment on the tip-off itself, `repliedTo` stays unset.
bool DiscloseCommentingScreen::sendComment(const std::string& text) {
    const Disclose_listCellModel* record = tipOff();
    auto user = InforResource::signedInUser();
    if (!record || !request_ || !user) return false;
    disclose_comments::CommentTarget target{*record};
    if (currentMark_ == CommentMark::Reply) {
        // The comment replied to; gone when the list was reloaded meanwhile.
        target.repliedTo = commentTable_.comment(currentTag_);
        if (!target.repliedTo) return false;
    }
    // `target` refers to the record and to a comment inside the table's list, so it is used at
    // once, before a page can change that list.
    disclose_comments::sendComment(*request_, *user, text, target);
    return true;
}

// ---- replies ----

void DiscloseCommentingScreen::withOpt(PublicHttpNetworkRequest& request, const base::Value& info) {
    if (request.requestType() != disclose_comments::kSendRequestType) {
        otherRequestSucceeded(request, info);
        return;
    }
    sdk::Toast::show(disclose_comments::kSentToast);
    lowerCommentPanel(true);
    if (markReturnsAfterSend_) currentMark_ = CommentMark::Reply;
    // Paging restarts before the hook runs, because the hook reloads and `loadCommentPage()` takes
    // its page number from `commentTable_`. The HUD is not hidden on this path, unlike on failure;
    // that is left to the derived screen.
    commentTable_.restart();
    commentWasSent(info);
}

void DiscloseCommentingScreen::withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error) {
    if (request.requestType() != disclose_comments::kSendRequestType) {
        otherRequestFailed(request, error);
        return;
    }
    // The panel was already lowered with its text kept, so the user can open it again and resend.
    publicProgress_->hide(ui::Animated::Yes);
    if (markReturnsAfterSend_) currentMark_ = CommentMark::Reply;
    sdk::Toast::show(disclose_comments::kSendFailedToast);
}

void DiscloseCommentingScreen::takeCommentPage(const Disclose_CommentPage& page, bool replace) {
    // Adds the page to the table's list and then reloads. With 20 comments held and 20 arriving,
    // the list ends with 40, or with 20 when `replace` is set. Changing the list invalidates
    // comment pointers taken from it earlier, so they must not be kept across this call.
    commentTable_.pageArrived();
    auto& comments = commentTable_.comments();
    if (replace) comments.clear();
    comments.insert(comments.end(), page.list.begin(), page.list.end());
    isEnd_ = page.isend;
    if (tableView_) tableView_->reloadData();
}

// ---- reporting ----

void DiscloseCommentingScreen::presentReport(std::int64_t module, const std::string& itemId) {
    // The report screen is made by its class name, and the dictionary carries its inputs, so this
    // code does not depend on its type.
    auto report = ScreenTable::makeScreen(kReportClassName, base::Dictionary{{"commentModule", module}, {"ID", itemId}});
    presentViewController(report, ui::Animated::Yes);
}

void DiscloseCommentingScreen::jubaoBtnPressed(ui::Button& sender) {
    // Only screens built with the `SignedIn` gate ask for a user; with `Open` the report appears
    // for anyone.
    if (reportGate_ == CommentReportGate::SignedIn && !InforResource::signedInUser()) {
        account::presentSignIn(sharedFromThis<DiscloseCommentingScreen>(), {.featureLayout = true,
                                                                             .sizedToPresenter = true,
                                                                             .afterSignIn = {}});
        return;
    }
    // The button's tag is the comment's section. If the table has no comment for it, the press
    // does nothing.
    if (const Disclose_CommentRecord* comment = commentTable_.comment(sender.tag())) {
        presentReport(headerReportModule_, comment->cid);
    }
}

// ---- table ----

long DiscloseCommentingScreen::numberOfSectionsInTableView(ui::TableView&) { return commentTable_.numberOfSections(); }

long DiscloseCommentingScreen::numberOfRowsInSection(ui::TableView&, long section) {
    return commentTable_.numberOfRows(section);
}

ui::TableViewCellPtr DiscloseCommentingScreen::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    return commentTable_.cell(table, ip);
}

std::optional<double> DiscloseCommentingScreen::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return commentTable_.rowHeight(ip);
}

std::optional<double> DiscloseCommentingScreen::heightForHeaderInSection(ui::TableView&, long section) {
    return commentTable_.headerHeight(section);
}

// The screen is passed as the header's delegate, which is how the header's buttons reach
// `replaceButtonPressed()` and `jubaoBtnPressed()`.
std::shared_ptr<ui::View> DiscloseCommentingScreen::viewForHeaderInSection(ui::TableView&, long section) {
    return commentTable_.headerView(section, sharedFromThis<DiscloseCommentingScreen>());
}

void DiscloseCommentingScreen::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    // Replies go out under the fixed module 3, whatever `headerReportModule_` the screen was built
    // with. A row with no reply behind it is only deselected.
    if (const Disclose_CommentRecord* reply = commentTable_.reply(ip)) presentReport(kReportModuleTipOff, reply->cid);
}

void DiscloseCommentingScreen::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Runs on every scroll movement, so the table decides when one of them starts a load. The page
    // number must already be advanced when `loadCommentPage()` reads it.
    if (commentTable_.takeScrollForNextPage(scrollView, morePages())) loadCommentPage();
}
