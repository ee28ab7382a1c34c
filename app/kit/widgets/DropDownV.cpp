/*
 * Builds a field and a hidden list once at creation, then opens and closes by changing the view's
 * height and the list's together. A touch on the button over the field leads to dropdown, and the
 * table draws its rows through rowText. Choosing a row writes its text to the field, calls the
 * callback for the drop type and closes the list. Rows are read straight from tableArray_, and
 * replacing that array doesn't refresh the table, so reloadTv has to follow.
 */
#include "app/kit/widgets/DropDownV.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

const ui::Color kListGrey = ui::Color::grey255(214);
const ui::Color kLineGrey = ui::Color::colorWithWhite(0.8, 1);

constexpr const char* kAnimationName = "ResizeForKeyBoard";

// The record key a drop type shows; empty for type "3", whose rows are texts.
std::string keyForType(const std::string& type) {
    if (type == "1") return "province";
    if (type == "2") return "city_name";
    if (type == "3") return {};
    return "city";
}

}  // namespace

DropDownV::DropDownV(const ui::Rect& frame, std::optional<std::string> dropStr)
    : ui::View(frame), dropStr_(std::move(dropStr)) {}

std::shared_ptr<DropDownV> DropDownV::initWithFrame(const ui::Rect& frame, std::optional<std::string> dropStr) {
    return adopt(new DropDownV(frame, std::move(dropStr)));
}

std::shared_ptr<DropDownV> DropDownV::create(const ui::Rect& frame, std::optional<std::string> dropStr) {
    return initWithFrame(frame, std::move(dropStr));
}

std::shared_ptr<DropDownV> DropDownV::initWithFrame(const ui::Rect& frame) {
    return initWithFrame(frame, std::nullopt);
}

std::shared_ptr<DropDownV> DropDownV::create(const ui::Rect& frame) { return initWithFrame(frame); }

// The wiring is done here and not in the constructor because sharedFromThis needs a shared owner,
// which doesn't exist while the constructor runs.
void DropDownV::didCreate() {
    ui::View::didCreate();
    auto self = sharedFromThis<DropDownV>();
    // Copied before setFrame shrinks the view, since the open height comes from it: a frame 200
    // high gives frameHeight_ 200, tabheight_ 156 and a closed view of 44.
    const ui::Rect given = frame();
    frameHeight_ = given.size.height;
    tabheight_ = given.size.height - kFieldHeight;
    setFrame({given.origin.x, given.origin.y, given.size.width, kFieldHeight});
    showList_ = false;

    // The view owns the table, so the table gets only weak pointers back; strong ones would form a
    // cycle and keep both alive.
    tv_ = KTGeneralControl::createTableView({0, kFieldHeight, given.size.width, 0},
                                            std::weak_ptr<ui::TableViewDataSource>(self),
                                            std::weak_ptr<ui::TableViewDelegate>(self));
    tv_->setBackgroundColor(ui::Color::whiteColor());
    tv_->setSeparatorStyle(dropStr_ ? ui::SeparatorStyle::SingleLine : ui::SeparatorStyle::None);
    tv_->setSeparatorColor(kListGrey);
    tv_->setHidden(true);
    tv_->layer().setBorderColor(kListGrey);
    tv_->layer().setBorderWidth(0);
    tv_->setClipsToBounds(true);
    tv_->setName("dropdown.list");
    addSubview(tv_);

    textField_ = KTGeneralControl::createTextFieldView({0, 0, given.size.width, kFieldHeight},
                                                       std::weak_ptr<ui::TextFieldDelegate>(self), 0, 14,
                                                       ui::Color::colorWithWhite(0.6, 1), 0);
    textField_->setFont(ui::Font::systemFontOfSize(14));
    textField_->setName("dropdown.field");
    addSubview(textField_);

    if (dropStr_) addSideViewsAndOpenButton();
}

