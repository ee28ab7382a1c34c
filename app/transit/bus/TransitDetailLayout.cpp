/*
 * Supplies the parts the stop-list screens have in common. The free functions set up a given
 * button or build views and return them for the caller to place; StopListScreen answers the
 * table's layout questions with constants, leaving row count and cells to the deriving screen.
 */
#include "app/transit/bus/TransitDetailLayout.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/transit/bus/QVStopChainCell.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Label.h"

namespace transit {

namespace {

std::shared_ptr<ui::Label> headerLabel(const char* name, const ui::Rect& frame, double size, std::string text) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(ui::Color::grey255(51));
    label->setText(std::move(text));
    return label;
}

}  // namespace

// The tag travels with the button so that the press handler can tell what back means; callers here
// pass 1 to dismiss.
void showBackButton(ui::Button& button, long tag) {
    button.setTag(tag);
    button.setHidden(false);
    button.setBackgroundImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
}

std::shared_ptr<ui::TableView> makeStopTable(double ios7Hight, std::weak_ptr<ui::TableViewDataSource> dataSource,
                                             std::weak_ptr<ui::TableViewDelegate> delegate) {
    auto table = ui::TableView::create(
        ui::Rect(0, ios7Hight + 44, kit::screenWidth(), kit::screenHeight() - 64), ui::TableViewStyle::Plain);
    table->setName("stopTable");
    table->setDataSource(std::move(dataSource));
    table->setDelegate(std::move(delegate));
    return table;
}

std::shared_ptr<ui::View> makeLineHeader(const std::string& direction, const std::string& fare,
                                         const std::string& times, double timesWidth) {
    auto header = ui::View::create(ui::Rect(0, 0, kit::screenWidth(), 60));
    header->setName("lineHeader");
    header->setBackgroundColor(ui::Color::whiteColor());
    auto directionL = headerLabel("direction", ui::Rect(10, 10, 100, 20), 15, direction);
    // Has to come before the fare label, which is placed from this label's fitted right edge: a
    // text 90 points wide puts the fare at 10 + 90 + 20 = 120.
    directionL->sizeToFit();
    header->addSubview(directionL);
    auto fareL = headerLabel("fare", ui::Rect(directionL->frame().maxX() + 20, 10, 80, 20), 15, fare);
    header->addSubview(fareL);
    // The times line starts at 10 + 20 + 5 = 35, below the fare.
    header->addSubview(headerLabel("times", ui::Rect(10, fareL->frame().maxY() + 5, timesWidth, 10), 13, times));
    return header;
}

std::shared_ptr<ui::View> makeSectionGap(const ui::Color& color) {
    // Uses the constant that heightForHeaderInSection returns, so the view fills the space the
    // table reserves.
    auto gap = ui::View::create(ui::Rect(0, 0, kit::screenWidth(), kSectionHeaderHeight));
    gap->setBackgroundColor(color);
    return gap;
}

std::optional<double> StopListScreen::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The cell lays out its bars for this exact height; another value would break the chain
    // between rows.
    return QVStopChainCell::kRowHeight;
}

std::optional<double> StopListScreen::heightForHeaderInSection(ui::TableView&, long) { return kSectionHeaderHeight; }

std::shared_ptr<ui::View> StopListScreen::viewForHeaderInSection(ui::TableView&, long) {
    return makeSectionGap(kScreenGrey);
}

void StopListScreen::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Clears the highlight, which would otherwise stay on the tapped row.
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}

}  // namespace transit
