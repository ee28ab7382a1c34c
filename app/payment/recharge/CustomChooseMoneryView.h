#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class Button;
}

// What the owner of the amount choice hears: "0" for 50, "1" for 100 and
// "2" for a custom amount.
class selectMoneryDownDelegate {
public:
    virtual ~selectMoneryDownDelegate() = default;
    virtual void selectMoneryDown(const std::string& choice) = 0;
};

// The small amount-choice panel of the recharge screen: "50元", "100元" and
// "自定义", each with a round choice button; a tap selects that button and
// tells the weakly held delegate.
class CustomChooseMoneryView : public ui::View {
public:
    static constexpr const char* kFifty = "0";
    static constexpr const char* kHundred = "1";
    static constexpr const char* kCustom = "2";

    // initWithFrame:
    static std::shared_ptr<CustomChooseMoneryView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<CustomChooseMoneryView> create(const ui::Rect& frame);
    std::string className() const override { return "CustomChooseMoneryView"; }

    std::shared_ptr<selectMoneryDownDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<selectMoneryDownDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Button>& btn_50() const { return btn50_; }
    const std::shared_ptr<ui::Button>& btn_100() const { return btn100_; }
    const std::shared_ptr<ui::Button>& btn_custom() const { return btnCustom_; }

    void backTo_50(ui::Button& sender);
    void backTo_100(ui::Button& sender);
    void backTo_custom(ui::Button& sender);

protected:
    explicit CustomChooseMoneryView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::Button> addChoice(double labelTop, double buttonTop, const char* text,
                                          void (CustomChooseMoneryView::*action)(ui::Button&));
    void choose(ui::Button& sender, const char* choice);

    std::shared_ptr<ui::Button> btn50_, btn100_, btnCustom_;
    std::weak_ptr<selectMoneryDownDelegate> delegate_;
};
