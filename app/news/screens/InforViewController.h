#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/news/screens/NewsListView.h"
#include "app/storage/WSOperation.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/scroll/ScrollView.h"

namespace fnd {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class Channel;

// The channel home of the news section: the title strip "资讯", a channel bar
// that scrolls sideways with an underline under the selected channel, the
// corner button of the column ordering, and one NewsListView per channel
// side by side in a paging scroll view.
//
// The channels come from "/news/main/channellist" (news type 1) and are
// kept in the application database: when the server's set equals the
// stored one, the stored order (the user's) shows; a set of another size
// replaces the stored list; with no answer the stored channels show. A
// new order arrives with the notification "changeNewsList".
//
// Selecting a channel, by a tap on the bar or by swiping the lists, loads
// its list once; reading down a list hides the bar, scrolling back up shows
// it. The back button closes the whole news section.
class InforViewController : public ui::ViewController,
                            public ToChangeInforViewDelegate,
                            public ui::ScrollViewDelegate,
                            public WSOperationDelegate {
public:
    static constexpr const char* kChangeNewsListNotification = "changeNewsList";
    static constexpr const char* kPageName = "InforViewController";
    static constexpr std::int64_t kNewsType = 1;
    // The tag of the first channel's button; channel i has kFirstTag + i.
    static constexpr std::int64_t kFirstTag = 11;
    static constexpr double kBarHeight = 38;
    static constexpr double kTitleFontSize = 18;
    static constexpr double kUnderlineY = 35;
    static constexpr double kUnderlineHeight = 2.5;
    static constexpr double kMinimumButtonWidth = 49;
    static constexpr const char* kNoNetworkImage = "Public_NoNetworkObj_Image.png";
    static constexpr std::int32_t kGetNewsChannelListMethod = 6;

    static constexpr const char* kNibName = "InforViewController";
    static constexpr const char* kTallNibName = "InforNextViewController";

    // initWithNibName:bundle: — the given name is ignored: the screen is
    // over kTallNibName on a 568-point-high screen, else over kNibName.
    static std::shared_ptr<InforViewController> initWithNibName(const std::string& nibName);
    // init: initWithNibName with no name.
    static std::shared_ptr<InforViewController> create();
    std::string className() const override { return "InforViewController"; }
    // A screen unarchived from an interface file starts as a new one does.
    void awakeFromNib() { setupInternal(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Ends the page view; when the section goes away, the old web
    // service's calls answering to this screen are cancelled.
    void viewDidDisappear(bool animated) override;
    // Lets go of the interface-file parts (the strips, the content area,
    // their buttons) and of the lists; a view loaded again builds new ones.
    void viewDidUnload() override;

    // ---- channels ----
    void getChannelList();
    void addChannleList(const std::vector<std::shared_ptr<Channel>>& channels);
    void changeNewsList(const fnd::Notification& notification);

    // ---- selection ----
    // With no button: colours the button of curChannelId and loads its list.
    void firstSwitchChannel(ui::Button* button);
    void switchChannel(ui::Button& button);
    void loadScrollViewWithPage(long page);
    void changeboolNow();

    // ---- the bar ----
    void hiddenSecondeView(BarHidden hide) override;
    bool retunSecondeViewBool() override { return displaysecondeViewBool_; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // ---- buttons ----
    // Opens the column ordering with the channels in bar order.
    void orderButtonPressed();
    // Leaves the utilities' grid channel and closes the news section.
    void btnPressed();

    // ---- the old web service (method 6) ----
    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    bool shouldAutorotate() override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // ---- read back ----
    std::int64_t curChannelId() const { return curChannelId_; }
    const std::vector<std::shared_ptr<Channel>>& channelsLocalArray() const { return channelsLocalArray_; }
    const std::vector<std::shared_ptr<NewsListView>>& channelsListArray() const { return channelsListArray_; }
    const std::shared_ptr<NewsListView>& newsListView() const { return newsListView_; }
    // Each channel button's title width and x position, as decimal texts.
    const std::vector<std::string>& pointArray() const { return pointArray_; }
    const std::vector<std::string>& everyArray() const { return everyArray_; }
    const std::shared_ptr<ui::View>& channelListView() const { return channelListView_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::ScrollView>& myScrollView() const { return myScrollView_; }
    const std::shared_ptr<ui::ScrollView>& upScrollView() const { return upScrollView_; }
    const std::shared_ptr<ui::View>& upView() const { return upView_; }
    const std::shared_ptr<ui::ImageView>& buttonBackground() const { return buttonBackground_; }
    const std::shared_ptr<ui::ImageView>& leftImage() const { return leftImage_; }
    const std::shared_ptr<ui::ImageView>& navBarImage() const { return navBarImage_; }
    const std::shared_ptr<ui::ImageView>& noNetworkImage() const { return noNetworkImage_; }
    const std::shared_ptr<ui::Button>& orderButton() const { return orderButton_; }
    const std::shared_ptr<ui::Button>& orderBtn() const { return orderBtn_; }
    const std::shared_ptr<ui::Button>& refreshBtn() const { return refreshBtn_; }
    const std::shared_ptr<ui::Button>& buttonEnd() const { return buttonEnd_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // The bar's button of a channel tag; nothing when there is none.
    std::shared_ptr<ui::Button> channelButton(std::int64_t tag) const;
    bool displaysecondeViewBool() const { return displaysecondeViewBool_; }
    bool boolNow() const { return boolNow_; }
    std::int32_t currentPage() const { return currentPage_; }
    std::int32_t differIn() const { return differIn_; }
    // Set to 6 when the bar is built; nothing reads it.
    std::uint64_t moreChannelNum() const { return moreChannelNum_; }
    // Cleared by a tap on the bar; nothing reads it.
    double currentFloat() const { return currentFloat_; }

protected:
    explicit InforViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

private:
    std::shared_ptr<InforViewController> self();
    // The state a new screen starts from: no channels, the first channel's tag.
    void setupInternal();
    // This screen, or a container it lies in, is leaving for good.
    bool isGoingAway() const;
    void buildOutlets();
    std::shared_ptr<ui::ScrollView> makeListsScrollView();
    ui::Rect listsFrame(BarHidden hide) const;
    std::shared_ptr<ui::ScrollView> makeBarScrollView();
    void channelsReplied(const base::Value* reply);
    void channelsFailed();
    void showStoredChannelsOrNoNetwork(double imageWidth);
    void updateLeftShade(std::int64_t tag);
    void scrollBarToShow(const ui::Button& button);
    void selectList(std::int64_t tag);
    // The width a title takes on its button.
    static double titleWidth(const std::string& title);
    // Entry `index` of pointArray and of everyArray, read as a number.
    double pointAt(std::size_t index) const;
    double everyAt(std::size_t index) const;
    static ui::Rect underlineFrame(const ui::Button& button);

    std::int64_t curChannelId_ = kFirstTag;
    std::uint64_t moreChannelNum_ = 0;
    std::shared_ptr<ui::Button> orderBtn_;
    std::shared_ptr<ui::View> channelListView_;
    std::shared_ptr<ui::View> contentView_;
    // Where the pages of lists end (see news_screens::listsBottom).
    double listsBottom_ = 0;
    std::shared_ptr<ui::Button> refreshBtn_;
    // The channel list asked for and not yet answered.
    bool channelRequestPending_ = false;
    std::shared_ptr<ui::ScrollView> myScrollView_;
    std::shared_ptr<ui::ScrollView> upScrollView_;
    std::int32_t differIn_ = 0;
    std::int32_t currentPage_ = 0;
    bool boolNow_ = true;
    double currentFloat_ = 0;
    std::shared_ptr<ui::View> upView_;
    std::shared_ptr<ui::Button> buttonEnd_;
    std::shared_ptr<ui::Button> orderButton_;
    std::shared_ptr<ui::ImageView> leftImage_;
    bool displaysecondeViewBool_ = true;
    std::vector<std::string> pointArray_;
    std::vector<std::string> everyArray_;
    std::vector<std::shared_ptr<NewsListView>> channelsListArray_;
    std::vector<std::shared_ptr<Channel>> channelsLocalArray_;
    std::shared_ptr<NewsListView> newsListView_;
    std::shared_ptr<ui::ImageView> buttonBackground_;
    std::shared_ptr<ui::ImageView> navBarImage_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> noNetworkImage_;
    std::vector<std::shared_ptr<ui::Button>> channelButtons_;
};
