#pragma once

// The shared base of the two tip-off screens that show and take comments,
// the tip-off detail and the comments screen: their comment table (one
// section per comment, its replies as rows), the comment input panel, the
// request sender, the HUD, the report screen and the posting of a comment
// or a reply.
//
// Posting keeps the typed text until the server has accepted it: without a
// user the panel sinks with its text and the sign-in screen opens; an empty
// text gets an alert; a failed send leaves the text in the panel; only a
// sent comment empties it.
//
// Main thread only. Replies that arrive after the screen has gone are
// dropped (the sender's delegate is cleared as the screen goes).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/disclose/comments/DiscloseCommentTable.h"
#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/requests/SendPublicNetworkRequest.h"
#include "platform/ui/table/TableView.h"

class Disclose_listCellModel;
class QVCommentView;

class DiscloseCommentingScreen : public BaseOfDravinViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public PublicRequestDelegate,
                                 public Disclose_CommentSectionViewDelegate {
public:
    static constexpr const char* kReportClassName = "QVJubaoViewController";
    // The report screen's module codes: a tip-off or a reply, a top-level
    // comment.
    static constexpr std::int64_t kReportModuleTipOff = 3;
    static constexpr std::int64_t kReportModuleComment = 4;

    // What the input panel sends.
    enum class CommentMark { Reply = 0, TipOff = 1 };
    // Whether a comment's report button needs a signed-in user.
    enum class CommentReportGate { Open, SignedIn };

    ~DiscloseCommentingScreen() override;

    // The bottom bar's comment button: a comment on the tip-off.
    void commentButtonPressed();
    // A header's reply button (its tag is the section): a reply.
    void replaceButtonPressed(ui::Button& sender) override;
    // A header's report button: the comment, under the screen's header
    // report module (4 on the comments screen, 3 on the detail).
    void jubaoBtnPressed(ui::Button& sender) override;
    // The text the panel's send button hands over.
    void sure_EditorTextViewWithInfor(const std::string& text);
    // Opens the report screen for an item, presented modally.
    void presentReport(std::int64_t module, const std::string& itemId);

    // Table.
    long numberOfSectionsInTableView(ui::TableView& table) override;
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    // A reply row: reports the reply, module 3.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // Request sender: the send request here, the others in the screens.
    void withOpt(PublicHttpNetworkRequest& request, const base::Value& info) override;
    void withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error) override;

    const DiscloseCommentTable& commentTable() const { return commentTable_; }
    const std::shared_ptr<QVCommentView>& input_textView() const { return input_textView_; }
    const std::shared_ptr<SendPublicNetworkRequest>& request() const { return request_; }
    const std::shared_ptr<ProgressPanel>& publicProgress() const { return publicProgress_; }
    const std::shared_ptr<ui::TableView>& commentTableView() const { return tableView_; }
    // The comment page last asked for, from 1.
    int currentPage() const { return commentTable_.currentPage(); }
    CommentMark currentMark() const { return currentMark_; }
    std::int32_t currentTag() const { return currentTag_; }

protected:
    DiscloseCommentingScreen(double tableWidth, Disclose_CommentSectionView::ButtonPlacement placement,
                             CommentReportGate reportGate, std::int64_t headerReportModule)
        : commentTable_(tableWidth, placement), reportGate_(reportGate), headerReportModule_(headerReportModule) {}

    // The tip-off the comments belong to; nothing before it is known.
    virtual const Disclose_listCellModel* tipOff() const = 0;
    // Whether a later comment page exists.
    virtual bool morePages() const = 0;
    // Asks for the comment page commentTable_.currentPage().
    virtual void loadCommentPage() = 0;
    // The server took the comment (toast shown, panel emptied, paging
    // restarted): reload the comments.
    virtual void commentWasSent(const base::Value& reply) = 0;
    // A reply or failure of another request of the screen's sender.
    virtual void otherRequestSucceeded(PublicHttpNetworkRequest& request, const base::Value& info) {}
    virtual void otherRequestFailed(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error) {}

    // Makes the input panel and adds it to the view (below the screen).
    void buildCommentPanel();
    void makeRequestSender();
    // Closes the input panel, keeping or emptying its text.
    void lowerCommentPanel(bool clean);
    // A comment page arrived: the list is extended, or replaced when
    // `replace`, and the table reloads.
    void takeCommentPage(const Disclose_CommentPage& page, bool replace);

    DiscloseCommentTable commentTable_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<QVCommentView> input_textView_;
    std::shared_ptr<SendPublicNetworkRequest> request_;
    std::shared_ptr<ProgressPanel> publicProgress_;
    // The last page's "isend" as text.
    std::string isEnd_;
    CommentMark currentMark_ = CommentMark::Reply;
    std::int32_t currentTag_ = 0;
    // The comments screen puts the mark back to a reply after every send
    // the server answered; the detail keeps what the last opening set.
    bool markReturnsAfterSend_ = true;

private:
    void openCommentPanel(CommentMark mark);
    bool sendComment(const std::string& text);

    CommentReportGate reportGate_;
    std::int64_t headerReportModule_;
};
