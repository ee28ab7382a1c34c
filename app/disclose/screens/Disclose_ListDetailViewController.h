#pragma once

// One tip-off, "爆料详情": its title, up to four photos (loaded one after
// another, each shown at most 250 points wide) or its video, its text, the
// poster, the time and the comment count, then its comments with their
// replies, page by page. From here the user comments or replies, reports
// the tip-off, a reply or a comment, shares the tip-off, opens a photo in
// the viewer, plays the video and opens all comments on a screen of their
// own (a tap on the comment count).
//
// Opened from the list with the list's record (photos, video and the
// comment count go to it, so the list's cell follows) and its id, or from a
// home advert with the id alone (the detail reply's record drives all).
// The texts always come from the detail reply.
//
// A photo that fails to load stays at its placeholder and the photos after
// it are not loaded. A tip-off that cannot be loaded (the request fails or its
// reply holds no record) says so in the middle of the screen
// ("loadFailedNotice") rather than leaving it blank.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/disclose/screens/DiscloseCommentingScreen.h"
#include "app/disclose/viewer/DisclosePhotoSize.h"
#include "platform/base/Value.h"

namespace ui {
class GestureRecognizer;
class ImageView;
class Label;
}  // namespace ui

class Disclose_ListDetailViewController : public DiscloseCommentingScreen {
public:
    static constexpr const char* kTitle = "爆料详情";
    static constexpr const char* kShowPath = "/disclosure/main/show";
    static constexpr const char* kMissingIdTitle = "提示";
    static constexpr const char* kMissingIdMessage = "参数错误";
    static constexpr const char* kMissingIdButton = "确定";
    static constexpr const char* kLoadFailedMessage = "网络请求失败,请重试";
    static constexpr const char* kPhotoPlaceholder = "default_174_130.png";
    static constexpr const char* kDefaultShareImage = "Icon.png";
    static constexpr const char* kPlayerClassName = "MPMoviePlayerNewViewController";
    static constexpr const char* kCountFormat = "共有%@条评论";
    static constexpr const char* kRepliedCountFormat = "回复(%@)";
    static constexpr std::int64_t kShareType = 2;
    // The widest a loaded photo is shown.
    static constexpr double kMaxPhotoWidth = disclose_photo::kMaxPhotoWidth;
    static constexpr double kTitleHeight = 40;
    static constexpr double kVideoHeight = 140;

    static std::shared_ptr<Disclose_ListDetailViewController> create();
    std::string className() const override { return "Disclose_ListDetailViewController"; }

    // Requests the tip-off; without an id (an empty one counts as none), an
    // alert "参数错误" and nothing else. Called by the opener before the
    // screen is shown.
    void loaddiscloseWithId(const std::optional<std::string>& discloseId);
    const std::shared_ptr<Disclose_listCellModel>& detailCellModel() const { return detailCellModel_; }
    void setDetailCellModel(std::shared_ptr<Disclose_listCellModel> record) { detailCellModel_ = std::move(record); }

    void viewDidLoad() override;
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void leftButtonPressed(ui::Button& sender) override;

    // Actions.
    void jubaoBtnPressend();
    void shareDislcosePressed();
    void imageTouchPressed(ui::GestureRecognizer& recognizer);
    void playLiveBtnClicked();
    void displayAllCommentPressed();
    void requestCommentNumber();
    void hiddenTextkeyboard();

