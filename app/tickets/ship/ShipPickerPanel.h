#pragma once

// The panel the ship search form opens a wheel in: a clear overlay the size
// of the screen in the key window (over the navigation bar and the module
// tab bar) with a black dimming layer at 0.5 whose tap closes it, a white
// bar 50 points high whose top lies 265 points above the bottom of the
// screen with "取消" (grey) at the left and "确定" (module blue) at the
// right, and the wheel, 250 points high, under the bar. Closed, the overlay
// has no height and catches no touches. Neither button undoes anything: the
// wheel's owner takes a value as soon as the wheel stops on it. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/views/Button.h"

class ShipPickerPanel : public ui::View {
public:
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kConfirm = "确定";
    static constexpr double kBarFromBottom = 265;
    static constexpr double kBarHeight = 50;
    static constexpr double kWheelHeight = 250;
    static constexpr double kButtonWidth = 75;

    // What the three closing touches run (the owner closes the panel):
    // "取消", "确定" and a tap on the dimmed area.
    struct Actions {
        std::function<void()> cancel, sure, dim;
    };

    // The panel around the wheel, closed, at the top of the screen.
    static std::shared_ptr<ShipPickerPanel> create(const std::string& name, std::shared_ptr<ui::View> wheel,
                                                   Actions actions);
    std::string className() const override { return "ShipPickerPanel"; }

    // Adds the panel to the key window, on top.
    void addToKeyWindow();
    void open();
    // No height, at the bottom edge of the screen.
    void close();
    bool isOpen() const { return bounds().size.height > 0; }

    const std::shared_ptr<ui::Button>& alphaView() const { return alphaView_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& sureButton() const { return sureButton_; }
    const std::shared_ptr<ui::View>& wheel() const { return wheel_; }

protected:
    explicit ShipPickerPanel(const ui::Rect& frame) : ui::View(frame) {}

private:
    void build(std::shared_ptr<ui::View> wheel, Actions actions);

    std::shared_ptr<ui::Button> alphaView_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> sureButton_;
    std::shared_ptr<ui::View> wheel_;
};
