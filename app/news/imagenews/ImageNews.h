#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/kit/lists/VekTaNGridView.h"
#include "app/news/imagenews/ImageNewListModel.h"
#include "app/news/imagenews/ImageNewsDetailModel.h"
#include "platform/ui/controllers/ViewController.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}  // namespace ui
class ImageGelleryController;
namespace fnd {
class KeyedUnarchiver;
}

// The news section's picture tab ("图片"): the image news items as a
// two-column grid of pictures with titles, refreshed by pulling down (page
// 1 alone again) and extended page by page from the load-more strip until
// a page says "isend". A tap opens the item's gallery.
//
// The grid's refresh and load-more spinners end on every outcome of the
// page they wait for, a failed page included.
class ImageNews : public ui::ViewController, public VekTaNGridViewDelegate, public VekTaNGridViewDataSource {
public:
    static constexpr const char* kPageName = "ImageNews";
    static constexpr const char* kTitle = "图片";
    static constexpr const char* kBackTitle = "返回";
    static constexpr const char* kPlaceholder = "default_174_130.png";
    static constexpr double kBarHeight = 44;
    static constexpr double kRowHeight = 152;
    static constexpr double kMarginWidth = 18;
    static constexpr const char* kTallNibName = "ImageNextNews";

    // initWithNibName with no name.
    static std::shared_ptr<ImageNews> create();
    // initWithNibName:bundle: the screen, with its list model (setupInternal);
    // the given name is not used: a 568-point-high screen takes
    // "ImageNextNews", any other the interface file named after the class.
    static std::shared_ptr<ImageNews> initWithNibName(const std::string& nibName);
    // initWithCoder: the screen as an interface file makes it, with its list
    // model; the grid is built in code, so the coder is not read.
    static std::shared_ptr<ImageNews> initWithCoder(const fnd::KeyedUnarchiver& coder);
    std::string className() const override { return "ImageNews"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Stops following the list model and lets go of the grid; a view
    // loaded again builds a new grid and asks for page 1.
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override {
        return orientation == ui::InterfaceOrientation::Portrait;
    }

    void refreshImageGrid();
    // Prepares the gallery's model of the item at that index.
    void getImageNewsDetailByIndex(long index);
    // The back button: leaves the grid channel and dismisses the screen.
    void goBack();

    // ---- grid ----
    long numberOfItemsInGridView(VekTaNGridView& grid) override;
    std::shared_ptr<VekTaNGridBaseCell> gridViewCellAtIndexPath(VekTaNGridView& grid,
                                                                const ui::IndexPath& indexPath) override;
    void gridViewDidSelectCellAtIndexPath(VekTaNGridView& grid, const ui::IndexPath& indexPath) override;
    void gridVieweBeginRefresh(VekTaNGridView& grid) override;
    void gridViewBeginLoadMore(VekTaNGridView& grid) override;

    // ---- read back ----
    const std::shared_ptr<VekTaNGridView>& imageList() const { return imageList_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activity() const { return activity_; }
    const std::shared_ptr<ui::ImageView>& navBarImage() const { return navBarImage_; }
    const std::shared_ptr<ImageNewListModel>& imageNewsListModel() const { return imageNewsListModel_; }
    const std::shared_ptr<ImageNewsDetailModel>& currentGalleryModel() const { return currentGalleryModel_; }
    const std::shared_ptr<ImageGelleryController>& currentGarrey() const { return currentGarrey_; }

protected:
    explicit ImageNews(std::string nibName);

private:
    // Creates the list model.
    void setupInternal();
    void buildBar(double top);
    void buildGrid(double top);
    void pageNumberReadyChanged(std::uint64_t page);
    void pageFailed(std::int64_t page);
    void stopActivity();

    std::shared_ptr<VekTaNGridView> imageList_;
    // A next page is on its way: the grid's repeated asks wait for it.
    bool loadingMore_ = false;
    std::shared_ptr<ui::ActivityIndicatorView> activity_;
    std::shared_ptr<ui::ImageView> navBarImage_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ImageNewListModel> imageNewsListModel_;
    std::shared_ptr<ImageNewsDetailModel> currentGalleryModel_;
    std::shared_ptr<ImageGelleryController> currentGarrey_;
    ImageNewListModel::ObserverToken pageObservation_;
    ImageNewListModel::FailureToken failureObservation_;
    ImageNewsDetailModel::ObserverToken readyObservation_;
};
