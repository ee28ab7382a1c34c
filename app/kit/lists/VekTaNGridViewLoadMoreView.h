#pragma once

#include <memory>
#include <string>

#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/View.h"

namespace ui {
class ActivityIndicatorView;
class Label;
}  // namespace ui

// What the load-more strip tells its owner (the grid).
class loadMoreDelegate {
public:
    virtual ~loadMoreDelegate() = default;
    virtual void loadMore(ui::View& sender) = 0;
};

// The rounded strip below the grid's last row with the load-more text and
// indicator. It comes from the interface file "VekTaNGridViewLoadMoreView":
// a label over the strip, an indicator at its left and a button over
// everything that asks the delegate for more.
class VekTaNGridViewLoadMoreView : public ui::View, public ui::NibAwakable {
public:
    static constexpr const char* kInterfaceFileName = "VekTaNGridViewLoadMoreView";
    static std::shared_ptr<VekTaNGridViewLoadMoreView> create(const ui::Rect& frame = {});
    // initWithFrame: rounded corners, clipped (config).
    static std::shared_ptr<VekTaNGridViewLoadMoreView> initWithFrame(const ui::Rect& frame);
    // initWithCoder: the strip as its interface file makes it, with the same
    // config; the platform builds interface files in code, so the frame
    // stands for the coder.
    static std::shared_ptr<VekTaNGridViewLoadMoreView> initWithCoder(const ui::Rect& frame);
    std::string className() const override { return "VekTaNGridViewLoadMoreView"; }

    // Registers the kit's interface file unless one is registered under its name.
    static void registerInterfaceFileIfNeeded();

    const std::shared_ptr<ui::Label>& label() const { return label_; }
    void setLabel(std::shared_ptr<ui::Label> label) { label_ = std::move(label); }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }
    void setIndicator(std::shared_ptr<ui::ActivityIndicatorView> indicator) { indicator_ = std::move(indicator); }
    std::shared_ptr<loadMoreDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<loadMoreDelegate> delegate) { delegate_ = std::move(delegate); }

    // Hides the indicator.
    void awakeFromNib() override;
    // Stops and hides the indicator and empties the label.
    void endLoadingMore();
    // The strip's button: runs the indicator and asks the delegate for more.
    void loadMoreTapped();

    static constexpr double kCornerRadius = 8;

protected:
    using ui::View::View;
    void didCreate() override;
    // Rounds the strip's corners and clips to them.
    void config();

private:
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    std::weak_ptr<loadMoreDelegate> delegate_;
};
