#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class ActivityIndicatorView;
class ScrollView;
}  // namespace ui

namespace sdk {

// The pull-up load-more footer of the refresh package: a band of kHeight
// below the content with its common animation view (a spinner). Added to a
// scroll view and fed its did-scroll and end-dragging like the elastic
// header; a release pulled kHeight past the end of the content (or of the
// view, when the content is shorter) starts refreshing: the action runs and
// the bottom inset grows by kHeight until endRefreshing().
class RefreshFooterView : public ui::View {
public:
    static constexpr double kHeight = 44;

    static std::shared_ptr<RefreshFooterView> create(std::function<void()> refreshingAction = {});
    std::string className() const override { return "RefreshFooterView"; }

    void setRefreshingAction(std::function<void()> action) { action_ = std::move(action); }
    const std::shared_ptr<ui::ActivityIndicatorView>& animationView() const { return spinner_; }

    void scrollViewDidScroll();
    void scrollViewDidEndDragging();
    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return refreshing_; }

    void didMoveToSuperview() override;
    std::string describeContent() const override { return refreshing_ ? "refreshing" : "idle"; }

protected:
    explicit RefreshFooterView(std::function<void()> action);
    void didCreate() override;

private:
    std::shared_ptr<ui::ScrollView> scrollView() const;
    void place();
    double contentEnd() const;

    std::function<void()> action_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    bool refreshing_ = false;
};

}  // namespace sdk
