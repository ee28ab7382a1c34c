#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// Told which advert the user tapped: the item's own copy of the record.
class QV_LoopViewDelegate {
public:
    virtual ~QV_LoopViewDelegate() = default;
    virtual void clickImageOpration(const base::Dictionary& advert) = 0;
};

// One slot of the home banner's ring: the advert's picture over the whole
// item, an optional title strip along the bottom and an optional button
// over everything that reports taps with the advert shown.
class QV_LoopView : public ui::View {
public:
    // initWithFrame: the picture, the hidden title strip and the hidden
    // button.
    static std::shared_ptr<QV_LoopView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<QV_LoopView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "QV_LoopView"; }

    // Copies the advert and loads its first picture (placeholder meanwhile).
    void setLoopViewWithDictionary(const base::Dictionary& advert);
    // title 1 shows the strip, 0 hides it; clickType 1 shows the button, 0
    // hides it; other values leave each as it is.
    void setConfigurationWSDisplayTitle(std::uint32_t title, std::uint32_t clickType);
    void clickButtonPressed();

    std::shared_ptr<QV_LoopViewDelegate> loopDelegate() const { return loopDelegate_.lock(); }
    void setLoopDelegate(std::weak_ptr<QV_LoopViewDelegate> d) { loopDelegate_ = std::move(d); }

    const base::Dictionary& imageDic() const { return imageDic_; }
    const std::shared_ptr<ui::ImageView>& displayImage() const { return displayImage_; }
    const std::shared_ptr<ui::View>& garyView() const { return garyView_; }
    const std::shared_ptr<ui::Label>& imageTitle() const { return imageTitle_; }
    const std::shared_ptr<ui::Button>& clickButton() const { return clickButton_; }

    static constexpr double kTitleStripHeight = 30;

protected:
    explicit QV_LoopView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> displayImage_;
    std::shared_ptr<ui::View> garyView_;
    std::shared_ptr<ui::Label> imageTitle_;
    std::shared_ptr<ui::Button> clickButton_;
    base::Dictionary imageDic_;
    std::weak_ptr<QV_LoopViewDelegate> loopDelegate_;
};
