/*
 * Builds a bill row in code and hands it out through the nib registry. A caller asks loadFromNib,
 * which registers the layout under the cell's name and loads its first object; the registry then
 * calls buildLayout, which makes the cell and lets build fill it. The labels start without bill
 * text, so the caller sets all three.
 */
#include "app/tickets/bills/QVMyOrderCell.h"

#include "platform/ui/views/Label.h"

QVMyOrderCell::QVMyOrderCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<QVMyOrderCell> QVMyOrderCell::loadFromNib(ui::Responder* owner) {
    // The layout must be registered before loadFirst looks it up by name; the check lets later
    // rows reuse the first registration.
    if (!ui::NibRegistry::contains(kNibName)) ui::NibRegistry::add(kNibName, &QVMyOrderCell::buildLayout);
    return ui::NibRegistry::loadFirst<QVMyOrderCell>(kNibName, owner);
}

// The layout: the title and the time stacked on the left, the amount on
// the right, all on one line each.
std::vector<std::shared_ptr<ui::View>> QVMyOrderCell::buildLayout(ui::Responder*) {
    auto cell = adopt(new QVMyOrderCell());
    cell->setFrame(ui::Rect(0, 0, 320, kHeight));
    cell->build();
    return {cell};
}

void QVMyOrderCell::build() {
    auto label = [this](const char* name, const ui::Rect& frame, double size, const ui::Color& colour,
                        ui::TextAlignment alignment) {
        auto made = ui::Label::create(frame);
        made->setName(name);
        made->setFont(ui::Font::systemFontOfSize(size));
        made->setTextColor(colour);
        made->setTextAlignment(alignment);
        contentView()->addSubview(made);
        return made;
    };
    titleLabel_ = label("titleLabel", ui::Rect(15, 16, 200, 24), 16, ui::Color::grey255(51), ui::TextAlignment::Left);
    timeLabel_ = label("timeLabel", ui::Rect(15, 48, 200, 20), 13, ui::Color::grey255(153), ui::TextAlignment::Left);
    moneyLabel_ = label("moneyLabel", ui::Rect(215, 30, 90, 28), 17, ui::Color::rgb255(240, 78, 34),
                        ui::TextAlignment::Right);
    // The line is half a point high and ends on the row's lower edge: 88 - 0.5 = 87.5. It starts
    // level with the labels at 15 and runs to 15 + 305 = 320, the full width.
    auto line = ui::View::create(ui::Rect(15, kHeight - 0.5, 305, 0.5));
    line->setBackgroundColor(ui::Color::grey255(221));
    contentView()->addSubview(line);
}
