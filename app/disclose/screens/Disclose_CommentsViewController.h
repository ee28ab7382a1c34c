#pragma once

// All comments on one tip-off, "评论", page by page, each with its replies
// nested under it, on a 320-point-wide table under a strip with the
// tip-off's title. The user comments on the tip-off from the bottom bar,
// replies to a comment from its header, and reports a comment (its
// header's button) or a reply (a tap on its row). A sent comment reloads
// page 1 alone; an empty first page shows the no-comment picture. Leaving
// the screen closes and empties the input panel.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/disclose/screens/DiscloseCommentingScreen.h"

namespace ui {
class ImageView;
}

class Disclose_CommentsViewController : public DiscloseCommentingScreen {
public:
    static constexpr const char* kTitle = "评论";
    static constexpr const char* kListFailedToast = "网络请求失败失败！";
    static constexpr const char* kEmptyPicture = "Public_NoCommentObj_Image.png";
    static constexpr double kWidth = 320;

    static std::shared_ptr<Disclose_CommentsViewController> create();
    std::string className() const override { return "Disclose_CommentsViewController"; }

    const std::shared_ptr<Disclose_listCellModel>& detailCellModel() const { return detailCellModel_; }
    void setDetailCellModel(std::shared_ptr<Disclose_listCellModel> record) { detailCellModel_ = std::move(record); }

    void viewDidLoad() override;
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Asks for the page currentPage.
    void getDisclose_commentInfor();

    // The top-level comments loaded so far, pages appended in order.
    const std::vector<Disclose_CommentRecord>& listArray() const { return commentTable().comments(); }
    // The last page's "isend": 0 while later pages exist.
    std::int64_t isEnd() const { return base::Value(isEnd_).integerValue(); }
    // 1 while the next page replaces the list (after a sent comment).
    int diffInt() const { return diffInt_ ? 1 : 0; }
    const std::shared_ptr<ui::TableView>& myTableView() const { return tableView_; }
    const std::shared_ptr<ui::ImageView>& reportImageV() const { return reportImageV_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::Button>& commentBarButton() const { return commentBarButton_; }

protected:
    Disclose_CommentsViewController();

    const Disclose_listCellModel* tipOff() const override { return detailCellModel_.get(); }
    // A failed page 1 is asked for again whatever the list it left ended at.
    bool morePages() const override { return firstPageAgain_ || base::Value(isEnd_).integerValue() == 0; }
    void loadCommentPage() override;
    void commentWasSent(const base::Value& reply) override;
    void otherRequestSucceeded(PublicHttpNetworkRequest& request, const base::Value& info) override;
    void otherRequestFailed(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error) override;

private:
    // The title bar: the title, the back button shown.
    void buidNavView();
    void buildHeading();
    void buildTable();
    void buildBottomView();
    void showEmptyPicture(bool shown);

    std::shared_ptr<Disclose_listCellModel> detailCellModel_;
    // The next list reply replaces the list (after a sent comment).
    bool diffInt_ = false;
    // List replies still to come, and how many of them were asked for
    // before a sent comment started the list over. The queue answers in the
    // order asked, so those come first; they belong to the list that has gone
    // and are not placed.
    std::size_t listRepliesDue_ = 0;
    std::size_t overtakenReplies_ = 0;
    // Page 1 failed (the first load, or the reload after a sent comment):
    // the next scroll asks for page 1 again rather than page 2.
    bool firstPageAgain_ = false;
    // Counts a list reply in; true when it was overtaken.
    bool listReplyOvertaken();
    std::shared_ptr<ui::ImageView> reportImageV_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Button> commentBarButton_;
};
