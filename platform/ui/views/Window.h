#pragma once

#include <memory>
#include <vector>

#include "platform/ui/views/View.h"

namespace ui {

class ViewController;  // the controller layer defines it

// Window levels, lowest first (UIWindowLevel).
inline constexpr double kWindowLevelNormal = 0;
inline constexpr double kWindowLevelStatusBar = 1000;
inline constexpr double kWindowLevelAlert = 2000;

// The root of a view tree on the screen (UIWindow). Windows are views
// without a superview; their frame places them on the screen and their
// bounds are the coordinates of everything inside. The application knows
// every window made (weakly, in creation order) and which one is key.
class Window : public View {
public:
    static std::shared_ptr<Window> create(const Rect& frame);
    // A window over the whole main screen.
    static std::shared_ptr<Window> createFullScreen();
    ~Window() override;

    std::string className() const override { return "UIWindow"; }

    // Makes this the key window and shows it.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    double windowLevel() const { return level_; }
    void setWindowLevel(double level) { assignDisplayed(level_, level); }

    // The root controller. The controller layer installs its view; this
    // layer only keeps the reference.
    const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);
    using RootControllerHook = void (*)(Window& window, const std::shared_ptr<ViewController>& oldController);
    // Set once by the controller layer: called after the reference changed.
    static void setRootControllerHook(RootControllerHook hook);

    Responder* nextResponder() const override;

    // Live windows, in creation order.
    static std::vector<std::shared_ptr<Window>> allWindows();
    // Visible windows, front-most first (by level, then most recently shown).
    static std::vector<std::shared_ptr<Window>> visibleWindowsFrontToBack();

protected:
    explicit Window(const Rect& frame);
    void didCreate() override;

private:
    std::shared_ptr<ViewController> rootViewController_;
    double level_ = kWindowLevelNormal;
    std::uint64_t shownOrder_ = 0;
    friend class Application;
};

}  // namespace ui
