#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/storage/WSOperation.h"
#include "app/utilities/electricity/channels/ChannelPagerViewController.h"

class NewsListView;

// The power-grid information screen ("电力资讯"): the channel pager over the
// channels of the old web service's "GetNewsChannelList" (type 6), which
// reaches the power-grid information server while the grid channel is
// entered, with one news list (NewsListView, grid kind) per channel. The
// first channel's page fetches its news at once, the others when first
// switched to. The channels stay known when the view is unloaded: a view
// loaded again lays them out after 0.1 s without a new call. A failed call
// or a reply without channels leaves the bar empty, silently, and is not
// repeated. Back leaves the grid channel, posts "stop" {"key": "2"} and
// dismisses; going away cancels the channel call. Each load records a
// visit (screen "18"). Presented modally; portrait only.
class GridInforViewController : public ChannelPagerViewController, public WSOperationDelegate {
public:
    static constexpr const char* kClassName = "GridInforViewController";
    // The layout names: the 568-point screen has its own.
    static constexpr const char* kTallNibName = "GridInforNextViewController";
    static constexpr std::int32_t kGetNewsChannelListMethod = 6;
    static constexpr const char* kTitle = "电力资讯";
    static constexpr double kBarAreaY = 44;
    static constexpr double kBarAreaHeight = 35;
    static constexpr double kArrowsY = 56;

    // initWithNibName:bundle: the tall layout kTallNibName on a screen
    // exactly 568 points high, else the given one.
    static std::shared_ptr<GridInforViewController> initWithNibName(std::string nibName);
    // initWithNibName with the screen's own layout name.
    static std::shared_ptr<GridInforViewController> create() { return initWithNibName(kClassName); }
    ~GridInforViewController() override;
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidUnload() override;
    void initNavigationView();
    void popSuperView();
    void getChannelList();
    // Does nothing: no action is wired to the two outlet buttons.
    void btnPressed() {}

    // ---- the old web service ----
    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;

    // ---- read back ----
    const std::shared_ptr<ui::Button>& orderBtn() const { return orderBtn_; }
    const std::shared_ptr<ui::Button>& refreshBtn() const { return refreshBtn_; }
    // The layout's parts; the setters replace the stored pointer only.
    void setChannelListView(std::shared_ptr<ui::View> value) { channelListView_ = std::move(value); }
    void setContentView(std::shared_ptr<ui::View> value) { contentView_ = std::move(value); }
    void setOrderBtn(std::shared_ptr<ui::Button> value) { orderBtn_ = std::move(value); }
    void setRefreshBtn(std::shared_ptr<ui::Button> value) { refreshBtn_ = std::move(value); }
    std::shared_ptr<NewsListView> newsListView() const;
    std::shared_ptr<NewsListView> pageAt(std::size_t index) const;

    // The visit record of this screen ("nid" "18"), sent from a thread of its own.
    void reloadStatistics();

protected:
    explicit GridInforViewController(std::string nibName);

    BarButtonLook barButtonLook() const override;
    ui::Rect underlineFrame(const ui::Button& button) const override;
    void willLayOutChannels() override;
    std::shared_ptr<ui::View> makePage(const ui::Rect& frame) override;
    void startPage(ui::View& page, const Channel& channel) override;
    void startLastPage(ui::View& page) override;
    void updateArrowsOnSwitch(const ui::Button& button) override;

private:
    void buildOutlets();
    void showPageButtons(bool shown);

    std::shared_ptr<ui::Button> orderBtn_;
    std::shared_ptr<ui::Button> refreshBtn_;
};
