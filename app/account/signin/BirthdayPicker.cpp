/*
 * Builds a date sheet in code, fills its three columns from a bundled property list and reports
 * which button closed it. initWithTitle() registers the builder, loads the picker through the nib
 * registry, connects it and reads the list. The two chosen indexes drive the rest: months() and
 * days() derive the current lists from them, the row callbacks read those lists, and
 * didSelectRow() moves the indexes and the value together. Both buttons end in leave(), which
 * starts the way out and then calls the two delegates.
 */
#include "app/account/signin/BirthdayPicker.h"

#include <sstream>

#include "app/kit/frame/FrameMetrics.h"
#include "app/util/Util.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"

namespace {

// The texts under `key` of each dictionary of the array; entries that are
// not dictionaries with such a text are left out.
std::vector<std::string> textsOf(const base::Array* entries, std::string_view key) {
    std::vector<std::string> texts;
    if (entries == nullptr) return texts;
    for (const base::Value& entry : *entries) {
        if (const std::string* text = entry.findString(key)) texts.push_back(*text);
    }
    return texts;
}

// An index past the end gives an empty text, so a month without days leaves the value's day empty
// instead of reading outside the vector.
std::string rowText(const std::vector<std::string>& texts, std::size_t index) {
    return index < texts.size() ? texts[index] : std::string();
}

}  // namespace

std::shared_ptr<BirthdayPicker> BirthdayPicker::initWithTitle(const std::string& title,
                                                              std::weak_ptr<ui::ActionSheetDelegate> delegate) {
    registerInterfaceFileIfNeeded();
    const auto objects = ui::NibRegistry::loadNibNamed(kInterfaceFileName);
    // The builder returns the picker as its one object, so the front one is taken; an empty list
    // or an object of another class ends in null.
    auto picker = objects.empty() ? nullptr : std::dynamic_pointer_cast<BirthdayPicker>(objects.front());
    if (!picker) return nullptr;
    // buildInterfaceFile() has no caller's delegate to hand over and constructs the picker with an
    // empty one, so the real one is set here.
    picker->setDelegate(std::move(delegate));
    picker->titleLabel_->setText(title);
    // Both references are weak because the picker owns locatePicker_; strong ones back would keep
    // the pair alive for good.
    picker->locatePicker_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(picker));
    picker->locatePicker_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(picker));
    picker->years_ = readList();
    // Has to follow readList(), since it copies the first year, month and day out of years_.
    picker->chooseYear(0);
    return picker;
}

void BirthdayPicker::registerInterfaceFileIfNeeded() {
    if (!ui::NibRegistry::contains(kInterfaceFileName)) ui::NibRegistry::add(kInterfaceFileName, buildInterfaceFile);
}

// Entries without their text are dropped together with everything below them, so a row index is a
// position in these vectors and not in the file. If the second of three years has no "year" text,
// row 1 is the file's third entry.
std::vector<BirthdayPicker::Year> BirthdayPicker::readList() {
    std::vector<Year> years;
    const auto path = Util::bundleFilePath(kListFile);
    const auto list = path ? fnd::arrayWithContentsOfFile(*path) : std::nullopt;
    if (!list) return years;
    for (const base::Value& yearEntry : *list) {
        const std::string* year = yearEntry.findString("year");
        if (year == nullptr) continue;
        Year parsed{*year, {}};
        if (const base::Array* months = yearEntry.findArray("month")) {
            for (const base::Value& monthEntry : *months) {
                const std::string* month = monthEntry.findString("month");
                if (month == nullptr) continue;
                // A month without a "day" array is kept: textsOf() turns the null pointer into an
                // empty list.
                parsed.months.push_back(Month{*month, textsOf(monthEntry.findArray("day"), "day")});
            }
        }
        years.push_back(std::move(parsed));
    }
    return years;
}

void BirthdayPicker::didCreate() {
    ui::ActionSheet::didCreate();
    setName("birthdayPicker");
}

std::vector<std::shared_ptr<ui::View>> BirthdayPicker::buildInterfaceFile(ui::Responder*) {
    // The constructor is protected, which rules out std::make_shared, so the object is made with
    // new.
    auto picker = adopt(new BirthdayPicker(std::weak_ptr<ui::ActionSheetDelegate>()));
    const double width = kit::screenWidth();
    picker->setBackgroundColor(ui::Color::whiteColor());
    picker->setFrame(ui::Rect(0, 0, width, kBarHeight + kPickerHeight));

    // The title keeps 80 points free on each side for the buttons. On a width of 320 it spans 80
    // to 240, with the buttons at 10 to 70 and 250 to 310.
    picker->titleLabel_ = ui::Label::create(ui::Rect(80, 0, width - 160, kBarHeight));
    picker->titleLabel_->setName("pickerTitle");
    picker->titleLabel_->setFont(ui::Font::systemFontOfSize(17));
    picker->titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    picker->titleLabel_->setTextColor(ui::Color::grey255(51));
    picker->titleLabel_->setBackgroundColor(ui::Color::clearColor());
    picker->addSubview(picker->titleLabel_);
    picker->cancelButton_ = picker->makeButton("取消", "pickerCancel", 10);
    picker->cancelButton_->addTarget(picker, &BirthdayPicker::cancel, ui::ControlEvent::TouchUpInside);
    picker->locateButton_ = picker->makeButton("确定", "pickerLocate", width - 70);
    picker->locateButton_->addTarget(picker, &BirthdayPicker::locate, ui::ControlEvent::TouchUpInside);

    picker->locatePicker_ = ui::PickerView::create(ui::Rect(0, kBarHeight, width, kPickerHeight));
    picker->locatePicker_->setName("locatePicker");
    picker->locatePicker_->setShowsSelectionIndicator(true);
    picker->addSubview(picker->locatePicker_);
    return {picker};
}

