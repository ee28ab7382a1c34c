#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/QVBasicViewController.h"
#include "platform/base/Value.h"

namespace ui {
class Label;
}

// The placeholder of a screen that is not built yet: the house bar with its
// back button over the class name, an optional line of what was asked for,
// and the words "not built yet". Its back button pops it when it is not the
// first screen of its navigation stack, and otherwise dismisses what was
// presented.
class NotBuiltYetViewController : public QVBasicViewController {
public:
    static constexpr const char* kNotBuiltYetText = "not built yet";

    static std::shared_ptr<NotBuiltYetViewController> create(std::string screenClassName, std::string detail = {},
                                                             base::Dictionary properties = {});
    std::string className() const override { return "NotBuiltYetViewController"; }

    // The class the placeholder stands for.
    const std::string& screenClassName() const { return screenClassName_; }
    // What the opener asked for (a record's name, an address), or "".
    const std::string& detail() const { return detail_; }
    // The opener's values, kept as they came.
    const base::Dictionary& properties() const { return properties_; }

    void viewDidLoad() override;
    void backBtnClicked(ui::Button& sender) override;

    const std::shared_ptr<ui::Label>& classNameLabel() const { return classNameLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }

protected:
    NotBuiltYetViewController(std::string screenClassName, std::string detail, base::Dictionary properties)
        : screenClassName_(std::move(screenClassName)), detail_(std::move(detail)), properties_(std::move(properties)) {}

private:
    std::shared_ptr<ui::Label> makeLabel(const std::string& name, const std::string& text, double y, double height,
                                         double fontSize);

    std::string screenClassName_;
    std::string detail_;
    base::Dictionary properties_;
    std::shared_ptr<ui::Label> classNameLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
};
