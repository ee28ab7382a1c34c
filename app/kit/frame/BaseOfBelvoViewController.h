#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/BaseScreen.h"
#include "platform/sdk/imagecache/RemoteImageView.h"

// The base screen whose bar is a clear image view that subclasses colour
// (the house blue, the sky blue) or give a picture, over a white screen. A
// hidden search button spans the bar for subclasses with a search entry.
// Back leaves by the left button's tag (0 pops, 1 dismisses, others
// nothing); a modal screen titled "更多" posts "dissmisNorvektTraffic" as it
// is dismissed.
class BaseOfBelvoViewController : public kit::ContentBarScreen {
public:
    static constexpr const char* kMoreTitle = "更多";
    static constexpr const char* kDismissMoreNotification = "dissmisNorvektTraffic";

    static std::shared_ptr<BaseOfBelvoViewController> create(std::string nibName = {});
    // initWithNibName:bundle: the superclass's, nothing more.
    static std::shared_ptr<BaseOfBelvoViewController> initWithNibName(std::string nibName);
    std::string className() const override { return "BaseOfBelvoViewController"; }

    void viewDidLoad() override;
    // Builds the bar on the screen's view; called once from viewDidLoad.
    void initNavigationView() override;
    void leftButtonPressed(ui::Button& sender) override;

    const std::shared_ptr<ui::Button>& searchBg() const { return searchBg_; }
    // A full-screen remote-image view: a subclass may load a background
    // picture from an address.
    const std::shared_ptr<sdk::RemoteImageView>& backgroudImage() const { return backgroudImage_; }

protected:
    explicit BaseOfBelvoViewController(std::string nibName = {}) : kit::ContentBarScreen(std::move(nibName)) {}

    // The house bar of a titled page: the title in white on the house blue,
    // and the left button shown, leaving by `back`.
    void styleHouseBar(const std::string& title, kit::BackTag back);

    std::shared_ptr<ui::Button> searchBg_;
    std::shared_ptr<sdk::RemoteImageView> backgroudImage_;
};
