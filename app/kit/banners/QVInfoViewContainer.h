#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/kit/banners/QVTabBarView.h"
#include "platform/ui/scroll/ScrollView.h"

namespace ui {
class ViewController;
}

// One page of the tabbed pager: a view, a screen whose view is used, or
// nothing (an empty page).
using QVInfoContent = std::variant<std::monostate, std::shared_ptr<ui::View>, std::shared_ptr<ui::ViewController>>;

// The tabbed pager: a QVTabBarView over a horizontally paging area with one
// page per content. A page's content is attached when its page is first
// selected (by a tab, in code, or at the end of a swipe) and then stays.
// Contents that adopt QVTabBarViewDelegate are told each time their page is
// selected.
class QVInfoViewContainer : public ui::View, public QVTabBarViewDelegate, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<QVInfoViewContainer> initWithTabItems(std::vector<QVModelChannel> channels,
                                                                 std::vector<QVInfoContent> contents,
                                                                 const ui::Rect& frame);
    std::string className() const override { return "QVInfoViewContainer"; }

    std::int64_t currentPage() const { return currentPage_; }
    // Selects that tab as a tap would.
    void setCurrentPage(std::int64_t page);
    bool scrollEnable() const { return scrollEnable_; }
    void setScrollEnable(bool enable);
    // Kept for the owner; the layout does not change for it.
    bool tabbarViewHidden() const { return tabbarViewHidden_; }
    void setTabbarViewHidden(bool hidden) { tabbarViewHidden_ = hidden; }
    const std::vector<QVInfoContent>& contents() const { return contents_; }
    void setContents(std::vector<QVInfoContent> contents) { contents_ = std::move(contents); }

    void tabBarSelectedIndexChanged(long index) override;
    // Attaches the current page's content.
    void addSubview();
    using ui::View::addSubview;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    const std::shared_ptr<QVTabBarView>& tabBar() const { return tabBar_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

    // Tag base a page's view is looked up by in the paging area.
    static constexpr long kPageTagBase = 81;

protected:
    QVInfoViewContainer(const ui::Rect& frame, std::vector<QVModelChannel> channels,
                        std::vector<QVInfoContent> contents)
        : ui::View(frame), channels_(std::move(channels)), contents_(std::move(contents)) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::View> contentView(std::size_t index) const;
    QVTabBarViewDelegate* contentListener(std::size_t index) const;

    std::vector<QVModelChannel> channels_;
    std::vector<QVInfoContent> contents_;
    std::shared_ptr<QVTabBarView> tabBar_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::int64_t currentPage_ = 0;
    bool scrollEnable_ = true;
    bool tabbarViewHidden_ = false;
};
