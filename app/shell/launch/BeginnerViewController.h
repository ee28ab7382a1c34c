#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui
class VoteidPageControl;

// One page of the first-run guide: a full-page picture under a button over
// the whole page that only the last page shows (it closes the guide).
class BeginnerView : public ui::View {
public:
    static std::shared_ptr<BeginnerView> create(const ui::Rect& frame);
    std::string className() const override { return "BeginnerView"; }

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }

protected:
    explicit BeginnerView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Button> backBtn_;
};

// The first-run guide: five full-screen pictures paged sideways, portrait
// only. The start-up advert presents it at the very first launch; the
// settings screen opens it with `sourceStr` "1", which adds a title bar with
// a back button that closes it from any page. Otherwise only the last
// page's button closes it.
//
// The pictures are the application's own, named after the screen's mode in
// pixels: "1136-N.png" (640 x 1136), "750-N.png" (750 x 1334), "1242-N.png"
// (1242 x 2208), else "960-N.png", N from 0 to 4.
class BeginnerViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static constexpr int kPageCount = 5;
    static constexpr const char* kNibName = "BeginnerViewController";
    static constexpr const char* kNibName568 = "BeginnerNextViewController";
    static constexpr const char* kTitle = "用户引导页";
    static constexpr const char* kFromSettings = "1";

    // The interface name of the screen: "BeginnerNextViewController" on a
    // screen 568 points high, else the name given. Everything the guide
    // shows is drawn in code, so the name is only kept (nibName).
    static std::shared_ptr<BeginnerViewController> create(const std::string& nibName = {});
    // initWithNibName:bundle: the same, as the start-up advert makes the guide.
    static std::shared_ptr<BeginnerViewController> initWithNibName(const std::string& nibName);
    std::string className() const override { return "BeginnerViewController"; }

    // The format of the page pictures for a screen mode in pixels.
    static std::string pageImageFormat(const ui::Size& modeSize);
    static std::string pageImageName(const ui::Size& modeSize, int page);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }

    void setSourceStr(std::string source) { sourceStr_ = std::move(source); }
    const std::string& sourceStr() const { return sourceStr_; }

    // Closes the guide, animated.
    void close();

    const std::shared_ptr<ui::ScrollView>& myScrollView() const { return myScrollView_; }
    const std::shared_ptr<VoteidPageControl>& myPageControl() const { return myPageControl_; }
    const std::shared_ptr<ui::View>& myView() const { return myView_; }
    const std::vector<std::shared_ptr<BeginnerView>>& pages() const { return pages_; }
    const std::shared_ptr<ui::View>& titleBar() const { return titleBar_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }

protected:
    explicit BeginnerViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

private:
    void buildPages();
    void buildTitleBar();

    std::string sourceStr_;
    std::shared_ptr<ui::ScrollView> myScrollView_;
    std::shared_ptr<VoteidPageControl> myPageControl_;
    std::shared_ptr<ui::View> myView_;
    std::vector<std::shared_ptr<BeginnerView>> pages_;
    std::shared_ptr<ui::View> titleBar_;
    std::shared_ptr<ui::Button> backButton_;
};
