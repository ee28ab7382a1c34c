#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/views/Button.h"
#include "platform/ui/views/View.h"

class VekTaTabBarController;

// The custom tab bar: one button per tab (each button's tag is its tab
// index, each wired to tabBarSelect), an optional marker that slides under
// the selected button, and the notification kSelectNotification (with the
// bar as object) each time a different tab is selected. Its layout comes
// from an interface file (ui::NibRegistry). Main thread only.
class VekTaTabBarView : public ui::View {
public:
    static constexpr const char* kSelectNotification = "VekTaTabViewSelect";
    // The marker's slide: the platform's default animation length.
    static constexpr double kMarkerDuration = 0.2;

    // initWithFrame: and initWithCoder: alike: nothing selected, index 0.
    // The platform builds interface files in code, so the frame stands for
    // the coder.
    static std::shared_ptr<VekTaTabBarView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<VekTaTabBarView> initWithCoder(const ui::Rect& frame);
    static std::shared_ptr<VekTaTabBarView> create(const ui::Rect& frame = {}) { return initWithFrame(frame); }
    std::string className() const override { return "VekTaTabBarView"; }

    const std::shared_ptr<ui::Button>& firstSelectedBarItem() const { return firstSelectedBarItem_; }
    // A different button replaces the former one; then an index reading -1
    // (as a 32-bit value) becomes the button's tag, the same button's too.
    void setFirstSelectedBarItem(std::shared_ptr<ui::Button> button);
    const std::shared_ptr<ui::Button>& selectedBarItem() const { return selectedBarItem_; }
    void setSelectedBarItem(std::shared_ptr<ui::Button> button) { selectedBarItem_ = std::move(button); }
    std::uint64_t selectedBarItemIndex() const { return selectedBarItemIndex_; }
    void setSelectedBarItemIndex(std::uint64_t index) { selectedBarItemIndex_ = index; }
    const std::shared_ptr<ui::View>& animatedSelectView() const { return animatedSelectView_; }
    void setAnimatedSelectView(std::shared_ptr<ui::View> view) { animatedSelectView_ = std::move(view); }
    std::shared_ptr<VekTaTabBarController> viewController() const { return viewController_.lock(); }
    void setViewController(std::weak_ptr<VekTaTabBarController> controller) { viewController_ = std::move(controller); }

    // The tab buttons' action: selects the tapped button unless it is the
    // current one, slides the marker under it and posts kSelectNotification.
    void tabBarSelect(ui::Button& button);

protected:
    explicit VekTaTabBarView(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::shared_ptr<ui::Button> firstSelectedBarItem_;
    std::shared_ptr<ui::Button> selectedBarItem_;
    std::uint64_t selectedBarItemIndex_ = 0;
    std::shared_ptr<ui::View> animatedSelectView_;
    std::weak_ptr<VekTaTabBarController> viewController_;
};
