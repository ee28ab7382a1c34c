#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/controls/PickerView.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The date a BirthdayPicker shows: the texts of its three chosen rows.
struct YearAndMonthAndDay {
    std::string year;
    std::string month;
    std::string day;
    bool operator==(const YearAndMonthAndDay&) const = default;
};

// Told when a BirthdayPicker has gone away.
class cancelPickerDelegate {
public:
    virtual ~cancelPickerDelegate() = default;
    virtual void removePickerView() = 0;
};

// A year, month and day picker over the bundle's "Birthday.plist": an array
// with one dictionary per year ("year" text, "month" array), each month a
// dictionary ("month" text, "day" array of dictionaries with a "day" text).
// Column 0 lists the years, column 1 the months of the chosen year, column 2
// the days of the chosen month; choosing a year or a month sends the
// columns right of it back to their first row (the value takes that year's
// first month and that month's first day, or that month's first day).
//
// initWithTitle() loads it from its interface file "BirthdayPicker" (the
// title label, the two buttons and the three-column picker), then wires it
// to its list.
// showInView() slides it in at the bottom of the view; its two buttons
// ("取消", index 0, and "确定", index 1) slide it out, tell the action-sheet
// delegate the index (the value is read from birthdayV() there), then tell
// the delegatee that it has gone. A missing or malformed list gives a
// picker without rows and an empty value. Main thread only.
class BirthdayPicker : public ui::ActionSheet, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr const char* kListFile = "Birthday.plist";
    static constexpr const char* kInterfaceFileName = "BirthdayPicker";
    static constexpr double kBarHeight = 44;
    static constexpr double kPickerHeight = 216;
    static constexpr double kSlideSeconds = 0.3;

    // Null when the interface file yields no picker.
    static std::shared_ptr<BirthdayPicker> initWithTitle(const std::string& title,
                                                         std::weak_ptr<ui::ActionSheetDelegate> delegate);
    // Registers the builder of the interface file unless one is registered.
    static void registerInterfaceFileIfNeeded();
    std::string className() const override { return "BirthdayPicker"; }

    void showInView(const std::shared_ptr<ui::View>& view);
    // The buttons' actions.
    void cancel();
    void locate();

    const YearAndMonthAndDay& birthdayV() const { return birthdayV_; }
    std::shared_ptr<cancelPickerDelegate> delegatee() const { return delegatee_.lock(); }
    void setDelegatee(std::weak_ptr<cancelPickerDelegate> delegatee) { delegatee_ = std::move(delegatee); }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::PickerView>& locatePicker() const { return locatePicker_; }

    // ui::PickerViewDataSource, ui::PickerViewDelegate
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 3; }
    long numberOfRowsInComponent(ui::PickerView&, long component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, long row, long component) override;
    void didSelectRow(ui::PickerView&, long row, long component) override;

    void layoutSubviews() override;
    std::string describeContent() const override;

protected:
    explicit BirthdayPicker(std::weak_ptr<ui::ActionSheetDelegate> delegate) : ui::ActionSheet(std::move(delegate)) {}
    void didCreate() override;

private:
    struct Month {
        std::string month;
        std::vector<std::string> days;
    };
    struct Year {
        std::string year;
        std::vector<Month> months;
    };
    static std::vector<Year> readList();
    // The interface file: the picker's frame, its title label, "取消" and
    // "确定" wired to cancel() and locate(), and the three-column picker.
    static std::vector<std::shared_ptr<ui::View>> buildInterfaceFile(ui::Responder* owner);
    std::shared_ptr<ui::Button> makeButton(const char* title, const char* name, double x);
    const std::vector<Month>& months() const;
    const std::vector<std::string>& days() const;
    void chooseYear(std::size_t index);
    // Chooses the month and its first day.
    void chooseMonth(std::size_t index);
    void leave(long buttonIndex);

    std::vector<Year> years_;
    std::size_t yearIndex_ = 0;
    std::size_t monthIndex_ = 0;
    YearAndMonthAndDay birthdayV_;
    std::weak_ptr<cancelPickerDelegate> delegatee_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::PickerView> locatePicker_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> locateButton_;
};
