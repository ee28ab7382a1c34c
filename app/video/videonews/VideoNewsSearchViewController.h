#pragma once

// Searches video news by title through the old web service's
// "GetVedionewsByTitle" (the keyword posted as the one form value "title")
// and lists the results under a channel bar: "全部" shows every result, each
// video channel its own, in reply order. A tap opens the detail. Each search
// replaces all results, cancels the one still running and returns the
// filter to "全部"; an empty keyword is refused with an alert.
//
// Main thread only; a reply for a screen that has gone is dropped.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/frame/BaseScreen.h"
#include "app/storage/WSOperation.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/TextField.h"

class Channel;
class RaskLoadingView;
class VideoNews;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui

class VideoNewsSearchViewController : public kit::BaseScreen,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::TextFieldDelegate,
                                      public WSOperationDelegate {
public:
    static constexpr const char* kPageName = "VideoNewsSearchViewController";
    static constexpr const char* kAllChannelId = "-1";
    static constexpr const char* kAllChannelTitle = "全部";
    static constexpr const char* kEmptyKeywordTitle = "提示";
    static constexpr const char* kEmptyKeywordMessage = "关键字不能为空！";
    static constexpr const char* kEmptyResultText = "搜索结果为空";
    static constexpr const char* kFailureToast = "获得搜索列表失败";
    // The old web service's method "GetVedionewsByTitle".
    static constexpr std::int32_t kSearchOperationType = 15;
    static constexpr double kChannelButtonWidth = 107;
    static constexpr double kChannelBarHeight = 38;

    static constexpr const char* kTallNibName = "VideoNewsSearchNextViewController";

    // initWithNibName:bundle: the screen over the named interface file (the
    // one named after the class when none is given); a 568-point-high screen
    // takes kTallNibName.
    static std::shared_ptr<VideoNewsSearchViewController> initWithNibName(std::string nibName);
    // Calls initWithNibName with the given name, or none.
    static std::shared_ptr<VideoNewsSearchViewController> create(std::string nibName = {}) {
        return initWithNibName(std::move(nibName));
    }
    ~VideoNewsSearchViewController() override;
    std::string className() const override { return kPageName; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }
    bool shouldAutorotate() override { return true; }

    // The video channels to filter by; "全部" goes first.
    void setChannelList(const std::vector<std::shared_ptr<Channel>>& channels);

    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }

    void searchVideoNews(ui::Button* sender);
    void searchButtonPressed(ui::Button& sender) { searchVideoNews(&sender); }
    void channelBtnSelect(ui::Button& button);
    void backButtonSelect(ui::Button& sender);

    bool textFieldShouldReturn(ui::TextField& field) override;
    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    const std::vector<std::shared_ptr<Channel>>& channelList() const { return channelList_; }
    const std::vector<std::shared_ptr<VideoNews>>& videoNewsList() const { return videoNewsList_; }
    // The results of each channel id, in reply order.
    const std::map<std::string, std::vector<std::shared_ptr<VideoNews>>>& channelNewsList() const {
        return channelNewsList_;
    }
    // The results of a channel id (empty when it has none).
    const std::vector<std::shared_ptr<VideoNews>>& resultsOf(const std::string& channelId) const;
    const std::vector<std::shared_ptr<ui::Button>>& buttonList() const { return buttonList_; }
    std::shared_ptr<ui::Button> selectChannelBtn() const { return selectChannelBtn_; }
    const std::shared_ptr<ui::TextField>& contentTextField() const { return contentTextField_; }
    const std::shared_ptr<ui::View>& videoNewsView() const { return videoNewsView_; }
    const std::shared_ptr<ui::ScrollView>& channelView() const { return channelView_; }
    const std::shared_ptr<ui::TableView>& videoTableView() const { return videoTableView_; }
    const std::shared_ptr<ui::View>& emportView() const { return emportView_; }
    const std::shared_ptr<RaskLoadingView>& loadingView() const { return loadingView_; }
    ui::Point tableContentOffset() const { return tableContentOffset_; }
    ui::Point channelContentOffset() const { return channelContentOffset_; }

protected:
    explicit VideoNewsSearchViewController(std::string nibName) : kit::BaseScreen(std::move(nibName)) {}

private:
    void initNavigationView();
    void buildEmptyResultView();
    void createVideoNewsChannelList();
    std::shared_ptr<ui::Button> createButton();
    static void useSelectedColours(ui::Button& button);
    void setTitleForButton();
    void selectButton(const std::shared_ptr<ui::Button>& button);
    const std::vector<std::shared_ptr<VideoNews>>& selectedResults() const;

    std::vector<std::shared_ptr<Channel>> channelList_;
    std::vector<std::shared_ptr<VideoNews>> videoNewsList_;
    std::map<std::string, std::vector<std::shared_ptr<VideoNews>>> channelNewsList_;
    bool hasResults_ = false;
    // The keyword field takes the keyboard when the view without results
    // first appears.
    bool keyboardWanted_ = false;
    std::vector<std::shared_ptr<ui::Button>> buttonList_;
    std::shared_ptr<ui::Button> selectChannelBtn_;
    std::shared_ptr<ui::TextField> contentTextField_;
    std::shared_ptr<ui::View> videoNewsView_;
    std::shared_ptr<ui::ScrollView> channelView_;
    std::shared_ptr<ui::TableView> videoTableView_;
    std::shared_ptr<ui::View> emportView_;
    std::shared_ptr<RaskLoadingView> loadingView_;
    ui::Point tableContentOffset_;
    ui::Point channelContentOffset_;
};
