#pragma once

#include <memory>
#include <string>

#include "app/utilities/water/WaterDelegates.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The address confirmation (274 × 146): "请确认您的住址", the address, and
// "返回" (tag 1) and "确认" (tag 2), each answered to the delegate.
class UserBudingAlterView : public ui::View {
public:
    static constexpr double kWidth = 274;
    static constexpr double kHeight = 146;

    // initWithFrame:andAddress: the confirmation built with the address shown.
    static std::shared_ptr<UserBudingAlterView> initWithFrame(const ui::Rect& frame, const std::string& address);
    std::string className() const override { return "UserBudingAlterView"; }

    std::shared_ptr<UserBudingAlterDelegate> dataDelegate() const { return dataDelegate_.lock(); }
    void setDataDelegate(std::weak_ptr<UserBudingAlterDelegate> delegate) { dataDelegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Label>& addressedLabel() const { return addressedLabel_; }
    void buttonPressed(ui::Button& button);

private:
    explicit UserBudingAlterView(const ui::Rect& frame) : ui::View(frame) {}
    void build(const std::string& address);

    std::shared_ptr<ui::Label> addressedLabel_;
    std::weak_ptr<UserBudingAlterDelegate> dataDelegate_;
};
