#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/base/Value.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// Where a tile reports a tap: the module record, or nothing for the "more"
// tile.
class SingleHomeModelDelegate {
public:
    virtual ~SingleHomeModelDelegate() = default;
    virtual void toPushNextPage(const base::Dictionary* record) = 0;
};

// The arrangement view that may hold a tile: a tile asks it whether a drag
// is under way (taps are ignored meanwhile).
class HomeModelMovingView;

// The tile of every module grid: a round icon button over a one-line title.
// A tile shows a module record, a module of the application's own pictures,
// or the "more" tile, and reports a tap to its weak delegate.
class SingleHomeModelView : public ui::View {
public:
    static constexpr const char* kMoreTitle = "更多";
    static constexpr const char* kPlaceholderIcon = "HomePage_Model_defaultImage.png";
    static constexpr const char* kMoreIcon = "HomePage_allMark_Image.png";

    // The grids use 60 x 70.
    static std::shared_ptr<SingleHomeModelView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "SingleHomeModelView"; }

    // Shows the record: its "ios_ico" address through the image service
    // (the placeholder until it arrives, and for a record without one) and
    // its "name".
    void setModelViewDic(const base::Dictionary& record);
    // The same with "ios_ico" naming a picture of the application's own.
    void setLocationModelViewDic(const base::Dictionary& record);
    // The "more" tile.
    void setMoreView();
    // Moves the tile to the frame and shows the picture and the title (the
    // arrangement view's floating copies).
    void bulidViewWS(const ui::Rect& frame, ui::ImagePtr image, const std::string& title);

    // The button's action: "更多" reports nothing as the record; any other
    // tile reports its record unless its arrangement view is dragging.
    void modelButtonClick();

    const base::Dictionary& currentDic() const { return currentDic_; }
    const std::string& modelTitle() const { return modelTitle_; }
    // Stores the matching title only; the label keeps the text it shows.
    void setModelTitle(std::string title) { modelTitle_ = std::move(title); }
    std::shared_ptr<SingleHomeModelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SingleHomeModelDelegate> delegate) { delegate_ = std::move(delegate); }
    // The arrangement view holding the tile, or none.
    std::shared_ptr<HomeModelMovingView> superPushView() const { return superPushView_.lock(); }
    void setSuperPushView(std::weak_ptr<HomeModelMovingView> view) { superPushView_ = std::move(view); }

    const std::shared_ptr<ui::Button>& modelButton() const { return modelButton_; }
    const std::shared_ptr<ui::Label>& modelTitleLabel() const { return modelTitleLabel_; }
    const std::shared_ptr<ui::ImageView>& modelImage() const { return modelImage_; }
    void setModelImage(std::shared_ptr<ui::ImageView> value) { modelImage_ = std::move(value); }

protected:
    explicit SingleHomeModelView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    void showTitle(const std::string& title);
    ui::Rect iconFrame() const;
    void onButton(ui::Button&) { modelButtonClick(); }

    std::shared_ptr<ui::Button> modelButton_;
    std::shared_ptr<ui::Label> modelTitleLabel_;
    std::shared_ptr<ui::ImageView> modelImage_;
    base::Dictionary currentDic_;
    std::string modelTitle_;
    std::weak_ptr<SingleHomeModelDelegate> delegate_;
    std::weak_ptr<HomeModelMovingView> superPushView_;
};
