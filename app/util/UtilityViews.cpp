/*
 * Builds small interface pieces in code and hands them to the caller ready for use. Each call
 * makes its objects anew and nothing is kept between calls. The bar button is the one piece with
 * behaviour: the action passed in moves into its touch handler and lives as long as that handler
 * does.
 */
#include "app/util/Utility.h"

#include "platform/base/Text.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/text/AttributedString.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<ui::BarButtonItem> Utility::navRightButton(std::string_view title, std::function<void()> action) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(ui::Rect(0, 0, 75, 44));
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    button->setTitleEdgeInsets(ui::EdgeInsets(0, 0, 0, -20));
    button->setBackgroundColor(ui::Color::clearColor());
    button->addAction(
        "navRightButton",
        [action = std::move(action)](ui::Control&, const ui::Event*) {
            // An empty std::function throws when called, so a button made without an action must
            // stop here and simply do nothing.
            if (action) action();
        },
        ui::ControlEvent::TouchUpInside);
    button->setTitleColor(ui::Color(0.4, 0.4, 0.4, 1), ui::ControlState::Normal);
    button->titleLabel()->setTextColor(ui::Color::rgb255(88, 120, 201));
    return ui::BarButtonItem::createWithCustomView(std::move(button));
}

std::shared_ptr<ui::Label> Utility::navTitleView(std::string_view title) {
    auto label = ui::Label::create(ui::Rect(0, 0, 100, 40));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::fontWithName("Helvetica Neue", 19));
    label->setTextColor(ui::Color::whiteColor());
    label->setText(std::string(title));
    return label;
}

ui::AttributedString Utility::setStringdiffrentColor(std::string_view part, const ui::Color& color,
                                                     std::string_view content) {
    ui::AttributedString text{std::string(content)};
    // The range is searched in the same content the attributed text was built from, so its
    // location and length fit that text. One range at most is coloured; when the part does not
    // occur, the text comes back without the colour.
    const base::Range range = base::text::rangeOfString(content, part);
    if (range.found()) {
        text.addForegroundColor(color, range.location, range.length);
    }
    return text;
}

std::shared_ptr<const ui::Image> Utility::createImageWithColor(const ui::Color& color) {
    // One point at scale 1.0 is a single pixel, enough for a plain colour that is stretched
    // wherever it is drawn.
    auto canvas = ui::Canvas::create(ui::Size(1, 1), 1.0);
    canvas->setFillColor(color);
    canvas->fillRect(ui::Rect(0, 0, 1, 1));
    return canvas->makeImage();
}
