#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/views/View.h"

namespace rt {
class Timer;
}

namespace ui {
class Label;
}

namespace sdk {

// Where a toast sits in the view that shows it.
enum class ToastGravity { Bottom, Center, Top };

// A placement: the anchor, then a vertical shift (negative is up).
struct ToastPlacement {
    ToastGravity gravity = ToastGravity::Bottom;
    double yOffset = 0;

    // The default place: near the bottom edge.
    static ToastPlacement standard() { return {}; }
    // The centre, moved up by `points` (the feedback form uses 100).
    static ToastPlacement centerRaised(double points) { return {ToastGravity::Center, -points}; }
    // The default place, moved up by `points` (the video screens use 25).
    static ToastPlacement raised(double points) { return {ToastGravity::Bottom, -points}; }

    bool operator==(const ToastPlacement&) const = default;
};

// The toast bubble: a rounded dark panel with white text, a real view in the
// tree (dumps and snapshots show it). It takes no touches, so the screen
// below stays usable.
class ToastView : public ui::View {
public:
    static constexpr double kFontSize = 15;
    static constexpr double kHorizontalPadding = 12;
    static constexpr double kVerticalPadding = 8;
    static constexpr double kMaxWidthFraction = 0.8;

    static std::shared_ptr<ToastView> create(std::string text);
    std::string className() const override { return "ToastView"; }

    const std::string& text() const { return text_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    std::string describeContent() const override { return "text=\"" + text_ + "\""; }

protected:
    explicit ToastView(std::string text);
    void didCreate() override;

private:
    std::string text_;
    std::shared_ptr<ui::Label> label_;
};

// The toast: a short text shown for a while (kDefaultDuration), then faded
// out (kFadeDuration) and removed, all on the main clock. A view shows one
// toast at a time: a new one replaces the one still showing there.
//
// While the keyboard shows, a toast stands above it rather than under it.
// Every text asked for is recorded (shownTexts(), lastText()) and written to
// the stand-in log (facility "toast") with its placement, also when there is
// no window to show it in. Main thread only.
class Toast {
public:
    static constexpr double kDefaultDuration = 2.0;
    static constexpr double kFadeDuration = 0.2;
    // The gap between a bottom toast and the bottom edge (clear of a tab bar).
    static constexpr double kBottomMargin = 60;
    static constexpr double kTopMargin = 80;
    static constexpr const char* kFacility = "toast";

    // On the key window.
    static std::shared_ptr<ToastView> show(const std::string& text, ToastPlacement placement = {},
                                           double duration = kDefaultDuration);
    // On `view` (the key window when null).
    static std::shared_ptr<ToastView> show(const std::shared_ptr<ui::View>& view, const std::string& text,
                                           ToastPlacement placement = {}, double duration = kDefaultDuration);

    // The toast showing on `view` now, if any.
    static std::shared_ptr<ToastView> currentToast(const std::shared_ptr<ui::View>& view);

    // The recorder: every text in the order shown; cleared by tests.
    static std::vector<std::string> shownTexts();
    static std::string lastText();
    static void clearRecord();

    // Where a toast of `size` goes in `bounds`.
    static ui::Rect frameFor(ui::Size size, const ui::Rect& bounds, ToastPlacement placement);
    // While the keyboard shows, a toast it would cover stands kKeyboardGap
    // above it (in `host`'s coordinates).
    static constexpr double kKeyboardGap = 10;
    static ui::Rect clearOfKeyboard(ui::Rect frame, const ui::View& host);
};

}  // namespace sdk
