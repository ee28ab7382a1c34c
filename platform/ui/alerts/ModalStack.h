#pragma once

#include <memory>
#include <vector>

namespace ui {

class View;
class Window;

// The alerts and action sheets on screen, in a window of alert level over
// everything. Presented items stack: the newest shows, the earlier ones are
// hidden until it goes. While anything is presented the window's dimming
// view takes every touch outside the item, so nothing beneath answers until
// the item does. The items stand on a stage turned with the interface the
// key window shows (turnedInterfaceOrientation): over a landscape player an
// alert reads upright to the person holding the phone sideways.
class ModalStack {
public:
    static ModalStack& shared();

    void present(const std::shared_ptr<View>& item);
    void dismiss(const View& item);
    bool contains(const View& item) const;
    // Front first.
    std::vector<std::shared_ptr<View>> items() const;
    std::shared_ptr<View> top() const;
    const std::shared_ptr<Window>& window();
    // The view the items and the dimming lie on: the screen's size, or its
    // size turned a quarter when the interface is.
    const std::shared_ptr<View>& stage();
    // Drops every item without callbacks (between tests).
    void reset();

private:
    void update();
    void turnStage();
    std::vector<std::shared_ptr<View>> items_;  // oldest first
    std::shared_ptr<Window> window_;
    std::shared_ptr<View> stage_;
    std::shared_ptr<View> dimming_;
};

}  // namespace ui
