#pragma once

// What the ship screens share over the ticket screen base: the white back
// arrow, the module tab bar hidden under them (the search form shows it),
// the light grey background, and the sign-in check of the screens that
// need the user. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/geometry/Color.h"

class ShipScreen : public bus_tickets_BaseViewController {
public:
    static constexpr const char* kBackImage = "bus_tickets_navbar_leftarrow_white.png";

    std::optional<std::string> backImageName() override { return std::string(kBackImage); }
    bool showTabBar() override { return false; }
    void viewDidLoad() override;
    // After the base's look: the text title gets room for two port names.
    void viewWillAppear(bool animated) override;

    // The light grey of the ship screens' backgrounds.
    static ui::Color backgroundGrey() { return ui::Color::rgb255(235, 235, 235); }

protected:
    ShipScreen() = default;

    // The signed-in user's id; without a usable one (none, empty or
    // "(null)") the sign-in screen is presented over this screen instead and
    // nothing is returned.
    std::optional<std::string> signedInUserOrSignIn();
    void pushScreen(const std::shared_ptr<ui::ViewController>& screen);
    void popScreen();
    // A bar button with the title, in white on the module's blue bar.
    std::shared_ptr<ui::BarButtonItem> whiteBarButton(const std::string& title, std::function<void()> action);
};
