/*
 * Creates ready-styled labels, images, fields, buttons and tables, and measures text. The
 * text-bearing factories share houseFont for the font, and those with an alignment code share
 * alignment; both table factories go through makeTable and differ only in style. The factories
 * keep no state and add nothing to a parent, so placing and keeping the returned view is up to the
 * caller.
 */
#include "app/kit/frame/KTGeneralControl.h"

#include <limits>

#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

ui::Font houseFont(double size) { return ui::Font::fontWithName(KTGeneralControl::kFontName, size); }

// Callers pass alignment as a number, and this order is the contract: changing a case would
// realign their text. Any other code, 0 and negatives included, gives Left.
ui::TextAlignment alignment(long code) {
    switch (code) {
        case 1:
            return ui::TextAlignment::Center;
        case 2:
            return ui::TextAlignment::Right;
        case 3:
            return ui::TextAlignment::Justified;
        case 4:
            return ui::TextAlignment::Natural;
        default:
            return ui::TextAlignment::Left;
    }
}

// Both objects come as weak pointers, so the factory doesn't keep them alive: the caller must hold
// them for as long as the table needs them.
std::shared_ptr<ui::TableView> makeTable(const ui::Rect& frame, ui::TableViewStyle style,
                                         std::weak_ptr<ui::TableViewDataSource> dataSource,
                                         std::weak_ptr<ui::TableViewDelegate> delegate) {
    auto table = ui::TableView::create(frame, style);
    table->setDelegate(std::move(delegate));
    table->setDataSource(std::move(dataSource));
    table->setBackgroundColor(ui::Color::clearColor());
    // Cells that need a line between them have to draw it themselves.
    table->setSeparatorStyle(ui::SeparatorStyle::None);
    return table;
}

}  // namespace

std::shared_ptr<ui::Label> KTGeneralControl::createLabel(const ui::Rect& frame, double font, long textAligment,
                                                         const ui::Color& labelColor) {
    auto label = ui::Label::create(frame);
    label->setFont(houseFont(font));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(alignment(textAligment));
    label->setTextColor(labelColor);
    return label;
}

std::shared_ptr<ui::ImageView> KTGeneralControl::createImageView(const ui::Rect& frame, std::string_view image) {
    auto view = ui::ImageView::create(frame);
    // Only a starting value: BaseOfDravinViewController sets its own grey afterwards to use such a
    // view as the bar line.
    view->setBackgroundColor(ui::Color::clearColor());
    view->setImage(ui::Image::imageNamed(image));
    return view;
}

std::shared_ptr<ui::TextField> KTGeneralControl::createTextFieldView(const ui::Rect& frame,
                                                                     std::weak_ptr<ui::TextFieldDelegate> delegate,
                                                                     long textAligment, double font,
                                                                     const ui::Color& textColor, long tag) {
    auto field = ui::TextField::create(frame);
    field->setFont(houseFont(font));
    field->setTag(tag);
    field->setBackgroundColor(ui::Color::clearColor());
    field->setTextAlignment(alignment(textAligment));
    field->setTextColor(textColor);
    // The delegate is passed on as a weak pointer, so the caller has to own it elsewhere.
    field->setDelegate(std::move(delegate));
    // Centres the text in the height of the frame; textAligment covers only the horizontal
    // direction.
    field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    return field;
}

std::shared_ptr<ui::Button> KTGeneralControl::createButton(const ui::Rect& frame, double font,
                                                           const ui::Color& buttonTitleColor,
                                                           std::optional<std::string> imageStr,
                                                           std::optional<std::string> backImage,
                                                           std::optional<std::string> title) {
    auto button = ui::Button::create(frame);
    // Only a missing name skips the picture. An empty string still counts as a name and is looked
    // up, whereas makeBarButton treats an empty name as none.
    if (backImage) button->setBackgroundImage(ui::Image::imageNamed(*backImage), ui::ControlState::Normal);
    button->titleLabel()->setFont(houseFont(font));
    // This picture is set apart from the background image, so a button can have both, either or
    // neither.
    if (imageStr) button->setImage(ui::Image::imageNamed(*imageStr), ui::ControlState::Normal);
    button->setTitleColor(buttonTitleColor, ui::ControlState::Normal);
    // A missing title is handed on as it is, not turned into an empty string. Title, colour and
    // pictures are set for the Normal state alone; a caller who wants another look while pressed
    // sets it on the returned button.
    button->setTitle(std::move(title), ui::ControlState::Normal);
    button->setBackgroundColor(ui::Color::clearColor());
    return button;
}

std::shared_ptr<ui::View> KTGeneralControl::createView(const ui::Rect& frame) { return ui::View::create(frame); }

std::shared_ptr<ui::TextView> KTGeneralControl::createTextView(const ui::Rect& frame, double font,
                                                               const ui::Color& textColor,
                                                               std::weak_ptr<ui::TextViewDelegate> delegate,
                                                               long textAligment) {
    auto view = ui::TextView::create(frame);
    view->setFont(houseFont(font));
    view->setBackgroundColor(ui::Color::clearColor());
    // Takes the same codes as the labels and text fields, so 1 centres here too.
    view->setTextAlignment(alignment(textAligment));
    view->setTextColor(textColor);
    view->setDelegate(std::move(delegate));
    return view;
}

std::shared_ptr<ui::TableView> KTGeneralControl::createTableView(const ui::Rect& frame,
                                                                 std::weak_ptr<ui::TableViewDataSource> dataSource,
                                                                 std::weak_ptr<ui::TableViewDelegate> delegate) {
    // Sections are in the plain style; createGroupTableView takes the same arguments and gives the
    // grouped one.
    return makeTable(frame, ui::TableViewStyle::Plain, std::move(dataSource), std::move(delegate));
}

std::shared_ptr<ui::TableView> KTGeneralControl::createGroupTableView(
    const ui::Rect& frame, std::weak_ptr<ui::TableViewDataSource> dataSource,
    std::weak_ptr<ui::TableViewDelegate> delegate) {
    return makeTable(frame, ui::TableViewStyle::Grouped, std::move(dataSource), std::move(delegate));
}

// Gives the size the text takes when wrapped at whole words. Despite its name, widthOrHeight
// limits only the width: with 200, longer text breaks into more lines and the height grows. The
// font size is an int, so a caller's 14.5 is measured as 14.
ui::Size KTGeneralControl::returnLabelFactualSize(int font, std::string_view contentStr, int widthOrHeight) {
    // The height bound is the largest single-precision float: no limit.
    const ui::Size constraint(widthOrHeight, static_cast<double>(std::numeric_limits<float>::max()));
    // Measures in the system font, not in the kFontName font the factories above set, so the
    // result holds for text shown in the system font.
    return ui::TextMetrics::sizeWithFont(contentStr, ui::Font::systemFontOfSize(font), constraint,
                                         ui::LineBreakMode::WordWrap);
}
