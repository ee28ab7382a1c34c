/*
 * Shows vehicles in a single table and opens the add screen from the bar button. viewDidLoad
 * builds the table and makes this screen its data source and delegate; the table then asks back
 * for the row count and the cells, which both come from carListArry_.
 */
#include "app/tickets/ship/QVGeneralCarViewController.h"

#include "app/tickets/ship/QVAddCarViewController.h"
#include "app/tickets/ship/QVCarInfoTableViewCell.h"
#include "app/tickets/ship/ShipLook.h"
#include "platform/base/Guard.h"
#include "platform/ui/app/Screen.h"

std::shared_ptr<QVGeneralCarViewController> QVGeneralCarViewController::create() {
    // The constructor is private, which make_shared can't reach. The shared_ptr has to exist
    // before viewDidLoad, because sharedFromThis needs an owner.
    return std::shared_ptr<QVGeneralCarViewController>(new QVGeneralCarViewController());
}

void QVGeneralCarViewController::viewDidLoad() {
    ShipScreen::viewDidLoad();
    // The button belongs to this screen's own navigation item, so a strong pointer in its action
    // would keep the screen alive.
    const std::weak_ptr<QVGeneralCarViewController> weak = sharedFromThis<QVGeneralCarViewController>();
    navigationItem()->setRightBarButtonItem(
        whiteBarButton(kAddTitle, base::guard(weak, [](QVGeneralCarViewController& self) { self.addCar(); })));
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    carT_ = ui::TableView::create(ui::Rect(0, 0, screen.width, screen.height - 64));
    carT_->setName("carT");
    const auto self = sharedFromThis<QVGeneralCarViewController>();
    carT_->setDataSource(self);
    carT_->setDelegate(self);
    carT_->registerClass(QVCarInfoTableViewCell::kReuseIdentifier,
                         [](const std::string&) { return QVCarInfoTableViewCell::create(); });
    view()->addSubview(carT_);
    carListArry_.clear();
}

void QVGeneralCarViewController::addCar() {
    pushScreen(QVAddCarViewController::create());
}

ui::TableViewCellPtr QVGeneralCarViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVCarInfoTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVCarInfoTableViewCell::kReuseIdentifier, ip));
    const auto row = static_cast<std::size_t>(ip.row);
    if (!cell) return cell;
    cell->setContentCell(*carListArry_[row]);
    // A reused cell still has the line from its earlier row; without the tag check each reuse
    // would add another. The line covers 39.5 to 40, the bottom edge of the 40-point row.
    if (!cell->contentView()->viewWithTag(QVCarInfoTableViewCell::kLineTag)) {
        auto line = ship::hairline("carLine", ui::Rect(0, 39.5, table.bounds().size.width, 0.5));
        line->setTag(QVCarInfoTableViewCell::kLineTag);
        cell->contentView()->addSubview(line);
    }
    return cell;
}

std::optional<double> QVGeneralCarViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVCarInfoTableViewCell::kHeight;
}

void QVGeneralCarViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
