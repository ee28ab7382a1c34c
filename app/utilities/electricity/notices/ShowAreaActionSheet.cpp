/*
 * Shows a list of areas in a picker under a toolbar, inside an action sheet, and reports the
 * chosen area's ID and name to a delegate. The records are stored first, then the toolbar and
 * picker are built around them, and showInView finally places the sheet. Confirming reads the
 * picker's current row and notifies the delegate before closing; cancelling closes without a
 * report.
 */
#include "app/utilities/electricity/notices/ShowAreaActionSheet.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/Bars.h"

std::shared_ptr<ShowAreaActionSheet> ShowAreaActionSheet::initWithHeight(double height, const std::string& sortField,
                                                                         const std::string& sheetTitle,
                                                                         std::vector<base::Dictionary> areaArry) {
    auto sheet = adopt(new ShowAreaActionSheet());
    // Must precede build(), which searches these records for the initial row and attaches the
    // picker that reads them.
    sheet->pickerData_ = std::move(areaArry);
    sheet->build(height, sortField, sheetTitle);
    return sheet;
}

// Counts the whole buttons that fit once the margin is taken off. A fraction is cut, so room for
// 2.9 buttons gives 2, and anything less than one, negative room included, gives 0.
long ShowAreaActionSheet::roomButtons(double height) {
    const double room = height - kRoomMargin;
    return room >= kRoomPerButton ? static_cast<long>(room / kRoomPerButton) : 0;
}

void ShowAreaActionSheet::build(double height, const std::string& sortField, const std::string& sheetTitle) {
    height_ = height;
    setName("showAreaSheet");
    for (long i = 0; i < roomButtons(height); ++i) addButtonWithTitle(" ");

    auto self = sharedFromThis<ShowAreaActionSheet>();
    toolBar_ = ui::Toolbar::create({0, 0, 320, kToolbarHeight});
    toolBar_->setName("toolBar");
    toolBar_->setBarStyle(ui::BarStyle::Black);
    auto cancel = ui::BarButtonItem::createWithTitle("取消", ui::BarButtonItemStyle::Bordered);
    cancel->setTarget(self, &ShowAreaActionSheet::docancel);
    auto title = ui::BarButtonItem::createWithTitle(sheetTitle, ui::BarButtonItemStyle::Plain);
    auto confirm = ui::BarButtonItem::createWithTitle("确定", ui::BarButtonItemStyle::Done);
    confirm->setTarget(self, &ShowAreaActionSheet::done);
    // The equal flexible spaces on both sides keep the title between the two buttons; it has no
    // target, so only the outer items act.
    toolBar_->setItems({cancel, ui::BarButtonItem::createWithSystemItem(ui::BarButtonSystemItem::FlexibleSpace), title,
                        ui::BarButtonItem::createWithSystemItem(ui::BarButtonSystemItem::FlexibleSpace), confirm});
    addSubview(toolBar_);

    pickerView01_ = ui::PickerView::create({0, kToolbarHeight, 320, height - kToolbarHeight});
    pickerView01_->setName("pickerView01");
    pickerView01_->setShowsSelectionIndicator(true);
    pickerView01_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self));
    pickerView01_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self));
    addSubview(pickerView01_);

    // The first record with the name; without one the first row stays.
    for (std::size_t row = 0; row < pickerData_.size(); ++row) {
        if (fieldOf(static_cast<long>(row), "areaName") == sortField) {
            // Stopping here matters when names repeat, since a later duplicate would otherwise
            // take the selection.
            pickerView01_->selectRow(static_cast<long>(row), 0, ui::Animated::No);
            break;
        }
    }
}

void ShowAreaActionSheet::showInView(const std::shared_ptr<ui::View>& view) {
    ui::ActionSheet::showInView(view);
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    // Set after the base call so that this frame is the one that stands: full width, resting on
    // the bottom edge. A height of 260 on a 568-point screen puts the top at 308.
    setFrame({0, screen.size.height - height_, screen.size.width, height_});
}

// A row outside the records gives an empty string, so callers need no bounds check just to read a
// field.
std::string ShowAreaActionSheet::fieldOf(long row, std::string_view key) const {
    if (row < 0 || static_cast<std::size_t>(row) >= pickerData_.size()) return {};
    return base::Value::description(pickerData_[static_cast<std::size_t>(row)].find(key));
}

void ShowAreaActionSheet::done() {
    // The delegate may release its last reference to the sheet during the callback, yet the sheet
    // still has to dismiss itself afterwards.
    auto keepAlive = sharedFromThis<ShowAreaActionSheet>();
    const long row = pickerView01_->selectedRowInComponent(0);
    // With no records there is no area to report; the sheet only closes.
    const bool hasRecord = row >= 0 && static_cast<std::size_t>(row) < pickerData_.size();
    auto delegate = delegate02_.lock();
    if (delegate && hasRecord) delegate->showPassValue(fieldOf(row, "areaID"), fieldOf(row, "areaName"));
    dismissWithClickedButtonIndex(0, ui::Animated::Yes);
}

void ShowAreaActionSheet::docancel() {
    auto keepAlive = sharedFromThis<ShowAreaActionSheet>();
    dismissWithClickedButtonIndex(0, ui::Animated::Yes);
}

long ShowAreaActionSheet::numberOfRowsInComponent(ui::PickerView&, long) {
    return static_cast<long>(pickerData_.size());
}

std::optional<std::string> ShowAreaActionSheet::titleForRow(ui::PickerView&, long row, long) {
    const std::string name = fieldOf(row, "areaName");
    // The indent is for display only; done() reports the name without it.
    return row >= kIndentedFrom ? kIndent + name : name;
}

void ShowAreaActionSheet::didSelectRow(ui::PickerView& picker, long row, long) {
    // The fourth row passes the choice on to the fifth.
    if (row == 3) picker.selectRow(4, 0, ui::Animated::Yes);
}
