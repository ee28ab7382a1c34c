#pragma once

// The shared shape of the kit's five base screens. Feature screens subclass
// one of the five (QVBasicViewController, BaseOfDravinViewController,
// BaseOfBelvoViewController, QVBV_BaseViewController, KTBaseViewController);
// what the five have in common lives here, once:
// - kit::BaseScreen, the base of all five: the screen view takes the frame
//   of the screen it will fill as it loads.
// - kit::BarScreen, the screens that draw their own bar below the status-bar
//   offset (Dravin, Belvo, QVBV): hidden left and right buttons, the left
//   one leaving by its tag.
// - kit::ContentBarScreen, the bar screens with the house title over a bar
//   picture, a content view below the bar and the loading HUD (Dravin,
//   Belvo).

#include <memory>
#include <string>

#include "app/kit/frame/ProgressPanel.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace kit {

class BaseScreen : public ui::ViewController {
public:
    // The platform's view, sized to the screen: the whole screen from
    // system 7, below the status bar before, so that the views laid out from
    // its height in viewDidLoad fit the screen it will fill.
    void loadView() override;

protected:
    explicit BaseScreen(std::string nibName) : ui::ViewController(std::move(nibName)) {}
};

class BarScreen : public BaseScreen {
public:
    // Builds the bar; called once from viewDidLoad.
    virtual void initNavigationView() = 0;
    // The left button's action: leaves by the sender's tag (0 pops, 1
    // dismisses, others nothing). Subclasses may override it.
    virtual void leftButtonPressed(ui::Button& sender);

    // The bar's offset below the status bar: 20 from system 7, else 0.
    float ios7Hight() const { return ios7Hight_; }
    const std::shared_ptr<ui::Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }

protected:
    using BaseScreen::BaseScreen;

    // Makes the bar's buttons for a bar `width` wide at ios7Hight_, both
    // hidden and not yet added: "left" (0, top, 50, 44) with the back
    // picture, highlighted with `highlightedBack`, whose action is
    // leftButtonPressed; "right" (width - 50, top, 50, 44).
    void makeBarButtons(double width, const std::string& highlightedBack);

    float ios7Hight_ = 0;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::Button> rightButton_;
};

class ContentBarScreen : public BarScreen {
public:
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& navBackView() const { return navBackView_; }
    const std::shared_ptr<ProgressPanel>& weatherProgress() const { return weatherProgress_; }
    const std::shared_ptr<ui::View>& baseContentView() const { return baseContentView_; }

protected:
    using BarScreen::BarScreen;

    // Where the loading HUD goes.
    enum class HudParent { Screen, ContentView };

    // The frame of the full-screen background picture.
    ui::Rect backgroundFrame() const;
    // The work of viewDidLoad, after the platform's: the background colour,
    // the status-bar offset (adopting the full-screen layout from system 7),
    // the content view below the bar, the background picture (made at
    // backgroundFrame()), the bar (initNavigationView), then the HUD, hidden
    // until shown.
    void buildScreen(const ui::Color& background, const std::shared_ptr<ui::ImageView>& backgroundPicture,
                     HudParent hudParent);
    // Makes the bar's pieces across the screen, not yet added: the bar
    // picture "navBack" (0, 0, width, top + 44), the house title and the
    // buttons (see makeBarButtons).
    void makeBar(const std::string& highlightedBack);

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> navBackView_;
    std::shared_ptr<ProgressPanel> weatherProgress_;
    std::shared_ptr<ui::View> baseContentView_;
};

}  // namespace kit
