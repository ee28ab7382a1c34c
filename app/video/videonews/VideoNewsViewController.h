#pragma once

// The video tab of the news section ("视频"): a channel bar built from the
// new host's video channels ("/news/main/channellist", newstype 2), one
// VideoNewsListView page per channel in a paging scroll view, a search
// button (the search screen in its own bar-less navigation controller) and
// a back button that leaves the news section.
//
// A channel is chosen by its button or by swiping its page into view (once
// more than half of it shows); each choice asks for the channel's first
// page again. An item with a detail link opens VideoNewsDetailViewController,
// one with only a play address plays in the kit's stream player, and one
// with neither shows "该视频已删除".
//
// Main thread only; a reply for a screen that has gone is dropped.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/frame/BaseScreen.h"
#include "app/video/players/VekTaMovieViewController.h"
#include "app/video/videonews/VideoNewsListView.h"
#include "platform/ui/scroll/ScrollView.h"

class Channel;
class RaskLoadingView;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class VideoNewsViewController : public kit::BaseScreen,
                                public ui::ScrollViewDelegate,
                                public ToVideoListViewOperationDelegate,
                                public VekTaMovieViewControllerDelegate {
public:
    static constexpr const char* kPageName = "VideoNewsViewController";
    static constexpr const char* kTitle = "视频";
    static constexpr const char* kChannelFailureToast = "获得频道列表失败";
    static constexpr std::int64_t kVideoNewsType = 2;
    static constexpr double kChannelBarTop = 44;
    static constexpr double kChannelButtonHeight = 38;
    static constexpr double kPagesTop = 82;
    // The indicator line under the chosen channel.
    static constexpr double kIndicatorTop = 36;
    static constexpr double kIndicatorWidth = 87;
    static constexpr double kIndicatorInset = 10;

    static constexpr const char* kTallNibName = "VideoNewsNextViewController";

    // initWithNibName:bundle: the given name is not used: the screen is over
    // kTallNibName on a 568-point-high screen, else over the interface file
    // named after the class.
    static std::shared_ptr<VideoNewsViewController> initWithNibName(const std::string& nibName);
    // Calls initWithNibName with no name.
    static std::shared_ptr<VideoNewsViewController> create();
    std::string className() const override { return kPageName; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Keeps the channel bar's offset for the rebuilt bar and lets the bar
    // and the title-bar picture go with the view.
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }

    void getVideoNewsChannelList();
    void loadChannelView();
    void channelBtnSelect(ui::Button& button);
    void changeContentScrollor(ui::Button& button);
    void loadScrollViewWithPage(int page);
    void searchVideoNews(ui::Button& sender);
    void backButtonSelect(ui::Button& sender);

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void ToPushVideoNextView(const std::shared_ptr<VideoNews>& news) override;
    void moviePlayerWillClose(VekTaMovieViewController& player) override;
    // Nothing to do once the stream is ready: the player starts it itself.
    void mediaIsPreparedToPlay(VekTaMovieViewController&) override {}

    const std::vector<std::shared_ptr<Channel>>& channelList() const { return channelList_; }
    const std::vector<std::shared_ptr<VideoNewsListView>>& contentArray() const { return contentArray_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttonArray() const { return buttonArray_; }
    std::shared_ptr<ui::Button> selectChannelBtn() const { return selectChannelBtn_; }
    const std::shared_ptr<ui::ScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<ui::ScrollView>& channelView() const { return channelView_; }
    const std::shared_ptr<ui::ImageView>& navBarImage() const { return navBarImage_; }
    const std::shared_ptr<ui::ImageView>& buttonBackground() const { return buttonBackground_; }
    const std::shared_ptr<RaskLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    // The page of the channel chosen last, by a swipe or by its button.
    int currentPage() const { return currentPage_; }
    bool clickBool() const { return clickBool_; }
    ui::Point channelContentOffset() const { return channelContentOffset_; }

protected:
    explicit VideoNewsViewController(std::string nibName) : kit::BaseScreen(std::move(nibName)) {}

private:
    void buildTitleBar();
    std::shared_ptr<ui::Button> createButton();
    void channelsReplied(const base::Value* reply);
    void channelsFailed();
    void moveIndicatorUnder(const ui::Button& button);
    void showPageOf(const ui::Button& button);
    void startListOf(const ui::Button& button);

    std::shared_ptr<ui::ImageView> navBarImage_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> searchButton_;
    std::shared_ptr<ui::ScrollView> channelView_;
    std::shared_ptr<ui::ScrollView> contentScrollView_;
    std::shared_ptr<ui::ImageView> buttonBackground_;
    std::shared_ptr<RaskLoadingView> loadingView_;
    std::vector<std::shared_ptr<Channel>> channelList_;
    std::vector<std::shared_ptr<VideoNewsListView>> contentArray_;
    std::vector<std::shared_ptr<ui::Button>> buttonArray_;
    std::shared_ptr<ui::Button> selectChannelBtn_;
    int currentPage_ = 0;
    bool clickBool_ = false;
    ui::Point channelContentOffset_;
};
