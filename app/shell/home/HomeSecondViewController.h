#pragma once

#include <memory>
#include <string>

#include "app/shell/home/SingleHomeModelView.h"
#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/image/Image.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// A group of modules shown over a dimmed picture: a white panel with the
// group's title and one row of up to four tiles at equal gaps. A tap on a
// tile goes to the dispatcher; a tap beside the panel closes the page.
// The opener sets the picture, the title and the modules before the view
// loads and presents the page.
class HomeSecondViewController : public ui::ViewController, public SingleHomeModelDelegate {
public:
    static std::shared_ptr<HomeSecondViewController> create();
    std::string className() const override { return "HomeSecondViewController"; }

    const ui::ImagePtr& bgImage() const { return bgImage_; }
    void setBgImage(ui::ImagePtr image) { bgImage_ = std::move(image); }
    const std::string& modelTitle() const { return modelTitle_; }
    void setModelTitle(std::string title) { modelTitle_ = std::move(title); }
    const base::Array& modelListArray() const { return modelListArray_; }
    void setModelListArray(base::Array modules) { modelListArray_ = std::move(modules); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void bgImageButtonClick();
    void toPushNextPage(const base::Dictionary* record) override;

    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ui::Button>& bgImageButton() const { return bgImageButton_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::View>& modelView() const { return modelView_; }

protected:
    HomeSecondViewController() = default;

private:
    ui::ImagePtr bgImage_;
    std::string modelTitle_;
    base::Array modelListArray_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::Button> bgImageButton_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::View> modelView_;
};
