#pragma once

// The coach module's own alert: a white 245 x 160 panel with a title, a
// message, one or two buttons and an optional close button, centred over a
// dimmed key window. A tap on a button closes the alert (panel and dimming
// gone, then dismissBlock) and then runs that button's closure, so a
// closure that shows another alert shows it on a clean window; the close
// button runs dismissBlock only. The window keeps a shown alert alive until
// it closes. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ui/views/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class bus_tickets_AlertView : public ui::View {
public:
    static constexpr double kAlertWidth = 245;
    static constexpr double kAlertHeight = 160;

    // The title, the message, the buttons' titles and the close button;
    // without a left title, one wider right button in the middle.
    static std::shared_ptr<bus_tickets_AlertView> initWithTitle(const std::string& title, const std::string& content,
                                                                const std::optional<std::string>& leftTitle,
                                                                const std::string& rightTitle, bool showClose);
    std::string className() const override { return "bus_tickets_AlertView"; }
    static double alertWidth() { return kAlertWidth; }
    static double alertHeight() { return kAlertHeight; }

    // Puts the alert, centred, over a dimmed key window.
    void show();
    // Takes it off the window, then runs dismissBlock.
    void dismissAlert();
    void leftBtnClicked();
    void rightBtnClicked();

    const std::function<void()>& leftBlock() const { return leftBlock_; }
    void setLeftBlock(std::function<void()> block) { leftBlock_ = std::move(block); }
    const std::function<void()>& rightBlock() const { return rightBlock_; }
    void setRightBlock(std::function<void()> block) { rightBlock_ = std::move(block); }
    const std::function<void()>& dismissBlock() const { return dismissBlock_; }
    void setDismissBlock(std::function<void()> block) { dismissBlock_ = std::move(block); }

    // The view setters replace the stored pointer only.
    const std::shared_ptr<ui::Label>& alertTitleLabel() const { return alertTitleLabel_; }
    void setAlertTitleLabel(std::shared_ptr<ui::Label> value) { alertTitleLabel_ = std::move(value); }
    const std::shared_ptr<ui::Label>& alertContentLabel() const { return alertContentLabel_; }
    void setAlertContentLabel(std::shared_ptr<ui::Label> value) { alertContentLabel_ = std::move(value); }
    const std::shared_ptr<ui::Button>& leftBtn() const { return leftBtn_; }
    void setLeftBtn(std::shared_ptr<ui::Button> value) { leftBtn_ = std::move(value); }
    const std::shared_ptr<ui::Button>& rightBtn() const { return rightBtn_; }
    void setRightBtn(std::shared_ptr<ui::Button> value) { rightBtn_ = std::move(value); }
    const std::shared_ptr<ui::Button>& closeBtn() const { return closeBtn_; }
    // The dimming layer while shown.
    const std::shared_ptr<ui::View>& backImageView() const { return backImageView_; }
    void setBackImageView(std::shared_ptr<ui::View> value) { backImageView_ = std::move(value); }

    // Placing the alert in a superview first lays the dimming over the key
    // window and centres the panel; leaving it drops the dimming.
    void willMoveToSuperview(ui::View* newSuperview) override;

protected:
    bus_tickets_AlertView();

private:
    void build(const std::string& title, const std::string& content, const std::optional<std::string>& leftTitle,
               const std::string& rightTitle, bool showClose);
    std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, const std::string& title,
                                           void (bus_tickets_AlertView::*action)());

    std::shared_ptr<ui::Label> alertTitleLabel_;
    std::shared_ptr<ui::Label> alertContentLabel_;
    std::shared_ptr<ui::Button> leftBtn_;
    std::shared_ptr<ui::Button> rightBtn_;
    std::shared_ptr<ui::Button> closeBtn_;
    std::shared_ptr<ui::View> backImageView_;
    std::function<void()> leftBlock_;
    std::function<void()> rightBlock_;
    std::function<void()> dismissBlock_;
};
