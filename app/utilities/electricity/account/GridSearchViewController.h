#pragma once

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

namespace ui {
class Button;
class ImageView;
class View;
}  // namespace ui
class JiaofeiJiluViewController;
class QianfeiMingxiViewController;

// The account overview: one electricity account's payment records and
// arrears in two tabs, each the view of an embedded query screen. 0.8 s
// after loading it opens the binding screen, which answers with "reload"
// and the chosen number; both queries then run for it, whatever tab is in
// front. "更换户号" opens the binding screen again. Back works from one
// second after loading: it leaves the grid channel, posts "stop" {"key":
// "2"} and closes the screen. Each load sends one visit record. A channel
// tagged 3 (no tab carries that tag) brings up the query list: the arrears
// and the monthly and quarterly reports, each opened on its own.
class GridSearchViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr const char* kClassName = "GridSearchViewController";
    static constexpr const char* kChangeAccountTitle = "更换户号";
    static constexpr double kBindingDelay = 0.8;
    static constexpr double kBackButtonDelay = 1;
    // The tags of the tabs.
    static constexpr long kPaymentsTab = 0;
    static constexpr long kArrearsTab = 1;
    // The channel of the query list.
    static constexpr long kQueryListTag = 3;
    static constexpr double kQueryRowHeight = 44;

    // The layout name on the 568-point screen.
    static constexpr const char* kTallNibName = "GridSearchNextViewController";

    // initWithNibName:bundle: `nibName` is the caller's layout name, replaced by kTallNibName on a
    // screen exactly 568 points high.
    static std::shared_ptr<GridSearchViewController> initWithNibName(std::string nibName);
    // initWithNibName with the screen's own layout name.
    static std::shared_ptr<GridSearchViewController> create() { return initWithNibName(kClassName); }
    ~GridSearchViewController() override;
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void showLoginView();
    // Builds the two tab buttons in channelView, the one tagged selectBtnTag selected.
    void addChannleList();
    void switchChannel(ui::Button& tab);
    void backClick(ui::Button&);
    // Does nothing: the change of account is showLoginView's.
    void changeUserBtn(ui::Button&) {}
    // The visit record of this screen ("nid" "20"), sent from a thread of its own.
    void reloadStatistics();
    // The "reload" observer: the notification's number into userNumber, then
    // both queries run for it.
    void reloadTabView(const fnd::Notification& notification);
    // Enables the back button and stops and forgets the timer.
    void displayBackButton();

    const std::shared_ptr<JiaofeiJiluViewController>& detailViewController() const { return detailViewController_; }
    const std::shared_ptr<QianfeiMingxiViewController>& detailNextView() const { return detailNextView_; }
    long selectBtnTag() const { return selectBtnTag_; }
    const std::string& userNumber() const { return userNumber_; }
    const std::shared_ptr<ui::ImageView>& headBg() const { return headBg_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Button>& commentsBtn() const { return commentsBtn_; }
    // The timer that enables the back button, while it runs.
    const std::shared_ptr<rt::Timer>& time() const { return time_; }
    const std::shared_ptr<ui::View>& channelView() const { return channelView_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    // The query list, once a channel tagged 3 has shown it.
    const std::shared_ptr<ui::TableView>& queryListView() const { return queryListView_; }

    long numberOfRowsInSection(ui::TableView&, long) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return kQueryRowHeight;
    }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

private:
    explicit GridSearchViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

    void buildLayout();
    void addChangeAccountButton();
    template <class Screen>
    std::shared_ptr<Screen> embed();
    void showQueryList();

    std::shared_ptr<ui::ImageView> headBg_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::View> channelView_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<JiaofeiJiluViewController> detailViewController_;
    std::shared_ptr<QianfeiMingxiViewController> detailNextView_;
    long selectBtnTag_ = kPaymentsTab;
    std::string userNumber_;
    std::shared_ptr<ui::Button> commentsBtn_;
    std::shared_ptr<rt::Timer> time_;
    std::shared_ptr<ui::TableView> queryListView_;
};
