#pragma once

// The violation menu "违章查询": four tiles that open the provincial traffic
// authority's web forms (vehicle, driving licence, violations, electronic
// surveillance) in the web page screen, presented with the page kind "1".
// The authority's host is the "host.trafficAuthority" setting; the page
// paths are fixed. It is shown modally, and its back button dismisses it.
// No menu of the system opens it: it is reachable by its class name.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controllers/ViewController.h"

class QVTitleBarView;
namespace ui {
class Button;
class View;
}  // namespace ui

class WeiZhangMainViewController : public ui::ViewController {
public:
    static constexpr const char* kTitle = "违章查询";
    static constexpr const char* kPageKind = "1";
    static constexpr double kTileWidth = 110;
    static constexpr double kTileHeight = 84;

    // A tile: its tag, where it sits in the tile area, its pictures, its
    // caption and the page it opens on the authority's host.
    struct Tile {
        long tag;
        double x;
        double y;
        const char* image;
        const char* highlightedImage;
        const char* caption;
        const char* pagePath;
    };
    static const Tile kTiles[4];

    static std::shared_ptr<WeiZhangMainViewController> create();
    std::string className() const override { return "WeiZhangMainViewController"; }

    void viewDidLoad() override;

    // A tile's action: presents its form; other tags open nothing.
    void btnPress(ui::Button& sender);
    void goback(ui::Button& sender);
    // The address a tile's page has, or nothing for a tag that is no tile.
    static std::optional<std::string> pageAddressForTag(long tag);

    const std::shared_ptr<QVTitleBarView>& titleBar() const { return titleBar_; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::View>& bodyView() const { return bodyView_; }

protected:
    WeiZhangMainViewController() = default;

private:
    void buildTopView(double top);
    void buildBodyView(double top);

    std::shared_ptr<QVTitleBarView> titleBar_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::View> bodyView_;
};
