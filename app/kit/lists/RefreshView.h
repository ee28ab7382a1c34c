#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/views/View.h"

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

class RefreshViewDelegate {
public:
    virtual ~RefreshViewDelegate() = default;
    // The user let go 60 points or more above the content.
    virtual void refreshViewDidCallBack() {}
};

// A self-contained pull-down header: it puts itself into the scroll view
// it serves (above the content) and reports one callback. Loading starts
// and ends only when the delegate calls startLoading() and stopLoading().
// Neither the owner nor the delegate is retained.
class RefreshView : public ui::View {
public:
    // initWithOwner:delegate:
    static std::shared_ptr<RefreshView> initWithOwner(const std::shared_ptr<ui::ScrollView>& owner,
                                                      std::weak_ptr<RefreshViewDelegate> delegate);
    static std::shared_ptr<RefreshView> create(const std::shared_ptr<ui::ScrollView>& owner,
                                               std::weak_ptr<RefreshViewDelegate> delegate) {
        return initWithOwner(owner, std::move(delegate));
    }
    std::string className() const override { return "RefreshView"; }

    std::shared_ptr<ui::ScrollView> owner() const { return owner_.lock(); }
    bool isLoading() const { return isLoading_; }
    bool isDragging() const { return isDragging_; }
    std::shared_ptr<RefreshViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RefreshViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void startLoading();
    void stopLoading();

    // Forwarded by the owner's scroll delegate.
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView);
    void scrollViewDidScroll(ui::ScrollView& scrollView);
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate);

    const std::shared_ptr<ui::ImageView>& refreshArrowImageView() const { return refreshArrowImageView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& refreshIndicator() const { return refreshIndicator_; }
    const std::shared_ptr<ui::Label>& refreshStatusLabel() const { return refreshStatusLabel_; }
    const std::shared_ptr<ui::Label>& refreshLastUpdatedTimeLabel() const { return refreshLastUpdatedTimeLabel_; }

    static constexpr double kTriggerDistance = 60;
    static constexpr double kAnimationDuration = 0.5;
    static constexpr double kArrowTurn = 3.14;

protected:
    RefreshView(const ui::Rect& frame, std::weak_ptr<ui::ScrollView> owner, std::weak_ptr<RefreshViewDelegate> delegate)
        : ui::View(frame), owner_(std::move(owner)), delegate_(std::move(delegate)) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> refreshArrowImageView_;
    std::shared_ptr<ui::ActivityIndicatorView> refreshIndicator_;
    std::shared_ptr<ui::Label> refreshStatusLabel_;
    std::shared_ptr<ui::Label> refreshLastUpdatedTimeLabel_;
    std::weak_ptr<ui::ScrollView> owner_;
    bool isLoading_ = false;
    bool isDragging_ = false;
    std::weak_ptr<RefreshViewDelegate> delegate_;
};
