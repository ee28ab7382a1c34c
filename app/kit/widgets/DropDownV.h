#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
}

// A text field with a suggestion list that drops down under it (the
// violation and flight queries). Closed it is 44 points high; open it takes
// the height it was created with, the list filling all below the field.
// The rows are records (dictionaries) or, for drop type "3", strings; the
// drop type picks what a row shows and which callback hears of a choice:
//   "1"   the record's "province", callback province(record)
//   "2"   its "city_name",         callback city(record)
//   "3"   the row itself,          callback floor(the field's new text)
//   other its "city",              callback JHCity(record)
// The drop type is the owner's to set (setDropTypeStr); the drop string
// given at creation only decides whether the field gets its side views and
// opening button, so until a type is set the rows show "city".
// The view is its list's data source and delegate and its field's delegate.
// Main thread.
class DropDownV : public ui::View,
                  public ui::TableViewDataSource,
                  public ui::TableViewDelegate,
                  public ui::TextFieldDelegate {
public:
    using Callback = std::function<void(const base::Value& chosen)>;

    static constexpr double kFieldHeight = 44;
    static constexpr double kRowHeight = 35;
    static constexpr const char* kCellIdentifier = "Cell";

    // With a drop string: the field gets its side views and a clear button
    // over it that opens the list on any touch. Without one (nullopt) it is
    // the plain field. Either way the view is 44 high until opened.
    static std::shared_ptr<DropDownV> create(const ui::Rect& frame, std::optional<std::string> dropStr);
    // initWithFrame:dropStr: the field 44 high at the frame's origin, opening to the frame's height.
    static std::shared_ptr<DropDownV> initWithFrame(const ui::Rect& frame, std::optional<std::string> dropStr);
    // The plain field and list, separator lines off, no opening button: the
    // owner opens the list with dropdown().
    static std::shared_ptr<DropDownV> create(const ui::Rect& frame);
    // initWithFrame: the plain field and list.
    static std::shared_ptr<DropDownV> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "DropDownV"; }

    // Opens the list (only when closed): to the front, then grows to the
    // open height in a linear animation named "ResizeForKeyBoard".
    void dropdown();
    // Closes the list without animation.
    void hideTv();
    void reloadTv();

    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    void setTextField(std::shared_ptr<ui::TextField> field) { textField_ = std::move(field); }
    const std::shared_ptr<ui::TableView>& tv() const { return tv_; }
    void setTv(std::shared_ptr<ui::TableView> tv) { tv_ = std::move(tv); }
    const base::Array& tableArray() const { return tableArray_; }
    void setTableArray(base::Array rows) { tableArray_ = std::move(rows); }
    const std::string& dropTypeStr() const { return dropTypeStr_; }
    void setDropTypeStr(std::string type) { dropTypeStr_ = std::move(type); }
    bool showList() const { return showList_; }
    double tabheight() const { return tabheight_; }
    void setTabheight(double h) { tabheight_ = h; }
    double frameHeight() const { return frameHeight_; }
    // The opening button over the field (drop-string form only).
    const std::shared_ptr<ui::Button>& openButton() const { return openButton_; }

    const Callback& province() const { return province_; }
    void setProvince(Callback block) { province_ = std::move(block); }
    const Callback& city() const { return city_; }
    void setCity(Callback block) { city_ = std::move(block); }
    const Callback& floor() const { return floor_; }
    void setFloor(Callback block) { floor_ = std::move(block); }
    const Callback& JHCity() const { return jhCity_; }
    void setJHCity(Callback block) { jhCity_ = std::move(block); }

    // What row `row` shows under the current drop type ("" for a row that
    // has no such text).
    std::string rowText(long row) const;

    // --- list -------------------------------------------------------------
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;

    // --- field delegate ------------------------------------------------------
    // The field may always start editing; nothing happens when it does.
    bool textFieldShouldBeginEditing(ui::TextField&) override { return true; }
    void textFieldDidBeginEditing(ui::TextField&) override {}

protected:
    DropDownV(const ui::Rect& frame, std::optional<std::string> dropStr);
    void didCreate() override;

private:
    void addSideViewsAndOpenButton();
    // The opening button's action, for every touch event.
    void openFromButton() { dropdown(); }
    void setHeights(double own, double list);

    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::TableView> tv_;
    std::shared_ptr<ui::Button> openButton_;
    base::Array tableArray_;
    std::string dropTypeStr_;
    std::optional<std::string> dropStr_;
    bool showList_ = false;
    double tabheight_ = 0;
    double frameHeight_ = 0;
    Callback province_, city_, floor_, jhCity_;
};