    // Photo geometry: the y of photo `index` and the height of `count`
    // photos, from the photo views' current heights.
    double getCurrent_FloatWithCurrentNum(int index) const;
    double getAllFloatWithNum(int count) const;
    // The size a loaded photo is shown at: its own, or 250 wide at its
    // proportions when it is wider.
    static ui::Size setNowImage(const ui::ImagePtr& image);

    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::View>& disclose_ImageView() const { return disclose_ImageView_; }
    const std::shared_ptr<ui::View>& disclose_contView() const { return disclose_contView_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& imageArray() const { return imageArray_; }
    // The photo views one by one; none beyond the photos the tip-off has.
    std::shared_ptr<ui::ImageView> disImage0() const { return disImage(0); }
    std::shared_ptr<ui::ImageView> disImage1() const { return disImage(1); }
    std::shared_ptr<ui::ImageView> disImage2() const { return disImage(2); }
    std::shared_ptr<ui::ImageView> disImage3() const { return disImage(3); }
    // The loaded comments in the server's order, one table section each.
    const std::vector<Disclose_CommentRecord>& commentslistArray() const { return commentTable().comments(); }
    const std::shared_ptr<ui::ImageView>& logoImgView() const { return logoImgView_; }
    const std::shared_ptr<ui::Button>& playBtn() const { return playBtn_; }
    const std::shared_ptr<ui::Label>& disNumLabel() const { return disNumLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& titleTextLabel() const { return titleTextLabel_; }
    const std::shared_ptr<ui::Button>& jubaoButton() const { return jubaoButton_; }
    const std::shared_ptr<ui::TableView>& commentTabelView() const { return tableView_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::Button>& commentBarButton() const { return commentBarButton_; }
    const std::shared_ptr<ui::Button>& shareButton() const { return shareButton_; }
    const std::string& total() const { return total_; }
    const std::string& shareLink() const { return shareLink_; }
    const std::string& isEnd() const { return isEnd_; }

protected:
    Disclose_ListDetailViewController();

    const Disclose_listCellModel* tipOff() const override { return detailCellModel_.get(); }
    bool morePages() const override { return isEnd_ == "0"; }
    void loadCommentPage() override { loadDiscloseCommentWithId(shownId()); }
    void commentWasSent(const base::Value& reply) override;
    void otherRequestFailed(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error) override;

private:
    // What an arriving comment page does: extends the list, or replaces it
    // after a posted comment (and then shows the new count and scrolls).
    enum class PageUse { Append, AfterPost };

    // The title bar: its left button shown, the title.
    void buidNavView();
    void buildBottomView();
    void showDetail(const base::Value& data);
    void showLoadFailure();
    void buildHeaderViewWithModel(const Disclose_listCellModel& record);
    void buildTextBlock(const Disclose_listCellModel& record);
    void addDisclose_ImageWithImage(int count);
    void createVideoView(double top);
    void buildTableView();
    void loadImageURLWithNum(int index);
    // A photo view (tagged 1 to 4) has shown its loaded picture: the next
    // photo starts, and the photos and the header are laid out again.
    void imageViewLoadedImage(ui::ImageView& photo);
    void setDiscloseImageFrame(int count);
    std::shared_ptr<ui::ImageView> disImage(std::size_t index) const {
        return index < imageArray_.size() ? imageArray_[index] : nullptr;
    }
    // The photo area's height as the photos (and the video) now need it.
    double photoAreaHeight() const;
    // Lays the photo area, the text block and the header out again.
    void relayoutHeader();
    // The comment page `currentPage` of a tip-off (by its id); after a posted
    // comment, the page that replaces the list.
    void loadDiscloseCommentWithId(const std::string& discloseId, PageUse use = PageUse::Append);
    // The id of the tip-off shown (empty before it has come).
    std::string shownId() const;
    void commentPageFailed(PageUse use);
    void scrollToCommentsAfterPost();

    std::shared_ptr<Disclose_listCellModel> detailCellModel_;
    std::string total_ = "0";
    std::string shareLink_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::View> disclose_ImageView_;
    std::shared_ptr<ui::View> disclose_contView_;
    std::vector<std::shared_ptr<ui::ImageView>> imageArray_;
    std::shared_ptr<ui::ImageView> logoImgView_;
    std::shared_ptr<ui::Button> playBtn_;
    std::shared_ptr<ui::Label> titleTextLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Label> disNumLabel_;
    std::shared_ptr<ui::Button> jubaoButton_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Label> loadFailedNotice_;
    // The tip-off reply shown last: a view loaded again is built from it.
    std::optional<base::Value> shownDetail_;
    std::shared_ptr<ui::Button> commentBarButton_;
    std::shared_ptr<ui::Button> shareButton_;
};
