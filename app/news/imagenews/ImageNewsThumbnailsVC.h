#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/kit/lists/VekTaNGridView.h"
#include "app/kit/lists/VekTaNGridViewCell.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/nib/NibRegistry.h"

namespace ui {
class Label;
}
class ImageNewsDetailModel;
class VekTaGalleryViewController;

// A thumbnail of the gallery's thumbnail page: a picture filling the cell,
// from the interface file "ImageNewsThumbnailsCell" (the cell's reuse
// identifier), shadowed once it is loaded.
class ImageNewsThumbnailsCell : public VekTaNGridViewCell, public ui::NibAwakable {
public:
    static constexpr const char* kClassName = "ImageNewsThumbnailsCell";
    static std::shared_ptr<ImageNewsThumbnailsCell> create(const ui::Rect& frame = {});
    std::string className() const override { return kClassName; }

    // A cell from the interface file (registered on first use).
    static std::shared_ptr<ImageNewsThumbnailsCell> cell();
    static void registerInterfaceFileIfNeeded();

    // No clipping, a dark-grey shadow below the picture.
    void awakeFromNib() override;

protected:
    using VekTaNGridViewCell::VekTaNGridViewCell;
};

// The gallery's thumbnail page: the item's pictures four to a row; a tap
// turns the gallery to that picture and closes the page.
class ImageNewsThumbnailsVC : public ui::ViewController, public VekTaNGridViewDelegate, public VekTaNGridViewDataSource {
public:
    static constexpr const char* kPageName = "ImageNewsThumbnailsVC";
    static constexpr const char* kPlaceholder = "news_list_pic.png";
    static constexpr std::uint64_t kColumns = 4;
    static constexpr double kRowHeight = 84;
    static constexpr double kMarginWidth = 4;
    static constexpr double kMarginHeight = 6;
    static constexpr double kBarHeight = 44;

    static constexpr const char* kTallNibName = "ImageNextNewsThumbnailsVC";

    // The screen over kTallNibName on a 568-point-high screen, else over the
    // interface file named after the class.
    static std::shared_ptr<ImageNewsThumbnailsVC> create();
    std::string className() const override { return "ImageNewsThumbnailsVC"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Closes the page (the gallery dismisses it), animated.
    void goback();

    long numberOfItemsInGridView(VekTaNGridView& grid) override;
    std::shared_ptr<VekTaNGridBaseCell> gridViewCellAtIndexPath(VekTaNGridView& grid,
                                                                const ui::IndexPath& indexPath) override;
    void gridViewDidSelectCellAtIndexPath(VekTaNGridView& grid, const ui::IndexPath& indexPath) override;

    std::shared_ptr<VekTaGalleryViewController> currentGallery() const { return currentGallery_.lock(); }
    void setCurrentGallery(std::weak_ptr<VekTaGalleryViewController> gallery) { currentGallery_ = std::move(gallery); }
    const std::shared_ptr<ImageNewsDetailModel>& currentGalleryModel() const { return currentGalleryModel_; }
    void setCurrentGalleryModel(std::shared_ptr<ImageNewsDetailModel> model) { currentGalleryModel_ = std::move(model); }
    const std::shared_ptr<VekTaNGridView>& gridView() const { return gridView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

protected:
    explicit ImageNewsThumbnailsVC(std::string nibName) : ui::ViewController(std::move(nibName)) {}

private:
    std::weak_ptr<VekTaGalleryViewController> currentGallery_;
    std::shared_ptr<ImageNewsDetailModel> currentGalleryModel_;
    std::shared_ptr<VekTaNGridView> gridView_;
    std::shared_ptr<ui::Label> titleLabel_;
};
