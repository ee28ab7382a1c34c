/*
 * Builds the sheet's two buttons and wheel, feeds the wheel from the title list and reports the
 * outcome to a weakly held delegate. Turning the wheel stores the row's text; confirm takes that
 * text or falls back to the row the wheel has selected. Both buttons share one handler, which
 * tells them apart by tag and ends by asking for removal. The sheet does not take itself off the
 * screen; that is left to the delegate.
 */
#include "app/kit/widgets/PublicCustomPickView.h"

#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

PublicCustomPickView::PublicCustomPickView(const ui::Rect& frame,
                                           std::weak_ptr<PublicCustomPickViewDelegate> delegate,
                                           std::vector<std::string> titles)
    : ui::View(frame), pikerList_(std::move(titles)), delegate_(std::move(delegate)) {}

std::shared_ptr<PublicCustomPickView> PublicCustomPickView::initWithFrame(
    const ui::Rect& frame, std::weak_ptr<PublicCustomPickViewDelegate> superController,
    std::vector<std::string> titleArray) {
    return adopt(new PublicCustomPickView(frame, std::move(superController), std::move(titleArray)));
}

std::shared_ptr<PublicCustomPickView> PublicCustomPickView::create(
    const ui::Rect& frame, std::weak_ptr<PublicCustomPickViewDelegate> superController,
    std::vector<std::string> titleArray) {
    return initWithFrame(frame, std::move(superController), std::move(titleArray));
}

std::shared_ptr<ui::Button> PublicCustomPickView::makeButton(const ui::Rect& frame, const char* title, long tag) {
    auto button = ui::Button::create(frame);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    button->setTag(tag);
    // Registering as target needs a shared pointer to the sheet, which is not available in the
    // constructor, so the buttons are made from didCreate.
    button->addTarget(sharedFromThis<PublicCustomPickView>(), &PublicCustomPickView::buttonPressed,
                      ui::ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

void PublicCustomPickView::didCreate() {
    ui::View::didCreate();
    auto self = sharedFromThis<PublicCustomPickView>();
    const ui::Size size = frame().size;
    setBackgroundColor(ui::Color::grayColor());
    makeButton({20, 0, 60, kBarHeight}, "取消", kCancelTag)->setName("pick.cancel");
    // Mirrors the cancel button's 20-point margin: on a sheet 320 wide it runs from 240 to 300.
    makeButton({size.width - 80, 0, 60, kBarHeight}, "确定", kConfirmTag)->setName("pick.confirm");

    // The wheel fills what the bar leaves: a sheet 240 high gives it 200, starting at 40.
    pickView_ = ui::PickerView::create({0, kBarHeight, size.width, size.height - kBarHeight});
    pickView_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self));
    pickView_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self));
    pickView_->setShowsSelectionIndicator(true);
    pickView_->setName("pick.wheel");
    addSubview(pickView_);
}

std::optional<std::string> PublicCustomPickView::chosenTitle() const {
    // A stored text wins without being checked against the list, so one given through
    // setCurrentTitle is handed over as it stands.
    if (currentTitle_) return currentTitle_;
    // Not turned yet: the wheel shows its selected row (the first one).
    const long row = pickView_->selectedRowInComponent(0);
    // Covers an empty list, where even row 0 is out of range, and a negative row for no selection.
    if (row < 0 || row >= static_cast<long>(pikerList_.size())) return std::nullopt;
    return pikerList_[static_cast<std::size_t>(row)];
}

void PublicCustomPickView::buttonPressed(ui::Button& button) {
    // The delegate may drop its last reference to the sheet while being told to remove it; this
    // one keeps the sheet alive until the handler returns.
    auto keep = sharedFromThis<PublicCustomPickView>();
    if (button.tag() == kConfirmTag) {
        // An empty wheel has nothing to hand over.
        if (auto title = chosenTitle()) {
            if (auto d = delegate()) d->SurePublicPickViewWithTitle(*title);
        }
    }
    // Comes after the text, so the delegate has the choice before it tears the sheet down. The
    // weak reference is locked again because the first call may have replaced or released the
    // delegate.
    if (auto d = delegate()) d->removingPublicPickView();
}

long PublicCustomPickView::numberOfRowsInComponent(ui::PickerView&, long) {
    return static_cast<long>(pikerList_.size());
}

void PublicCustomPickView::didSelectRow(ui::PickerView&, long row, long) {
    // A row outside the list leaves the earlier choice in place.
    if (row < 0 || row >= static_cast<long>(pikerList_.size())) return;
    currentTitle_ = pikerList_[static_cast<std::size_t>(row)];
}

// Makes a fresh label for each request and ignores the view offered for reuse.
std::shared_ptr<ui::View> PublicCustomPickView::viewForRow(ui::PickerView& picker, long row, long component,
                                                           std::shared_ptr<ui::View>) {
    const ui::Size rowSize = picker.rowSizeForComponent(component);
    // Inset by 12 on the left only: in a row 200 wide the label runs from 12 to 200.
    auto label = ui::Label::create({12, 0, rowSize.width - 12, rowSize.height});
    label->setBackgroundColor(ui::Color::clearColor());
    if (row >= 0 && row < static_cast<long>(pikerList_.size())) label->setText(pikerList_[static_cast<std::size_t>(row)]);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::blackColor());
    label->setFont(ui::Font::systemFontOfSize(20));
    return label;
}
