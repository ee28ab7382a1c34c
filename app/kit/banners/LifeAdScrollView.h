#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/banners/AdvertLoopBanner.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// Where the life-payment banner hands a tapped advert.
class LifeAdView_oneDelegate {
public:
    virtual ~LifeAdView_oneDelegate() = default;
    virtual void toPushNextPage_one(const base::Dictionary& advert) = 0;
};

// The advert banner of the life-payment screen: the same endless ring as
// the home banner over three plain image views. The centre view carries the
// centre advert's index as its tag (and so does its button), and a tap
// reports the advert at that index. The ring starts with advert 1 in the
// centre; it rotates whenever it is given a non-zero interval, even with a
// single advert.
class LifeAdScrollView : public AdvertLoopBanner {
public:
    // initWithFrame: the three image views on the middle of a content three
    // frames wide, the centre one tappable, starting at advert 1.
    static std::shared_ptr<LifeAdScrollView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<LifeAdScrollView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "LifeAdScrollView"; }

    // Back to the starting index and its dot; the dots are put into the
    // superview again 0.1 s later.
    void setScrollConfiguration();
    // The index of the advert in the centre view (1 at creation).
    std::uint64_t currentIndex() const { return index(); }

    // One label per image view with texts 0, 1 and 2 of the list (missing
    // texts are empty), aligned left for style 1, centred for 2, right
    // otherwise; style 0 only keeps the list.
    void setAdTitleArray(std::vector<std::string> titles, std::uint32_t style);
    const std::vector<std::string>& adTitleArray() const { return adTitleArray_; }

    void centerButtonClick(ui::Button& sender);

    std::shared_ptr<LifeAdView_oneDelegate> delegateOne() const { return delegateOne_.lock(); }
    void setDelegateOne(std::weak_ptr<LifeAdView_oneDelegate> d) { delegateOne_ = std::move(d); }

    const std::shared_ptr<ui::ImageView>& leftImageView() const { return left_; }
    const std::shared_ptr<ui::ImageView>& centerImageView() const { return center_; }
    const std::shared_ptr<ui::ImageView>& rightImageView() const { return right_; }
    const std::shared_ptr<ui::Button>& centerButton() const { return centerButton_; }

    static constexpr std::uint64_t kStartIndex = 1;

protected:
    explicit LifeAdScrollView(const ui::Rect& frame) : AdvertLoopBanner(frame) {}
    void didCreate() override;

    bool rotatesWithCount(std::size_t) const override { return true; }
    void fillFirst() override;
    void refill() override;

private:
    std::shared_ptr<ui::ImageView> makeImageView(double x, const std::string& name);
    void show(std::size_t left, std::size_t center, std::size_t right);

    std::shared_ptr<ui::ImageView> left_, center_, right_;
    std::shared_ptr<ui::Button> centerButton_;
    std::vector<std::string> adTitleArray_;
    std::weak_ptr<LifeAdView_oneDelegate> delegateOne_;
};
