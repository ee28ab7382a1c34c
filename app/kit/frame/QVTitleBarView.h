#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/base/Value.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

// What a title bar is painted with: a colour, an image name, an image, or
// anything else (nothing included), which paints it white.
class TitleBarBackground {
public:
    TitleBarBackground() = default;
    TitleBarBackground(const ui::Color& color) : value_(color) {}
    TitleBarBackground(std::string imageName) : value_(std::move(imageName)) {}
    TitleBarBackground(const char* imageName) : value_(std::string(imageName ? imageName : "")) {
        if (!imageName) value_ = std::monostate{};
    }
    TitleBarBackground(ui::ImagePtr image) : value_(std::move(image)) {}
    // A dynamic value: a text is an image name, any other kind paints white.
    TitleBarBackground(const base::Value& value);

    const ui::Color* color() const { return std::get_if<ui::Color>(&value_); }
    const std::string* imageName() const { return std::get_if<std::string>(&value_); }
    const ui::ImagePtr* image() const { return std::get_if<ui::ImagePtr>(&value_); }

private:
    std::variant<std::monostate, ui::Color, std::string, ui::ImagePtr> value_;
};

// The house title bar: an ordinary view at the top of a screen (the
// platform's navigation bar is not used) with a full-width title, an
// optional back button on the left and right buttons found again by tag 78.
// From system 7 it is 64 high with its content row at y 20, else 44 at y 0.
class QVTitleBarView : public ui::View {
public:
    static constexpr long kRightButtonTag = 78;

    // initWithTitle:backgroundColor:backButtonImage:target:action: — the
    // back button exists only with a back-image name; the target's action
    // answers its touch-up-inside.
    template <class T, class U, class A>
    static std::shared_ptr<QVTitleBarView> initWithTitle(std::optional<std::string> title,
                                                         TitleBarBackground background,
                                                         std::optional<std::string> backButtonImage,
                                                         const std::shared_ptr<T>& target, A U::*action) {
        auto bar = initWithTitle(std::move(title), std::move(background), std::move(backButtonImage));
        if (bar->backButton_ && target) bar->backButton_->addTarget(target, action, ui::ControlEvent::TouchUpInside);
        return bar;
    }
    // The same without a target.
    static std::shared_ptr<QVTitleBarView> initWithTitle(std::optional<std::string> title,
                                                         TitleBarBackground background,
                                                         std::optional<std::string> backButtonImage);
    // initWithFrame: — a plain view; builds nothing.
    static std::shared_ptr<QVTitleBarView> initWithFrame(const ui::Rect& frame);

    std::string className() const override { return "QVTitleBarView"; }

    void setTitle(std::string title);
    void setTitleColor(const ui::Color& color);
    // A colour paints the bar's image view, an image name or an image is
    // shown in it, anything else paints it white. The bar view's own
    // background never changes.
    void setBackgroundColor(const TitleBarBackground& background);
    void setBackgroundColor(std::optional<ui::Color> color) override;
    void setBackgroundColor(const ui::Color& color) { setBackgroundColor(TitleBarBackground(color)); }
    // The back button's image: the name for the normal state, "<name>On" for
    // the highlighted one.
    void setBackButtonImage(const std::string& name);

    // A right button of 50 x 44 at the right edge with the named image
    // (normal) and "<name>On" (highlighted). An earlier right button stays.
    template <class T, class U, class A>
    std::shared_ptr<ui::Button> addRightBarButtonWithImage(const std::string& image, const std::shared_ptr<T>& target,
                                                           A U::*action) {
        auto button = makeRightButtonWithImage(image);
        if (target) button->addTarget(target, action, ui::ControlEvent::TouchUpInside);
        return button;
    }
    // A right button with a 14-point title: the size of its background image
    // 6 points from the right edge when the image exists, else 50 x 44 at
    // the edge; centred on the content row.
    template <class T, class U, class A>
    std::shared_ptr<ui::Button> addRightBarButtonWithTitle(const std::string& title, const ui::Color& titleColor,
                                                           const std::optional<std::string>& backgroundImage,
                                                           const std::shared_ptr<T>& target, A U::*action) {
        auto button = makeRightButtonWithTitle(title, titleColor, backgroundImage);
        if (target) button->addTarget(target, action, ui::ControlEvent::TouchUpInside);
        return button;
    }
    // The first subview with tag 78; nothing when there is none.
    std::shared_ptr<ui::Button> getRightBarButton() const;

    // A one-tap, one-finger recogniser on the title.
    template <class T, class U, class A>
    void addTitleClickEvent(const std::shared_ptr<T>& target, A U::*action) {
        if (!titleLabel_) return;
        auto tap = ui::TapGestureRecognizer::create(target, action);
        tap->setNumberOfTapsRequired(1);
        tap->setNumberOfTouchesRequired(1);
        titleLabel_->addGestureRecognizer(tap);
    }
    // Removes the title's first recogniser; nothing when it has none.
    void removeTitleClickEvent();

    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    void setBackButton(std::shared_ptr<ui::Button> button) { backButton_ = std::move(button); }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& navBackImage() const { return navBackImage_; }
    std::int64_t height() const { return height_; }
    std::int64_t originY() const { return originY_; }

protected:
    explicit QVTitleBarView(const ui::Rect& frame);

private:
    void build(std::optional<std::string> title, const TitleBarBackground& background,
               const std::optional<std::string>& backButtonImage);
    std::shared_ptr<ui::Button> makeRightButtonWithImage(const std::string& image);
    std::shared_ptr<ui::Button> makeRightButtonWithTitle(const std::string& title, const ui::Color& titleColor,
                                                         const std::optional<std::string>& backgroundImage);

    std::int64_t height_ = 44;
    std::int64_t originY_ = 0;
    std::shared_ptr<ui::ImageView> navBackImage_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> backButton_;
};
