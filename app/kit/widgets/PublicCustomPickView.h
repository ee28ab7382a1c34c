#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/PickerView.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
}

// What the picker sheet tells the screen that shows it.
class PublicCustomPickViewDelegate {
public:
    virtual ~PublicCustomPickViewDelegate() = default;
    // The text chosen on confirm.
    virtual void SurePublicPickViewWithTitle(const std::string& title) = 0;
    // The sheet is done (confirmed or cancelled) and can be removed.
    virtual void removingPublicPickView() = 0;
};

// A one-wheel picker sheet with "取消" and "确定" along its top. Confirm
// hands the delegate the text of the row the wheel shows: the last row
// turned to, or the first row while the wheel has not been turned. Either
// button then asks the delegate to remove the sheet. The sheet is its
// picker's data source and delegate. Main thread.
class PublicCustomPickView : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr long kCancelTag = 1;
    static constexpr long kConfirmTag = 2;
    static constexpr double kBarHeight = 40;
    static constexpr double kComponentWidth = 200;
    static constexpr double kRowHeight = 50;

    static std::shared_ptr<PublicCustomPickView> create(const ui::Rect& frame,
                                                        std::weak_ptr<PublicCustomPickViewDelegate> superController,
                                                        std::vector<std::string> titleArray);
    // initWithFrame:andsSuperController:andTitleArray: the sheet with the delegate screen and its texts.
    static std::shared_ptr<PublicCustomPickView> initWithFrame(
        const ui::Rect& frame, std::weak_ptr<PublicCustomPickViewDelegate> superController,
        std::vector<std::string> titleArray);
    std::string className() const override { return "PublicCustomPickView"; }

    // Tag 2 confirms; every button then asks for the sheet's removal.
    void buttonPressed(ui::Button& button);

    std::shared_ptr<PublicCustomPickViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PublicCustomPickViewDelegate> d) { delegate_ = std::move(d); }
    // The text last turned to; nothing until the wheel has been turned.
    const std::optional<std::string>& currentTitle() const { return currentTitle_; }
    void setCurrentTitle(std::optional<std::string> title) { currentTitle_ = std::move(title); }
    const std::shared_ptr<ui::PickerView>& pickView() const { return pickView_; }
    const std::vector<std::string>& pikerList() const { return pikerList_; }
    // What confirm hands over now: the turned-to text, else the text of the
    // row the wheel shows; nothing for an empty wheel.
    std::optional<std::string> chosenTitle() const;

    // --- picker -----------------------------------------------------------
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long component) override;
    std::optional<double> widthForComponent(ui::PickerView&, long) override { return kComponentWidth; }
    std::optional<double> rowHeightForComponent(ui::PickerView&, long) override { return kRowHeight; }
    void didSelectRow(ui::PickerView&, long row, long component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, long row, long component,
                                         std::shared_ptr<ui::View> reusing) override;

protected:
    PublicCustomPickView(const ui::Rect& frame, std::weak_ptr<PublicCustomPickViewDelegate> delegate,
                         std::vector<std::string> titles);
    void didCreate() override;

private:
    std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, const char* title, long tag);

    std::shared_ptr<ui::PickerView> pickView_;
    std::vector<std::string> pikerList_;
    std::weak_ptr<PublicCustomPickViewDelegate> delegate_;
    std::optional<std::string> currentTitle_;
};