void DropDownV::addSideViewsAndOpenButton() {
    // The side views come from the control factory as the field does: a
    // clear, empty, dark-grey margin at the left and the picture at the right.
    auto left = KTGeneralControl::createLabel({0, 0, 15, kFieldHeight}, 14, 0, ui::Color::darkGrayColor());
    textField_->setLeftView(left);
    textField_->setLeftViewMode(ui::TextFieldViewMode::Always);
    textField_->layer().setBorderColor(kLineGrey);
    textField_->layer().setBorderWidth(0.5);
    textField_->setClipsToBounds(true);

    auto right = KTGeneralControl::createImageView({0, 4, 36, 36}, "IIIegal");
    textField_->setRightView(right);
    textField_->setRightViewMode(ui::TextFieldViewMode::Always);

    // Every touch on the field opens the list instead of editing it.
    openButton_ = ui::Button::create({0, 0, frame().size.width, 40});
    openButton_->setBackgroundColor(ui::Color::clearColor());
    openButton_->setName("dropdown.open");
    // One touch can raise several of these events; the showList_ check in dropdown makes the later
    // ones harmless.
    openButton_->addTarget(sharedFromThis<DropDownV>(), &DropDownV::openFromButton, ui::ControlEvent::AllTouchEvents);
    textField_->addSubview(openButton_);
}

// Changes heights only, keeping origins and widths, so the list stays attached below the field.
void DropDownV::setHeights(double own, double list) {
    ui::Rect mine = frame();
    mine.size.height = own;
    setFrame(mine);
    ui::Rect listFrame = tv_->frame();
    listFrame.size.height = list;
    tv_->setFrame(listFrame);
}

void DropDownV::dropdown() {
    if (showList_) return;
    // Raised above its siblings first, as the opened list covers the space below the field where
    // they may lie.
    if (auto parent = superview()) parent->bringSubviewToFront(sharedFromThis<DropDownV>());
    tv_->setHidden(false);
    showList_ = true;
    // Sets the list to zero height outside the animation, so the growth that follows starts from
    // there.
    setHeights(frame().size.height, 0);
    ui::View::beginAnimations(kAnimationName);
    ui::View::setAnimationCurve(ui::AnimationCurve::Linear);
    setHeights(frameHeight_, tabheight_);
    ui::View::commitAnimations();
}

// Clearing showList_ is what lets dropdown open the list again. Calling this on a closed view just
// sets the same state once more.
void DropDownV::hideTv() {
    showList_ = false;
    tv_->setHidden(true);
    setHeights(kFieldHeight, 0);
}

void DropDownV::reloadTv() { tv_->reloadData(); }

std::string DropDownV::rowText(long row) const {
    if (row < 0 || row >= static_cast<long>(tableArray_.size())) return {};
    const base::Value& value = tableArray_[static_cast<std::size_t>(row)];
    const std::string key = keyForType(dropTypeStr_);
    // Both lookups return a pointer, and a null one, for a row without such a text, becomes an
    // empty string below.
    const std::string* text = key.empty() ? value.asString() : value.findString(key);
    return text ? *text : std::string();
}

long DropDownV::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(tableArray_.size()); }

ui::TableViewCellPtr DropDownV::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
        // The row's bottom line, added once per cell (cells are reused).
        auto line = ui::View::create({0, kRowHeight - 0.5, ui::Screen::mainScreen().bounds().size.width, 0.5});
        line->setBackgroundColor(kLineGrey);
        line->setName("dropdown.rowLine");
        cell->addSubview(line);
    }
    // Set outside the block above because a reused cell still carries the text of the row it
    // showed before.
    cell->textLabel()->setText(rowText(ip.row));
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(14));
    cell->setAccessoryType(ui::CellAccessoryType::None);
    cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
    return cell;
}

void DropDownV::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row < 0 || ip.row >= static_cast<long>(tableArray_.size())) return;
    // A callback may drop the owner's last reference to this view; this one keeps it alive until
    // hideTv has run.
    auto keep = sharedFromThis<DropDownV>();
    // A copy, because a callback may replace tableArray_ and would leave a reference dangling. The
    // callbacks below are copied too, so one can be replaced while it runs.
    const base::Value chosen = tableArray_[static_cast<std::size_t>(ip.row)];
    // Written before the callbacks, so they can already read the new text from the field; type "3"
    // passes on exactly that text.
    textField_->setText(rowText(ip.row));
    if (dropTypeStr_ == "1") {
        if (auto block = province_) block(chosen);
    } else if (dropTypeStr_ == "2") {
        if (auto block = city_) block(chosen);
    } else if (dropTypeStr_ == "3") {
        if (auto block = floor_) block(base::Value(textField_->text()));
    } else {
        if (auto block = jhCity_) block(chosen);
    }
    // Closing comes last, so during a callback showList_ is normally still true and a call to
    // dropdown there does nothing.
    hideTv();
}
