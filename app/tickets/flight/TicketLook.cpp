/*
 * Builds the small views and the bar look that the ticket screens share. The makers create a view,
 * name it, colour it and hand it back, leaving it to the caller to add it to a parent.
 * paintThemeBar differs in that it changes a screen that already has its bar.
 */
#include "app/tickets/flight/TicketLook.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/util/Util.h"

namespace tickets {

std::shared_ptr<ui::Label> ticketLabel(const std::string& name, const ui::Rect& frame, double size, long alignment,
                                       const ui::Color& colour, const std::string& text) {
    auto label = KTGeneralControl::createLabel(frame, size, alignment, colour);
    label->setName(name);
    label->setText(text);
    return label;
}

// Uses the screen's title label, bar picture and left button directly, so all three must exist
// first; TicketQueryScreen calls it after the base class's viewDidLoad.
void paintThemeBar(kit::ContentBarScreen& screen, const std::string& title) {
    screen.titleLabel()->setText(title);
    screen.titleLabel()->setTextColor(ui::Color::whiteColor());
    screen.navBackView()->setImage(Util::createImageWithColor(kThemeBlue));
    screen.leftButton()->setHidden(false);
}

std::shared_ptr<ui::View> rowLine(double left, double top, double width) {
    auto line = ui::View::create(ui::Rect(left, top, width, 0.5));
    line->setName("rowLine");
    line->setBackgroundColor(ui::Color::grey255(204));
    return line;
}

std::shared_ptr<ui::View> greyBand(double width, double height) {
    auto band = ui::View::create(ui::Rect(0, 0, width, height));
    band->setName("greyBand");
    band->setBackgroundColor(ui::Color::grey255(235));
    return band;
}

std::shared_ptr<ui::Button> themeButton(const std::string& name, const ui::Rect& frame, const std::string& title) {
    auto button = KTGeneralControl::createButton(frame, 18, ui::Color::whiteColor(), std::nullopt, std::nullopt, title);
    button->setName(name);
    button->setBackgroundColor(kThemeBlue);
    button->layer().setCornerRadius(2);
    return button;
}

std::shared_ptr<ui::View> makeDayStrip(double top, double width, const std::string& day) {
    auto strip = ui::View::create(ui::Rect(0, top, width, kDayStripHeight));
    strip->setName("dayStrip");
    strip->setBackgroundColor(ui::Color::grey255(235));
    // The label's frame is in the strip's own coordinates, so its top is 0 whatever `top` is.
    strip->addSubview(ticketLabel("dayLabel", ui::Rect(0, 0, width, kDayStripHeight), 18, 1, kThemeBlue, day));
    return strip;
}

}  // namespace tickets
