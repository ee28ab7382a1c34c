#pragma once

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"

namespace rt {
class Timer;
}
namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
}  // namespace ui
class QVHomePageViewController;

// The root of the window's navigation stack: the start-up advert over the
// home page. It shows the advert cached by an earlier launch for its
// "show_time", offers a skip button from its "jump_time" on, opens the
// advert's link on a tap, and then uncovers the home page, which it holds as
// a child from the start and whose view it adds when the advert ends. At the
// very first launch it presents the first-run guide over itself.
//
// The cache is the folder "loadingAD" of the Documents folder: "loadingImage"
// (the picture, PNG or JPEG) and "loadingConfig" (a property list: the advert
// record of the last reply whose picture was saved, with that reply's
// "lastTime"). Each launch asks "/systemapi_v38/loadingimg/info/" for the
// current advert and refreshes the cache for the next launch: a reply with
// the cached "lastTime" downloads nothing, a reply with no advert in its list
// deletes both files, and a failure of any step keeps what is cached.
class QVHomeLoadingADViewController : public ui::ViewController {
public:
    static constexpr const char* kAdvertPath = "/systemapi_v38/loadingimg/info/";
    static constexpr const char* kCacheFolder = "loadingAD";
    static constexpr const char* kImageFile = "loadingImage";
    static constexpr const char* kConfigFile = "loadingConfig";
    // Set once the first-run guide has been opened.
    static constexpr const char* kFirstLaunchDoneKey = "kDidLunchedBrfore";
    static constexpr const char* kSkipImage = "qvhomepage_skip";
    // The application's own advert pictures: the first on a screen 568
    // points high, the second on every other.
    static constexpr const char* kFallbackImage568 = "750.jpg";
    static constexpr const char* kFallbackImage = "750.png";
    static constexpr double kSkipButtonSize = 44;
    static constexpr double kSkipButtonRightInset = 64;
    static constexpr double kSkipButtonTop = 20;

    static std::shared_ptr<QVHomeLoadingADViewController> create();
    ~QVHomeLoadingADViewController() override;
    std::string className() const override { return "QVHomeLoadingADViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Stops the timer and uncovers the home page; a later call only brings
    // the home page to the front again.
    void toHomePage();
    // Adds the skip button to the advert picture.
    void showJumpButton();
    // A tap on the advert: a link longer than one character opens in the
    // hybrid web container over this screen.
    void adImageTapped();
    // The advert reply's "data": refreshes the cache for the next launch.
    void advertReplyArrived(const base::Dictionary& data);

    // The cache's paths.
    static std::string cacheFolderPath();
    static std::string cachedImagePath();
    static std::string cachedConfigPath();

    // ---- read back ----
    const base::Dictionary& loadingConfig() const { return loadingConfig_; }
    const std::shared_ptr<ui::ImageView>& adImgView() const { return adImgView_; }
    const std::shared_ptr<ui::Button>& jumpButton() const { return jumpButton_; }
    const std::shared_ptr<QVHomePageViewController>& homePageVc() const { return homePageVc_; }
    const std::shared_ptr<rt::Timer>& timer() const { return timer_; }
    bool isHomePageUncovered() const;

protected:
    QVHomeLoadingADViewController() = default;

private:
    void presentGuideAtFirstLaunch();
    void holdHomePage();
    void loadCachedAdvert();
    void forgetLastView();
    void startTimers();
    void requestAdvert();
    void downloadAdvertImage(const std::string& address, base::Dictionary record, std::string lastTime);
    static void storeAdvert(const ui::Image& image, const std::string& address, base::Dictionary record,
                            const std::string& lastTime);
    void onTap(ui::GestureRecognizer&) { adImageTapped(); }

    base::Dictionary loadingConfig_;
    std::shared_ptr<ui::ImageView> adImgView_;
    std::shared_ptr<ui::ImageView> downloadView_;
    std::shared_ptr<ui::Button> jumpButton_;
    std::shared_ptr<QVHomePageViewController> homePageVc_;
    std::shared_ptr<rt::Timer> timer_;
    std::shared_ptr<rt::Timer> jumpTimer_;
    bool guidePending_ = false;
    bool homePageUncovered_ = false;
};
