#pragma once

// "聚合阅读", recommended reading: three horizontally paged pages of eight
// coloured tiles, tile k of page p showing the title of item 8 × p + k of
// the old host's recommended list ("/mcenter/push/getnews", asked on the
// screen's own queue, one request at a time). A tile past the end of a
// shorter list is empty and does nothing. A tap opens the item: "notice_type"
// 0 as the rich-media page pushed on this stack (its back pops it), any
// other value in the news item page, presented. Failures show the error
// panel "推荐查询结果". The screen draws its own bar and expects to be pushed
// on a navigation controller (or to be its root). Main thread only; a reply
// after the screen has gone is dropped.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/ProgressPanel.h"
#include "platform/base/Value.h"
#include "platform/ui/scroll/ScrollView.h"

namespace rt {
class OperationQueue;
}
namespace ui {
class Button;
class ImageView;
class PageControl;
}  // namespace ui

class RichTextNewsViewController;

class RecommendReading : public kit::BaseScreen, public ui::ScrollViewDelegate, public showErrorDelegate {
public:
    static constexpr const char* kTitle = "聚合阅读";
    static constexpr const char* kErrorTitle = "推荐查询结果";
    static constexpr const char* kUnreachableMessage = "当前网络不可用,请在网络可用后再试";
    static constexpr const char* kRequestFailedMessage = "网络请求失败,请重试";
    static constexpr long kPages = 3;
    static constexpr long kTilesPerPage = 8;

    // initWithNibName:bundle: — the screen has no interface file, so the
    // name is not used.
    static std::shared_ptr<RecommendReading> initWithNibName(const std::string& nibName = {});
    std::string className() const override { return "RecommendReading"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The screen's own title bar: "聚合阅读" on the house blue, with the back
    // button (popSuperView).
    void initNavigation();

    // Starts the load: the panel, then the request (or the unreachable
    // message without reachability).
    void beginLoadingView();
    // The request, run on the screen's queue: asks for the list and hands
    // the reply to the main loop. It holds the screen only weakly, so the
    // screen is never kept alive, or released, off the main thread.
    static void synchronousLoadFlickrData(const std::weak_ptr<RecommendReading>& screen);
    // The list arrived: the tiles of the current page.
    void didFinishLoadingFlickrDataWithResults(base::Array items);
    void requestError(const std::string& message);
    // Builds the eight tiles of a page over those built before.
    void initView(long page);
    // The tiles' taps, tile 0 to 7 in order: each opens item 8 × the current
    // page + its tile's number.
    void blueBtn1Action(ui::Button& sender);
    void blueBtn2Action(ui::Button& sender);
    void cyanBtn_leftAction(ui::Button& sender);
    void cyanBtn_right1Action(ui::Button& sender);
    void cyanBtn_right2Action(ui::Button& sender);
    void brownBtn_1Action(ui::Button& sender);
    void brownBtn_2Action(ui::Button& sender);
    void brownBtn_3Action(ui::Button& sender);
    // The rich-media page's back: pops it off this stack.
    void backTolist(RichTextNewsViewController& page);
    // Opens an item (a dictionary with "title", "newsid", "notice_type").
    void gotoNewDetail(const base::Value& item);
    void popSuperView();

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void backToMainUI() override;

    // ---- for the tests ----
    const base::Array& arr_for_news() const { return news_; }
    const std::shared_ptr<ui::ScrollView>& myScrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PageControl>& myPageControl() const { return pageControl_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    // The queue the request runs on, one operation at a time.
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const account_frame::ErrorPanel& errorPanel() const { return errorPanel_; }
    // The error panel while it is on show, else none.
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }
    // The tile of a page (0 to 7), or nothing before that page was built.
    std::shared_ptr<ui::Button> tile(long page, long number) const;
    // The name a tile's view carries: "tile<page>.<number>".
    static std::string tileName(long page, long number);

protected:
    RecommendReading() : kit::BaseScreen(std::string()) {}

private:
    void itemsAnswered(const std::optional<base::Dictionary>& reply);
    void openTile(long number);

    base::Array news_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::shared_ptr<ProgressPanel> progress_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    // In the screen's view: its back button stays within reach.
    account_frame::ErrorPanel errorPanel_;
    // Per page, its tiles in tile order.
    std::vector<std::vector<std::shared_ptr<ui::Button>>> tiles_ =
        std::vector<std::vector<std::shared_ptr<ui::Button>>>(kPages);
};
