#pragma once

#include <memory>
#include <string>

#include "app/utilities/water/DrainageQualityView.h"
#include "platform/ui/controllers/ViewController.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// The water-quality notices "水质公告": two tabs, water supply ("供水水质",
// the list asked for kind "1" when the screen loads) and drainage
// ("排水水质", kind "2"). A tab tap moves the underline; a tap on the other
// tab fades its list to the front and asks it. A tapped notice opens its
// page ("detail", or the news channels' "link") in ShuiWuWebViewController
// with its title and date; a row without a web address does nothing. Presented modally; back dismisses it.
class WaterQualityViewController : public ui::ViewController, public ToDrainageQualityViewDelegate {
public:
    static constexpr const char* kClassName = "WaterQualityViewController";
    static constexpr long kSupplyTag = 1;
    static constexpr long kDrainageTag = 2;

    static std::shared_ptr<WaterQualityViewController> create();
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void buttonPressed(ui::Button& button);
    void popSuperView();
    void ToPushNextView(const base::Value& row) override;

    const std::shared_ptr<DrainageQualityView>& drainageView() const { return drainageView_; }
    const std::shared_ptr<DrainageQualityView>& nextDrainageView() const { return nextDrainageView_; }
    const std::shared_ptr<ui::Button>& offButton() const { return offButton_; }
    const std::shared_ptr<ui::Button>& outButton() const { return outButton_; }
    const std::shared_ptr<ui::ImageView>& buttonBackground() const { return buttonBackground_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    // The status-bar allowance.
    float iosVerFloat() const { return iosVerFloat_; }

private:
    WaterQualityViewController() : ui::ViewController(kClassName) {}

    std::shared_ptr<ui::Button> tabButton(long tag, double x, double width, const std::string& title);

    std::shared_ptr<DrainageQualityView> drainageView_;
    std::shared_ptr<DrainageQualityView> nextDrainageView_;
    std::shared_ptr<ui::Button> offButton_;
    std::shared_ptr<ui::Button> outButton_;
    std::shared_ptr<ui::ImageView> buttonBackground_;
    std::shared_ptr<ui::View> contentView_;
    float iosVerFloat_ = 0;
};

// The power-outage notices "停电公告": one list, asked for kind "1" when the
// screen loads; a tapped notice's web link opens in the shared news detail
// (through the screen table). Presented modally; back dismisses it.
class ElectricQualityViewController : public ui::ViewController, public ToDrainageQualityViewDelegate {
public:
    static constexpr const char* kClassName = "ElectricQualityViewController";
    static constexpr const char* kDetailScreen = "QVNewsDetailViewController";

    static std::shared_ptr<ElectricQualityViewController> create();
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void popSuperView();
    void ToPushNextView(const base::Value& link) override;

    const std::shared_ptr<ElectricQualityView>& tingDianView() const { return tingDianView_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    // The status-bar allowance.
    float iosVerFloat() const { return iosVerFloat_; }

private:
    ElectricQualityViewController() : ui::ViewController(kClassName) {}

    std::shared_ptr<ElectricQualityView> tingDianView_;
    std::shared_ptr<ui::View> contentView_;
    float iosVerFloat_ = 0;
};
