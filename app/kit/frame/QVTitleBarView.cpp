/*
 * Builds the house title bar and changes its look afterwards. The titled factory sizes the bar,
 * and build then adds the background image view, the title label and, given an image name, the
 * back button. Later changes go through the stored pointers and do nothing while a piece is
 * missing, as after initWithFrame. Right buttons are not stored: they get a tag when added and are
 * looked up among the subviews.
 */
#include "app/kit/frame/QVTitleBarView.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Format.h"

namespace {

// The suffix goes after the whole name: "navBack" gives "navBackOn", but "navBack.png" gives
// "navBack.pngOn".
std::string highlightedName(const std::string& name) { return base::format("%@On", name); }

}  // namespace

TitleBarBackground::TitleBarBackground(const base::Value& value) {
    if (const std::string* name = value.asString()) value_ = *name;
}

QVTitleBarView::QVTitleBarView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<QVTitleBarView> QVTitleBarView::initWithFrame(const ui::Rect& frame) {
    return adopt(new QVTitleBarView(frame));
}

std::shared_ptr<QVTitleBarView> QVTitleBarView::initWithTitle(std::optional<std::string> title,
                                                                     TitleBarBackground background,
                                                                     std::optional<std::string> backButtonImage) {
    const double originY = kit::statusBarOffset();
    // With an offset of 20 and a bar height of 44 the frame is 64 high, and the content row fills
    // the lower 44.
    auto bar = adopt(new QVTitleBarView(ui::Rect(0, 0, kit::screenWidth(), originY + kit::kBarHeight)));
    bar->build(std::move(title), background, backButtonImage);
    return bar;
}

void QVTitleBarView::build(std::optional<std::string> title, const TitleBarBackground& background,
                           const std::optional<std::string>& backButtonImage) {
    height_ = static_cast<std::int64_t>(kit::kBarHeight);
    originY_ = static_cast<std::int64_t>(kit::statusBarOffset());
    setName("titleBar");

    // First, so that it stays behind everything else.
    navBackImage_ = ui::ImageView::create(bounds());
    navBackImage_->setName("navBackImage");
    addSubview(navBackImage_);
    // Has to follow the creation of navBackImage_: setBackgroundColor returns without effect while
    // that pointer is null.
    setBackgroundColor(background);

    const double width = bounds().size.width;
    titleLabel_ = ui::Label::create(ui::Rect(0, originY_, width, height_));
    titleLabel_->setName("title");
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    // A missing title still gets a label, with an empty text, so that setTitle works later.
    titleLabel_->setText(title.value_or(""));
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(20));
    titleLabel_->setTextColor(ui::Color::blackColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    // So that a title tap can be added later.
    titleLabel_->setUserInteractionEnabled(true);
    addSubview(titleLabel_);

    if (backButtonImage) {
        backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
        backButton_->setName("back");
        backButton_->setFrame(ui::Rect(0, originY_, 50, height_));
        backButton_->setBackgroundImage(ui::Image::imageNamed(*backButtonImage), ui::ControlState::Normal);
        backButton_->setBackgroundImage(ui::Image::imageNamed(highlightedName(*backButtonImage)),
                                        ui::ControlState::Highlighted);
        // Added after the title label, which spans the full width and accepts touches; in the
        // other order the label would cover the button.
        addSubview(backButton_);
    }
}

void QVTitleBarView::setTitle(std::string title) {
    if (titleLabel_) titleLabel_->setText(std::move(title));
}

void QVTitleBarView::setTitleColor(const ui::Color& color) {
    if (titleLabel_) titleLabel_->setTextColor(color);
}

void QVTitleBarView::setBackgroundColor(const TitleBarBackground& background) {
    if (!navBackImage_) return;
    if (const ui::Color* color = background.color()) {
        navBackImage_->setBackgroundColor(*color);
    } else if (const std::string* name = background.imageName()) {
        navBackImage_->setImage(ui::Image::imageNamed(*name));
    } else if (const ui::ImagePtr* image = background.image()) {
        navBackImage_->setImage(*image);
    } else {
        navBackImage_->setBackgroundColor(ui::Color::whiteColor());
    }
}

// Replaces the base class's colour setter, so that the colour reaches the image view covering the
// bar; no colour means white.
void QVTitleBarView::setBackgroundColor(std::optional<ui::Color> color) {
    setBackgroundColor(color ? TitleBarBackground(*color) : TitleBarBackground());
}

void QVTitleBarView::setBackButtonImage(const std::string& name) {
    if (!backButton_) return;
    backButton_->setImage(ui::Image::imageNamed(name), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::imageNamed(highlightedName(name)), ui::ControlState::Highlighted);
}

std::shared_ptr<ui::Button> QVTitleBarView::makeRightButtonWithImage(const std::string& image) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName("right");
    button->setTag(kRightButtonTag);
    button->setFrame(ui::Rect(bounds().size.width - 50, static_cast<double>(originY_), 50, 44));
    button->setBackgroundImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
    button->setBackgroundImage(ui::Image::imageNamed(highlightedName(image)), ui::ControlState::Highlighted);
    addSubview(button);
    return button;
}

std::shared_ptr<ui::Button> QVTitleBarView::makeRightButtonWithTitle(
    const std::string& title, const ui::Color& titleColor, const std::optional<std::string>& backgroundImage) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName("right");
    button->setTag(kRightButtonTag);
    button->setTitle(title, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    button->setTitleColor(titleColor, ui::ControlState::Normal);
    const double width = bounds().size.width;
    const double originY = static_cast<double>(originY_);
    // Null when no name was given and also when no such image is found; both cases get the 50 x 44
    // frame.
    ui::ImagePtr background = backgroundImage ? ui::Image::imageNamed(*backgroundImage) : nullptr;
    if (background) {
        const ui::Size size = background->size();
        // On a bar 320 wide, an image of 60 x 30 puts the button at x 320 - 60 - 6 = 254.
        button->setFrame(ui::Rect(width - size.width - 6, originY, size.width, size.height));
        button->setBackgroundImage(background, ui::ControlState::Normal);
        button->setBackgroundImage(ui::Image::imageNamed(highlightedName(*backgroundImage)),
                                   ui::ControlState::Highlighted);
    } else {
        button->setFrame(ui::Rect(width - 50, originY, 50, 44));
    }
    // Centres the button in the 44-point row: with the row at y 20, a 30-high button moves from y
    // 20 to y 27. It has to follow setFrame, which would place the button anew.
    button->setCenter(ui::Point(button->center().x, originY + 22));
    addSubview(button);
    return button;
}

// Takes the first match in subview order, so a second right button is not reached. A tagged
// subview that is not a button ends the search with null.
std::shared_ptr<ui::Button> QVTitleBarView::getRightBarButton() const {
    for (const auto& subview : subviews()) {
        if (subview->tag() == kRightButtonTag) return std::dynamic_pointer_cast<ui::Button>(subview);
    }
    return nullptr;
}

// One call removes one recogniser, so a title given two click events needs two calls.
void QVTitleBarView::removeTitleClickEvent() {
    if (!titleLabel_ || titleLabel_->gestureRecognizers().empty()) return;
    auto first = titleLabel_->gestureRecognizers().front();
    titleLabel_->removeGestureRecognizer(first);
}