std::shared_ptr<ui::Button> BirthdayPicker::makeButton(const char* title, const char* name, double x) {
    auto button = ui::Button::create(ui::Rect(x, 0, 60, kBarHeight));
    button->setName(name);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(kit::houseBlue(), ui::ControlState::Normal);
    addSubview(button);
    return button;
}

// ---- the lists and the value ----

const std::vector<BirthdayPicker::Month>& BirthdayPicker::months() const {
    // months() returns a reference, so the case without a valid year needs an empty list that
    // outlives the call.
    static const std::vector<Month> none;
    return yearIndex_ < years_.size() ? years_[yearIndex_].months : none;
}

const std::vector<std::string>& BirthdayPicker::days() const {
    static const std::vector<std::string> none;
    // Going through months() also covers a bad year index: the month list is then empty and so are
    // the days.
    const auto& list = months();
    return monthIndex_ < list.size() ? list[monthIndex_].days : none;
}

void BirthdayPicker::chooseYear(std::size_t index) {
    // The index is set first because chooseMonth() finds its list through it. With 1990-5-20
    // chosen, picking a year 1992 whose lists both start at 1 gives 1992-1-1.
    yearIndex_ = index;
    birthdayV_.year = index < years_.size() ? years_[index].year : std::string();
    chooseMonth(0);
}

void BirthdayPicker::chooseMonth(std::size_t index) {
    // Set before the value is filled, since days() looks up the month by this index.
    monthIndex_ = index;
    birthdayV_.month = index < months().size() ? months()[index].month : std::string();
    birthdayV_.day = rowText(days(), 0);
}

long BirthdayPicker::numberOfRowsInComponent(ui::PickerView&, long component) {
    switch (component) {
        case 0:
            return static_cast<long>(years_.size());
        case 1:
            return static_cast<long>(months().size());
        case 2:
            return static_cast<long>(days().size());
        default:
            return 0;
    }
}

std::optional<std::string> BirthdayPicker::titleForRow(ui::PickerView&, long row, long component) {
    if (row < 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(row);
    switch (component) {
        case 0:
            return index < years_.size() ? std::optional(years_[index].year) : std::nullopt;
        case 1:
            return index < months().size() ? std::optional(months()[index].month) : std::nullopt;
        case 2:
            return index < days().size() ? std::optional(days()[index]) : std::nullopt;
        default:
            return std::nullopt;
    }
}

void BirthdayPicker::didSelectRow(ui::PickerView& picker, long row, long component) {
    // A negative row would turn into a huge index and blank the value, so it is ignored and the
    // present choice stays.
    if (row < 0) return;
    const auto index = static_cast<std::size_t>(row);
    switch (component) {
        case 0:
            chooseYear(index);
            // chooseYear() has already reset the value to the first month and day; the columns to
            // the right are moved and reloaded so that they show the same.
            picker.selectRow(0, 1);
            picker.selectRow(0, 2);
            picker.reloadComponent(1);
            picker.reloadComponent(2);
            break;
        case 1:
            chooseMonth(index);
            picker.selectRow(0, 2);
            picker.reloadComponent(2);
            break;
        case 2:
            // No index is kept for the day, as no further list depends on it.
            birthdayV_.day = rowText(days(), index);
            break;
        default:
            break;
    }
}

// ---- showing and leaving ----

void BirthdayPicker::showInView(const std::shared_ptr<ui::View>& view) {
    // The sheet keeps its built height of 44 + 216 = 260 and is aligned to the bottom edge: in a
    // view 480 high its top is at 220.
    const double height = frame().size.height;
    setFrame(ui::Rect(0, view->bounds().size.height - height, kit::screenWidth(), height));
    view->addSubview(sharedFromThis<BirthdayPicker>());
    auto slide = ui::LayerAnimation::transition(ui::transition::kPush, ui::transition::kFromTop, kSlideSeconds);
    slide.timingFunction = "easeInEaseOut";
    layer().addAnimation(std::move(slide), "birthdayPickerIn");
}

void BirthdayPicker::cancel() { leave(0); }

void BirthdayPicker::locate() { leave(1); }

void BirthdayPicker::leave(long buttonIndex) {
    // A delegate may drop its reference while it is being told, as ChangeDataViewController does
    // with picker_. This pointer keeps the sheet alive for the delegatee call below, and the
    // copies in the blocks keep it until it is removed.
    auto self = sharedFromThis<BirthdayPicker>();
    auto slide = ui::LayerAnimation::transition(ui::transition::kPush, ui::transition::kFromBottom, kSlideSeconds);
    slide.timingFunction = "easeInEaseOut";
    layer().addAnimation(std::move(slide), "birthdayPickerOut");
    ui::View::animateWithDuration(
        kSlideSeconds, [self] { self->setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
    if (auto d = delegate()) d->clickedButtonAtIndex(*this, buttonIndex);
    if (auto d = delegatee()) d->removePickerView();
}

void BirthdayPicker::layoutSubviews() {
    // Laid out in code once; the action sheet's own button layout is not used.
}

std::string BirthdayPicker::describeContent() const {
    std::ostringstream out;
    // The texts are joined as they are, so 1990, 5 and 20 give value="1990-5-20" and an empty
    // value gives value="--".
    out << "value=\"" << birthdayV_.year << "-" << birthdayV_.month << "-" << birthdayV_.day << "\"";
    return out.str();
}
