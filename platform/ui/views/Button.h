#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ui/image/Image.h"
#include "platform/ui/views/Control.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace ui {

enum class ButtonType { Custom = 0, System = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5 };
inline constexpr ButtonType kButtonTypeRoundedRect = ButtonType::System;

// A button (UIButton): per-state title, title colour, image and background
// image. A value asked for a state that has none falls back to the normal
// state's (also for combined states such as selected + highlighted).
// titleLabel and imageView are real subviews: their text, colour and image
// follow the current state at once; their frames are set by layoutSubviews
// (image then title, centred as a group in the bounds less contentEdgeInsets;
// titleEdgeInsets / imageEdgeInsets then shift each part by (left − right,
// top − bottom) / 2, as they do on the platform for a centred button).
class Button : public Control {
public:
    static std::shared_ptr<Button> buttonWithType(ButtonType type);
    // initWithFrame: — a custom button.
    static std::shared_ptr<Button> create(const Rect& frame = {});
    std::string className() const override { return "UIButton"; }

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, ControlState state);
    std::optional<std::string> titleForState(ControlState state) const;
    void setTitleColor(std::optional<Color> color, ControlState state);
    std::optional<Color> titleColorForState(ControlState state) const;
    void setTitleShadowColor(std::optional<Color> color, ControlState state);
    std::optional<Color> titleShadowColorForState(ControlState state) const;
    void setImage(ImagePtr image, ControlState state);
    ImagePtr imageForState(ControlState state) const;
    void setBackgroundImage(ImagePtr image, ControlState state);
    ImagePtr backgroundImageForState(ControlState state) const;
    void setAttributedTitle(std::optional<AttributedString> title, ControlState state);
    std::optional<AttributedString> attributedTitleForState(ControlState state) const;

    // The values of the current state.
    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const;
    ImagePtr currentImage() const { return imageForState(state()); }
    ImagePtr currentBackgroundImage() const { return backgroundImageForState(state()); }

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    const EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& e) { contentInsets_ = e; setNeedsLayout(); }
    const EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& e) { titleInsets_ = e; setNeedsLayout(); }
    const EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& e) { imageInsets_ = e; setNeedsLayout(); }
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool a) { adjustsImageWhenHighlighted_ = a; }
    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool a) { adjustsImageWhenDisabled_ = a; }
    bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
    void setShowsTouchWhenHighlighted(bool s) { showsTouchWhenHighlighted_ = s; }
    bool reversesTitleShadowWhenHighlighted() const { return reversesShadow_; }
    void setReversesTitleShadowWhenHighlighted(bool r) { reversesShadow_ = r; }

    // Where the background image is drawn (the bounds).
    Rect backgroundRect() const { return bounds(); }
    Rect titleRectForContentRect(const Rect& contentRect) const;
    Rect imageRectForContentRect(const Rect& contentRect) const;
    Rect contentRectForBounds(const Rect& bounds) const { return insetRect(bounds, contentInsets_); }

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    bool drawsContent() const override { return true; }
    void drawRect(Canvas& canvas, const Rect& rect) override;
    std::string describeContent() const override;

protected:
    explicit Button(ButtonType type, const Rect& frame);
    void didCreate() override;
    void stateDidChange() override { updateContent(); }

private:
    template <class V>
    static std::optional<V> lookup(const std::map<std::uint32_t, V>& values, ControlState state);
    void updateContent();
    Size titleSize() const;
    Size imageSize() const;

    ButtonType type_;
    std::map<std::uint32_t, std::string> titles_;
    std::map<std::uint32_t, Color> titleColors_;
    std::map<std::uint32_t, Color> shadowColors_;
    std::map<std::uint32_t, ImagePtr> images_;
    std::map<std::uint32_t, ImagePtr> backgrounds_;
    std::map<std::uint32_t, AttributedString> attributedTitles_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentInsets_, titleInsets_, imageInsets_;
    bool adjustsImageWhenHighlighted_ = true;
    bool adjustsImageWhenDisabled_ = true;
    bool showsTouchWhenHighlighted_ = false;
    bool reversesShadow_ = false;
};

}  // namespace ui
