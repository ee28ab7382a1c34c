#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/views/View.h"

namespace ui {
class Button;
class GestureRecognizer;
}  // namespace ui
class Channel;
class InforOrderView;

// What a column button tells the ordering screen.
class ToChangeOrderViewDelegate {
public:
    virtual ~ToChangeOrderViewDelegate() = default;
    // The button was tapped (its current title).
    virtual void ToPushNextView(const std::string& title) = 0;
    // A long press began on the button.
    virtual void LongPress(InforOrderView& view) = 0;
    // The pressed button moved under the finger.
    virtual void movingView(InforOrderView& view) = 0;
    // The dragged button was released.
    virtual void stopMovingView(InforOrderView& view) = 0;
    // Whether buttons may be dragged now.
    virtual bool testBOOl() const = 0;
    // The long press ended (with or without a drag).
    virtual void stopFangDa(InforOrderView& view) = 0;
};

// One column button of the ordering grid: a button as large as the view
// with the column's title, and a long press (30 points of allowed movement)
// that lifts it, drags it while the delegate allows and drops it. The view's
// tag is its current index in the order; the button of index 0 is disabled
// with a grey title. The column named "Ostrel" cannot be lifted.
class InforOrderView : public ui::View {
public:
    static constexpr const char* kFixedColumnName = "Ostrel";
    static constexpr double kAllowableMovement = 30;

    // initWithFrame:withNumber:AddTitle: (frame, index, title).
    static std::shared_ptr<InforOrderView> initWithFrame(const ui::Rect& frame, long number, const std::string& title);
    std::string className() const override { return "InforOrderView"; }

    std::shared_ptr<ToChangeOrderViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ToChangeOrderViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Button>& button() const { return button_; }
    void setButton(std::shared_ptr<ui::Button> value) { button_ = std::move(value); }
    const std::string& name() const { return name_; }
    long number() const { return number_; }
    void setNumber(long number) { number_ = number; }
    const std::shared_ptr<Channel>& currentChanel() const { return currentChanel_; }
    void setCurrentChanel(std::shared_ptr<Channel> channel) { currentChanel_ = std::move(channel); }
    // The button has been dragged in the current long press.
    bool differMove() const { return differMove_; }

    void clickButtonPressed(ui::Button& sender);
    void handleLongPress(ui::GestureRecognizer& recognizer);

protected:
    InforOrderView(const ui::Rect& frame, long number, std::string title);
    void didCreate() override;

private:
    std::weak_ptr<ToChangeOrderViewDelegate> delegate_;
    std::shared_ptr<ui::Button> button_;
    std::string name_;
    long number_ = 0;
    std::shared_ptr<Channel> currentChanel_;
    bool differMove_ = false;
};
