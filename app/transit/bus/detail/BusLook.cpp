/*
 * Builds the shared look of the bus screens from plain views and named pictures, and keeps no
 * state of its own. The menu comes in two halves: one function makes the panel with its pictures,
 * another makes a button for a given row, and the caller puts the buttons into the panel. Both
 * take their vertical positions from the same row formula, which is what keeps buttons and
 * pictures aligned.
 */
#include "app/transit/bus/detail/BusLook.h"

#include "platform/ui/image/Image.h"

namespace bus_look {

namespace {
// The top picture holds the first button (3 points down); every further
// button has a row picture of its own below it.
constexpr double kMenuTopHeight = 47;
constexpr double kFirstButtonTop = 3;
// The menu's right edge stands this far in from the screen's.
constexpr double kMenuRightInset = 6;

// Row 0 starts at 3 and, being 44 high, ends at 47, exactly where the top picture ends. Row 1
// therefore starts at 47 and row 2 at 91. A change to one of the three heights must keep this sum,
// or the rows overlap or leave a gap.
double buttonTop(int row) { return row == 0 ? kFirstButtonTop : kMenuTopHeight + (row - 1) * kMenuRowHeight; }
}  // namespace

void styleDetailBar(ui::Label& title, ui::ImageView& barPicture, ui::Button& back) {
    title.setTextColor(ui::Color::blackColor());
    barPicture.setImage(ui::Image::imageNamed("Bus_navImageBack.png"));
    back.setTag(0);
    back.setHidden(false);
    back.setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    back.setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
}

void showMenuButton(ui::Button& button) {
    button.setHidden(false);
    button.setImage(ui::Image::imageNamed("Bus_navRightBtn.png"), ui::ControlState::Normal);
    button.setImage(ui::Image::imageNamed("Bus_navRightBtnOn.png"), ui::ControlState::Selected);
}

std::shared_ptr<ui::View> makeDropDownMenu(double screenWidth, double top, int rows) {
    // The top picture is there even for zero rows or a negative count, so the panel is never lower
    // than 47 points; three rows give 47 + 2 * 44 = 135.
    const int extraRows = rows > 1 ? rows - 1 : 0;
    auto menu = ui::View::create(ui::Rect(screenWidth - kMenuWidth - kMenuRightInset, top, kMenuWidth,
                                          kMenuTopHeight + extraRows * kMenuRowHeight));
    menu->setName("rightView");
    auto topPicture = ui::ImageView::create(ui::Rect(0, 0, kMenuWidth, kMenuTopHeight));
    topPicture->setImage(ui::Image::imageNamed("Bus_detailRightTop.png"));
    menu->addSubview(topPicture);
    // Starts at 1 because row 0 lies on the top picture.
    for (int row = 1; row < rows; ++row) {
        auto rowPicture = ui::ImageView::create(ui::Rect(0, buttonTop(row), kMenuWidth, kMenuRowHeight));
        rowPicture->setImage(ui::Image::imageNamed("Bus_detailRightBackI.png"));
        menu->addSubview(rowPicture);
    }
    return menu;
}

std::shared_ptr<ui::Button> makeMenuButton(int row, long tag) {
    auto button = ui::Button::create(ui::Rect(0, buttonTop(row), kMenuWidth, kMenuRowHeight));
    button->setTag(tag);
    button->setBackgroundImage(ui::Image::imageNamed("Bus_detailRightBackI.png"), ui::ControlState::Normal);
    button->setBackgroundImage(ui::Image::imageNamed("Bus_detailRightBackIOn.png"), ui::ControlState::Highlighted);
    return button;
}

std::shared_ptr<ui::Label> makeLabel(const std::string& name, const ui::Rect& frame, double size,
                                     const ui::Color& color) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(color);
    return label;
}

std::string shownText(const base::Value& value) {
    const std::string* text = value.asString();
    return text ? *text : std::string();
}

}  // namespace bus_look
