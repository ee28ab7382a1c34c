#pragma once

#include <memory>

#include "platform/sdk/hud/ProgressHUD.h"

// The progress HUD as the screens use it: placed below a 44-point bar.
class ProgressPanel : public sdk::ProgressHUD {
public:
    static constexpr const char* kNilViewException = "ProgressPanelViewIsNillException";
    static constexpr const char* kNilViewReason = "The view used in the ProgressPanel initializer is nil.";
    static constexpr double kTop = 44;
    static constexpr double kHeight = 416;

    // A HUD at (0, 44, screen width, 416) whatever the screen, not added to
    // any view (the caller adds it). Over a window it takes the turn of the
    // current interface orientation at once; once added it follows device
    // orientation changes. A nil view is a programming error: it raises
    // base::Exception named kNilViewException.
    static std::shared_ptr<ProgressPanel> initWithDiscloseView(const std::shared_ptr<ui::View>& view);

    std::string className() const override { return "ProgressPanel"; }

protected:
    explicit ProgressPanel(const ui::Rect& frame) : sdk::ProgressHUD(frame) {}
};
