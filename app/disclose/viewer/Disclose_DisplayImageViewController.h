#pragma once

// The tip-off photo viewer, pushed by the detail when a photo is tapped:
// the detail's photos in a pager under a title "position/count". It shows
// what the detail's photo views hold when it opens (a photo still loading
// shows its placeholder) and loads nothing itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/disclose/viewer/DisplayInforImageView.h"
#include "app/kit/frame/BaseOfDravinViewController.h"

namespace ui {
class ImageView;
}
class Disclose_listCellModel;

class Disclose_DisplayImageViewController : public BaseOfDravinViewController, public DisplayImageViewDelegate {
public:
    static std::shared_ptr<Disclose_DisplayImageViewController> create();
    std::string className() const override { return "Disclose_DisplayImageViewController"; }

    void viewDidLoad() override;
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The position (from 1) of the photo shown first.
    void setDisplayPage(std::uint64_t page) { displayPage_ = page; }
    const std::shared_ptr<Disclose_listCellModel>& detailCellModel() const { return detailCellModel_; }
    void setDetailCellModel(std::shared_ptr<Disclose_listCellModel> record) { detailCellModel_ = std::move(record); }
    const std::vector<std::shared_ptr<ui::ImageView>>& discloseImageArray() const { return discloseImageArray_; }
    void setDiscloseImageArray(std::vector<std::shared_ptr<ui::ImageView>> photos) {
        discloseImageArray_ = std::move(photos);
    }

    std::uint64_t numberOfImageView(DisplayInforImageView& pager) override;
    ui::ImagePtr displayImageWithIndex(std::uint64_t index) override;
    std::optional<std::string> displayImageUrlWithIndex(std::uint64_t index) override;
    bool displayCommentView(DisplayInforImageView&) override { return false; }
    void displayImageWithCurrentPage(std::uint64_t position) override;

    std::uint64_t displayPage() const { return displayPage_; }
    const std::shared_ptr<DisplayInforImageView>& pager() const { return pager_; }

protected:
    Disclose_DisplayImageViewController() = default;

private:
    std::uint64_t displayPage_ = 0;
    std::shared_ptr<Disclose_listCellModel> detailCellModel_;
    std::vector<std::shared_ptr<ui::ImageView>> discloseImageArray_;
    std::shared_ptr<DisplayInforImageView> pager_;
};
