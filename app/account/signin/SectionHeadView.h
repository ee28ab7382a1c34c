#pragma once

// A foldable section header of the favourites family: the section's name in
// the application blue on a white band, the fold arrow at the right, a thin
// grey line along the bottom, and a button over the whole header whose tap
// asks the delegate to show or hide the section's rows.

#include <memory>
#include <string>

#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

class HeadViewDelegate {
public:
    virtual ~HeadViewDelegate() = default;
    // The tapped header's button.
    virtual void showSubClassTable(ui::Button& sender) = 0;
};

class SectionHeadView : public ui::View {
public:
    static constexpr const char* kFoldArrowImage = "User_myCollection_arrow_fold.png";

    static std::shared_ptr<SectionHeadView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "SectionHeadView"; }

    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::ImageView>& jiantou_image() const { return jiantouImage_; }
    const std::shared_ptr<ui::Button>& bgButton() const { return bgButton_; }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    std::shared_ptr<HeadViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HeadViewDelegate> delegate) { delegate_ = std::move(delegate); }

protected:
    using ui::View::View;

private:
    void build();
    void headerTapped(ui::Button& sender);

    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::ImageView> jiantouImage_;
    std::shared_ptr<ui::Button> bgButton_;
    std::shared_ptr<ui::View> bgView_;
    std::weak_ptr<HeadViewDelegate> delegate_;
};
