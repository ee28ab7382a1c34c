#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/news/screens/order/InforOrderView.h"
#include "platform/ui/controllers/ViewController.h"

class Channel;
namespace rt {
class Timer;
}

// The column ordering "栏目排序": the news home's channels as a grid of
// buttons, four to a row, that the user rearranges by long-pressing and
// dragging. A long press lifts the button (scale 1.3, alpha 0.7) and sets
// every button but the first slot's shaking (the lifted one too: the
// shaking's turn replaces its scale); a drag that comes within 15
// points of another button's centre moves the lifted column to that slot and
// shifts the columns in between; a drop lands the button in its slot and ends
// the shaking. Leaving with an order other than the one it opened with posts
// "changeNewsList" with {"key": the channels in the new order}.
class NewListSequence : public ui::ViewController, public ToChangeOrderViewDelegate {
public:
    static constexpr const char* kChangeNewsListNotification = "changeNewsList";
    static constexpr const char* kPageName = "NewListSequence";
    static constexpr const char* kTitle = "栏目排序";
    static constexpr double kButtonHeight = 33;
    static constexpr double kGap = 15;
    static constexpr double kGridTop = 64;
    static constexpr double kGridWidth = 320;
    static constexpr double kGridHeight = 400;
    static constexpr double kSnapDistanceSquared = 225;

    using Channels = std::vector<std::shared_ptr<Channel>>;

    // The screen over the named interface file (the one named after the
    // class when none is given).
    static std::shared_ptr<NewListSequence> create(std::string nibName = {});
    std::string className() const override { return "NewListSequence"; }

    void setList(Channels list) { list_ = std::move(list); }
    const Channels& list() const { return list_; }
    // The setters below only store; the grid follows at its next layout.
    const Channels& viewDataArray() const { return viewDataArray_; }
    void setViewDataArray(Channels channels) { viewDataArray_ = std::move(channels); }
    const std::vector<ui::Point>& cardsViewCenterArray() const { return cardsViewCenterArray_; }
    void setCardsViewCenterArray(std::vector<ui::Point> centres) { cardsViewCenterArray_ = std::move(centres); }
    std::shared_ptr<InforOrderView> draggingItem() const { return draggingItem_.lock(); }
    void setDraggingItem(std::weak_ptr<InforOrderView> item) { draggingItem_ = std::move(item); }
    const std::shared_ptr<ui::View>& myView() const { return myView_; }
    bool isShake() const { return isShake_; }
    // The order at opening, kept to tell whether anything changed.
    const Channels& storeArray() const { return storeArray_; }
    // Where the dragged button lands when released.
    ui::Point currentPoint() const { return currentPoint_; }
    // Move events in the current drag; 0 before the first.
    int runNum() const { return runNum_; }
    double buttonWidth() const { return buttonWidth_; }
    double buttonHeight() const { return buttonHeight_; }
    // How much lower the title bar sits (the status bar's height).
    float ios7Hight() const { return ios7Hight_; }
    // The button whose column is at `index` of the order now.
    std::shared_ptr<InforOrderView> buttonAtIndex(long index) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // The back button: stops the shaking, posts a changed order, dismisses.
    void popSuperView();

    // ToChangeOrderViewDelegate
    void ToPushNextView(const std::string& title) override;
    void LongPress(InforOrderView& view) override;
    void movingView(InforOrderView& view) override;
    void stopMovingView(InforOrderView& view) override;
    bool testBOOl() const override { return isShake_; }
    void stopFangDa(InforOrderView& view) override;

private:
    explicit NewListSequence(std::string nibName) : ui::ViewController(std::move(nibName)) {}
    void buildNavigationBar(double top);
    void initCardsView();
    ui::Rect slotFrame(std::size_t index) const;
    void wobble();
    void stopShake();
    // Moves every column between slots a and b one place towards a and puts
    // the dragged one (`dragged`) at b.
    void shiftColumns(long from, long to, const std::shared_ptr<Channel>& dragged);
    void retagButtons();
    std::vector<std::shared_ptr<InforOrderView>> buttons() const;

    Channels list_;
    Channels viewDataArray_;
    Channels storeArray_;
    std::vector<ui::Point> cardsViewCenterArray_;
    std::weak_ptr<InforOrderView> draggingItem_;
    std::shared_ptr<ui::View> myView_;
    bool isShake_ = false;
    ui::Point currentPoint_;
    int runNum_ = 0;
    double buttonWidth_ = 0;
    double buttonHeight_ = kButtonHeight;
    float ios7Hight_ = 0;
    // The side the first shaking button turns to in the next pass.
    bool wobbleFirstPositive_ = true;
    std::shared_ptr<rt::Timer> wobbleRetry_;
};
