#pragma once

// The tip-off community, "爆料社区": a horizontally scrolling strip of
// category titles over a paged area with one tip-off list per category.
// Strip and pages stay in step: a tap on a title turns the pages, a swipe of
// the pages moves the highlight (found by the button's tag, page index +
// 11) and, when needed, scrolls the strip. The first category starts
// chosen. Two buttons lead to the user's own tip-offs and to posting one;
// both need a signed-in user and otherwise present the sign-in screen.
//
// The home page presents it as the root of a navigation controller of its
// own; the back button (tag 1) dismisses that. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/requests/SendPublicNetworkRequest.h"
#include "platform/base/Value.h"
#include "platform/ui/scroll/ScrollView.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

class DiscloseInforListView;

class DiscloseMainViewController : public BaseOfDravinViewController,
                                   public ui::ScrollViewDelegate,
                                   public PublicRequestDelegate {
public:
    static constexpr const char* kTitle = "爆料社区";
    static constexpr const char* kCategoryPath = "/disclosure/main/getcategory";
    static constexpr const char* kCategoryRequestType = "ChannelList";
    static constexpr const char* kFailureToast = "网络请求失败！";
    // The tag of the title button of category 0; category i has i + 11.
    static constexpr long kFirstTitleTag = 11;
    static constexpr double kStripHeight = 38;
    // How long page following rests after a tap on a title.
    static constexpr double kFollowPause = 0.1;
    static constexpr double kSwitchDuration = 0.05;
    // The screens the two entries open, built with posting and own tip-offs.

    static std::shared_ptr<DiscloseMainViewController> create();
    ~DiscloseMainViewController() override;
    std::string className() const override { return "DiscloseMainViewController"; }

    void viewDidLoad() override;
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void requestChannelData();
    void getChannelSize();
    void buidChannelScroller();
    // Makes the button's category the chosen one (a tap, or a swipe when
    // differIn is 1).
    void switchChannel(ui::Button& button);
    // The strip follows a page reached by swiping.
    void loadScrollViewWithPage(std::size_t page);
    void changeboolNow() { boolNow_ = true; }
    void rightButtonPressed();
    void sendDisButtonPressed();

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    void withOpt(PublicHttpNetworkRequest& request, const base::Value& info) override;
    void withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error) override;

    const std::shared_ptr<ui::ScrollView>& channelScroller() const { return channelScroller_; }
    const std::shared_ptr<ui::ScrollView>& contentScroller() const { return contentScroller_; }
    const std::shared_ptr<ui::ImageView>& rightImage() const { return rightImage_; }
    const std::shared_ptr<ui::ImageView>& leftImage() const { return leftImage_; }
    const std::shared_ptr<ui::ImageView>& buttonBackground() const { return buttonBackground_; }
    const std::shared_ptr<ui::Button>& sendDisButton() const { return sendDisButton_; }
    const std::shared_ptr<ui::Button>& selectButtpn() const { return selectButtpn_; }
    const std::shared_ptr<SendPublicNetworkRequest>& request() const { return request_; }
    const base::Array& channelArray() const { return channelArray_; }
    // Per category, its name's width at 17 points, and where its slot in the
    // strip starts, each kept as decimal text ("68.000000").
    const std::vector<std::string>& pointArray() const { return pointArray_; }
    const std::vector<std::string>& everyArray() const { return everyArray_; }
    // The list pages, one per category, in order.
    const std::vector<std::shared_ptr<DiscloseInforListView>>& pages() const { return pages_; }
    // The title button of category `index`; nothing outside the strip.
    std::shared_ptr<ui::Button> titleButton(std::size_t index) const;
    bool imageBool() const { return imageBool_; }
    bool boolNow() const { return boolNow_; }
    std::int64_t curChannelId() const { return curChannelId_; }
    std::int32_t currentPage() const { return currentPage_; }
    std::int32_t differIn() const { return differIn_; }

protected:
    DiscloseMainViewController() = default;

private:
    void buildBar();
    void buildStrip();
    void buildPostingButton();
    void addTitleButton(std::size_t index, const std::string& name, double w15);
    void addPage(std::size_t index, const base::Dictionary& category);
    // Moves the indicator under the button and gives it the chosen colour.
    void highlight(ui::Button& button);
    // Scrolls the strip so the title a swipe chose is in view.
    void followStrip(const ui::Button& button, double w15);
    void setStripOffset(double x);
    void showArrows(bool left, bool right);
    bool isSignedIn() const;
    void presentSignIn();
    void pushSignedIn(const std::function<std::shared_ptr<ui::ViewController>()>& makeScreen);
    // Entry `index` of pointArray and of everyArray, read as a number.
    double pointAt(std::size_t index) const;
    double everyAt(std::size_t index) const;
    double pageHeight();
    double stripWidth();

    std::shared_ptr<ui::ScrollView> channelScroller_;
    std::shared_ptr<ui::ScrollView> contentScroller_;
    std::shared_ptr<SendPublicNetworkRequest> request_;
    base::Array channelArray_;
    std::vector<std::string> pointArray_;
    std::vector<std::string> everyArray_;
    std::shared_ptr<ui::ImageView> rightImage_;
    std::shared_ptr<ui::ImageView> leftImage_;
    std::shared_ptr<ui::ImageView> buttonBackground_;
    std::shared_ptr<ui::Button> sendDisButton_;
    std::shared_ptr<ui::Button> selectButtpn_;
    std::vector<std::shared_ptr<DiscloseInforListView>> pages_;
    bool imageBool_ = false;
    bool boolNow_ = true;
    std::int64_t curChannelId_ = 0;
    std::int32_t differIn_ = 0;
    std::int32_t currentPage_ = 0;
};
